// CTabCtrl: the tab control. A user's choice of a tab (the driver's
// Select or Set: "#N" or the tab's text) takes the focus and, when the tab
// changes, sends TCN_SELCHANGING (a non-zero answer keeps the old tab) and
// TCN_SELCHANGE. Tabs are 22 pixels high in one row at the top.
#pragma once

#include "platform/mfc/CommonControlMessages.h"
#include "platform/mfc/Window.h"

class CImageList;

class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  LONG InsertItem(int index, TCITEM* item);
  LONG InsertItem(int index, LPCTSTR text);
  LONG InsertItem(int index, LPCTSTR text, int image);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  BOOL GetItem(int index, TCITEM* item) const;
  BOOL SetItem(int index, TCITEM* item);
  int GetCurSel() const;
  // Changes the tab without notifications; answers the previous one.
  int SetCurSel(int index);
  int GetCurFocus() const;
  void SetCurFocus(int index);
  BOOL GetItemRect(int index, LPRECT rect) const;
  // larger FALSE: the display area inside the window rectangle; TRUE: the
  // window rectangle around a display area.
  void AdjustRect(BOOL larger, LPRECT rect);
  CImageList* SetImageList(CImageList* images);
  CImageList* GetImageList() const;
};
