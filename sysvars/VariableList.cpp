// The main dialog's variable list: its columns, the four arrangements with
// their heading rows, the view and comparison filters, the owner-drawn
// rows, the selection commands, the keys and the search results.
#include <algorithm>
#include <cstring>
#include <functional>

#include "framework/TextFormat.h"
#include "platform/mfc/CommonControlMessages.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/win/Keyboard.h"
#include "platform/win/SystemInfo.h"
#include "sysvars/EnvReportContext.h"
#include "sysvars/EnvReportShell.h"
#include "sysvars/EnvReportTexts.h"
#include "sysvars/MainDialog.h"
#include "sysvars/VariableRows.h"

// Rebuilds images and columns from nothing, so a second call leaves no doubles. Icons are added in
// the order of kVariableRowIcons, since a row names its image by position: 0 for a
// drawing-specific variable, 1 for a global one.
void cDlgEnvRep::InitListControl() {
  listImages_.DeleteImageList();
  listImages_.Create(16, 16, ILC_COLOR32 | ILC_MASK, 6, 6);
  for (UINT icon : kVariableRowIcons) listImages_.Add(envResources().LoadIcon(icon));
  list_.SetImageList(&listImages_, LVSIL_SMALL);
  EnvReportSettings& s = context_.Settings;
  // Stored widths are forced into 46 to 1200 for the first column and 20 to 1200 for the others,
  // and the corrected numbers stay in the settings: a stored 0 becomes 46 here, a stored 5000
  // becomes 1200.
  s.ListCtrlFirstCol = std::max(std::min(s.ListCtrlFirstCol, 1200), 46);
  s.ListCtrlSecCol = std::max(std::min(s.ListCtrlSecCol, 1200), 20);
  s.ListCtrlThirdCol = std::max(std::min(s.ListCtrlThirdCol, 1200), 20);
  list_.DeleteAllItems();
  list_.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  while (list_.DeleteColumn(0)) {
  }
  list_.InsertColumn(0, etx("ClVariable").c_str(), LVCFMT_LEFT, s.ListCtrlFirstCol);
  list_.InsertColumn(1, etx("ClAcadValue").c_str(), LVCFMT_LEFT, s.ListCtrlSecCol);
  list_.InsertColumn(2, etx("ClNewValue").c_str(), LVCFMT_LEFT, s.ListCtrlThirdCol);
}

// Compare wins over ViewUserList when both are on. The comparison is between texts, so 1.0 and
// 1.00 count as different values.
bool cDlgEnvRep::passesFilter(const SysVarRecord& record) const {
  const EnvReportSettings& s = context_.Settings;
  if (s.Compare) return record.has(sysvarflag::InUserList) && record.currentText != record.newText;
  if (s.ViewUserList) return record.has(sysvarflag::InUserList);
  return true;
}

// Rebuilds the rows from the model. Selection survives only through the Preselect flag, which
// InsertVariableRow turns into a selected row; a caller that wants it kept runs RememberSelection
// first. A flagged record the filter holds back keeps its flag for a later fill.
void cDlgEnvRep::FillList() {
  ShowVariable(nullptr);
  list_.SendMessage(WM_SETREDRAW, FALSE, 0);
  list_.DeleteAllItems();
  int row = 0;
  const auto filter = [this](const SysVarRecord& r) { return passesFilter(r); };
  for (const VariableRow& r : arrangeVariableRows(context_.Model, context_.Settings.Arrangement, filter)) {
    if (r.record) {
      // The arranged text is indentation plus name, so cutting off the name's length leaves the
      // prefix: 14 blanks and LUPREC make 20 characters, less 6 gives 14.
      InsertVariableRow(r.text.substr(0, r.text.size() - r.record->name.size()), row++, r.record);
      continue;
    }
    list_.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, row++, r.text.c_str(), 0, 0, r.image, 0);
  }
  list_.SendMessage(WM_SETREDRAW, TRUE, 0);
  list_.Invalidate(TRUE);
  list_.UpdateWindow();
}

