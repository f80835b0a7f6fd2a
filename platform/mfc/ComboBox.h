// CComboBox (simple, drop-down and drop-down list; sorted or not; item
// data) and CComboBoxEx (items with images). Look-ups work as the real
// control's: FindString matches items that begin with the text, ignoring
// case (Windows-1252 rules), starting after the item `start` and wrapping
// around to the top (start -1 searches from the top); FindStringExact
// matches the whole text, ignoring case; a sorted list inserts new items in
// case-insensitive order. A user's choice fires CBN_DROPDOWN, CBN_SELCHANGE
// (when the selection changes), CBN_SELENDOK and CBN_CLOSEUP, in that order.
#pragma once

#include "platform/mfc/Window.h"

class CEdit;
class CImageList;

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetCount() const;
  int GetCurSel() const;
  // -1 clears the selection; an index outside the list clears it and gives CB_ERR.
  int SetCurSel(int select);
  int GetLBText(int index, LPTSTR text) const;
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const;
  int AddString(LPCTSTR text);
  // index -1 appends; a sorted list is not re-sorted.
  int InsertString(int index, LPCTSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int FindString(int startAfter, LPCTSTR text) const;
  int FindStringExact(int startAfter, LPCTSTR text) const;
  // Selects the first item that FindString finds; the selection stays when none.
  int SelectString(int startAfter, LPCTSTR text);
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  int SetItemDataPtr(int index, void* data);
  void* GetItemDataPtr(int index) const;
  void ShowDropDown(BOOL show = TRUE);
  BOOL GetDroppedState() const;
  void GetDroppedControlRect(LPRECT rect) const;
  int SetDroppedWidth(UINT width);
  int GetDroppedWidth() const;
  BOOL LimitText(int maxChars);
  DWORD GetEditSel() const;
  BOOL SetEditSel(int start, int end);
  int GetItemHeight(int index) const;
  int SetItemHeight(int index, UINT height);
  int GetTopIndex() const;
  int SetTopIndex(int index);
  void Clear();
  void Copy();
  void Cut();
  void Paste();
};

// ---- combo box with images --------------------------------------------------------
constexpr UINT CBEM_SETIMAGELIST = WM_USER + 2;
constexpr UINT CBEM_GETIMAGELIST = WM_USER + 3;
constexpr UINT CBEM_DELETEITEM = CB_DELETESTRING;
constexpr UINT CBEM_GETCOMBOCONTROL = WM_USER + 6;
constexpr UINT CBEM_GETEDITCONTROL = WM_USER + 7;
constexpr UINT CBEM_INSERTITEM = WM_USER + 11;
constexpr UINT CBEM_SETITEM = WM_USER + 12;
constexpr UINT CBEM_GETITEM = WM_USER + 13;

constexpr UINT CBEIF_TEXT = 0x01;
constexpr UINT CBEIF_IMAGE = 0x02;
constexpr UINT CBEIF_SELECTEDIMAGE = 0x04;
constexpr UINT CBEIF_OVERLAY = 0x08;
constexpr UINT CBEIF_INDENT = 0x10;
constexpr UINT CBEIF_LPARAM = 0x20;

struct COMBOBOXEXITEM {
  UINT mask = 0;
  INT_PTR iItem = 0;
  LPTSTR pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  int iSelectedImage = 0;
  int iOverlay = 0;
  int iIndent = 0;
  LPARAM lParam = 0;
};
using PCOMBOBOXEXITEM = COMBOBOXEXITEM*;

class CComboBoxEx : public CComboBox {
  DECLARE_DYNAMIC(CComboBoxEx)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int InsertItem(const COMBOBOXEXITEM* item);
  int DeleteItem(int index);
  BOOL GetItem(COMBOBOXEXITEM* item) const;
  int SetItem(const COMBOBOXEXITEM* item);
  CImageList* SetImageList(CImageList* images);
  CImageList* GetImageList() const;
  CComboBox* GetComboBoxCtrl();
  CEdit* GetEditCtrl();
};
