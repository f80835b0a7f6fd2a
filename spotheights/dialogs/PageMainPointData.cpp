/*
 * Shows the drawing's spot-height points in an editable table and applies an operator or a status
 * to the marked rows. fillTable copies each point's values into a PointRow and keeps the point
 * itself at the same index in points_. From then on a value exists twice, as cell text and in the
 * record, and the editing code keeps the two in step. Edits typed in a cell arrive as grid
 * messages in WindowProc and go on to onCellCommitted, while onExecuteInTable changes cells and
 * records itself. The status words loaded by setTexts are also the values that cells and lists are
 * compared with, so they must be loaded first.
 */
#include "spotheights/dialogs/PageMainPointData.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "framework/NumberText.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/StringCollections.h"
#include "spotheights/dialogs/ControlStyles.h"
#include "spotheights/dialogs/NumberField.h"
#include "spotheights/dialogs/SettingsDialogSupport.h"
#include "spotheights/model/SlopeModel.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

namespace {

// This says which characters may be typed, not in which order: "1-.2" consists of them too.
// onExecuteInTable therefore still checks the operand with readNumberField.
constexpr const char* kAllowed = "-0123456789.";

std::string pageText(const char* key, const char* def) { return moduleText("MAIN_POINT_DATA", key, def); }

}  // namespace

IMPLEMENT_DYNAMIC(CPageMainPointData, CPropertyPage)

CPageMainPointData::CPageMainPointData() : CPropertyPage(kTemplateId) {
  SetTemplate("Main-point-data", 317, 267);
  AddControl(kSelectionGroup, "Button", "", kGroupBox, 5, 4, 307, 40);
  AddControl(kSelectFromDrawing, "Button", "", kPushButton, 19, 19, 99, 14);
  AddControl(kShowSelection, "Button", "", kPushButton, 134, 19, 99, 14);
  AddControl(kPointDataGroup, "Button", "", kGroupBox, 5, 48, 307, 212);
  // LVS_SHOWSELALWAYS keeps the marked rows visible while the focus is in the controls below the
  // table, where the user sets up the change for them.
  AddControl(kTable, WC_LISTVIEW, "",
             WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS, 11, 62,
             296, 90);
  AddControl(kEraseAll, "Button", "", kPushButton, 12, 159, 85, 14);
  AddControl(kOnSelectionGroup, "Button", "", kGroupBox, 101, 155, 207, 80);
  AddControl(kSelectedLabel, "Static", "", kLabel, 108, 169, 37, 8);
  AddControl(kZValue, "Edit", "0", kEditField, 163, 167, 48, 13);
  // The height of a drop-down list, 47 here and 72 for the operators, covers the opened list and
  // not just the closed box.
  AddControl(kZStatus, "ComboBox", "", kDropList, 210, 167, 49, 47);
  AddControl(kXYStatus, "ComboBox", "", kDropList, 258, 167, 49, 47);
  AddControl(kOperatorLabel, "Static", "", kLabel, 108, 184, 37, 8);
  AddControl(kOperator, "ComboBox", "", kDropList, 163, 182, 27, 72);
  AddControl(kValueLabel, "Static", "", kLabel, 108, 199, 37, 8);
  AddControl(kValue, "Edit", "1", kEditField, 163, 197, 41, 13);
  AddControl(kExecuteInTable, "Button", "", kPushButton, 162, 214, 144, 14);
  AddControl(kExecuteInDrawing, "Button", "", kPushButton, 131, 240, 144, 14);
}

// The pointers are borrowed from the model, so clearing the vector deletes no point.
CPageMainPointData::~CPageMainPointData() { points_.clear(); }

void CPageMainPointData::setTexts() {
  SetDlgItemText(kSelectionGroup, pageText("Selection", "Selection").c_str());
  SetDlgItemText(kSelectFromDrawing, pageText("SelectFromDrawing", "Select from drawing").c_str());
  SetDlgItemText(kShowSelection, pageText("ShowSelection", "Show selection in drawing").c_str());
  SetDlgItemText(kPointDataGroup, pageText("Pointdata", "Pointdata:").c_str());
  SetDlgItemText(kEraseAll, pageText("EraseAll", "Erase all selected points").c_str());
  SetDlgItemText(kOnSelectionGroup, pageText("OnSelection", "on selection:").c_str());
  SetDlgItemText(kSelectedLabel, pageText("Selected", "Selected").c_str());
  SetDlgItemText(kOperatorLabel, pageText("Operator", "Operator").c_str());
  SetDlgItemText(kValueLabel, pageText("Value", "Value").c_str());
  SetDlgItemText(kExecuteInTable, pageText("ExecuteInTable", "Execute in table").c_str());
  SetDlgItemText(kExecuteInDrawing, pageText("ExecuteInDrawing", "Execute in drawing").c_str());
  // These three words are kept because they serve as values as well as labels. The status lists,
  // the table cells and the tests in onCellCommitted and onExecuteInTable must use the same
  // spelling, and the words must differ from one another.
  fixedText_ = pageText("Fixed", "fixed");
  variableText_ = pageText("Variable", "variable");
  variesText_ = pageText("Varies", "*varies*");
}

