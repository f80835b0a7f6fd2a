/*
 * Shows the point rows in a report list and lets their cells be edited in place. Each list item
 * has its PointRow at the same index in m_rows, so both must change together. A click picks the
 * cell, refreshes the page's fields and opens the shared drop-down or edit box; the finished text
 * comes back through LVN_ENDLABELEDIT to commitCell, which updates the record or restores the
 * cell. Selection changes by click or key are passed on to the page's fields, with one text
 * standing for differing values.
 */
#include "spotheights/dialogs/GridListCtrl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/mfc/ComboBox.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/StringCollections.h"
#include "platform/win/Keyboard.h"
#include "platform/win/MessageBox.h"
#include "spotheights/dialogs/GridComboBox.h"
#include "spotheights/dialogs/GridEdit.h"
#include "spotheights/dialogs/NumberField.h"
#include "spotheights/dialogs/ValueMessages.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

namespace {

// One editor of each kind serves every table of the module; each edit gives
// it a new window.
std::unique_ptr<CGridComboBox> g_gridCombo;
std::unique_ptr<CGridEdit> g_gridEdit;

constexpr DWORD kCellEditStyle = WS_CHILD | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;
constexpr DWORD kCellComboStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL |
                                  CBS_OEMCONVERT | CBS_DISABLENOSCROLL;
constexpr int kNarrowestEditableColumn = 10;

bool contains(const std::vector<int>& columns, int column) {
  return std::find(columns.begin(), columns.end(), column) != columns.end();
}

// Keeps a column in the list at most once; switching on twice or switching off an absent column
// changes nothing.
void setMember(std::vector<int>& columns, int column, bool on) {
  const auto it = std::find(columns.begin(), columns.end(), column);
  if (on && it == columns.end()) columns.push_back(column);
  if (!on && it != columns.end()) columns.erase(it);
}

}  // namespace

std::string formatCellNumber(double v) {
  // The largest double needs 309 digits before the point, so with sign, point and six decimals
  // "%f" writes up to 317 characters. 12.5 becomes "12.500000".
  char text[400];
  std::snprintf(text, sizeof text, "%f", v);
  return text;
}

CGridListCtrl::CGridListCtrl() : m_editStyle(kCellEditStyle), m_comboStyle(kCellComboStyle) {
  readStatusTexts();
}

// The editors are shared, so the end of one table drops them for the others too; the next edit
// there makes new ones.
CGridListCtrl::~CGridListCtrl() {
  g_gridCombo.reset();
  g_gridEdit.reset();
}

// Cell texts are later compared with the first two, to tell a fixed height and to set the flags,
// so they are read at construction.
void CGridListCtrl::readStatusTexts() {
  m_fixedText = moduleText("MAIN_POINT_DATA", "Fixed", "fixed");
  m_variableText = moduleText("MAIN_POINT_DATA", "Variable", "variable");
  m_variesText = moduleText("MAIN_POINT_DATA", "Varies", "*varies*");
}

// An index out of range is moved to the nearest end, but the record must not be null.
void CGridListCtrl::insertRow(int index, std::unique_ptr<PointRow> record) {
  index = std::clamp(index, 0, rowCount());
  // Stays valid after the move below, since only the pointer changes its owner and the row itself
  // stays where it is.
  const PointRow& r = *record;
  m_rows.insert(m_rows.begin() + index, std::move(record));
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_STATE;
  item.iItem = index;
  std::string name = r.name;
  item.pszText = name.data();
  // State and mask are both set, so a new row arrives selected and focused.
  item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  const int at = InsertItem(&item);
  SetItemText(at, kColX, formatCellNumber(r.x).c_str());
  SetItemText(at, kColY, formatCellNumber(r.y).c_str());
  SetItemText(at, kColZ, formatCellNumber(r.z).c_str());
  SetItemText(at, kColZStatus, statusText(r.zVariable).c_str());
  SetItemText(at, kColXYStatus, statusText(r.xyVariable).c_str());
}

// An index without a row is ignored. Item and record go together, or every later row would show
// another point's values.
void CGridListCtrl::deleteRow(int index) {
  if (index < 0 || index >= rowCount()) return;
  DeleteItem(index);
  m_rows.erase(m_rows.begin() + index);
}

void CGridListCtrl::deleteAllRows() {
  DeleteAllItems();
  m_rows.clear();
}

// Null for an index without a row. The table keeps ownership, and the pointer holds until that row
// is deleted; inserting other rows does not move it.
PointRow* CGridListCtrl::row(int index) const {
  return index >= 0 && index < rowCount() ? m_rows[static_cast<std::size_t>(index)].get() : nullptr;
}

void CGridListCtrl::setListColumn(int column, bool on) { setMember(m_comboColumns, column, on); }
void CGridListCtrl::setReadOnlyColumn(int column, bool on) { setMember(m_readOnlyColumns, column, on); }

