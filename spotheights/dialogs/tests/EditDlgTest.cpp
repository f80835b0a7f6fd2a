// The point value dialog with one point: which values are open by the
// point's status, the fix buttons with their status questions, what a
// typed or picked value changes, the name check, and what OK writes.
#include <gtest/gtest.h>

#include "platform/base/Transcript.h"
#include "platform/win/MessageBox.h"
#include "spotheights/dialogs/tests/ValueDialogFixture.h"

namespace ov::test {
namespace {

using namespace vd;

class OnePointDialogTest : public ValueDialogFixture {};

TEST_F(OnePointDialogTest, ThePointsStatusChoosesTheCodeAndTheControlsFollowIt) {
  // Two bits per field: 0x5 is 01 01, both open; 0x6 is 01 10, XY open and Z closed; 0x9 is 10 01,
  // the reverse; 0xA is 10 10, both closed.
  struct Row {
    std::uint32_t code;  // XY field in bits 2-3, Z in 0-1: 01 open, 10 closed
  } rows[] = {{0x5}, {0x6}, {0x9}, {0xA}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    const bool xyOpen = ((r.code >> 2) & 3) == 1, zOpen = (r.code & 3) == 1;
    CSlopePoint* p = point({1, 2, 3}, "1", xyOpen, zOpen);
    open(kOnePoint, {p});
    EXPECT_EQ(code(), r.code);
    EXPECT_EQ(writable(kX1), xyOpen);
    EXPECT_EQ(writable(kY1), xyOpen);
    EXPECT_EQ(writable(kZ1), zOpen);
    EXPECT_EQ(bitmap(kFixXY1), xyOpen ? kBmpOpen : kBmpClosed);
    EXPECT_EQ(bitmap(kFixZ1), zOpen ? kBmpOpen : kBmpClosed);
    EXPECT_EQ(enabled(kPick1), xyOpen);
    EXPECT_EQ(bitmap(kPick1), kBmpPick);
    EXPECT_EQ(text(kX1), "1.000");
    EXPECT_EQ(text(kName1), "1");
    // The dialog was opened on this point, so it goes before the point is erased.
    dialog_.reset();
    erasePoint(p);
    model().m_points.clear();
  }
}

TEST_F(OnePointDialogTest, AFixButtonFlipsItsFieldAfterTheQuestionAndNoRefusesIt) {
  // A button swaps 01 and 10 in its own field and leaves the other: XY turns 5 (01 01) into 9 (10
  // 01), Z turns it into 6 (01 10).
  struct Row {
    std::uint32_t from;
    int button;
    std::uint32_t to;
  } rows[] = {{5, kFixXY1, 9}, {5, kFixZ1, 6},  {6, kFixXY1, 10}, {6, kFixZ1, 5},
              {9, kFixXY1, 5}, {9, kFixZ1, 10}, {10, kFixXY1, 6}, {10, kFixZ1, 9}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.from) + " " + std::to_string(r.button));
    CSlopePoint* p = point({0, 0, 0}, "1", ((r.from >> 2) & 3) == 1, (r.from & 3) == 1);
    open(kOnePoint, {p});
    ov::transcript().clear();
    // No answers the question and OK closes the notice that follows; the code must stay as it was.
    driver_->box(IDNO).box(IDOK);
    click(r.button);
    EXPECT_EQ(code(), r.from);
    EXPECT_EQ(controller().state, r.from);
    EXPECT_TRUE(
        ov::transcript().contains("This coordinate is globally fixed. Do you realy want to unfix it?"));
    EXPECT_TRUE(ov::transcript().contains("Illegal state."));
    driver_->box(IDYES);
    click(r.button);
    EXPECT_EQ(code(), r.to);
    // Nothing is left in the queue: two boxes came up after the first click, one after the second.
    EXPECT_EQ(driver_->pending(), 0u);
    // The point's own status waits for OK.
    EXPECT_EQ(p->isXYVariable(), ((r.from >> 2) & 3) == 1);
    dialog_.reset();
    erasePoint(p);
    model().m_points.clear();
  }
}

TEST_F(OnePointDialogTest, OnlyAModifiedFieldOfAnOpenValueMovesThePoint) {
  CSlopePoint* p = point({1, 2, 3}, "1", false, true);  // code 9: only Z open
  open(kOnePoint, {p});
  // Enter in a field the user did not change does nothing.
  dialog_->GetDlgItem(kZ1)->SetWindowText("7");
  // With the modify flag cleared, the 7 counts as text set by the program, and the commit message
  // must not take it over.
  dialog_->GetDlgItem(kZ1)->SendMessage(EM_SETMODIFY, FALSE);
  // WM_USER + 100 is WM_VALUE_COMMITTED, sent here as the field would send it, with its control
  // id.
  dialog_->SendMessage(WM_USER + 100, kZ1, 0);
  EXPECT_DOUBLE_EQ(controller().pos[0].z, 3.0);
  type(kZ1, "7.5");
  EXPECT_DOUBLE_EQ(controller().pos[0].z, 7.5);
  // X is closed in code 9: a typed X is not taken.
  type(kX1, "4");
  EXPECT_DOUBLE_EQ(controller().pos[0].x, 1.0);
  EXPECT_DOUBLE_EQ(dialog_->m_preview.positions[0].z, 7.5);
}

