// The MAIN_POINT_DATA page on a drawing with spot heights: the table filled
// from the model, the operators of "Execute in table", marking by picks,
// erasing and "Execute in drawing", each checked in the model and drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cad/db/BlockReference.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/Dialog.h"
#include "spotheights/dialogs/PageMainPointData.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/tests/SlopeFixture.h"

namespace ov::test {
namespace {

// The palette's stand-in: a window the page lives in and hides.
class PageHost : public CDialog {
 public:
  PageHost() : CDialog(128) { SetTemplate("Palette", 330, 290, WS_POPUP | WS_VISIBLE); }
};

// Runs the page as a child of a host window that is registered as the palette in the global
// settings. Tests change the table or the controls, call the page's handlers directly, and queue
// the answers to boxes and prompts beforehand.
class MainPointDataTest : public SlopeFixture {
 protected:
  void SetUp() override {
    SlopeFixture::SetUp();
    ASSERT_TRUE(host_.Create(128));
    // Away from the screen's corner, as the palette stands on the screen.
    host_.SetWindowPos(nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    g_settings.setPalette(&host_);
  }
  void TearDown() override {
    // The settings are global and outlive this fixture, so the pointer to host_ is cleared before
    // the host goes.
    g_settings.setPalette(nullptr);
    ov::destroyAllWindows();
    SlopeFixture::TearDown();
  }
  // Points P100a, P101a, P102a at heights 10, 11, 12; the first two variable.
  void threePoints() {
    for (int i = 0; i < 3; ++i) {
      CSlopePoint* p = addPoint(AcGePoint3d(10.0 * i, 0.0, 10.0 + i), std::to_string(100 + i));
      p->setZVariable(i < 2);
      points_.push_back(p);
    }
  }
  // The table is filled from the model on opening. Points added later show up only after
  // refillTable().
  void openPage() { ASSERT_TRUE(page_.Create(CPageMainPointData::kTemplateId, &host_)); }
  std::string cell(int row, int column) { return page_.table().GetItemText(row, column).GetString(); }
  std::string shown(int id) {
    CString text;
    page_.GetDlgItemText(id, text);
    return text.GetString();
  }
  void choose(int id, const std::string& entry) {
    auto* list = static_cast<CComboBox*>(page_.GetDlgItem(id));
    // The search starts at the top of the list. An entry that is not found gives -1, which clears
    // the selection without failing the test, so the spelling must match the list.
    list->SetCurSel(list->FindStringExact(-1, entry.c_str()));
  }
  void markAll() {
    // Index -1 addresses all rows at once.
    page_.table().SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    // Brings the input fields in line with the marked rows. Values that differ, such as heights
    // 10, 11 and 12, are shown as "*varies*".
    page_.table().summarizeSelection();
  }
  std::vector<std::string> heights() {
    std::vector<std::string> out;
    for (int r = 0; r < page_.table().GetItemCount(); ++r) out.push_back(cell(r, kColZ));
    return out;
  }

  // Declared ahead of page_, whose parent window it is, so that it is destroyed after it.
  PageHost host_;
  CPageMainPointData page_;
  // Borrowed from the model, which owns the points. After an erase or a merge an entry may no
  // longer be valid, so those tests go through model().m_points.
  std::vector<CSlopePoint*> points_;
};

TEST_F(MainPointDataTest, TheTableShowsTheModelUnmarkedInSixColumns) {
  threePoints();
  points_[1]->setXYVariable(true);
  openPage();
  CGridListCtrl& table = page_.table();
  ASSERT_EQ(table.GetItemCount(), 3);
  EXPECT_EQ(table.GetSelectedCount(), 0u);
  EXPECT_EQ(cell(0, 0), "P100a");
  EXPECT_EQ(cell(1, 1), "10.000000");
  EXPECT_EQ(cell(2, 3), "12.000000");
  EXPECT_EQ(cell(2, 4), "fixed");
  EXPECT_EQ(cell(1, 5), "variable");
  EXPECT_EQ(page_.rowPoints(), points_);
  CRect window;
  table.GetWindowRect(&window);
  // Integer division leaves a remainder that the last column takes up: a width of 305 gives five
  // columns of 50 and a last one of 55, so the columns fill the table exactly.
  const int column = window.Width() / 6;
  EXPECT_EQ(table.GetColumnWidth(0), column);
  EXPECT_EQ(table.GetColumnWidth(5), window.Width() - 5 * column);
  EXPECT_EQ(shown(CPageMainPointData::kZValue), "0");
  EXPECT_EQ(shown(CPageMainPointData::kValue), "1");
}

TEST_F(MainPointDataTest, OperatorsChangeOnlyVariableHeightsOfMarkedRows) {
  threePoints();
  openPage();
  struct Case {
    const char* op;
    const char* value;
    std::vector<std::string> heights;
  } cases[] = {
      {"+", "2", {"12.000000", "13.000000", "12.000000"}}, {"-", "2", {"8.000000", "9.000000", "12.000000"}},
      {"*", "2", {"20.000000", "22.000000", "12.000000"}}, {"/", "2", {"5.000000", "5.500000", "12.000000"}},
      {"=", "1.5", {"1.500000", "1.500000", "12.000000"}}, {"/", "3", {"3.333333", "3.666667", "12.000000"}},
  };
  for (const Case& c : cases) {
    // The operators change the table and not the model, so refilling brings back 10, 11 and 12 and
    // each case starts from the same heights.
    page_.refillTable();
    markAll();
    // While the height field reads "*varies*", each row is calculated from its own height: "+ 2"
    // turns 10 and 11 into 12 and 13, and the fixed row stays at 12.
    ASSERT_EQ(shown(CPageMainPointData::kZValue), "*varies*");
    choose(CPageMainPointData::kOperator, c.op);
    page_.SetDlgItemText(CPageMainPointData::kValue, c.value);
    // Left at "*varies*", the status choice changes no row's status, so the third row is still
    // fixed when the heights are calculated.
    choose(CPageMainPointData::kZStatus, "*varies*");
    page_.onExecuteInTable();
    EXPECT_EQ(heights(), c.heights) << c.op << " " << c.value;
  }
  // This reads what the last case left behind, 10 / 3, so a case added to the end of the list
  // changes the expected value.
  EXPECT_DOUBLE_EQ(page_.table().row(0)->z, 3.333333);  // the record takes the six-decimal text
  // A typed reference height replaces each row's own.
  page_.refillTable();
  markAll();
  page_.SetDlgItemText(CPageMainPointData::kZValue, "11");
  choose(CPageMainPointData::kOperator, "+");
  page_.SetDlgItemText(CPageMainPointData::kValue, "2");
  page_.onExecuteInTable();
  // Both variable rows become 11 + 2 = 13, whatever their own heights were. The fixed row ignores
  // the typed reference too.
  EXPECT_EQ(heights(), (std::vector<std::string>{"13.000000", "13.000000", "12.000000"}));
  EXPECT_EQ(shown(CPageMainPointData::kZValue), "*varies*");
}

// The height of a row is calculated before its new status is stored, so a row that is fixed at the
// start is not raised. The statuses themselves are written to fixed rows as well.
TEST_F(MainPointDataTest, StatusChoicesApplyToEveryMarkedRowAndTheHeightStepSeesTheOldStatus) {
  threePoints();
  openPage();
  markAll();
  choose(CPageMainPointData::kOperator, "+");
  page_.SetDlgItemText(CPageMainPointData::kValue, "1");
  choose(CPageMainPointData::kZStatus, "variable");
  choose(CPageMainPointData::kXYStatus, "variable");
  page_.onExecuteInTable();
  // The fixed row became variable but keeps its height this time.
  EXPECT_EQ(heights(), (std::vector<std::string>{"11.000000", "12.000000", "12.000000"}));
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(cell(r, kColZStatus), "variable");
    EXPECT_EQ(cell(r, kColXYStatus), "variable");
    EXPECT_TRUE(page_.table().row(r)->zVariable);
    EXPECT_TRUE(page_.table().row(r)->xyVariable);
  }
  EXPECT_EQ(shown(CPageMainPointData::kZValue), "*varies*");
  EXPECT_DOUBLE_EQ(points_[0]->position().z, 10.0);  // the drawing waits for "Execute in drawing"
}

// A click on a status cell opens its drop-down with the two status words:
// the page offers them because the table holds the focus.
TEST_F(MainPointDataTest, AStatusCellDropsDownBothStatusWords) {
  threePoints();
  openPage();
  CGridListCtrl& table = page_.table();
  for (const int column : {kColZStatus, kColXYStatus}) {
    CRect r;
    // The rectangle is in the table's client coordinates, the same that the mouse messages below
    // carry.
    table.GetSubItemRect(1, column, LVIR_BOUNDS, r);
    const LPARAM at = MAKELPARAM(static_cast<WORD>(r.CenterPoint().x), static_cast<WORD>(r.CenterPoint().y));
    table.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    table.SendMessage(WM_LBUTTONUP, 0, at);
    // Lets the queued messages run, so that the drop-down has the focus before it is looked up.
    PumpMessages();
    const HWND focus = ::GetFocus();
    // The cast below is unchecked, so the test stops here unless the focus is on a child window of
    // the table.
    ASSERT_TRUE(focus && ::GetParent(focus) == table.m_hWnd) << column;
    auto* list = static_cast<CComboBox*>(CWnd::FromHandle(focus));
    std::vector<std::string> entries;
    for (int i = 0; i < list->GetCount(); ++i) {
      CString entry;
      list->GetLBText(i, entry);
      entries.emplace_back(entry.GetString());
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"variable", "fixed"})) << column;
    ::SendMessage(focus, WM_KEYDOWN, VK_ESCAPE, 0);
    // Finishes closing the list, so that the next column starts without an open drop-down.
    PumpMessages();
  }
}

