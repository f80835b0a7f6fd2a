/*
 * Runs the property grid: the grid window holds the tree of rows and the selection, and a view
 * inside it draws the rows and hosts their in-place controls. Painting and RowRect both walk
 * VisibleRows, the flat list of open rows, while the paint manager draws each row and may set its
 * height. A driver's action enters at GridControl and goes to ovApply, which finds the row, opens
 * the rows above it and then selects, expands, clicks or commits a value through OnValueChanged.
 * SelectItem tells the owner of a new selection.
 */
#include "platform/uikits/PropertyGrid.h"

#include <algorithm>

#include "platform/base/InteractionDriver.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/NativeControl.h"
#include "platform/uikits/PaintManager.h"

namespace {

// Only blanks and tabs at the ends go; a text of nothing else gives an empty string.
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The result has at least one part: "Size / Width" gives "Size" and "Width", and an empty path
// gives one empty part.
std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    parts.push_back(
        trimmed(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start)));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Matches one path part per level, without regard to case. When a row matches but nothing below it
// does, the search goes on to the next row, so two categories of the same caption are both tried.
// Hidden and collapsed rows are found too.
CXTPPropertyGridItem* findIn(const std::vector<CXTPPropertyGridItem*>& rows,
                             const std::vector<std::string>& parts, std::size_t at) {
  for (CXTPPropertyGridItem* row : rows) {
    if (!ov::mfc::equalsNoCase(trimmed(row->GetCaption().str()), parts[at])) continue;
    if (at + 1 == parts.size()) return row;
    if (CXTPPropertyGridItem* found = findIn(row->GetChilds(), parts, at + 1)) return found;
  }
  return nullptr;
}

// Parents come before their children. A hidden row takes its whole subtree out, while a collapsed
// row is listed without the rows below it.
void collectVisible(const std::vector<CXTPPropertyGridItem*>& rows, std::vector<CXTPPropertyGridItem*>& out) {
  for (CXTPPropertyGridItem* row : rows) {
    if (row->IsHidden()) continue;
    out.push_back(row);
    if (row->IsExpanded()) collectVisible(row->GetChilds(), out);
  }
}

// The grid's window class: the driver's "@grid" actions land here.
class GridControl : public ov::mfc::NativeControl {
 public:
  bool userAction(const ov::DialogAction& action, std::string& error) override {
    auto* grid = dynamic_cast<CXTPPropertyGrid*>(CWnd::FromHandlePermanent(hwnd()));
    if (!grid || action.kind != ov::DialogAction::Kind::Grid) return NativeControl::userAction(action, error);
    focusByUser();
    return grid->ovApply(action.item, action.value, error);
  }
};

void registerGridClass() {
  // The static's initializer runs on the first call only, so the class is registered once however
  // many grids are created.
  static const bool once = [] {
    ov::mfc::registerControlClass(
        "XTPPropertyGrid", [] { return std::make_unique<GridControl>(); },
        [] { return std::make_unique<CXTPPropertyGrid>(); });
    return true;
  }();
  (void)once;
}

}  // namespace

CXTPPropertyGrid::CXTPPropertyGrid() = default;

CXTPPropertyGrid::~CXTPPropertyGrid() {
  // The selection is dropped before the rows go, so it cannot point at a destroyed row. Clearing
  // the rows in the body does this while the grid's other members still exist.
  selected_ = nullptr;
  top_.clear();
}

LRESULT CXTPPropertyGridView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    // The in-place controls choose their own colours (reflection).
    CWnd* control = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
    LRESULT brush = 0;
    // The control's answer counts only when it handles the message; otherwise the message takes
    // the default way below. The test against this window keeps the view from reflecting a message
    // to itself.
    if (control && control != this && control->OnChildNotify(message, wParam, lParam, &brush)) return brush;
  }
  if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
  // The paint context lives to the end of the method, so the children below are asked for their
  // colours with a context that is still valid. Each request comes back into this method and is
  // reflected to the child by the branch above.
  CPaintDC dc(this);
  paintRows(dc);
  // The in-place controls paint over their rows and ask for their colours.
  for (HWND child = ::GetNextChild(m_hWnd, nullptr); child; child = ::GetNextChild(m_hWnd, child))
    if (::IsWindowVisible(child))
      ::SendMessage(m_hWnd, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                    reinterpret_cast<LPARAM>(child));
  return 0;
}