void cDlgEnvRep::InsertVariableRow(const std::string& prefix, int row, SysVarRecord* record) {
  const bool preselect = record->has(sysvarflag::Preselect);
  const std::string text = prefix + record->name;
  const int image = record->has(sysvarflag::DrawingSpecific) ? 0 : 1;
  list_.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE, row, text.c_str(),
                   preselect ? LVIS_SELECTED : 0, LVIS_SELECTED, image, reinterpret_cast<LPARAM>(record));
  // The mark serves one fill only; left set, it would select the row again after the user had
  // dropped it.
  record->clear(sysvarflag::Preselect);
  list_.SetItemText(row, 1, record->currentText.c_str());
  list_.SetItemText(row, 2, record->newText.c_str());
}

// Gives nullptr for a row out of range, for a heading and for an address the model no longer
// holds, so callers need one test only.
SysVarRecord* cDlgEnvRep::RecordOfRow(int row) const {
  if (row < 0 || row >= list_.GetItemCount()) return nullptr;
  auto* record = reinterpret_cast<SysVarRecord*>(list_.GetItemData(row));
  return context_.Model.contains(record) ? record : nullptr;
}

// Compares addresses without reading the record. Null is turned away first because heading rows
// hold 0 and the first of them would match.
int cDlgEnvRep::findRowOf(const SysVarRecord* record) const {
  if (!record) return -1;
  for (int row = 0; row < list_.GetItemCount(); ++row)
    if (list_.GetItemData(row) == reinterpret_cast<DWORD_PTR>(record)) return row;
  return -1;
}

// Moves the selection from the rows, which FillList throws away, to the records. Unselected rows
// lose the flag too; records not in the list stay as they are.
void cDlgEnvRep::RememberSelection() {
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    SysVarRecord* record = RecordOfRow(row);
    if (!record) continue;
    if (list_.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)
      record->set(sysvarflag::Preselect);
    else
      record->clear(sysvarflag::Preselect);
  }
  list_.SetFocus();
}

