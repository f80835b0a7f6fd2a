// The point table of the main-point-data page with its in-place editors:
// which click opens which editor, what a commit writes into the cell and
// the row record, how the Selected line follows the marked rows, and the
// key rules of the name editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/NativeControl.h"
#include "platform/win/Clipboard.h"
#include "spotheights/dialogs/tests/GridTableFixture.h"

namespace {

using ov::test::GridTableTest;

const std::vector<GridTableTest::Row> kThreeRows = {
    {"P100a", 10.0, true, false}, {"P101a", 11.0, true, true}, {"P102a", 10.0, false, false}};

TEST_F(GridTableTest, RowsStartMarkedAndShowTheirRecords) {
  page_ = std::make_unique<ov::test::TablePage>();
  ASSERT_TRUE(page_->Create(3043));
  for (int i = 0; i < 2; ++i) {
    auto record = std::make_unique<PointRow>();
    record->name = "P10" + std::to_string(i) + "a";
    record->x = 1.5;
    record->zVariable = i == 1;
    table().insertRow(i, std::move(record));
  }
  EXPECT_EQ(table().GetSelectedCount(), 2u);
  EXPECT_EQ(cell(0, 1), "1.500000");
  EXPECT_EQ(cell(0, 4), "fixed");
  EXPECT_EQ(cell(1, 4), "variable");
  EXPECT_EQ(cell(1, 5), "fixed");
  EXPECT_TRUE(table().GetExtendedStyle() & LVS_EX_GRIDLINES);
}

TEST_F(GridTableTest, AClickShowsTheRowThenOpensTheEditorOfItsColumn) {
  open(kThreeRows);
  // A Z cell of a variable row: the three summary fields, then the edit box.
  clickCell(1, 3);
  EXPECT_EQ(page_->heard,
            (std::vector<std::string>{"show 1007 11.000000", "show 3322 variable", "show 3323 variable"}));
  ASSERT_TRUE(editorOpen());
  EXPECT_EQ(CWnd::FromHandle(focus())->GetStyle() & 0x1C0, 0x1C0u);
  ov::mfc::pressKey(VK_ESCAPE);
  // Read-only X and Y cells, and the height of a fixed row, open nothing but
  // still update the summary.
  for (const auto& [row, column] : std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {2, 3}}) {
    page_->heard.clear();
    clickCell(row, column);
    EXPECT_FALSE(editorOpen()) << row << "/" << column;
    EXPECT_EQ(page_->heard.size(), 3u);
  }
  // A click beside every cell changes nothing.
  table().SetItemState(-1, 0, LVIS_SELECTED);
  table().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(590, 40));
  EXPECT_EQ(table().GetSelectedCount(), 0u);
}

TEST_F(GridTableTest, TypedHeightsCommitOnEnterAndEmptyOrEscapedEditsRestore) {
  open(kThreeRows);
  clickCell(0, 3);
  ASSERT_TRUE(editorOpen());
  page_->heard.clear();
  ov::mfc::typeText("12.5a");
  EXPECT_TRUE(beeped());  // the letter is dropped
  ov::mfc::pressKey(VK_RETURN);
  EXPECT_EQ(page_->heard, (std::vector<std::string>{"show 1007 12.5", "set 0,3 12.5", "show 1007 12.5",
                                                    "show 3322 fixed", "show 3323 variable"}));
  EXPECT_EQ(cell(0, 3), "12.5");
  EXPECT_DOUBLE_EQ(table().row(0)->z, 12.5);
  EXPECT_FALSE(editorOpen());

  // Emptied and left: the former text comes back.
  clickCell(0, 3);
  ov::mfc::pressKey(VK_BACK);
  leaveEditor();
  EXPECT_EQ(cell(0, 3), "12.5");
  // Escape after typing: the former text, the record unchanged.
  clickCell(1, 0);
  ov::mfc::typeText("7");
  ov::mfc::pressKey(VK_ESCAPE);
  EXPECT_EQ(cell(1, 0), "P101a");
  EXPECT_EQ(table().row(1)->name, "P101a");
}