// Rows are stacked from the top of the client area without a scroll offset. Without a grid or a
// paint manager nothing is drawn.
void CXTPPropertyGridView::paintRows(CDC& dc) {
  auto* grid = static_cast<CXTPPropertyGrid*>(GetParent());
  CXTPPropertyGridPaintManager* theme = grid ? grid->GetPaintManager() : nullptr;
  if (!theme) return;
  CRect client;
  GetClientRect(&client);
  int top = 0, index = 0;
  for (CXTPPropertyGridItem* row : grid->VisibleRows()) {
    // RowRect adds up heights in the same order with the same running index. A change to one walk
    // needs the same change in the other, or the places it reports no longer match the drawn rows.
    const int height = rowHeight(row, index++);
    DRAWITEMSTRUCT record;
    record.CtlType = ODT_LISTBOX;
    record.itemAction = ODA_DRAWENTIRE;
    record.itemState = row->IsSelected() ? ODS_SELECTED : 0;
    record.hwndItem = m_hWnd;
    record.hDC = dc.GetSafeHdc();
    record.rcItem = CRect(0, top, client.right, top + height);
    record.itemData = reinterpret_cast<ULONG_PTR>(row);
    theme->DrawItem(&record);
    top += height;
  }
}

// With fixed heights the grid's row height is returned without asking anyone. With
// LBS_OWNERDRAWVARIABLE the grid's window is sent WM_MEASUREITEM, as a list box asks its parent,
// and the answer is limited to 1 to 255: 0 becomes 1 and 300 becomes 255.
int CXTPPropertyGridView::rowHeight(CXTPPropertyGridItem* row, int index) {
  auto* grid = static_cast<CXTPPropertyGrid*>(GetParent());
  const int standard = grid ? grid->GetRowHeight() : 18;
  if (!grid || !(GetStyle() & LBS_OWNERDRAWVARIABLE)) return standard;
  CRect client;
  GetClientRect(&client);
  MEASUREITEMSTRUCT record;
  record.CtlType = ODT_LISTBOX;
  record.CtlID = static_cast<UINT>(GetDlgCtrlID());
  record.itemID = static_cast<UINT>(index);
  // A negative width would wrap to a huge number in the unsigned field, so it is raised to 0
  // first.
  record.itemWidth = static_cast<UINT>(std::max(0L, static_cast<long>(client.Width())));
  // The record starts with the grid's own row height, which therefore stands when nobody changes
  // it.
  record.itemHeight = static_cast<UINT>(standard);
  record.itemData = reinterpret_cast<ULONG_PTR>(row);
  grid->SendMessage(WM_MEASUREITEM, record.CtlID, reinterpret_cast<LPARAM>(&record));
  // A row is never less than a pixel high, nor taller than a list box item can be.
  return std::clamp(static_cast<int>(std::min<UINT>(record.itemHeight, 255)), 1, 255);
}

// Adds up the heights of the rows before this one: with rows of 18, 30 and 18 pixels the third
// reaches from 48 to 66.
CRect CXTPPropertyGridView::RowRect(const CXTPPropertyGridItem* row) {
  auto* grid = static_cast<CXTPPropertyGrid*>(GetParent());
  if (!grid) return CRect();
  CRect client;
  GetClientRect(&client);
  int top = 0, index = 0;
  for (CXTPPropertyGridItem* r : grid->VisibleRows()) {
    const int height = rowHeight(r, index++);
    if (r == row) return CRect(0, top, client.right, top + height);
    top += height;
  }
  // A row not shown sits at the top, as high as the grid's rows.
  return CRect(0, 0, client.right, grid->GetRowHeight());
}

