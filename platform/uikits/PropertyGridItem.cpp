/*
 * Keeps a tree of property rows, each owning its children, and copies value changes into the
 * caller's bound variable. Text the user commits enters at OnValueChanged, which calls the virtual
 * SetValue; the Boolean and colour rows turn it into their typed value there and store its
 * standard spelling through the base SetValue. Selection, geometry and notifications go through
 * the grid pointer that attach hands down the tree, so without a grid they yield an empty result
 * or do nothing. Bound variables are raw pointers and must outlive the row's writes.
 */
#include "platform/uikits/PropertyGridItem.h"

#include <algorithm>
#include <cstdio>

#include "platform/mfc/NativeControl.h"
#include "platform/uikits/PropertyGrid.h"

// ---- constraints ---------------------------------------------------------------

int CXTPPropertyGridItemConstraints::AddConstraint(const CString& text, DWORD_PTR data) {
  entries_.push_back({text, data});
  return GetCount() - 1;
}

void CXTPPropertyGridItemConstraints::RemoveAll() {
  entries_.clear();
  current_ = -1;
}

void CXTPPropertyGridItemConstraints::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return;
  entries_.erase(entries_.begin() + index);
  // Keeps the current index on the same entry: with 3 current, removing 1 makes it 2, while
  // removing 3 itself leaves -1.
  if (current_ == index) current_ = -1;
  if (current_ > index) --current_;
}

CString CXTPPropertyGridItemConstraints::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? entries_[static_cast<std::size_t>(index)].text : CString();
}

DWORD_PTR CXTPPropertyGridItemConstraints::GetDataAt(int index) const {
  return index >= 0 && index < GetCount() ? entries_[static_cast<std::size_t>(index)].data : 0;
}

int CXTPPropertyGridItemConstraints::FindConstraint(const CString& text) const {
  for (int i = 0; i < GetCount(); ++i)
    if (ov::mfc::equalsNoCase(entries_[static_cast<std::size_t>(i)].text.str(), text.str())) return i;
  return -1;
}

// ---- the row ----------------------------------------------------------------------

CXTPPropertyGridItem::CXTPPropertyGridItem(const CString& caption, const CString& value, CString* bound)
    : caption_(caption), value_(value), bound_(bound) {
  // A bound string's present text wins over the value argument; BindToString goes the other way
  // and overwrites the string.
  if (bound_) value_ = *bound_;
}

// The children are destroyed after this body and each reports itself to the grid too, so the grid
// must still be alive then.
CXTPPropertyGridItem::~CXTPPropertyGridItem() {
  if (grid_) grid_->forget(this);
}

void CXTPPropertyGridItem::SetValue(CString value) {
  value_ = value;
  if (bound_) *bound_ = value_;
  const int found = constraints_.FindConstraint(value_);
  // With entries present, a text that matches none is still kept as the value and sets the current
  // index to -1.
  if (found >= 0 || constraints_.GetCount() > 0) constraints_.SetCurrent(found);
}

void CXTPPropertyGridItem::BindToString(CString* bound) {
  bound_ = bound;
  if (bound_) *bound_ = value_;
}

CXTPPropertyGridItem* CXTPPropertyGridItem::AddChildItem(CXTPPropertyGridItem* item) {
  if (!item) return nullptr;
  // Ownership is taken before attach, whose OnAddChildItem may already add rows below this one.
  // The item must come from new and have no other owner.
  children_.emplace_back(item);
  childPointers_.push_back(item);
  item->attach(grid_, this);
  return item;
}

// Rows hung together before they had a grid get it here when their top row joins one.
// OnAddChildItem runs only on the change from no grid to a grid, hence the test before grid_ is
// overwritten; the children's hooks run before their parent's.
void CXTPPropertyGridItem::attach(CXTPPropertyGrid* grid, CXTPPropertyGridItem* parent) {
  const bool first = grid_ == nullptr && grid != nullptr;
  grid_ = grid;
  parent_ = parent;
  for (auto& child : children_) child->attach(grid, this);
  if (first) OnAddChildItem();
}

int CXTPPropertyGridItem::GetIndent() const {
  int indent = 0;
  for (const CXTPPropertyGridItem* p = parent_; p; p = p->parent_) ++indent;
  return indent;
}

CXTPPropertyGridView* CXTPPropertyGridItem::GetGridView() const {
  return grid_ ? &grid_->GetGridView() : nullptr;
}

void CXTPPropertyGridItem::Expand() {
  if (expanded_ || children_.empty()) return;
  expanded_ = true;
  NotifyOwner(XTP_PGN_ITEMEXPANDCHANGED);
}

void CXTPPropertyGridItem::Collapse() {
  if (!expanded_) return;
  expanded_ = false;
  // A selected row inside the collapsed one loses the selection.
  if (grid_) {
    // Climbs from the selected row; reaching a direct child of this row proves the selection lies
    // inside, and it moves here before the owner hears of the collapse.
    for (const CXTPPropertyGridItem* s = grid_->GetSelectedItem(); s; s = s->parent_) {
      if (s->parent_ == this) {
        grid_->SelectItem(this);
        break;
      }
    }
  }
  NotifyOwner(XTP_PGN_ITEMEXPANDCHANGED);
}

void CXTPPropertyGridItem::Select() {
  if (grid_) grid_->SelectItem(this);
}

BOOL CXTPPropertyGridItem::IsSelected() const { return grid_ && grid_->GetSelectedItem() == this; }

