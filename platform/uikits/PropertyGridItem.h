// The property grid kit's rows: CXTPPropertyGridItem with its constraints,
// binding and notifications, and the Boolean and colour rows. Headless: a
// row has no window of its own; the grid (PropertyGrid.h) selects, expands
// and edits rows as the user would, and the driver's "@grid" actions reach
// them through the grid.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/Geometry.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CDC;
class CWnd;
class CXTPPropertyGrid;
class CXTPPropertyGridView;

enum XTPPropertyGridItemFlags {
  xtpGridItemHasEdit = 1,
  xtpGridItemHasExpandButton = 2,  // the "..." button
  xtpGridItemHasComboButton = 4,   // the list button over the constraints
};

// The entries of a row's drop-down list.
class CXTPPropertyGridItemConstraints {
 public:
  int AddConstraint(const CString& text, DWORD_PTR data = 0);
  void RemoveAll();
  void RemoveAt(int index);
  int GetCount() const { return static_cast<int>(entries_.size()); }
  CString GetAt(int index) const;
  DWORD_PTR GetDataAt(int index) const;
  // Exact text, case-insensitive; -1 when missing.
  int FindConstraint(const CString& text) const;
  void SetCurrent(int index) { current_ = index; }
  int GetCurrent() const { return current_; }

 private:
  struct Entry {
    CString text;
    DWORD_PTR data = 0;
  };
  std::vector<Entry> entries_;
  int current_ = -1;
};

struct MEASUREITEMSTRUCT;

class CXTPPropertyGridItem {
 public:
  explicit CXTPPropertyGridItem(const CString& caption, const CString& value = CString(),
                                CString* bound = nullptr);
  virtual ~CXTPPropertyGridItem();
  CXTPPropertyGridItem(const CXTPPropertyGridItem&) = delete;
  CXTPPropertyGridItem& operator=(const CXTPPropertyGridItem&) = delete;

  CString GetCaption() const { return caption_; }
  void SetCaption(const CString& caption) { caption_ = caption; }
  CString GetValue() const { return value_; }
  // Sets the value text and writes it into the bound string.
  virtual void SetValue(CString value);
  CString GetDescription() const { return description_; }
  void SetDescription(const CString& text) { description_ = text; }
  UINT GetFlags() const { return flags_; }
  void SetFlags(UINT flags) { flags_ = flags; }
  BOOL GetReadOnly() const { return readOnly_; }
  void SetReadOnly(BOOL readOnly = TRUE) { readOnly_ = readOnly != FALSE; }
  DWORD_PTR GetItemData() const { return data_; }
  void SetItemData(DWORD_PTR data) { data_ = data; }
  BOOL IsHidden() const { return hidden_; }
  void SetHidden(BOOL hidden) { hidden_ = hidden != FALSE; }
  // The string gets the value now and every later value.
  void BindToString(CString* bound);
  CXTPPropertyGridItemConstraints* GetConstraints() { return &constraints_; }
  BOOL IsCategory() const { return category_; }

  // ---- the tree ---------------------------------------------------------------
  // The grid owns the item afterwards; OnAddChildItem runs once the item is
  // in the tree (so a row may add its own children there).
  CXTPPropertyGridItem* AddChildItem(CXTPPropertyGridItem* item);
  CXTPPropertyGridItem* GetParentItem() const { return parent_; }
  const std::vector<CXTPPropertyGridItem*>& GetChilds() const { return childPointers_; }
  BOOL HasChilds() const { return !children_.empty(); }
  // 0 for a top-level row, one more for each parent.
  int GetIndent() const;
  CXTPPropertyGrid* GetGrid() const { return grid_; }
  // The grid view: the parent window of in-place controls.
  CXTPPropertyGridView* GetGridView() const;
  void Expand();
  void Collapse();
  BOOL IsExpanded() const { return expanded_; }
  // Selects the row in its grid (as a click on it).
  void Select();
  BOOL IsSelected() const;
  // True when no parent is collapsed or hidden.
  BOOL IsVisible() const;

  // ---- what the kit calls ------------------------------------------------------
  // The user committed a value: SetValue, then notification 3 to the owner.
  virtual void OnValueChanged(CString value);
  // The row became the selected one: shows the kit's "..." or list button
  // when the row has one (a row's override calls this first).
  virtual void OnSelect();
  virtual void OnDeselect();
  virtual void OnAddChildItem() {}
  // The "..." or list button: the list button opens the constraints (the
  // driver's choice arrives through OnValueChanged).
  virtual void OnInplaceButtonDown();
  // The value area of the row in grid-view coordinates.
  virtual CRect GetValueRect();
  // Draws the value; FALSE lets the kit draw the text.
  virtual BOOL OnDrawItemValue(CDC& dc, CRect rect);
  // The row's height in a grid of variable row heights (itemHeight holds
  // the grid's row height); the kit's rows keep it.
  virtual void MeasureItem(MEASUREITEMSTRUCT* measureItem) { (void)measureItem; }
  // The kit's "..." button window while the row is selected and has one.
  CWnd* GetInplaceButton() const;

  // ---- the platform's own (not part of the kit's interface) ----------------------
  // The row's rectangle in grid-view coordinates (its height measured in a
  // grid of variable row heights, else the grid's row height).
  CRect ovRowRect() const;

 protected:
  // Sends the grid's notification (code, this) to the grid's owner.
  LRESULT NotifyOwner(int code);

 private:
  friend class CXTPPropertyGrid;
  void attach(CXTPPropertyGrid* grid, CXTPPropertyGridItem* parent);

  CString caption_;
  CString value_;
  CString description_;
  CString* bound_ = nullptr;
  UINT flags_ = xtpGridItemHasEdit;
  bool readOnly_ = false;
  bool hidden_ = false;
  bool expanded_ = false;
  bool category_ = false;
  DWORD_PTR data_ = 0;
  CXTPPropertyGridItemConstraints constraints_;
  CXTPPropertyGrid* grid_ = nullptr;
  CXTPPropertyGridItem* parent_ = nullptr;
  std::vector<std::unique_ptr<CXTPPropertyGridItem>> children_;
  std::vector<CXTPPropertyGridItem*> childPointers_;
};

// A row whose value is one of two texts ("True"/"False" unless set).
class CXTPPropertyGridItemBool : public CXTPPropertyGridItem {
 public:
  explicit CXTPPropertyGridItemBool(const CString& caption, BOOL value = FALSE, BOOL* bound = nullptr);
  BOOL SetTrueFalseText(const CString& trueText, const CString& falseText);
  virtual void SetBool(BOOL value);
  virtual BOOL GetBool() const { return bool_; }
  virtual void BindToBool(BOOL* bound);
  void SetValue(CString value) override;

 private:
  BOOL bool_ = FALSE;
  BOOL* boundBool_ = nullptr;
  CString true_ = "True";
  CString false_ = "False";
};

// A row whose value is a colour, shown as "R; G; B".
class CXTPPropertyGridItemColor : public CXTPPropertyGridItem {
 public:
  explicit CXTPPropertyGridItemColor(const CString& caption, COLORREF value = 0, COLORREF* bound = nullptr);
  virtual void SetColor(COLORREF color);
  virtual COLORREF GetColor() const { return color_; }
  virtual void BindToColor(COLORREF* bound);
  void SetValue(CString value) override;
  static CString ColorToString(COLORREF color);
  static COLORREF StringToColor(const CString& text);

 private:
  COLORREF color_ = 0;
  COLORREF* boundColor_ = nullptr;
};