void CPageMainPointData::configureTable() {
  table_.SubclassDlgItem(kTable, this);
  CRect window;
  table_.GetWindowRect(&window);
  // The division drops a remainder, which the last column takes up. A table 500 wide gets five
  // columns of 83 and a last one of 85.
  const int column = window.Width() / 6;
  // The order of the headers must agree with the kCol constants by which cells are addressed.
  const std::string headers[6] = {pageText("Name", "Name"),
                                  "X",
                                  "Y",
                                  "Z",
                                  pageText("ZStatusTable", "ZStatus"),
                                  pageText("XYStatusTable", "XYStatus")};
  for (int c = 0; c < 6; ++c)
    table_.InsertColumn(c, headers[c].c_str(), LVCFMT_LEFT, c < 5 ? column : window.Width() - 5 * column);
  // X and Y are shown but cannot be edited. The two status columns are edited through a list,
  // whose choices the table requests with WM_GRID_GETCHOICES.
  table_.setReadOnlyColumn(kColX, true);
  table_.setReadOnlyColumn(kColY, true);
  table_.setListColumn(kColZStatus, true);
  table_.setListColumn(kColXYStatus, true);
  table_.setListScrollBar(true);
  table_.SetExtendedStyle(table_.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  table_.setGridLines(true);
}

// The order matters: setTexts loads the words the status lists are filled with, configureTable
// creates the columns, and fillTable needs both the columns and the attached table.
BOOL CPageMainPointData::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  setTexts();
  configureTable();
  auto* operators = static_cast<CComboBox*>(GetDlgItem(kOperator));
  // onExecuteInTable switches on the first character of the chosen entry, so a new operator needs
  // its own first character and a case there.
  for (const char* op : {"*", "/", "+", "-", "="}) operators->AddString(op);
  operators->SetCurSel(0);
  auto* z = static_cast<CComboBox*>(GetDlgItem(kZStatus));
  for (const std::string* t : {&fixedText_, &variableText_, &variesText_}) z->AddString(t->c_str());
  z->SetCurSel(0);
  auto* xy = static_cast<CComboBox*>(GetDlgItem(kXYStatus));
  // Varies is missing here on purpose of the code below: the XY status has no drop-down handlers
  // that would take the word out again.
  for (const std::string* t : {&fixedText_, &variableText_}) xy->AddString(t->c_str());
  xy->SetCurSel(0);
  zValue_.SubclassDlgItem(kZValue, this);
  zValue_.m_allowedChars = kAllowed;
  zValue_.m_lastText = "0";
  zValue_.SetWindowText("0");
  value_.SubclassDlgItem(kValue, this);
  value_.m_allowedChars = kAllowed;
  value_.m_lastText = "1";
  value_.SetWindowText("1");
  fillTable();
  return TRUE;
}

// Appends without clearing, so it has to start from an empty table and empty points_; refillTable
// sees to that. Without a current model the table stays as it is.
void CPageMainPointData::fillTable() {
  CSlopeModel* model = currentModel();
  if (!model) return;
  // The status words are read once per fill, not per row.
  table_.readStatusTexts();
  for (CSlopePoint* p : model->m_points) {
    // The point and its row are appended in the same pass, which makes points_[i] the point of row
    // i. Anything that removes or reorders rows has to treat both alike.
    points_.push_back(p);
    auto row = std::make_unique<PointRow>();
    row->name = p->annotationText(1, false);
    const AcGePoint3d at = p->position();
    row->x = at.x;
    row->y = at.y;
    row->z = at.z;
    row->zVariable = p->isZVariable();
    row->xyVariable = p->isXYVariable();
    // The table takes ownership of the record here; row is empty afterwards.
    table_.insertRow(table_.GetItemCount(), std::move(row));
  }
  unmarkAll();
}

