// Window and file-dialog helpers the browser's dialogs share, and the
// module's resources (icons, the main dialog's menu).
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

class CWnd;

// Moves the window to (x, y) with that size, kept on the screen: negative
// positions become 0, a size larger than the display is cut, and at least a
// quarter of the window stays on the display. The values are corrected in place.
bool fitWindowToScreen(int& x, int& y, int& width, int& height, CWnd* window);
// The module's icon 1113 as the window's big icon.
bool setDialogIcon(CWnd* window);
// "%s (*.%s)|*.%s|", with one more "|" after the last entry.
std::string& makeFileFilter(std::string& out, const std::string& description, const std::string& extension,
                            bool last);
// Registers the icons and the menu of the module under its instance.
void registerEnvReportResources(HINSTANCE module);

inline constexpr UINT kDialogIcon = 1113;
inline constexpr UINT kMainMenu = 1026;
// The Help button of the configuration and the selection dialog.
inline constexpr int kHelpButton = 3;
