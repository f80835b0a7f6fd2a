// The kit's tab control: every tab holds a page window, which the control
// keeps over its display area and shows while its tab is chosen. The tabs
// sit on one side of the control; right-hand tabs leave the display area
// to their left.
#pragma once

#include <vector>

#include "platform/mfc/TabCtrl.h"

enum XTPTabPosition {
  xtpTabPositionTop = 0,
  xtpTabPositionLeft = 1,
  xtpTabPositionBottom = 2,
  xtpTabPositionRight = 3,
};

class CXTPTabControl : public CTabCtrl {
 public:
  // A tab with its page; the page window is shown only while the tab is chosen.
  LONG InsertItem(int index, LPCTSTR caption, HWND page, int image = -1);
  CWnd* GetPage(int index) const;
  void SetPosition(XTPTabPosition position);
  XTPTabPosition GetPosition() const { return position_; }
  void ShowIcons(BOOL show) { icons_ = show != FALSE; }
  BOOL IconsShown() const { return icons_; }
  // Chooses the tab and shows its page, without notifications.
  int SetCurSel(int index);
  // The pages' area in the control's client coordinates.
  CRect GetDisplayArea() const;

  // TCN_SELCHANGE of the user's choice: the chosen page is shown (the
  // parent hears of it too).
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // WM_SIZE: the pages follow the display area.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void showChosenPage();
  void placePages();

  std::vector<HWND> pages_;
  XTPTabPosition position_ = xtpTabPositionTop;
  bool icons_ = true;
};