TEST_F(MainPointDataTest, DivisionByZeroStopsAtTheFirstVariableRow) {
  threePoints();
  openPage();
  markAll();
  choose(CPageMainPointData::kOperator, "/");
  page_.SetDlgItemText(CPageMainPointData::kValue, "0");
  // A status that differs from the rows' own shows whether a row was still processed after the
  // warning.
  choose(CPageMainPointData::kXYStatus, "variable");
  driver_->box(kIdOk);
  page_.onExecuteInTable();
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "Division by zero"));
  EXPECT_EQ(heights(), (std::vector<std::string>{"10.000000", "11.000000", "12.000000"}));
  EXPECT_EQ(cell(0, kColXYStatus), "fixed");  // stopped before its statuses
  // All marked rows fixed: no warning, the statuses still apply.
  page_.refillTable();
  // Only the fixed row is marked, so the divisor is not used and no box answer is queued. The
  // operator, the 0 and the chosen status still stand from the first run.
  page_.table().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  page_.onExecuteInTable();
  EXPECT_EQ(cell(2, kColXYStatus), "variable");
}

// "*varies*" only describes rows that differ and is no status to choose, so the open list offers
// just the two real words. It comes back on closing, when the field may have to show it again.
TEST_F(MainPointDataTest, TheVariesEntryLeavesTheZStatusListWhileItIsDropped) {
  threePoints();
  openPage();
  auto* list = static_cast<CComboBox*>(page_.GetDlgItem(CPageMainPointData::kZStatus));
  list->ShowDropDown(TRUE);
  EXPECT_EQ(list->GetCount(), 2);
  list->ShowDropDown(FALSE);
  ASSERT_EQ(list->GetCount(), 3);
  CString last;
  list->GetLBText(2, last);
  EXPECT_EQ(std::string(last.GetString()), "*varies*");
}