// The request is reported as handled even without a paint manager; the height already in the
// record is then kept.
BOOL CXTPPropertyGridView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_MEASUREITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
  auto* grid = static_cast<CXTPPropertyGrid*>(GetParent());
  if (CXTPPropertyGridPaintManager* theme = grid ? grid->GetPaintManager() : nullptr)
    theme->MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
  if (result) *result = TRUE;
  return TRUE;
}

BOOL CXTPPropertyGrid::Create(const RECT& rect, CWnd* parent, UINT id) {
  // The window class must be known before a window of that name can be created.
  registerGridClass();
  if (!CWnd::Create("XTPPropertyGrid", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id))
    return FALSE;
  // The view's place is relative to the grid, not to the grid's parent: a grid from (10, 20) to
  // (210, 320) gives a view of 200 by 300 at the origin, with the divider at 100.
  const CRect inner(0, 0, rect.right - rect.left, rect.bottom - rect.top);
  const DWORD rows = variableHeight_ ? LBS_OWNERDRAWVARIABLE : 0;
  if (!view_.Create("XTPPropertyGridView", nullptr, WS_CHILD | WS_VISIBLE | rows, inner, this, 0))
    return FALSE;
  view_.SetDividerPos(inner.Width() / 2);
  return TRUE;
}

LRESULT CXTPPropertyGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A size message can arrive before the view has been created, hence the test of its handle.
  if (message == WM_SIZE && view_.m_hWnd) view_.MoveWindow(0, 0, LOWORD(lParam), HIWORD(lParam));
  return CWnd::WindowProc(message, wParam, lParam);
}

void CXTPPropertyGrid::SetVariableItemsHeight(BOOL variable) {
  // The choice is kept in the member as well, so a call before Create takes effect when the view
  // is made.
  variableHeight_ = variable != FALSE;
  if (view_.m_hWnd)
    view_.ModifyStyle(variableHeight_ ? 0 : LBS_OWNERDRAWVARIABLE,
                      variableHeight_ ? LBS_OWNERDRAWVARIABLE : 0);
}

// The grid takes over the manager and lets go of the one before it, so the caller must not delete
// it. Null leaves the grid without a manager, and its rows are then not drawn.
void CXTPPropertyGrid::SetCustomTheme(CXTPPropertyGridPaintManager* theme) {
  theme_.reset(theme);
  if (theme_) theme_->attach(this);
}

// A caption row takes no value: it is read-only and has no edit field or button flags. The
// overload for a ready-made row leaves those settings as the caller made them.
CXTPPropertyGridItem* CXTPPropertyGrid::AddCategory(const CString& caption) {
  auto* item = new CXTPPropertyGridItem(caption);
  item->category_ = true;
  item->SetReadOnly(TRUE);
  item->SetFlags(0);
  return AddCategory(item);
}

CXTPPropertyGridItem* CXTPPropertyGrid::AddCategory(CXTPPropertyGridItem* item) {
  if (!item) return nullptr;
  // The row goes into both lists, which must keep the same rows in the same order: top_ holds
  // them, and topPointers_ is the plain list that the searches and walks take.
  top_.emplace_back(item);
  topPointers_.push_back(item);
  item->attach(this, nullptr);
  return item;
}

void CXTPPropertyGrid::ResetContent() {
  // Deselecting comes first, since OnDeselect is called on the row and needs it alive. The plain
  // pointers go next, before the rows they point to.
  SelectItem(nullptr);
  topPointers_.clear();
  top_.clear();
}

// Only the pointer is cleared: the row gets no OnDeselect and the owner no notice.
void CXTPPropertyGrid::forget(CXTPPropertyGridItem* item) {
  if (selected_ == item) selected_ = nullptr;
}