// Rows and points are cleared together to keep their indices matched. Edits held only in the table
// are lost.
void CPageMainPointData::refillTable() {
  table_.deleteAllRows();
  points_.clear();
  fillTable();
}

// Searching from -1 starts at the top and a negative result ends it, so the rows come in ascending
// order and front() is the topmost marked one.
std::vector<int> CPageMainPointData::markedRows() const {
  std::vector<int> rows;
  for (int i = table_.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = table_.GetNextItem(i, LVNI_SELECTED))
    rows.push_back(i);
  return rows;
}

// Index -1 addresses all rows at once. The mask limits the change to the selection, so the focused
// row keeps its focus.
void CPageMainPointData::unmarkAll() { table_.SetItemState(-1, 0, LVIS_SELECTED); }

std::string CPageMainPointData::controlText(int id) const { return windowText(GetDlgItem(id)); }

// Compares the cells as text. Marked heights 5, 6 and 5 give Varies: the second row sets it, and
// the third differs from that word and sets it again. With no row marked the field keeps its text.
void CPageMainPointData::showMarkedHeight() {
  const std::vector<int> rows = markedRows();
  if (rows.empty()) return;
  std::string height = table_.GetItemText(rows.front(), kColZ).GetString();
  for (int r : rows)
    if (table_.GetItemText(r, kColZ).GetString() != height) height = variesText_;
  SetDlgItemText(kZValue, height.c_str());
}

void CPageMainPointData::onZStatusDropDown() {
  // The Varies text can be shown but not chosen.
  auto* list = static_cast<CComboBox*>(GetDlgItem(kZStatus));
  // The search covers the whole list and gives a negative index when the word is absent, in which
  // case nothing is deleted.
  const int at = list->FindStringExact(-1, variesText_.c_str());
  if (at >= 0) list->DeleteString(static_cast<UINT>(at));
}

void CPageMainPointData::onZStatusCloseUp() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(kZStatus));
  // The test keeps the word from being listed twice if it is still there.
  if (list->FindStringExact(-1, variesText_.c_str()) < 0) list->AddString(variesText_.c_str());
}

// Brings the record into line with a cell the user has just edited. Columns other than Z and the
// two statuses change nothing in it.
void CPageMainPointData::onCellCommitted(int row, int column, const std::string& text) {
  PointRow* record = table_.row(row);
  if (!record) return;
  // The table refuses a height no point can have when the cell's edit ends.
  if (column == kColZ)
    ov::fw::readNumberInRange(text.c_str(), -kLargestCoordinate, kLargestCoordinate, record->z);
  if (column != kColZStatus && column != kColXYStatus) return;
  bool& flag = column == kColZStatus ? record->zVariable : record->xyVariable;
  // A text that is neither of the two words leaves the flag as it was.
  if (text == variableText_) flag = true;
  if (text == fixedText_) flag = false;
}

// Shows a value of the table in one of the controls below it; other ids are ignored. SelectString
// picks the first entry that begins with the text, and a text the list lacks, such as Varies for
// the XY status, leaves the selection unchanged.
void CPageMainPointData::onSetControlText(int id, const std::string& text) {
  if (id == kZValue) SetDlgItemText(id, text.c_str());
  if (id == kZStatus || id == kXYStatus)
    static_cast<CComboBox*>(GetDlgItem(id))->SelectString(-1, text.c_str());
}

// Answers the table's own messages, whose wParam changes its meaning: a column for
// WM_GRID_GETCHOICES, a pointer to a control id for WM_GRID_SHOWVALUE, and a pointer to row and
// column for WM_GRID_SETVALUE.
LRESULT CPageMainPointData::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GRID_GETCHOICES: {
      // Only for an editor the table opened: the focus lies inside the table.
      if (table_.focusInside() && (wParam == kColZStatus || wParam == kColXYStatus)) {
        auto* choices = reinterpret_cast<CStringList*>(lParam);
        choices->AddTail(variableText_.c_str());
        choices->AddTail(fixedText_.c_str());
      }
      return 1;
    }
    case WM_GRID_SHOWVALUE:
      onSetControlText(*reinterpret_cast<int*>(wParam), reinterpret_cast<const char*>(lParam));
      return 0;
    case WM_GRID_SETVALUE: {
      const int* cell = reinterpret_cast<int*>(wParam);
      onCellCommitted(cell[0], cell[1], reinterpret_cast<const char*>(lParam));
      return 0;
    }
    default:
      return CPropertyPage::WindowProc(message, wParam, lParam);
  }
}

