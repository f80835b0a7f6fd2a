// CListCtrl: the list-view control in report view (columns, items with
// sub-item texts, images, states and item data), and CHeaderCtrl, its
// column header. Rows are 17 pixels high below a 24-pixel header; columns
// lie side by side from the left edge, scrolled horizontally by LVM_SCROLL.
//
// State changes of items (selection, focus) are reported to the parent
// with LVN_ITEMCHANGING (which may refuse them) and LVN_ITEMCHANGED, also
// when the program makes them, as the real control does. A user's click on
// a row (the driver's Select: "#N", "#N:C" for the cell in column C, or the
// text of column 0) takes the focus, deselects the other rows (unless it
// continues a multiple selection), selects and focuses the row, then sends
// NM_CLICK; a double-click also sends NM_DBLCLK and LVN_ITEMACTIVATE.
#pragma once

#include "platform/mfc/CommonControlMessages.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/Window.h"

class CImageList;

constexpr UINT HDM_FIRST = 0x1200;
constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;

class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)
 public:
  int GetItemCount() const;
  BOOL GetItemRect(int index, LPRECT rect) const;
};

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // ---- columns -----------------------------------------------------------------
  int InsertColumn(int column, const LVCOLUMN* info);
  int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int column);
  BOOL GetColumn(int column, LVCOLUMN* info) const;
  BOOL SetColumn(int column, const LVCOLUMN* info);
  int GetColumnWidth(int column) const;
  BOOL SetColumnWidth(int column, int width);
  CHeaderCtrl* GetHeaderCtrl() const;

  // ---- items --------------------------------------------------------------------
  int GetItemCount() const;
  int InsertItem(const LVITEM* item);
  int InsertItem(int index, LPCTSTR text);
  int InsertItem(int index, LPCTSTR text, int image);
  int InsertItem(UINT mask, int index, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM lParam);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  BOOL GetItem(LVITEM* item) const;
  BOOL SetItem(const LVITEM* item);
  BOOL SetItem(int index, int subItem, UINT mask, LPCTSTR text, int image, UINT state, UINT stateMask,
               LPARAM lParam);
  CString GetItemText(int index, int subItem) const;
  int GetItemText(int index, int subItem, LPTSTR buffer, int length) const;
  BOOL SetItemText(int index, int subItem, LPCTSTR text);
  UINT GetItemState(int index, UINT mask) const;
  // index -1 changes every item.
  BOOL SetItemState(int index, UINT state, UINT mask);
  BOOL SetItemState(int index, LVITEM* item);
  DWORD_PTR GetItemData(int index) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  int FindItem(LVFINDINFO* info, int start = -1) const;

  // ---- selection -------------------------------------------------------------------
  // The next item after start (-1: from the first) with the flags (LVNI_*).
  int GetNextItem(int start, int flags) const;
  UINT GetSelectedCount() const;
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& position) const;
  int GetSelectionMark() const;
  int SetSelectionMark(int index);

  // ---- geometry ------------------------------------------------------------------
  BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
  // For sub-item 0, LVIR_BOUNDS gives the whole row, as the real control does.
  BOOL GetSubItemRect(int index, int subItem, int code, CRect& rect) const;
  int HitTest(CPoint point, UINT* flags = nullptr) const;
  int HitTest(LVHITTESTINFO* info) const;
  int SubItemHitTest(LPLVHITTESTINFO info);
  BOOL EnsureVisible(int index, BOOL partialOk);
  BOOL Scroll(CSize size);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  int GetStringWidth(LPCTSTR text) const;

  // ---- looks and order ---------------------------------------------------------------
  DWORD SetExtendedStyle(DWORD style);
  DWORD GetExtendedStyle() const;
  CImageList* SetImageList(CImageList* images, int kind);
  CImageList* GetImageList(int kind) const;
  BOOL SetBkColor(COLORREF color);
  BOOL SetTextColor(COLORREF color);
  BOOL SetTextBkColor(COLORREF color);
  BOOL RedrawItems(int first, int last);
  BOOL Update(int index);
  // Sorts by the item data with the comparison function.
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);

  // ---- label editing ------------------------------------------------------------------
  // Starts editing an item's label (LVN_BEGINLABELEDIT); the edit ends with
  // LVN_ENDLABELEDIT when it loses the focus.
  CEdit* EditLabel(int index);
  CEdit* GetEditControl() const;

  // Draws an owner-drawn (LVS_OWNERDRAWFIXED) row.
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