TEST_F(GridTableTest, TheNameEditorKeepsPrefixAndSuffixAndRefusesLeadingZeros) {
  // Prefix "P", suffix "a": in "P12a" the bare name runs from 1 to 3.
  struct Case {
    const char* text;
    int start, end;
    UINT key;  // a character, or VK_DELETE as a key
    bool refused;
  } cases[] = {
      {"P12a", 1, 1, '5', false},      {"P12a", 0, 0, '5', true},         // not inside the prefix
      {"P12a", 4, 4, '5', true},       {"P12a", 3, 3, '5', false},        // nor behind the suffix
      {"P12a", 1, 1, '\b', true},      {"P12a", 2, 2, '\b', false},       // Backspace inside only
      {"P12a", 4, 4, '\b', true},      {"P12a", 1, 1, '0', true},         // no leading zero
      {"P12a", 1, 3, '0', false},      {"P0a", 2, 2, '5', true},          // nothing after a lone 0
      {"P0a", 2, 2, '\b', false},      {"P12a", 1, 1, 'x', true},         // digits only
      {"P12a", 0, 0, VK_DELETE, true}, {"P12a", 1, 1, VK_DELETE, false},  // Delete inside only
      {"P12a", 3, 3, VK_DELETE, true},
  };
  open(kThreeRows);
  for (const Case& c : cases) {
    clickCell(0, 0);
    ASSERT_TRUE(editorOpen());
    CEdit* edit = static_cast<CEdit*>(CWnd::FromHandle(focus()));
    edit->SetWindowText(c.text);
    edit->SetSel(c.start, c.end);
    ov::transcript().clear();
    if (c.key == VK_DELETE)
      edit->SendMessage(WM_KEYDOWN, VK_DELETE);
    else
      edit->SendMessage(WM_CHAR, c.key);
    EXPECT_EQ(beeped(), c.refused) << c.text << " " << c.start << "-" << c.end << " key " << c.key;
    ov::mfc::pressKey(VK_ESCAPE);
  }
  // A name of nothing but prefix and suffix brings the old one back, and
  // says that a name is needed.
  driver_->box(IDOK);
  clickCell(0, 0);
  CWnd::FromHandle(focus())->SetWindowText("Pa");
  ov::mfc::pressKey(VK_RETURN);
  EXPECT_EQ(cell(0, 0), "P100a");
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, "A point needs a name"));
  clickCell(0, 0);
  CWnd::FromHandle(focus())->SetWindowText("P7a");
  ov::mfc::pressKey(VK_RETURN);
  EXPECT_EQ(table().row(0)->name, "P7a");
  // The name of another row is refused with a box: every point has its row,
  // so the rows' names are the names the drawing will hold.
  driver_->box(IDOK);
  clickCell(1, 0);
  CWnd::FromHandle(focus())->SetWindowText("P7a");
  ov::mfc::pressKey(VK_RETURN);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, "Point name is not unique."));
  EXPECT_EQ(cell(1, 0), "P101a");
  EXPECT_EQ(table().row(1)->name, "P101a");
}

TEST_F(GridTableTest, APasteTakesOnlyTextMadeOfTheCellsCharacters) {
  open(kThreeRows);
  clickCell(0, 3);
  CEdit* edit = static_cast<CEdit*>(CWnd::FromHandle(focus()));
  edit->SetWindowText("");
  ov::setClipboardText("1a");
  ov::transcript().clear();
  edit->Paste();
  CString text;
  edit->GetWindowText(text);
  EXPECT_EQ(std::string(text.GetString()), "");
  EXPECT_FALSE(beeped());
  ov::setClipboardText("-1.5");
  edit->Paste();
  edit->GetWindowText(text);
  EXPECT_EQ(std::string(text.GetString()), "-1.5");
  ov::clearClipboard();
}

TEST_F(GridTableTest, StatusDropDownTellsThePageAtOnceAndCommitsOnLeaving) {
  open(kThreeRows);
  clickCell(2, 4);
  ASSERT_TRUE(editorOpen());
  HWND combo = focus();
  EXPECT_EQ(static_cast<CComboBox*>(CWnd::FromHandle(combo))->GetCount(), 2);
  page_->heard.clear();
  std::string error;
  ov::DialogAction choose;
  choose.kind = ov::DialogAction::Kind::Set;
  choose.value = "variable";
  ASSERT_TRUE(ov::mfc::nativeControl(combo)->userAction(choose, error)) << error;
  PumpMessages();
  EXPECT_EQ(page_->heard.front(), "show 3323 variable");
  EXPECT_EQ(page_->heard[1], "set 2,4 variable");
  EXPECT_EQ(cell(2, 4), "variable");
  EXPECT_TRUE(table().row(2)->zVariable);
  EXPECT_FALSE(::IsWindow(combo));
  // Now the height of that row is editable.
  clickCell(2, 3);
  EXPECT_TRUE(editorOpen());
  ov::mfc::pressKey(VK_ESCAPE);
  // Escape in the drop-down keeps the cell's former text.
  clickCell(1, 5);
  ov::mfc::pressKey(VK_DOWN);
  ov::mfc::pressKey(VK_ESCAPE);
  EXPECT_EQ(cell(1, 5), "variable");
  EXPECT_TRUE(table().row(1)->xyVariable);
}