BOOL CXTPPropertyGridItem::IsVisible() const {
  if (hidden_) return FALSE;
  for (const CXTPPropertyGridItem* p = parent_; p; p = p->parent_)
    if (!p->expanded_ || p->hidden_) return FALSE;
  return TRUE;
}

void CXTPPropertyGridItem::OnValueChanged(CString value) {
  SetValue(value);
  NotifyOwner(XTP_PGN_ITEMVALUE_CHANGED);
}

void CXTPPropertyGridItem::OnSelect() {
  if (grid_) grid_->showInplaceButton(this);
}
void CXTPPropertyGridItem::OnDeselect() {}

void CXTPPropertyGridItem::OnInplaceButtonDown() {
  // The owner may take the press over; otherwise the list button opens the
  // list, whose choice comes back through OnValueChanged.
  NotifyOwner(XTP_PGN_INPLACEBUTTONDOWN);
}

CRect CXTPPropertyGridItem::ovRowRect() const { return grid_ ? grid_->GetGridView().RowRect(this) : CRect(); }

CRect CXTPPropertyGridItem::GetValueRect() {
  CRect row = ovRowRect();
  row.left = grid_ ? grid_->GetGridView().GetDividerPos() + 1 : row.left;
  return row;
}

BOOL CXTPPropertyGridItem::OnDrawItemValue(CDC&, CRect) { return FALSE; }

// The grid has one button window for whichever row is selected, so other rows must not hand it
// out.
CWnd* CXTPPropertyGridItem::GetInplaceButton() const {
  if (!grid_ || !IsSelected() || readOnly_) return nullptr;
  if (!(flags_ & (xtpGridItemHasExpandButton | xtpGridItemHasComboButton))) return nullptr;
  return grid_->ovInplaceButton();
}

LRESULT CXTPPropertyGridItem::NotifyOwner(int code) { return grid_ ? grid_->NotifyOwner(code, this) : 0; }

// ---- Boolean -------------------------------------------------------------------------

CXTPPropertyGridItemBool::CXTPPropertyGridItemBool(const CString& caption, BOOL value, BOOL* bound)
    : CXTPPropertyGridItem(caption), boundBool_(bound) {
  SetFlags(xtpGridItemHasComboButton);
  // The entries must exist before SetBool, whose text lookup then makes True (0) or False (1) the
  // current one.
  GetConstraints()->AddConstraint(true_);
  GetConstraints()->AddConstraint(false_);
  SetBool(bound ? *bound : value);
}

BOOL CXTPPropertyGridItemBool::SetTrueFalseText(const CString& trueText, const CString& falseText) {
  if (trueText == falseText) return FALSE;
  true_ = trueText;
  false_ = falseText;
  GetConstraints()->RemoveAll();
  GetConstraints()->AddConstraint(true_);
  GetConstraints()->AddConstraint(false_);
  CXTPPropertyGridItem::SetValue(bool_ ? true_ : false_);
  return TRUE;
}

void CXTPPropertyGridItemBool::SetBool(BOOL value) {
  bool_ = value ? TRUE : FALSE;
  if (boundBool_) *boundBool_ = bool_;
  // Qualified call: this class's SetValue leads back to SetBool and would recurse without end.
  CXTPPropertyGridItem::SetValue(bool_ ? true_ : false_);
}

void CXTPPropertyGridItemBool::BindToBool(BOOL* bound) {
  boundBool_ = bound;
  if (boundBool_) *boundBool_ = bool_;
}

// With the default texts, "TRUE" is stored as "True", and anything else, even "1", as "False".
void CXTPPropertyGridItemBool::SetValue(CString value) { SetBool(value.CompareNoCase(true_) == 0); }

// ---- colour --------------------------------------------------------------------------

CXTPPropertyGridItemColor::CXTPPropertyGridItemColor(const CString& caption, COLORREF value, COLORREF* bound)
    : CXTPPropertyGridItem(caption), boundColor_(bound) {
  SetFlags(xtpGridItemHasEdit | xtpGridItemHasExpandButton);
  SetColor(bound ? *bound : value);
}

CString CXTPPropertyGridItemColor::ColorToString(COLORREF color) {
  char text[48];
  std::snprintf(text, sizeof text, "%d; %d; %d", GetRValue(color), GetGValue(color), GetBValue(color));
  return CString(text);
}

COLORREF CXTPPropertyGridItemColor::StringToColor(const CString& text) {
  int r = 0, g = 0, b = 0;
  // %d skips leading blanks, so "1;2;3" and "1; 2; 3" both parse. Fewer than three numbers give 0,
  // black; parts out of range are clamped, so "300; -5; 10" becomes 255, 0, 10.
  if (std::sscanf(text.GetString(), "%d;%d;%d", &r, &g, &b) != 3) return 0;
  auto clamp = [](int v) { return static_cast<BYTE>(std::clamp(v, 0, 255)); };
  return RGB(clamp(r), clamp(g), clamp(b));
}

void CXTPPropertyGridItemColor::SetColor(COLORREF color) {
  color_ = color;
  if (boundColor_) *boundColor_ = color_;
  CXTPPropertyGridItem::SetValue(ColorToString(color_));
}

void CXTPPropertyGridItemColor::BindToColor(COLORREF* bound) {
  boundColor_ = bound;
  if (boundColor_) *boundColor_ = color_;
}

void CXTPPropertyGridItemColor::SetValue(CString value) { SetColor(StringToColor(value)); }
