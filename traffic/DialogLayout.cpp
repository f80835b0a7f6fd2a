/*
 * Arranges and decorates the traffic dialogs through their control ids. Positions are read in
 * screen coordinates and converted to client coordinates where a child control is moved, while the
 * dialog itself is placed on the screen.
 */
#include "traffic/DialogLayout.h"

#include "framework/KeptPosition.h"
#include "framework/ModuleRes.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Static.h"
#include "platform/win/Window.h"
#include "traffic/ModuleResources.h"

namespace trf {

void layoutButtonRow(CDialog& dialog, int referenceId, bool expanded, std::span<const int> buttons) {
  CRect reference;
  dialog.GetDlgItem(referenceId)->GetWindowRect(&reference);
  dialog.ScreenToClient(&reference);
  // With a reference from 200 to 300 the row lies at 205 when collapsed and at 309 when expanded,
  // giving window heights of 260 and 364.
  const int y = expanded ? reference.bottom + 9 : reference.top + 5;
  for (int id : buttons) {
    CWnd* button = dialog.GetDlgItem(id);
    CRect r;
    button->GetWindowRect(&r);
    dialog.ScreenToClient(&r);
    button->MoveWindow(r.left, y, r.Width(), r.Height());
  }
  CRect window;
  dialog.GetWindowRect(&window);
  dialog.MoveWindow(window.left, window.top, window.Width(), y + 55);
}

void dialogPosition(CDialog& dialog, int& x, int& y) {
  CRect window;
  dialog.GetWindowRect(&window);
  x = window.left;
  y = window.top;
}

void moveToKeptPosition(CDialog& dialog, int x, int y) {
  if (ov::fw::isOnDesktop(x, y)) dialog.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE);
}

void loadButtonStrip(CImageList& pictures, UINT strip) {
  // Drops the earlier pictures first, so the same list can be loaded again.
  pictures.DeleteImageList();
  pictures.Create(strip, 16, 1, RGB(255, 0, 255));
}

void setButtonPictures(CDialog& dialog, CImageList& pictures,
                       std::initializer_list<std::pair<int, int>> buttons) {
  for (const auto& [id, picture] : buttons) {
    auto* button = static_cast<CButton*>(dialog.GetDlgItem(id));
    // Also skips every button when the strip failed to load, as the count is then 0.
    if (!button || picture >= pictures.GetImageCount()) continue;
    if (HICON icon = pictures.ExtractIcon(picture)) button->SetIcon(icon);
  }
}

void showPicture(CDialog& dialog, int staticId, UINT bitmapId) {
  auto* picture = static_cast<CStatic*>(dialog.GetDlgItem(staticId));
  if (!picture) return;
  // SetBitmap hands back the bitmap shown before; it is deleted here so that repeated changes do
  // not pile up GDI objects.
  if (HBITMAP old = picture->SetBitmap(moduleResources().LoadBitmap(bitmapId))) DeleteObject(old);
}

void setDialogIcon(CDialog& dialog) {
  if (HICON icon = moduleResources().LoadIcon(kDialogIcon))
    dialog.SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

}  // namespace trf