TEST_F(GridTableTest, TranslatedStatusWordsGuardFixedHeightsAndCommitFlags) {
  ov::test::writeBytes(scratch_ / "3Dfall.MSG", "[MAIN_POINT_DATA]\r\nFixed=fest\r\nVariable=frei\r\n");
  open(kThreeRows);
  EXPECT_EQ(cell(2, 4), "fest");
  clickCell(2, 3);
  EXPECT_FALSE(editorOpen());  // a fixed height stays closed under its translated word
  clickCell(2, 4);
  ASSERT_TRUE(editorOpen());
  std::string error;
  ov::DialogAction choose;
  choose.kind = ov::DialogAction::Kind::Set;
  choose.value = "frei";
  ASSERT_TRUE(ov::mfc::nativeControl(focus())->userAction(choose, error)) << error;
  PumpMessages();
  EXPECT_TRUE(table().row(2)->zVariable);
}

TEST_F(GridTableTest, TheSummaryShowsCommonValuesOrTheVariesText) {
  open(kThreeRows);
  auto zStatus = [&] {
    auto* list = static_cast<CComboBox*>(page_->GetDlgItem(kGridZStatusList));
    CString text;
    list->GetLBText(list->GetCurSel(), text);
    return std::string(text.GetString());
  };
  clickCell(0, 1);
  clickCell(2, 1, MK_CONTROL);  // equal heights, different statuses
  EXPECT_FALSE(editorOpen());
  EXPECT_EQ(shown(kGridZValueField), "10.000000");
  EXPECT_EQ(zStatus(), "*varies*");
  clickCell(1, 1, MK_SHIFT);
  EXPECT_EQ(shown(kGridZValueField), "*varies*");

  // Ctrl+A marks every row; a single row shows its own values.
  table().SetFocus();
  ov::mfc::pressKey('A', true);
  EXPECT_EQ(table().GetSelectedCount(), 3u);
  EXPECT_EQ(shown(kGridZValueField), "*varies*");
  // Up and Down move and show the row; Home, End, Delete and letters do nothing.
  clickCell(0, 1);
  ov::mfc::pressKey(VK_DOWN);
  EXPECT_EQ(table().GetNextItem(-1, LVNI_SELECTED), 1);
  EXPECT_EQ(shown(kGridZValueField), "11.000000");
  for (UINT key : {VK_HOME, VK_END, VK_DELETE, VK_NEXT}) ov::mfc::pressKey(key);
  ov::mfc::typeText("x ");
  EXPECT_EQ(table().GetNextItem(-1, LVNI_SELECTED), 1);
  EXPECT_EQ(table().GetItemCount(), 3);
  // A column click leaves the order.
  NMLISTVIEW click;
  click.hdr.hwndFrom = table().m_hWnd;
  click.hdr.code = LVN_COLUMNCLICK;
  click.iSubItem = 3;
  page_->SendMessage(WM_NOTIFY, ov::test::kTable, reinterpret_cast<LPARAM>(&click));
  EXPECT_EQ(cell(0, 0), "P100a");
}

TEST_F(GridTableTest, ACellOutOfViewIsScrolledInBeforeItsEditorOpens) {
  open(kThreeRows);
  for (int c = 0; c < 6; ++c) table().SetColumnWidth(c, 150);  // 900 pixels in a narrower list
  CRect client;
  table().GetClientRect(&client);
  ASSERT_LT(client.right, 900);
  const CRect r = table().GetCellRect(5, 0);
  EXPECT_EQ(r.right, client.right);  // scrolled so that the column ends at the edge
  EXPECT_EQ(r.Width(), 150);
  const CRect back = table().GetCellRect(0, 0);
  EXPECT_EQ(back.left, 0);
}

TEST_F(GridTableTest, TheNumberFieldFiltersAndTakesBackItsLastNumber) {
  open(kThreeRows);
  page_->zField.SetFocus();
  page_->zField.SetWindowText("");
  ov::mfc::typeText("-1x.5");
  CString text;
  page_->zField.GetWindowText(text);
  EXPECT_EQ(std::string(text.GetString()), "-1.5");
  EXPECT_TRUE(beeped());
  table().SetFocus();
  EXPECT_EQ(page_->zField.m_lastText, "-1.5");
  page_->zField.SetWindowText("");
  page_->zField.SetFocus();
  table().SetFocus();
  page_->zField.GetWindowText(text);
  EXPECT_EQ(std::string(text.GetString()), "-1.5");
  // Without listed characters only the control keys pass.
  page_->zField.m_allowedChars.clear();
  page_->zField.SetFocus();
  ov::mfc::typeText("7");
  page_->zField.GetWindowText(text);
  EXPECT_EQ(std::string(text.GetString()), "-1.5");
}

}  // namespace
