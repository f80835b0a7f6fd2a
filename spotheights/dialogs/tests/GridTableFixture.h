// The stage of the point-table tests: a modeless page with the table on
// list 3319, the Selected line (edit 1007, status lists 3323 and 3322) and
// a record of the messages the table and its editors send the page. The
// page answers them as the main-point-data page does, with its checks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/StringCollections.h"
#include "platform/mfc/UserInput.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Window.h"
#include "spotheights/dialogs/GridEditNum.h"
#include "spotheights/dialogs/GridListCtrl.h"
#include "spotheights/model/SlopeSettings.h"
#include "testing/TestSupport.h"

namespace ov::test {

// A page built without resources carries the real table and number field, and the fixture drives
// them with window messages. A test calls open() with its rows, clicks cells or types into the
// editor that has the focus, and then compares the cells, the row records and the page's list of
// heard messages. Name prefix, suffix and module folder are global settings, replaced for the test
// and put back afterwards.
constexpr int kTable = 3319;

// The controls are added in the constructor because Create builds the window from them, and
// OnInitDialog then finds them by id.
class TablePage : public CDialog {
 public:
  TablePage() : CDialog(3043) {
    SetTemplate("Main-point-data", 420, 200, WS_POPUP | WS_VISIBLE);
    AddControl(kTable, WC_LISTVIEW, "",
               WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS, 5, 5,
               400, 120);
    AddControl(kGridZValueField, "Edit", "0", WS_VISIBLE | WS_TABSTOP, 5, 130, 50, 12);
    AddControl(kGridZStatusList, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 60, 130, 60, 50);
    AddControl(kGridXYStatusList, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 125, 130, 60,
               50);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Away from the screen's corner, as the page stands in the palette: the
    // table's place on the screen is not its place in the page.
    SetWindowPos(nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Subclassing ties the object to the existing list window; the column and style calls below
    // need that window.
    table.SubclassDlgItem(kTable, this);
    const char* headers[] = {"Name", "X", "Y", "Z", "ZStatus", "XYStatus"};
    // The order has to match the kCol constants: X is 1, Z is 3, ZStatus 4 and XYStatus 5.
    for (int c = 0; c < 6; ++c) table.InsertColumn(c, headers[c], LVCFMT_LEFT, 90);
    table.setReadOnlyColumn(kColX, true);
    table.setReadOnlyColumn(kColY, true);
    table.setListColumn(kColZStatus, true);
    table.setListColumn(kColXYStatus, true);
    table.setListScrollBar(true);
    table.SetExtendedStyle(table.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    table.setGridLines(true);
    zField.SubclassDlgItem(kGridZValueField, this);
    zField.m_allowedChars = "-0123456789.";
    // Equal to the text the field starts with; it is what returns when the field is left empty.
    zField.m_lastText = "0";
    auto* z = static_cast<CComboBox*>(GetDlgItem(kGridZStatusList));
    for (const auto& t : {table.fixedText(), table.variableText(), table.variesText()})
      z->AddString(t.c_str());
    auto* xy = static_cast<CComboBox*>(GetDlgItem(kGridXYStatusList));
    for (const auto& t : {table.fixedText(), table.variableText()}) xy->AddString(t.c_str());
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_GRID_GETCHOICES) {
      auto* list = reinterpret_cast<CStringList*>(lParam);
      // The drop-down's choices are filled into the caller's list. Other columns, or a table
      // without the focus, get an empty list.
      if (table.focusInside() && (wParam == kColZStatus || wParam == kColXYStatus)) {
        list->AddTail(table.variableText().c_str());
        list->AddTail(table.fixedText().c_str());
      }
      return 1;
    }
    if (message == WM_GRID_SHOWVALUE) {
      // wParam points to the control id, not the id itself. The line is recorded in the form "show
      // 1007 11.000000".
      const int id = *reinterpret_cast<int*>(wParam);
      const char* text = reinterpret_cast<const char*>(lParam);
      heard.push_back("show " + std::to_string(id) + " " + text);
      if (id == kGridZValueField) SetDlgItemText(id, text);
      if (id == kGridZStatusList || id == kGridXYStatusList)
        static_cast<CComboBox*>(GetDlgItem(id))->SelectString(-1, text);
      return 0;
    }
    if (message == WM_GRID_SETVALUE) {
      // Row and column, as in "set 0,3 12.5". The page only records this; the cell and the row
      // record are written by the table.
      const int* cell = reinterpret_cast<int*>(wParam);
      heard.push_back("set " + std::to_string(cell[0]) + "," + std::to_string(cell[1]) + " " +
                      reinterpret_cast<const char*>(lParam));
      return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }

  CGridListCtrl table;
  CGridEditNum zField;
  std::vector<std::string> heard;
};

class GridTableTest : public ::testing::Test {
 public:
  // A row of the table: {name, z, zVariable, xyVariable}.
  struct Row {
    const char* name;
    double z;
    bool zVariable, xyVariable;
  };

 protected:
  void SetUp() override {
    ov::transcript().clear();
    // TearDown puts these back by index, so the order here must stay.
    saved_ = {g_settings.NamePrefix, g_settings.NameSuffix, g_settings.moduleFolder};
    g_settings.NamePrefix = "P";
    g_settings.NameSuffix = "a";
    // A test places its message file in this folder before open(), which reads the status words.
    g_settings.moduleFolder = scratch_.path() + "/";
  }
  void TearDown() override {
    ov::destroyAllWindows();
    ov::transcript().clear();
    g_settings.NamePrefix = saved_[0];
    g_settings.NameSuffix = saved_[1];
    g_settings.moduleFolder = saved_[2];
  }
  // Opens the page with the rows, none marked.
  void open(const std::vector<Row>& rows) {
    page_ = std::make_unique<TablePage>();
    ASSERT_TRUE(page_->Create(3043));
    page_->table.readStatusTexts();
    for (const Row& r : rows) {
      auto record = std::make_unique<PointRow>();
      record->name = r.name;
      record->x = 1.0;
      record->y = 2.0;
      record->z = r.z;
      record->zVariable = r.zVariable;
      record->xyVariable = r.xyVariable;
      // Appends the row; the table owns the record from here on.
      page_->table.insertRow(page_->table.GetItemCount(), std::move(record));
    }
    // Rows are marked on insertion; index -1 addresses all of them.
    page_->table.SetItemState(-1, 0, LVIS_SELECTED);
  }
  CGridListCtrl& table() { return page_->table; }
  std::string cell(int row, int column) { return table().GetItemText(row, column).GetString(); }
  std::string shown(int id) {
    CString text;
    page_->GetDlgItemText(id, text);
    return text.GetString();
  }
  // A left click at the centre of a cell, with Ctrl or Shift held.
  void clickCell(int row, int column, WPARAM keys = 0) {
    CRect r;
    table().GetSubItemRect(row, column, LVIR_BOUNDS, r);
    // For column 0 the bounds are those of the whole row. With six columns of 90 the centre would
    // be at x = 270, where Z begins, instead of 45.
    if (column == 0) r.right = r.left + table().GetColumnWidth(0);
    const LPARAM at =
        MAKELPARAM(static_cast<WORD>((r.left + r.right) / 2), static_cast<WORD>((r.top + r.bottom) / 2));
    // Ctrl and Shift are given both as key state and in the message, so they agree whichever one a
    // handler reads.
    ov::setKeysHeld((keys & MK_CONTROL) != 0, (keys & MK_SHIFT) != 0);
    table().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    table().SendMessage(WM_LBUTTONUP, keys, at);
    ov::setKeysHeld(false, false);
    PumpMessages();
  }
  // The window that has the focus: an open editor or the table.
  HWND focus() const { return ::GetFocus(); }
  // Editors are children of the table, while the Selected line belongs to the page and does not
  // count.
  bool editorOpen() const { return focus() && ::GetParent(focus()) == page_->table.m_hWnd; }
  void leaveEditor() {
    // Taking the focus away is what makes an open editor finish.
    page_->GetDlgItem(kGridZValueField)->SetFocus();
    PumpMessages();
  }
  // Looks through the whole transcript, so an earlier beep counts until the transcript is cleared.
  bool beeped() const { return ov::transcript().contains(ov::TranscriptKind::Call, "MessageBeep"); }

  ov::ScopedScriptedDriver driver_;
  ScratchFolder scratch_;
  std::unique_ptr<TablePage> page_;
  std::vector<std::string> saved_;
};

}  // namespace ov::test
