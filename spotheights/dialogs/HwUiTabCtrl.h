// The tab control of the spot-height main dialog: it keeps the pages, one
// per tab item, places them in its display area and shows the page of the
// selected tab. The pages belong to the main dialog, not to the list.
#pragma once

#include <vector>

#include "platform/mfc/TabCtrl.h"

class CDialog;

class CHwUiTabCtrl : public CTabCtrl {
  DECLARE_DYNAMIC(CHwUiTabCtrl)
 public:
  // Appends the page and a tab item with the text and image; true when the
  // item was inserted.
  bool addPage(const char* text, CDialog* page, int image);
  // With -1 places every page under the tabs and hides it; other values do
  // nothing. Answers true.
  bool positionPages(int index);
  // Selects the tab without notifications, shows its page and gives it the
  // focus; false when there is no page at index or the selection fails.
  bool selectPage(int index);
  CDialog* page(int index) const;
  int pageCount() const { return static_cast<int>(pages_.size()); }

  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void onSelChanging();
  void onSelChange();

  std::vector<CDialog*> pages_;
};
