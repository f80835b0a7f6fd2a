// The traffic module's start, unload and command invocation, and the small
// helpers its dialogs share.
#pragma once

#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ImageList.h"
#include "platform/win/WinTypes.h"
#include "traffic/ModulePictures.h"

class cModuleRes;

namespace trf {

// Window styles of the controls the dialog templates add.
inline constexpr DWORD kShown = WS_VISIBLE | WS_CHILD;
inline constexpr DWORD kPush = kShown | BS_PUSHBUTTON | WS_TABSTOP;
inline constexpr DWORD kEdit = kShown | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// Module path, message texts (Traffic.msg beside the module), the trace
// switch and the two host reactors; the current drawing's context is made
// at once. False when the reactors cannot be made.
bool initTrafficApp();
void unloadTrafficApp();
// The module's resource switch.
cModuleRes& moduleResources();
// What the host's invoke message does: records the module's instance,
// creates and destroys the hidden dialog and runs the dispatcher.
void invokeTrafficCommand(HINSTANCE instance);

// The template id of the hidden dialog made over the host's main window at
// every command.
inline constexpr UINT kDummyDialogId = 7000;

// Shows a dialog of the module modally with the module's resources
// current. A dialog that cannot be shown (-1) is reported once in an error
// box; the loops then end instead of trying again.
INT_PTR runModuleDialog(CDialog& dialog);

// The details toggle of the command dialogs: a reference control's top
// (collapsed, + 5 pixels) or bottom edge (expanded, + 9 pixels) gives the row
// of the bottom buttons (1, 8, 6, 2, 7128), which keep their x; the dialog
// keeps its position and width and ends 55 pixels below that row.
void layoutButtonRow(CDialog& dialog, int referenceId, bool expanded);
// The dialog's top-left corner on the screen.
void dialogPosition(CDialog& dialog, int& x, int& y);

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
