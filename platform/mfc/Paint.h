// Painting of windows. Nothing is shown here, but owner-drawn controls and
// windows that paint still draw: into an in-memory surface per window that
// tests can read (see DeviceContext.h). Windows marked as needing a paint get
// WM_PAINT when the program idles (between a dialog's user actions).
#pragma once

#include "platform/mfc/ControlMessages.h"

namespace ov::mfc {

// Sends WM_DRAWITEM for the control to its parent with a device context on
// the control's surface; the item rectangle is the client area unless given.
void paintOwnerDrawn(HWND control, UINT controlType, UINT action, UINT state, UINT itemId = 0,
                     ULONG_PTR itemData = 0, const RECT* itemRect = nullptr);

// Sends WM_PAINT to every visible window that needs painting; returns how many.
int paintPendingWindows();

}  // namespace ov::mfc
