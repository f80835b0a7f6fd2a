/*
 * Pairs each tab with a page window and keeps the chosen page visible. pages_ follows the tab
 * order, so a tab index also selects its page. Inserting a tab, moving the strip or resizing
 * places the pages again, while a selection change only switches which one is shown.
 */
#include "platform/uikits/TabControl.h"

#include <algorithm>

namespace {

// The breadth of the tab strip: a row of tabs at the top or bottom, a
// column of captions at the left or right.
constexpr int kStripHeight = 22;
constexpr int kStripWidth = 80;
constexpr int kMargin = 2;

}  // namespace

LONG CXTPTabControl::InsertItem(int index, LPCTSTR caption, HWND page, int image) {
  // The image is passed on only if icons are on at this moment; ShowIcons does not touch tabs
  // already inserted.
  const LONG at = image >= 0 && icons_ ? CTabCtrl::InsertItem(index, caption, image)
                                       : CTabCtrl::InsertItem(index, caption);
  if (at < 0) return at;
  // The index the control returned is used, not the one requested, and is capped at the end of the
  // vector to keep the iterator valid.
  pages_.insert(pages_.begin() + std::min<std::size_t>(static_cast<std::size_t>(at), pages_.size()), page);
  placePages();
  showChosenPage();
  return at;
}

CWnd* CXTPTabControl::GetPage(int index) const {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return nullptr;
  return CWnd::FromHandle(pages_[static_cast<std::size_t>(index)]);
}

void CXTPTabControl::SetPosition(XTPTabPosition position) {
  position_ = position;
  placePages();
}

int CXTPTabControl::SetCurSel(int index) {
  const int previous = CTabCtrl::SetCurSel(index);
  // Selecting by code sends no TCN_SELCHANGE, so the page has to be switched here.
  showChosenPage();
  return previous;
}

CRect CXTPTabControl::GetDisplayArea() const {
  CRect area;
  GetClientRect(&area);
  switch (position_) {
    case xtpTabPositionLeft:
      area.left += kStripWidth;
      break;
    case xtpTabPositionBottom:
      area.bottom -= kStripHeight;
      break;
    case xtpTabPositionRight:
      area.right -= kStripWidth;
      break;
    default:
      area.top += kStripHeight;
      break;
  }
  area.DeflateRect(kMargin, kMargin);
  // A control too small for strip and margins gets an empty area, not an inverted one: at 0 by 0
  // with tabs on top, top is 24 and bottom -2, which becomes 24.
  area.right = std::max(area.left, area.right);
  area.bottom = std::max(area.top, area.bottom);
  return area;
}

BOOL CXTPTabControl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (message == WM_NOTIFY && header && header->hwndFrom == m_hWnd && header->code == TCN_SELCHANGE)
    showChosenPage();
  return CTabCtrl::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CXTPTabControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CTabCtrl::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE) placePages();
  return result;
}

void CXTPTabControl::showChosenPage() {
  const int chosen = GetCurSel();
  // With no tab chosen the index is -1 and each page is hidden. IsWindow skips null handles and
  // destroyed pages.
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (::IsWindow(pages_[i])) ::ShowWindow(pages_[i], static_cast<int>(i) == chosen ? SW_SHOW : SW_HIDE);
}

void CXTPTabControl::placePages() {
  if (!m_hWnd) return;
  const CRect area = GetDisplayArea();
  for (HWND page : pages_)
    if (::IsWindow(page)) ::MoveWindow(page, area.left, area.top, area.Width(), area.Height(), TRUE);
}