void CGridListCtrl::setGridLines(bool on) {
  const DWORD style = GetExtendedStyle();
  SetExtendedStyle(on ? style | LVS_EX_GRIDLINES : style & ~LVS_EX_GRIDLINES);
}

// Takes effect with the next drop-down window created, not with one already open.
void CGridListCtrl::setListScrollBar(bool on) {
  m_comboStyle = on ? m_comboStyle | WS_VSCROLL : m_comboStyle & ~WS_VSCROLL;
}

// Walks the column widths from the row's left edge, which already includes horizontal scrolling.
// With left -20 and widths 60 and 80, x = 50 lies in column 1 (40 to 120). On a miss rowOut keeps
// its value and columnOut is 0.
bool CGridListCtrl::HitTestEx(POINT point, int& rowOut, int& columnOut) const {
  const int hit = HitTest(CPoint(point.x, point.y));
  columnOut = 0;
  if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT) return false;
  CRect bounds;
  if (hit < 0 || !GetItemRect(hit, &bounds, LVIR_BOUNDS) || !bounds.PtInRect(CPoint(point.x, point.y)))
    return false;
  const int columns = GetHeaderCtrl() ? GetHeaderCtrl()->GetItemCount() : 0;
  int left = bounds.left;
  for (int c = 0; c < columns; ++c) {
    const int width = GetColumnWidth(c);
    // Both edges count, so a point on a shared border belongs to the left column.
    if (left <= point.x && point.x <= left + width) {
      rowOut = hit;
      columnOut = c;
      return true;
    }
    left += width;
  }
  return false;
}

// May scroll the list sideways to bring the cell into view, so rectangles taken earlier can be out
// of date afterwards. In a client area 300 wide, a cell at 280 with width 50 ends at 330: the list
// scrolls by 30 and the cell then lies at 250 to 300.
CRect CGridListCtrl::GetCellRect(int column, int rowIndex) {
  CRect bounds;
  GetItemRect(rowIndex, &bounds, LVIR_BOUNDS);
  CRect client;
  GetClientRect(&client);
  if (bounds.right > client.right) bounds.right = client.right;
  int offset = 0;
  for (int c = 0; c < column; ++c) offset += GetColumnWidth(c);
  const int width = GetColumnWidth(column);
  const int x = bounds.left + offset;
  int scroll = 0;
  // A cell that starts outside the view is brought to the left edge; a negative x scrolls back.
  if (x < client.left || x > client.right)
    scroll = x;
  else if (x + width > client.right)
    scroll = x + width - client.right;
  // The list stops scrolling at its last column: the cell lies where the
  // row went, not where the wanted amount would have put it.
  if (scroll != 0) {
    Scroll(CSize(scroll, 0));
    CRect moved;
    GetItemRect(rowIndex, &moved, LVIR_BOUNDS);
    bounds.left = moved.left;
  }
  const int left = bounds.left + offset;
  return CRect(left, bounds.top, left + width, bounds.bottom);
}

void CGridListCtrl::setPageField(int id, const std::string& text) {
  CWnd* page = GetParent();
  if (CWnd* field = page ? page->GetDlgItem(id) : nullptr) field->SetWindowText(text.c_str());
}

void CGridListCtrl::selectPageEntry(int id, const std::string& text) {
  CWnd* page = GetParent();
  // The search starts at the top and matches the beginning of an entry without regard to case; if
  // none fits, the selection stays.
  if (CWnd* list = page ? page->GetDlgItem(id) : nullptr)
    list->SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
}

// Comparing each selected row with the first is enough to find a difference. Heights "12.500000",
// "12.500000" and "13.000000" put m_variesText into the height field, while the status is judged
// separately. The shown texts are compared, not the records.
void CGridListCtrl::summarizeSelection() {
  std::string height, zStatus;
  bool commonHeight = true, commonStatus = true, first = true;
  int count = 0;
  for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED)) {
    const std::string h = GetItemText(i, kColZ).GetString();
    const std::string s = GetItemText(i, kColZStatus).GetString();
    ++count;
    if (first) {
      height = h;
      zStatus = s;
      first = false;
      continue;
    }
    commonHeight = commonHeight && h == height;
    commonStatus = commonStatus && s == zStatus;
  }
  // Without a selection the page keeps what it shows.
  if (count == 0) return;
  setPageField(kGridZValueField, commonHeight ? height : m_variesText);
  selectPageEntry(kGridZStatusList, commonStatus ? zStatus : m_variesText);
}

void CGridListCtrl::showFirstSelected() {
  const int first = GetNextItem(-1, LVNI_SELECTED);
  if (first < 0) return;
  selectPageEntry(kGridZStatusList, GetItemText(first, kColZStatus).GetString());
  setPageField(kGridZValueField, GetItemText(first, kColZ).GetString());
}