BOOL CPageMainPointData::PreTranslateMessage(MSG* msg) {
  // Enter and Escape neither close the palette nor press a button here.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) return TRUE;
  return CPropertyPage::PreTranslateMessage(msg);
}

BOOL CPageMainPointData::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kZStatus && code == CBN_DROPDOWN) {
    onZStatusDropDown();
    return TRUE;
  }
  if (id == kZStatus && code == CBN_CLOSEUP) {
    onZStatusCloseUp();
    return TRUE;
  }
  if (code != BN_CLICKED) return CPropertyPage::OnCommand(wParam, lParam);
  switch (id) {
    case kSelectFromDrawing:
      onSelectFromDrawing();
      return TRUE;
    case kShowSelection:
      onShowSelection();
      return TRUE;
    case kEraseAll:
      onEraseSelected();
      return TRUE;
    case kExecuteInTable:
      onExecuteInTable();
      return TRUE;
    case kExecuteInDrawing:
      onExecuteInDrawing();
      return TRUE;
    default:
      return CPropertyPage::OnCommand(wParam, lParam);
  }
}

// Changes the marked rows in the table. The height step applies just to rows whose Z status cell
// reads variable, while the status choices apply to fixed rows too. An unreadable operand ends the
// call before any row is touched.
void CPageMainPointData::onExecuteInTable() {
  const std::string op = controlText(kOperator);
  double value = 0.0;
  if (!readNumberField(*GetDlgItem(kValue), -kLargestCoordinate, kLargestCoordinate, value)) return;
  const std::string zReference = controlText(kZValue);
  const std::string zChoice = controlText(kZStatus);
  const std::string xyChoice = controlText(kXYStatus);
  // The Z list can be without a choice, since opening it deletes the Varies entry even when that
  // was selected. The text is then empty, and both height and Z status are left alone.
  const bool zChoiceShown = zChoice == fixedText_ || zChoice == variableText_ || zChoice == variesText_;
  const std::vector<int> rows = markedRows();
  for (int r : rows) {
    PointRow* record = table_.row(r);
    if (!record) continue;
    // The height step looks at the status the row had before this click.
    const bool variable = table_.GetItemText(r, kColZStatus).GetString() == variableText_;
    if (zChoiceShown && variable && !op.empty()) {
      // Tested inside the loop, so a zero divisor raises the warning only when a marked row would
      // really be divided.
      if (value == 0.0 && op[0] == '/') {
        showWarningBox("Error\nDivision by zero");
        return;
      }
      // A common height in the Z field is the left operand for each row; with Varies every row
      // uses its own. Adding 2 to a field of 100 gives 102 throughout, whereas rows of 100 and 105
      // under Varies become 102 and 107.
      const std::string left =
          zReference == variesText_ ? table_.GetItemText(r, kColZ).GetString() : zReference;
      const double a = std::atof(left.c_str());
      double result = a;
      switch (op[0]) {
        case '*':
          result = a * value;
          break;
        case '/':
          result = a / value;
          break;
        case '+':
          result = a + value;
          break;
        case '-':
          result = a - value;
          break;
        case '=':
          result = value;
          break;
        default:
          break;
      }
      // The record takes the value of the six-decimal text: both agree.
      const std::string text = formatCellNumber(result);
      double z = 0.0;
      // A result out of range ends the run before this row's cell or record changes; rows already
      // handled keep their new values.
      if (!readNumberText(*this, text, -kLargestCoordinate, kLargestCoordinate, z)) return;
      table_.SetItemText(r, kColZ, text.c_str());
      record->z = z;
    }
    table_.SetItemText(r, kColXYStatus, xyChoice.c_str());
    // Varies is not a status a row can have, so with it showing each row keeps its own.
    if (zChoice == fixedText_ || zChoice == variableText_)
      table_.SetItemText(r, kColZStatus, zChoice.c_str());
    // The flags are set next to the cell texts so that record and cell say the same.
    if (zChoice == variableText_) record->zVariable = true;
    if (zChoice == fixedText_) record->zVariable = false;
    if (xyChoice == variableText_) record->xyVariable = true;
    if (xyChoice == fixedText_) record->xyVariable = false;
  }
  table_.summarizeSelection();
}