// Selecting the selected row again does nothing, so there is no second notice. Null deselects
// without a notice to the owner.
void CXTPPropertyGrid::SelectItem(CXTPPropertyGridItem* item) {
  if (item == selected_) return;
  if (CXTPPropertyGridItem* old = selected_) {
    old->OnDeselect();
    if (button_.m_hWnd) button_.DestroyWindow();
  }
  // The member is set before OnSelect, because showInplaceButton refuses any row that is not the
  // selected one.
  selected_ = item;
  if (!item) return;
  item->OnSelect();
  NotifyOwner(XTP_PGN_SELECTION_CHANGED, item);
}

void CXTPPropertyGrid::showInplaceButton(CXTPPropertyGridItem* item) {
  if (item != selected_ || button_.m_hWnd || item->GetReadOnly()) return;
  if (!(item->GetFlags() & (xtpGridItemHasExpandButton | xtpGridItemHasComboButton))) return;
  CRect r = item->GetValueRect();
  // The button takes the right 15 pixels of the value: a value from 100 to 200 gives a button from
  // 185. In a narrower value it starts at the left edge.
  r.left = std::max(r.left, r.right - 15);
  button_.Create("Button", "...", WS_CHILD | WS_VISIBLE, r, &view_, 0);
}

std::vector<CXTPPropertyGridItem*> CXTPPropertyGrid::VisibleRows() const {
  std::vector<CXTPPropertyGridItem*> out;
  collectVisible(topPointers_, out);
  return out;
}

// A caption that contains a slash cannot be reached, because the path is cut at each one. Returns
// nullptr when no row matches.
CXTPPropertyGridItem* CXTPPropertyGrid::FindItem(const std::string& path) const {
  const std::vector<std::string> parts = splitPath(path);
  return parts.empty() ? nullptr : findIn(topPointers_, parts, 0);
}

// The message is sent, not posted, so the owner's handler has finished when this returns. The code
// travels in wParam and the row in lParam; without an owner window the result is 0.
LRESULT CXTPPropertyGrid::NotifyOwner(int code, CXTPPropertyGridItem* item) {
  CWnd* owner = GetOwner();
  if (!owner) owner = GetParent();
  if (!owner || !owner->m_hWnd) return 0;
  return owner->SendMessage(XTPWM_PROPERTYGRID_NOTIFY, static_cast<WPARAM>(code),
                            reinterpret_cast<LPARAM>(item));
}

bool CXTPPropertyGrid::ovApply(const std::string& path, const std::string& value, std::string& error) {
  CXTPPropertyGridItem* item = FindItem(path);
  if (!item) {
    error = "the grid has no row \"" + path + "\"";
    return false;
  }
  // The user opens the rows above it first (an owner may refuse to open one).
  std::vector<CXTPPropertyGridItem*> above;
  // Inserting at the front puts the outermost row first: for a/b/c the list is a, b, so each row
  // is opened after its parent.
  for (CXTPPropertyGridItem* p = item->GetParentItem(); p; p = p->GetParentItem())
    above.insert(above.begin(), p);
  for (CXTPPropertyGridItem* p : above)
    if (!p->IsHidden() && !p->IsExpanded()) p->Expand();
  if (!item->IsVisible()) {
    error = "the row \"" + path + "\" is hidden";
    return false;
  }
  // The trimmed copy serves only to recognise the actions. The value itself goes untrimmed to
  // commitText, so typed blanks are kept.
  const std::string verb = trimmed(value);
  if (verb == "!select") {
    SelectItem(item);
    return true;
  }
  // Selecting and opening come before the read-only test, because category rows are read-only and
  // still open and close.
  if (verb == "!expand" || verb == "!collapse") {
    SelectItem(item);
    if (!item->HasChilds()) {
      error = "the row \"" + path + "\" has no rows below it";
      return false;
    }
    verb == "!expand" ? item->Expand() : item->Collapse();
    return true;
  }
  if (item->GetReadOnly()) {
    error = "the row \"" + path + "\" is read-only";
    return false;
  }
  // The row must be selected before its controls are looked for below, since it makes them on
  // selection.
  SelectItem(item);
  if (verb == "!button") {
    if (!(item->GetFlags() & (xtpGridItemHasExpandButton | xtpGridItemHasComboButton))) {
      error = "the row \"" + path + "\" has no button";
      return false;
    }
    item->OnInplaceButtonDown();
    return true;
  }
  if (verb == "!click") {
    CWnd* button = rowControl(false);
    if (!button) {
      error = "the row \"" + path + "\" shows no control of its own";
      return false;
    }
    button->SendMessage(BM_CLICK);
    return true;
  }
  // Tests the beginning of the text only: "!check on" leaves "on" after the cut, while "!check"
  // alone leaves nothing and is an error.
  if (verb.rfind("!check", 0) == 0) {
    const std::string state = trimmed(verb.substr(6));
    if (state != "on" && state != "off") {
      error = "\"!check\" takes on or off";
      return false;
    }
    CWnd* box = rowControl(true);
    if (!box) {
      error = "the row \"" + path + "\" shows no check box";
      return false;
    }
    // The user clicks the box only when it shows the other state.
    if ((box->SendMessage(BM_GETCHECK) == BST_CHECKED) != (state == "on")) box->SendMessage(BM_CLICK);
    return true;
  }
  return commitText(*item, value, error);
}