// Heading rows end up unselected under each command, Invert included. A command other than
// SelectAll and Invert selects the members of the user list.
void cDlgEnvRep::selectRows(int command) {
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    SysVarRecord* record = RecordOfRow(row);
    bool selected = false;
    if (record) {
      const bool now = (list_.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
      selected = command == envid::SelectAll ? true
                 : command == envid::Invert  ? !now
                                             : record->has(sysvarflag::InUserList);
    }
    list_.SetItemState(row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
  list_.SetFocus();
}

void cDlgEnvRep::setArrangement(int arrangement) {
  EnvReportSettings& s = context_.Settings;
  if (s.Arrangement == arrangement) return;
  s.Arrangement = arrangement;
  updateMenuStates();
  updateToolBarStates();
  // Must come before FillList: it reads the old rows, and row numbers mean nothing after the new
  // arrangement.
  RememberSelection();
  FillList();
  SetStatusTexts("", "", "");
  ShowVariable(nullptr);
}

void cDlgEnvRep::toggleCompare() {
  EnvReportSettings& s = context_.Settings;
  s.Compare = s.Compare ? 0 : 1;
  updateMenuStates();
  updateToolBarStates();
  FillList();
  list_.Invalidate(TRUE);
  list_.UpdateWindow();
  list_.SetFocus();
}

void cDlgEnvRep::onListClick() {
  if (list_.GetSelectedCount() == 1) {
    POSITION pos = list_.GetFirstSelectedItemPosition();
    SysVarRecord* record = RecordOfRow(list_.GetNextSelectedItem(pos));
    ShowVariableStatus(record);
    ShowVariable(record);
    return;
  }
  ShowVariable(nullptr);
  SetStatusTexts("", "", "");
}

void cDlgEnvRep::onListKeyDown(WORD key) {
  const int count = list_.GetItemCount();
  const int focused = list_.GetNextItem(-1, LVNI_FOCUSED);
  if (key == VK_UP || key == VK_DOWN) {
    if (list_.GetSelectedCount() > 1) {
      SetStatusTexts("", "", "");
      ShowVariable(nullptr);
      return;
    }
    // The key arrives while the focus is still on the old row, so the row it will reach is worked
    // out here. With 10 rows and the focus on 9, Down gives 10 and the display stays.
    const int next = focused + (key == VK_UP ? -1 : 1);
    if (focused < 0 || next < 0 || next >= count) return;
    SysVarRecord* record = RecordOfRow(next);
    ShowVariableStatus(record);
    ShowVariable(record);
    return;
  }
  if (key < 0x41 || key > 0x5A) return;
  // Type-ahead: the next row whose text starts with the letter, once
  // around; the selection stays.
  const int start = focused < 0 ? 0 : focused + 1;
  if (start >= count) return;
  // Skips the indentation, so headings can match as well as names. Only a to z are raised to
  // capitals: l becomes L, which equals key code 0x4C.
  auto matches = [&](int row) {
    const std::string text = std::string(list_.GetItemText(row, 0).GetString());
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const char c = text[first];
    return (c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) == static_cast<char>(key);
  };
  int found = -1;
  for (int row = start; row < count && found < 0; ++row)
    if (matches(row)) found = row;
  for (int row = 0; row < count && found < 0; ++row)
    if (matches(row)) found = row;
  if (found < 0) return;
  list_.EnsureVisible(found, FALSE);
  list_.SetItemState(found, LVIS_FOCUSED, LVIS_FOCUSED);
}

// The negated argument serves first as the number of hits and, if the selection differs from it,
// as a position counted from 0. With -2 and five selected rows, i reaches 2 at the third row,
// which is shown.
void cDlgEnvRep::OnSearchResult(int k) {
  const unsigned n = static_cast<unsigned>(-k);
  FillList();
  const unsigned s = list_.GetSelectedCount();
  POSITION pos = list_.GetFirstSelectedItemPosition();
  const int f = pos ? list_.GetNextSelectedItem(pos) : -1;
  if (s == 0) {
    SetStatusTexts(etx("TxVarNotFound"), "", "");
    return;
  }
  if (s == n) {
    ShowVariable(RecordOfRow(f));
    list_.EnsureVisible(f, FALSE);
    SetStatusTexts(s == 1 ? etx("TxOneVarFound")
                          : ov::fw::formatText("%d %s", static_cast<int>(s), etx("TxVarFound").c_str()),
                   "", "");
    return;
  }
  if (s == 1) {
    SysVarRecord* record = RecordOfRow(f);
    ShowVariableStatus(record);
    ShowVariable(record);
    list_.EnsureVisible(f, FALSE);
    return;
  }
  // Starts over, because reading f has already moved the position past the first row.
  pos = list_.GetFirstSelectedItemPosition();
  for (unsigned i = 0; pos; ++i) {
    const int row = list_.GetNextSelectedItem(pos);
    if (i != n) continue;
    SysVarRecord* record = RecordOfRow(row);
    ShowVariableStatus(record);
    ShowVariable(record);
    list_.EnsureVisible(row, FALSE);
    return;
  }
}

void cDlgEnvRep::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  if (controlId != envid::List || !item) {
    CDialog::OnDrawItem(controlId, item);
    return;
  }
  drawVariableRow(item);
}

void cDlgEnvRep::drawVariableRow(LPDRAWITEMSTRUCT item) {
  CDC* dc = CDC::FromHandle(item->hDC);
  const int row = static_cast<int>(item->itemID);
  // An item number with all bits set turns into -1 here and is dropped before the list is asked
  // for it.
  if (!dc || row < 0 || row >= list_.GetItemCount()) return;
  char buffer[256] = {};
  LVITEM info;
  info.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  info.iItem = row;
  info.pszText = buffer;
  info.cchTextMax = sizeof buffer;
  list_.GetItem(&info);
  // Only a record the model still holds is read.
  SysVarRecord* record = RecordOfRow(row);
  RowColours colours = variableRowColours(record, (item->itemState & ODS_SELECTED) != 0, 3);
  // Columns two and three come from the record, not from the list's cells; a heading leaves them
  // empty.
  std::string texts[3] = {buffer, record ? record->currentText : "", record ? record->newText : ""};
  // Set after the common colours so that it replaces the third one, and not on a selected row,
  // whose text must keep the highlight's own colour.
  if (record && !(item->itemState & ODS_SELECTED)) colours.text[2] = record->newColour;
  const int indent = rowImageIndent(context_.Settings.Arrangement, record != nullptr, info.iImage);
  const int widths[3] = {list_.GetColumnWidth(0), list_.GetColumnWidth(1), list_.GetColumnWidth(2)};
  drawVariableRowCells(*dc, listImages_, item->rcItem, widths, 3, texts, colours, info.iImage, indent, 0);
}