void CGridListCtrl::showRowValues(int rowIndex) {
  CWnd* page = GetParent();
  if (!page) return;
  sendGridShowValue(page->m_hWnd, kGridZValueField, GetItemText(rowIndex, kColZ).GetString());
  sendGridShowValue(page->m_hWnd, kGridXYStatusList, GetItemText(rowIndex, kColXYStatus).GetString());
  sendGridShowValue(page->m_hWnd, kGridZStatusList, GetItemText(rowIndex, kColZStatus).GetString());
}

// Tests the top left corner of the focused window against the table's rectangle, so an editor open
// over a cell counts as well as the table itself.
bool CGridListCtrl::focusInside() const {
  const HWND focus = ::GetFocus();
  if (!focus) return false;
  RECT table{}, focused{};
  GetWindowRect(&table);
  ::GetWindowRect(focus, &focused);
  return focused.left >= table.left && focused.left < table.right && focused.top >= table.top &&
         focused.top < table.bottom;
}

// Order matters here: the list view handles the click first, the page's fields follow, and an
// editor opens last, if the cell allows one.
void CGridListCtrl::onLeftButtonDown(WPARAM flags, LPARAM at) {
  int rowIndex = -1, column = 0;
  // The halves are signed: without the cast to short an x of -5 would read as 65531.
  const POINT point{static_cast<short>(LOWORD(static_cast<DWORD_PTR>(at))),
                    static_cast<short>(HIWORD(static_cast<DWORD_PTR>(at)))};
  // A click beside every cell changes nothing.
  if (!HitTestEx(point, rowIndex, column)) return;
  // Updates the selection and the focused row, which the tests below read.
  CListCtrl::WindowProc(WM_LBUTTONDOWN, flags, at);
  // With several rows selected the click only extends the selection; no cell is edited.
  if ((flags & (MK_SHIFT | MK_CONTROL)) && GetSelectedCount() > 1) {
    summarizeSelection();
    return;
  }
  showRowValues(rowIndex);
  const bool editable = rowIndex < GetItemCount() && (GetItemState(rowIndex, LVIS_FOCUSED) & LVIS_FOCUSED) &&
                        (GetStyle() & LVS_EDITLABELS);
  if (!editable) return;
  const std::string cellText = GetItemText(rowIndex, column).GetString();
  // Tested before the read-only columns, so a column in both lists still gets its drop-down.
  if (contains(m_comboColumns, column)) {
    CStringList choices(10);
    // SendMessage returns only after the page has handled the request, so it can fill the local
    // list.
    if (CWnd* page = GetParent())
      page->SendMessage(WM_GRID_GETCHOICES, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&choices));
    std::vector<std::string> entries;
    for (POSITION p = choices.GetHeadPosition(); p;) entries.emplace_back(choices.GetNext(p).GetString());
    showInPlaceCombo(rowIndex, column, entries, cellText, -1);
    return;
  }
  if (contains(m_readOnlyColumns, column)) return;
  // A fixed height is not edited in the table.
  if (column == kColZ && GetItemText(rowIndex, kColZStatus).GetString() == m_fixedText) return;
  showInPlaceEdit(rowIndex, column, cellText);
}

void CGridListCtrl::showInPlaceCombo(int rowIndex, int column, const std::vector<std::string>& choices,
                                     const std::string& cellText, int selection) {
  // The row is scrolled into view first, as GetCellRect corrects only the sideways position.
  if (!EnsureVisible(rowIndex, TRUE)) return;
  const int columns = GetHeaderCtrl() ? GetHeaderCtrl()->GetItemCount() : 0;
  if (column >= columns || GetColumnWidth(column) < kNarrowestEditableColumn) return;
  CRect cell = GetCellRect(column, rowIndex);
  const int n = static_cast<int>(choices.size());
  // A drop-down's window height includes its open list. For a cell 16 high, 3 entries add 13
  // heights (224 in all), while 10 or more add 11 (192).
  cell.bottom += cell.Height() * (n < 10 ? n + 10 : 11);
  if (!g_gridCombo) g_gridCombo = std::make_unique<CGridComboBox>();
  g_gridCombo->Show(m_comboStyle, cell, this, 0, rowIndex, column, choices, cellText, selection);
  // A click passes -1 as the selection, so the cell's present entry is found here by its text.
  if (g_gridCombo->m_hWnd) g_gridCombo->SelectString(-1, cellText.c_str());
}

void CGridListCtrl::showInPlaceEdit(int rowIndex, int column, const std::string& cellText) {
  const CRect cell = GetCellRect(column, rowIndex);
  // Digits alone suffice for a name, because the prefix and suffix stay in place during the edit.
  const char* allowed = column == kColName ? "0123456789" : "-0123456789.";
  if (!g_gridEdit) g_gridEdit = std::make_unique<CGridEdit>();
  g_gridEdit->Show(m_editStyle, cell, this, 0, rowIndex, column, allowed, cellText);
}