// A row with a list and a combo button takes an entry by number or by text; other rows need the
// edit flag and take the text as typed. The new value reaches the row only through OnValueChanged.
bool CXTPPropertyGrid::commitText(CXTPPropertyGridItem& item, const std::string& text, std::string& error) {
  const std::string caption = item.GetCaption().str();
  CXTPPropertyGridItemConstraints& list = *item.GetConstraints();
  const UINT flags = item.GetFlags();
  if (list.GetCount() > 0 && (flags & xtpGridItemHasComboButton)) {
    const int row = ov::parseRowReference(text);
    // A negative row means that the text is no row reference and is looked up as an entry. A
    // reference beyond the list is an error even when the row has an edit field: it is not taken
    // as typed text.
    const int index = row >= 0 ? row : list.FindConstraint(CString(text));
    // A list with an edit field takes what the user types as well.
    if (row < 0 && index < 0 && (flags & xtpGridItemHasEdit)) {
      item.OnValueChanged(CString(text));
      return true;
    }
    if (index < 0 || index >= list.GetCount()) {
      // A Boolean row's list is its two texts.
      if (dynamic_cast<CXTPPropertyGridItemBool*>(&item))
        error = "the row \"" + caption + "\" takes " + list.GetAt(0).str() + " or " + list.GetAt(1).str() +
                ", not " + text;
      else
        error = "the list of \"" + caption + "\" has no entry " + text;
      return false;
    }
    // The list's own entry is passed on, so a choice by number becomes that entry's text.
    item.OnValueChanged(list.GetAt(index));
    return true;
  }
  if (!(flags & xtpGridItemHasEdit)) {
    error = "the row \"" + caption + "\" takes no typed value";
    return false;
  }
  item.OnValueChanged(CString(text));
  return true;
}

CWnd* CXTPPropertyGrid::rowControl(bool checkBox) const {
  // A row makes its own controls in the view when it is selected and removes
  // them when it is deselected: every shown window there but the kit's
  // button is the selected row's.
  const HWND view = view_.m_hWnd;
  if (!view) return nullptr;
  for (HWND child = ::GetNextChild(view, nullptr); child; child = ::GetNextChild(view, child)) {
    // The kit's button is passed over, so "!click" cannot press it; "!button" is the action for
    // that.
    if (child == button_.m_hWnd || !::IsWindowVisible(child)) continue;
    CWnd* control = CWnd::FromHandle(child);
    const DWORD type = control->GetStyle() & BS_TYPEMASK;
    const bool isCheckBox =
        type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
    if (isCheckBox == checkBox) return control;
  }
  return nullptr;
}