TEST_F(MainPointDataTest, PickedPointBlocksMarkTheirRows) {
  threePoints();
  openPage();
  const auto hash = [](CSlopePoint* p) { return "#" + p->blockId().handle().text(); };
  // The script names each block by "#" and its handle, and the empty Enter ends the selection.
  driver_->type(hash(points_[0])).type(hash(points_[2])).enter();
  page_.onSelectFromDrawing();
  EXPECT_EQ(page_.table().GetSelectedCount(), 2u);
  EXPECT_TRUE(page_.table().GetItemState(2, LVIS_SELECTED));
  EXPECT_EQ(shown(CPageMainPointData::kZValue), "*varies*");
  // The host is hidden while the user picks in the drawing and has to be back afterwards.
  EXPECT_TRUE(host_.IsWindowVisible());
}

TEST_F(MainPointDataTest, ExecuteInDrawingMovesRenamesAndSetsTheStatusOfEveryRow) {
  threePoints();
  openPage();
  // The edits go straight into the row's record, past the table's text. No row is marked, because
  // the command works on all rows and not on a selection.
  PointRow* row = page_.table().row(1);
  row->z = 12.5;
  row->xyVariable = true;
  row->name = "P-12";  // the number is what follows the prefix: the point shows P-12a
  driver_->enter();    // press <RETURN> to continue...
  page_.onExecuteInDrawing();
  EXPECT_DOUBLE_EQ(points_[1]->position().z, 12.5);
  EXPECT_TRUE(points_[1]->isXYVariable());
  // Only the prefix "P" is cut off, so the hyphen stays part of the number.
  EXPECT_EQ(points_[1]->m_number, "-12");
  EXPECT_EQ(points_[1]->annotationText(1, false), "P-12a");
  EXPECT_TRUE(transcript().contains(TranscriptKind::Prompt, "press <RETURN> to continue..."));
  std::string height;
  AcGePoint3d at;
  ASSERT_TRUE(getAttributeText(points_[1]->blockId(), "height", height, at));
  // The block's attribute is rewritten along with the move. It has its own format with four
  // decimals, while the table shows six.
  EXPECT_EQ(height, "h=12.5000m");
  EXPECT_EQ(cell(1, kColZ), "12.500000");
}

