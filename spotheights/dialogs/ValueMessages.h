// The messages the value fields of the spot-height dialogs send their
// parent, so that a dialog handles numeric and name fields in one handler,
// and the keys that send them.
#pragma once

#include "platform/mfc/Window.h"
#include "platform/win/Window.h"

// wParam the control id: the user finished an entry (Enter, or the focus
// left a numeric field) ...
inline constexpr UINT WM_VALUE_COMMITTED = WM_USER + 100;
// ... or pressed Escape and the field shows its stored value again.
inline constexpr UINT WM_VALUE_CANCELLED = WM_USER + 101;

// VK_RETURN or VK_ESCAPE for a key-down of those keys with Ctrl up, which
// a value field turns into its messages; 0 for every other message.
UINT valueFieldKey(const MSG* msg);
// Sends one of the two messages with the field's control id to its parent.
void sendValueMessage(const CWnd& field, UINT message);

// The box that tells why a typed point name is refused (an ERR index:
// kErrNotUniqueName, kErrNameNeeded), over the window that took the name.
void showNameRefusal(HWND owner, int refusal);
