// CListBox: single- and multiple-selection list boxes (LBS_MULTIPLESEL,
// LBS_EXTENDEDSEL), sorted or not, with item data. Searches work as the
// combo box's (see ComboBox.h). LBN_SELCHANGE and LBN_DBLCLK reach the
// parent only when the list box has LBS_NOTIFY, as with the real control.
#pragma once

#include "platform/mfc/Window.h"

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int select);
  int GetSel(int index) const;
  int SetSel(int index, BOOL select = TRUE);
  int GetSelCount() const;
  int GetSelItems(int maxItems, LPINT indexes) const;
  int SelItemRange(BOOL select, int first, int last);
  int GetText(int index, LPTSTR buffer) const;
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const;
  int AddString(LPCTSTR text);
  int InsertString(int index, LPCTSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int FindString(int startAfter, LPCTSTR text) const;
  int FindStringExact(int startAfter, LPCTSTR text) const;
  int SelectString(int startAfter, LPCTSTR text);
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  int SetItemDataPtr(int index, void* data);
  void* GetItemDataPtr(int index) const;
  int GetTopIndex() const;
  int SetTopIndex(int index);
  int GetCaretIndex() const;
  int SetCaretIndex(int index, BOOL scroll = TRUE);
  int GetItemHeight(int index) const;
  int SetItemHeight(int index, UINT height);
  int GetItemRect(int index, LPRECT rect) const;
};