// Other keys are dropped. The list view moves the selection first, so that the page gets the
// values of the new row.
void CGridListCtrl::onKeyDown(WPARAM key, LPARAM data) {
  if (key != VK_DOWN && key != VK_UP) return;
  CListCtrl::WindowProc(WM_KEYDOWN, key, data);
  if (GetKeyState(VK_SHIFT) < 0)
    summarizeSelection();
  else
    showFirstSelected();
}

// Ctrl+A arrives as character 1. Any other character is dropped, so typing does not search the
// list.
void CGridListCtrl::onChar(WPARAM ch, LPARAM) {
  constexpr WPARAM kCtrlA = 1;
  if (ch != kCtrlA) return;
  // Index -1 applies the state to all items at once.
  SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
  const UINT selected = GetSelectedCount();
  if (selected > 1)
    summarizeSelection();
  else if (selected == 1)
    showFirstSelected();
}

// Writes the text into the cell first and then checks it by column; a refused name or height is
// overwritten from the record, which has kept its old value.
LRESULT CGridListCtrl::commitCell(const LVITEM& item) {
  const int r = item.iItem;
  const int c = item.iSubItem;
  PointRow* record = row(r);
  if (!record) return 0;
  // The list view reports a cancelled edit with a null text; here that counts as empty.
  const std::string text = item.pszText ? item.pszText : "";
  SetItemText(r, c, text.c_str());
  switch (c) {
    case kColName: {
      // A text left as it was stands, whatever form the point's name has.
      if (text == record->name) break;
      // Taken as the value dialogs take a name: "200" and "P200a" both name
      // the point P200a.
      const std::string name = pointNameFor(text);
      // A name made of the affixes alone is refused before any comparison with other rows.
      int refusal = nameWithoutAffixes(name).empty() ? kErrNameNeeded : kErrOK;
      // Every point of the drawing has its row, so the rows' names are the
      // names the points will show once the table is executed.
      for (int other = 0; other < rowCount() && refusal == kErrOK; ++other)
        if (other != r && row(other) && row(other)->name == name) refusal = kErrNotUniqueName;
      if (refusal == kErrOK) {
        record->name = name;
        SetItemText(r, c, name.c_str());
        break;
      }
      // The cell has its old name back before the refusal is shown.
      SetItemText(r, c, record->name.c_str());
      showNameRefusal(GetSafeHwnd(), refusal);
      break;
    }
    case kColZ: {
      // A height no point can have is refused, and the cell shows the row's
      // height again.
      double z = 0.0;
      if (readNumberText(*this, text, -kLargestCoordinate, kLargestCoordinate, z))
        record->z = z;
      else
        SetItemText(r, c, formatCellNumber(record->z).c_str());
      break;
    }
    case kColZStatus:
    case kColXYStatus: {
      // A text that is neither of the two words leaves the flag as it was.
      bool& flag = c == kColZStatus ? record->zVariable : record->xyVariable;
      // The page's own words: a translated text file renames them.
      if (text == m_variableText) flag = true;
      if (text == m_fixedText) flag = false;
      break;
    }
    default:
      break;
  }
  // Runs after a refusal too, so the page's fields follow the restored cell.
  showRowValues(r);
  return 0;
}

// MFC offers the list's notifications to the list before its parent; TRUE ends the handling here,
// so the page does not get them.
BOOL CGridListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return CListCtrl::OnChildNotify(message, wParam, lParam, result);
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  switch (header->code) {
    case LVN_BEGINLABELEDIT:
      // The table's own editors do the editing, never the list view's.
      if (result) *result = TRUE;
      return TRUE;
    // Swallowed, so a click on a header changes nothing in the row order that m_rows shares.
    case LVN_COLUMNCLICK:
      if (result) *result = 0;
      return TRUE;
    case LVN_ENDLABELEDIT: {
      const LRESULT r = commitCell(reinterpret_cast<const NMLVDISPINFO*>(lParam)->item);
      if (result) *result = r;
      return TRUE;
    }
    default:
      return CListCtrl::OnChildNotify(message, wParam, lParam, result);
  }
}

LRESULT CGridListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      onLeftButtonDown(wParam, lParam);
      return 0;
    case WM_KEYDOWN:
      onKeyDown(wParam, lParam);
      return 0;
    case WM_CHAR:
      onChar(wParam, lParam);
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Taking the focus ends an open cell edit before the cells move.
      if (::GetFocus() != m_hWnd) SetFocus();
      break;
    default:
      break;
  }
  return CListCtrl::WindowProc(message, wParam, lParam);
}
