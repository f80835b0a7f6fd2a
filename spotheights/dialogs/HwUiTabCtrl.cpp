/*
 * Pairs each tab item with a page dialog by index and shows the selected one. When the user
 * changes tabs, the first notification hides the old page and the second shows the new one, stores
 * its index in g_settings and lays out the palette buttons. Selecting from code sends neither, so
 * selectPage shows its page itself and does not hide another.
 */
#include "spotheights/dialogs/HwUiTabCtrl.h"

#include "platform/mfc/Dialog.h"
#include "spotheights/dialogs/PaletteDlg.h"
#include "spotheights/model/SlopeSettings.h"

IMPLEMENT_DYNAMIC(CHwUiTabCtrl, CTabCtrl)

bool CHwUiTabCtrl::addPage(const char* text, CDialog* page, int image) {
  pages_.push_back(page);
  return InsertItem(GetItemCount(), text, image) >= 0;
}

CDialog* CHwUiTabCtrl::page(int index) const {
  if (index < 0 || index >= pageCount()) return nullptr;
  return pages_[static_cast<std::size_t>(index)];
}

bool CHwUiTabCtrl::positionPages(int index) {
  if (index != -1) return true;
  RECT client{};
  GetClientRect(&client);
  RECT first{};
  // The page starts one pixel below the first tab: with tab bottom 20 and client height 300, top
  // is 21 and height 278, ending at 299.
  GetItemRect(0, &first);
  for (CDialog* p : pages_) {
    if (!p || !p->GetSafeHwnd()) continue;
    p->SetWindowPos(nullptr, first.left, first.bottom + 1, client.right - first.left - 1,
                    client.bottom - first.bottom - 2, 0);
    p->ShowWindow(SW_HIDE);
  }
  return true;
}

bool CHwUiTabCtrl::selectPage(int index) {
  CDialog* p = page(index);
  if (!p || !p->GetSafeHwnd()) return false;
  // SetCurSel returns the previous selection, so -1 also means that no tab was selected before;
  // GetCurSel tells that from a failure.
  if (SetCurSel(index) < 0 && GetCurSel() != index) return false;
  p->ShowWindow(SW_SHOW);
  p->SetFocus();
  return true;
}

void CHwUiTabCtrl::onSelChanging() {
  // During TCN_SELCHANGING the current selection is still the tab being left.
  if (CDialog* p = page(GetCurSel())) p->ShowWindow(SW_HIDE);
}

void CHwUiTabCtrl::onSelChange() {
  const int index = GetCurSel();
  if (index < 0) return;
  if (CDialog* p = page(index)) {
    p->ShowWindow(SW_SHOW);
    p->SetFocus();
  }
  g_settings.CurTab = index;
  layoutPaletteButtons(index);
}

BOOL CHwUiTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->code == TCN_SELCHANGING) {
      onSelChanging();
      // Zero lets the change go ahead; a nonzero result would keep the old tab.
      if (result) *result = 0;
      return TRUE;
    }
    if (header && header->code == TCN_SELCHANGE) {
      onSelChange();
      if (result) *result = 0;
      return TRUE;
    }
  }
  return CTabCtrl::OnChildNotify(message, wParam, lParam, result);
}
