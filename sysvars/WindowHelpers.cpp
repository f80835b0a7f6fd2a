/*
 * Corrects window placement, sets the dialogs' icon, builds file-dialog filters and registers the
 * module's icons, bitmap and menu. The helpers work on what the caller passes and keep no state of
 * their own. registerEnvReportResources registers kDialogIcon among its icons, the one
 * setDialogIcon loads.
 */
#include "sysvars/WindowHelpers.h"

#include <algorithm>

#include "framework/TextFormat.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/Window.h"
#include "platform/win/SystemInfo.h"
#include "sysvars/EnvReportShell.h"
#include "sysvars/EnvReportTexts.h"

// The size is cut before the right and lower limits are taken, as those use it. On a display 1920
// wide, x 1900 with width 400 becomes 1820. Without a window only the numbers are corrected.
bool fitWindowToScreen(int& x, int& y, int& width, int& height, CWnd* window) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  x = std::max(x, 0);
  y = std::max(y, 0);
  width = std::min(width, screenWidth);
  height = std::min(height, screenHeight);
  x = std::min(x, screenWidth - width / 4);
  y = std::min(y, screenHeight - height / 4);
  if (window && window->GetSafeHwnd()) {
    window->MoveWindow(x, y, width, height, TRUE);
    window->UpdateWindow();
  }
  return true;
}

// A missing window or icon is no error: the result is true either way.
bool setDialogIcon(CWnd* window) {
  if (!window) return true;
  const HICON icon = envResources().LoadIcon(kDialogIcon);
  if (icon) window->SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  return true;
}

// With description Listen, extension var and last set, the text is Listen (*.var)|*.var||.
std::string& makeFileFilter(std::string& out, const std::string& description, const std::string& extension,
                            bool last) {
  out = description + " (*." + extension + ")|*." + extension + "|";
  if (last) out += "|";
  return out;
}

namespace {

ov::mfc::ResourceImage solid(int size, COLORREF colour) {
  ov::mfc::ResourceImage image;
  image.width = image.height = size;
  // One factor is widened first so that the product is formed in size_t.
  image.pixels.assign(static_cast<std::size_t>(size) * size, colour);
  return image;
}

ov::mfc::MenuTemplateItem item(UINT id) { return {"-", id, 0, {}}; }
ov::mfc::MenuTemplateItem separator() { return {"", 0, MF_SEPARATOR, {}}; }
ov::mfc::MenuTemplateItem popup(std::vector<ov::mfc::MenuTemplateItem> items) {
  return {"-", 0, MF_POPUP, std::move(items)};
}

}  // namespace

void registerEnvReportResources(HINSTANCE module) {
  // The icons of the tool bar, the lists and the dialogs: small solid
  // pictures, each of its own shade so a drawn row shows which it got.
  const UINT icons[] = {1068, 1070, 1072, 1073, 1074, 1075, 1079, 1082, 1083, 1084, 1085, 1086,
                        1087, 1088, 1090, 1091, 1092, 1095, 1102, 1105, 1109, 1110, 1111, kDialogIcon};
  // The shade follows from the id alone: 1068 gives red 92, green 164, blue 28. The ids of
  // kVariableRowIcons are among them, so an icon added there belongs here too.
  for (UINT id : icons)
    ov::mfc::setIconResource(id, solid(16, RGB((id * 37) % 256, (id * 91) % 256, (id * 53) % 256)), module);
  ov::mfc::setBitmapResource(1098, solid(48, RGB(0, 96, 64)), module);
  // The main dialog's menu; its texts come from the text table at dialog start.
  ov::mfc::setMenuResource(
      kMainMenu,
      {popup({item(8027), separator(), item(8028), item(8029), item(8030), separator(), item(8031)}),
       popup({item(8032), item(8033), item(8034), separator(), item(8035)}),
       popup({item(8036), item(8037), separator(), item(8038), item(8039), item(8040), item(8041),
              separator(), item(1116)}),
       popup({item(8042), item(8043), separator(), item(8044), item(8045), separator(), item(8046)}),
       popup({item(1117)}), popup({item(8047), separator(), item(8048)})},
      module);
}
