// What the traffic dialogs share in their layout: the control styles of
// their templates, the details toggle's button row, the position kept
// between two runs, the dialog icon and the pictures of buttons and
// picture controls.
#pragma once

#include <initializer_list>
#include <span>
#include <utility>

#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ImageList.h"
#include "platform/win/WinTypes.h"
#include "traffic/ModulePictures.h"

namespace trf {

// Window styles of the controls the dialog templates add.
inline constexpr DWORD kShown = WS_VISIBLE | WS_CHILD;
inline constexpr DWORD kPush = kShown | BS_PUSHBUTTON | WS_TABSTOP;
inline constexpr DWORD kEdit = kShown | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
inline constexpr DWORD kCheck = kShown | BS_AUTOCHECKBOX | WS_TABSTOP;

// The bottom buttons of the command dialogs: Apply (IDOK), Preview,
// Details, Close (IDCANCEL) and Help. Preview ends the dialog with its own
// id; Details shows or hides the details panel.
inline constexpr int kPreviewButton = 8;
inline constexpr int kDetailsButton = 6;
inline constexpr int kHelpButton = 7128;
inline constexpr int kCommandButtonRow[] = {IDOK, kPreviewButton, kDetailsButton, IDCANCEL, kHelpButton};

// The details toggle of the command dialogs: a reference control's top
// (collapsed, + 5 pixels) or bottom edge (expanded, + 9 pixels) gives the row
// of the bottom buttons, which keep their x; the dialog keeps its position
// and width and ends 55 pixels below that row.
void layoutButtonRow(CDialog& dialog, int referenceId, bool expanded,
                     std::span<const int> buttons = kCommandButtonRow);
// The dialog's top-left corner on the screen.
void dialogPosition(CDialog& dialog, int& x, int& y);
// Moves the dialog, its size kept, to the position kept from an earlier run
// (to the top of the window order); one off the desktop leaves it where it
// opened.
void moveToKeptPosition(CDialog& dialog, int x, int y);

// Icon 7003 of the module as the dialog's large icon.
void setDialogIcon(CDialog& dialog);

// The 16-pixel pictures of one of the module's button strips, magenta
// transparent; a strip the module lacks leaves the list empty.
void loadButtonStrip(CImageList& pictures, UINT strip);
// Picture n of the list as the icon of each button (buttonId, n); a missing
// picture leaves the button without one.
void setButtonPictures(CDialog& dialog, CImageList& pictures,
                       std::initializer_list<std::pair<int, int>> buttons);
// The module's bitmap shown by a picture control.
void showPicture(CDialog& dialog, int staticId, UINT bitmapId);

}  // namespace trf
