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

// Adds rect (client coordinates; nullptr: the whole client area) to the
// window's update area, with the erase flag. A window without
// WS_CLIPCHILDREN passes the invalidation on to the visible descendants its
// rectangle overlaps, each with its part of it.
void invalidateWindow(HWND hwnd, const RECT* rect, bool erase);
// The area the window's next paint must cover (its whole client area when
// nothing narrower was invalidated) and whether to erase; the window is
// valid afterwards.
RECT takeUpdateArea(HWND hwnd, bool* erase);

// Sends WM_PAINT to every visible window that needs painting; returns how many.
int paintPendingWindows();

}  // namespace ov::mfc