TEST_F(MainPointDataTest, ExecuteInDrawingAsksBeforeAMergeAndSkipsAPointMergedAway) {
  threePoints();
  openPage();
  // Rows 0 and 2 both move onto point 1, and each move is asked first: No
  // leaves point 0 where it was, Yes merges point 2 with point 1 and one of
  // them leaves the model.
  const AcGePoint3d before = points_[0]->position();
  for (const int row : {0, 2}) {
    // Only x and z need changing to reach point 1 at (10, 0, 11), since all three points have y =
    // 0.
    page_.table().row(row)->x = 10.0;
    page_.table().row(row)->z = 11.0;
  }
  // The answers are used up in row order: No for row 0, Yes for row 2, then Enter for the closing
  // prompt.
  driver_->box(IDNO).box(IDYES).enter();
  page_.onExecuteInDrawing();
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "P101a stands at this place"));
  EXPECT_TRUE(points_[0]->position().isEqualTo(before));
  EXPECT_EQ(model().m_points.size(), 2u);
  EXPECT_EQ(page_.table().GetItemCount(), 2);  // the table follows the model again
  // Compared with the model and not with points_, which still lists the point that was merged
  // away.
  EXPECT_EQ(page_.rowPoints(), model().m_points);
}

TEST_F(MainPointDataTest, ErasingAPointTakesItsConnectionsAndLeavesTheOtherEnds) {
  threePoints();
  connect(points_[0], points_[1]);
  connect(points_[1], points_[2]);
  ASSERT_EQ(model().m_connections.size(), 2u);
  std::vector<AcDbObjectId> parts;
  // The ids are collected before the erase, because the connections that hold them are gone
  // afterwards. Parts that were not drawn have a null id and are left out.
  for (const CSlopeConnection* c : model().m_connections)
    for (AcDbObjectId id : {c->lineId(), c->arrowId(), c->slopeTextId(), c->distanceTextId()})
      if (!id.isNull()) parts.push_back(id);
  const AcDbObjectId middle = points_[1]->blockId();
  openPage();
  page_.table().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  driver_->box(kIdYes);
  page_.onEraseSelected();
  EXPECT_TRUE(model().m_connections.empty());
  ASSERT_EQ(model().m_points.size(), 2u);
  EXPECT_FALSE(isLiveEntity(middle));
  for (AcDbObjectId id : parts) EXPECT_FALSE(isLiveEntity(id));
  // Both neighbours stay in the drawing but must drop their links to the erased point and its
  // connections, or they would refer to objects that no longer exist.
  for (CSlopePoint* p : model().m_points) {
    EXPECT_TRUE(p->m_adjacent.empty());
    EXPECT_TRUE(p->m_connections.empty());
    EXPECT_TRUE(isLiveEntity(p->blockId()));
  }
  // The row above the erased one is marked and shown.
  ASSERT_EQ(page_.table().GetItemCount(), 2);
  EXPECT_TRUE(page_.table().GetItemState(0, LVIS_SELECTED));
  // With a single row marked, the field shows that row's own height in place of "*varies*".
  EXPECT_EQ(shown(CPageMainPointData::kZValue), "10.000000");
  // No answers "No": nothing is erased.
  page_.table().SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
  driver_->box(kIdNo);
  page_.onEraseSelected();
  EXPECT_EQ(model().m_points.size(), 2u);
}

TEST_F(MainPointDataTest, ShowingWithoutRowsDoesNothingAndAZeroSizeSelectionGetsAView) {
  // The page opens on an empty model. No Enter is queued for this first call, so it must return
  // without prompting.
  openPage();
  page_.onShowSelection();
  EXPECT_TRUE(host_.IsWindowVisible());
  EXPECT_FALSE(transcript().contains(TranscriptKind::Prompt, "press <RETURN>"));
  threePoints();
  page_.refillTable();
  // A single point spans no width or height, so the view cannot be sized from the selection's
  // extent alone.
  page_.table().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  driver_->enter();
  page_.onShowSelection();
  EXPECT_TRUE(transcript().contains(TranscriptKind::Prompt, "press <RETURN> to continue..."));
  EXPECT_TRUE(host_.IsWindowVisible());
}

}  // namespace
}  // namespace ov::test
