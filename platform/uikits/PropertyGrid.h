// The property grid kit's grid window: a tree of rows (PropertyGridItem.h)
// in a view, categories at the top. The owner (the grid's parent) hears of
// the user's doings through XTPWM_PROPERTYGRID_NOTIFY (wParam the code,
// lParam the row); an answer of 1 means handled.
//
// The driver reaches the rows by "@grid ID ITEM VALUE", ITEM the caption path
// from the top ("Allgemein/Blattgröße/Breite", each caption matched ignoring
// case and outer blanks), and acts as the user does in the grid: it selects
// the row, and VALUE is typed into the row's edit (any text) or picked from
// its list (by text or #N; a Boolean row by its true or false text), which
// the row hears of through OnValueChanged; the forms "!button" (the kit's
// "..." or list button, code 5), "!click" (the push button the row shows in
// the view while selected), "!check on|off" (the check box it shows there),
// "!expand", "!collapse" and "!select" act on the row. Read-only or hidden
// rows refuse, naming the row.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/Window.h"
#include "platform/uikits/PropertyGridItem.h"

constexpr UINT XTPWM_PROPERTYGRID_NOTIFY = 0x2ADF;
constexpr int XTP_PGN_SORTORDER_CHANGED = 1;
constexpr int XTP_PGN_SELECTION_CHANGED = 2;
constexpr int XTP_PGN_ITEMVALUE_CHANGED = 3;
constexpr int XTP_PGN_EDIT_CHANGED = 4;
constexpr int XTP_PGN_INPLACEBUTTONDOWN = 5;
constexpr int XTP_PGN_DRAWITEM = 6;
constexpr int XTP_PGN_ITEMEXPANDCHANGED = 7;

class CXTPPropertyGridPaintManager;

// The window the rows live in; parent of the rows' in-place controls.
class CXTPPropertyGridView : public CWnd {
 public:
  int GetDividerPos() const { return divider_; }
  // WM_PAINT: every row shown is handed to the grid's paint manager,
  // owner-drawn (the record's item data is the row); then the in-place
  // controls ask for their colours (WM_CTLCOLORBTN, offered to the control
  // itself first).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetDividerPos(int x) { divider_ = x; }
  // The row's rectangle: the rows above it stacked from the top, each as
  // high as it measures (WM_MEASUREITEM to the grid, which hands it back to
  // the view for its paint manager) when the view has variable row heights
  // (LBS_OWNERDRAWVARIABLE), else the grid's row height.
  CRect RowRect(const CXTPPropertyGridItem* row);
  // WM_MEASUREITEM for the view's rows goes to the grid's paint manager.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void paintRows(CDC& dc);
  int rowHeight(CXTPPropertyGridItem* row, int index);
  int divider_ = 120;
};

class CXTPPropertyGrid : public CWnd {
 public:
  CXTPPropertyGrid();
  ~CXTPPropertyGrid() override;

  // A child window of parent over rect with the control id.
  BOOL Create(const RECT& rect, CWnd* parent, UINT id);
  // WM_SIZE: the view fills the grid.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void ShowToolBar(BOOL show = TRUE) { toolBar_ = show != FALSE; }
  BOOL IsToolBarVisible() const { return toolBar_; }
  // The view's rows measure themselves (LBS_OWNERDRAWVARIABLE).
  void SetVariableItemsHeight(BOOL variable = TRUE);
  BOOL IsVariableItemsHeight() const { return variableHeight_; }
  // The grid takes the paint manager over.
  void SetCustomTheme(CXTPPropertyGridPaintManager* theme);
  CXTPPropertyGridPaintManager* GetPaintManager() const { return theme_.get(); }
  CXTPPropertyGridView& GetGridView() { return view_; }

  // A category row at the top (read-only, item data 0).
  CXTPPropertyGridItem* AddCategory(const CString& caption);
  // A row of the caller's class at the top (the grid owns it).
  CXTPPropertyGridItem* AddCategory(CXTPPropertyGridItem* item);
  const std::vector<CXTPPropertyGridItem*>& GetCategories() const { return topPointers_; }
  void ResetContent();

  CXTPPropertyGridItem* GetSelectedItem() const { return selected_; }
  // Moves the selection (OnDeselect, OnSelect, notification 2).
  void SelectItem(CXTPPropertyGridItem* item);
  // Rows as shown from the top (children of expanded rows), hidden ones left out.
  std::vector<CXTPPropertyGridItem*> VisibleRows() const;
  // The row of a caption path, or nullptr.
  CXTPPropertyGridItem* FindItem(const std::string& path) const;
  int GetRowHeight() const { return rowHeight_; }

  // Sends XTPWM_PROPERTYGRID_NOTIFY to the owner; its answer.
  LRESULT NotifyOwner(int code, CXTPPropertyGridItem* item);
  // The kit's "..." or list button of the selected row, while it has one.
  CWnd* ovInplaceButton() { return button_.m_hWnd ? &button_ : nullptr; }
  // The driver's action on the row of the caption path.
  bool ovApply(const std::string& path, const std::string& value, std::string& error);

 private:
  friend class CXTPPropertyGridItem;
  void forget(CXTPPropertyGridItem* item);
  // The user's typing or list choice in the selected row.
  bool commitText(CXTPPropertyGridItem& item, const std::string& text, std::string& error);
  // A control the selected row shows in the view besides the kit's button:
  // a check box or, without checkBox, a push button; nullptr when none shows.
  CWnd* rowControl(bool checkBox) const;
  // The kit's button over the right end of the selected row's value, made
  // when the row selects itself (so the row's OnSelect may show or hide it).
  void showInplaceButton(CXTPPropertyGridItem* item);

  std::vector<std::unique_ptr<CXTPPropertyGridItem>> top_;
  std::vector<CXTPPropertyGridItem*> topPointers_;
  CXTPPropertyGridItem* selected_ = nullptr;
  CXTPPropertyGridView view_;
  CWnd button_;
  std::unique_ptr<CXTPPropertyGridPaintManager> theme_;
  bool toolBar_ = true;
  bool variableHeight_ = false;
  int rowHeight_ = 18;
};