TEST_F(OnePointDialogTest, APickTakesXAndYWithTheHeightClosedAndRefusesTheEditedPoint) {
  CSlopePoint* p = point({1, 2, 3}, "1", true, false);  // code 6
  open(kOnePoint, {p});
  // The picked height 70 is dropped because Z is closed; X and Y are taken.
  driver_->pick(5, 6, 70);
  click(kPick1);
  EXPECT_EQ(text(kX1), "5.000");
  EXPECT_EQ(text(kY1), "6.000");
  EXPECT_EQ(text(kZ1), "3.000");
  EXPECT_DOUBLE_EQ(controller().pos[0].z, 3.0);
  // A pick on the point the dialog edits is refused with the alert.
  ov::transcript().clear();
  // The first pick changed the dialog's values, not the point, so the point is still met at its
  // old place (1, 2, 3).
  driver_->pick(1, 2, 3);
  click(kPick1);
  EXPECT_TRUE(ov::transcript().contains("You can't select edit point"));
  EXPECT_EQ(text(kX1), "5.000");
  EXPECT_TRUE(dialog_->IsWindowVisible());
}

TEST_F(OnePointDialogTest, OkAsksBeforeTheStatusChangesAndWritesNameAndPosition) {
  struct Row {
    int answer;
    bool zVariable;
  } rows[] = {{IDYES, true}, {IDNO, false}};
  for (const Row& r : rows) {
    CSlopePoint* p = point({1, 2, 3}, "1", true, false);  // code 6
    CEditDlg dialog(kOnePoint);
    dialog.m_points[0] = p;
    // The script is queued before DoModal, which returns only when the dialog has ended. The fix
    // button comes first: code 6 becomes 5, and Z has to be open for 4.25 to be taken.
    driver_->click(std::to_string(kFixZ1)).box(IDYES);
    driver_->set(std::to_string(kZ1), "4.25");
    driver_->set(std::to_string(kName1), "P9");
    driver_->click("OK").box(r.answer);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The last answer decides the status alone: after No, Z stays fixed, yet the height 4.25 and
    // the name are still written.
    EXPECT_EQ(p->isZVariable(), r.zVariable);
    EXPECT_DOUBLE_EQ(p->position().z, 4.25);
    EXPECT_EQ(p->annotationText(1, false), "P9");
    EXPECT_TRUE(ov::transcript().contains("The Z coordinate status of Point will be changed."));
    // The controller pointer must be cleared once the dialog has ended.
    EXPECT_EQ(currentController, nullptr);
    erasePoint(p);
    model().m_points.clear();
  }
}

TEST_F(OnePointDialogTest, ANameTypedWithoutEnterIsWrittenOnlyWhenNoOtherPointHasIt) {
  CSlopePoint* p = point({1, 2, 3}, "1", false, false);
  point({9, 9, 9}, "2", false, false);
  // "2" belongs to the other point and is refused, so "1" stays; "3" is free. Both rows edit the
  // same point.
  struct Row {
    const char* typed;
    const char* kept;
    bool box;
  } rows[] = {{"2", "1", true}, {"3", "3", false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    ov::transcript().clear();
    CEditDlg dialog(kOnePoint);
    dialog.m_points[0] = p;
    driver_->set(std::to_string(kName1), r.typed);
    if (r.box) {
      driver_->click("OK").box(IDOK);
    } else {
      driver_->click("OK");
    }
    // A refused name does not hold the dialog open: OK still closes it.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(p->annotationText(1, false), r.kept);
    EXPECT_EQ(ov::transcript().contains("Point name is not unique."), r.box);
  }
}

TEST_F(OnePointDialogTest, ANameCommittedWithEnterIsCheckedAtOnce) {
  CSlopePoint* p = point({1, 2, 3}, "1", false, false);
  point({9, 9, 9}, "2", false, false);
  open(kOnePoint, {p});
  // This one answer is for the refusal of "2", after which the field shows "1" again; the free
  // name "7" needs none.
  driver_->box(IDOK);
  type(kName1, "2");
  EXPECT_EQ(text(kName1), "1");
  type(kName1, "7");
  EXPECT_EQ(dialog_->m_preview.names[0], "7");
  EXPECT_EQ(dialog_->nameEdit(kName1)->committedText(), "7");
}

TEST_F(OnePointDialogTest, TextsComeFromTheMessageFileSectionWithTheirDefaults) {
  CSlopePoint* p = point({1, 2, 3}, "1", false, false);
  open(kOnePoint, {p});
  CString caption;
  dialog_->GetWindowText(caption);
  EXPECT_STREQ(caption.GetString(), "Edit values");
  // These are the labels of the first point: each id is the label's base id plus index 0.
  EXPECT_EQ(text(2030), "name:");
  EXPECT_EQ(text(2004), "position:");
  EXPECT_EQ(text(2036), "fixed");
  EXPECT_EQ(text(IDCANCEL), "Cancel");
  // The one-point template has no second point.
  EXPECT_EQ(dialog_->GetDlgItem(kX2), nullptr);
}

}  // namespace
}  // namespace ov::test
