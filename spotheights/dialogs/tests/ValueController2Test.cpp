// The two-point value dialog: the eleven accepted codes and the controls
// they set, the transitions the fix and lock buttons make, and what a
// typed, picked or clicked value computes.
#include <gtest/gtest.h>

#include <array>

#include "platform/base/Transcript.h"
#include "platform/win/MessageBox.h"
#include "spotheights/dialogs/ValueController2.h"
#include "spotheights/dialogs/tests/ValueDialogFixture.h"

namespace ov::test {
namespace {

using namespace vd;

// Drives a live two-point value dialog through clicks, picks and typed values, then compares its
// controls, its status code and its working positions with tables of expected results. A test
// usually calls reach, which turns a code into the status flags of two points, opens the dialog on
// them and may switch the lock on. Answers to message boxes are queued on driver_ before the
// action that raises them, and pending() at zero shows that they were used up. Loops call close
// after a case, so the next one starts with new points and a new dialog.
std::uint32_t field(std::uint32_t code, int shift) { return (code >> shift) & 3u; }
// A field holds 1 for open and 2 for closed; 0 also counts as not open. In 0x59A the fields from
// shift 0 upwards are 2, 2, 1, 2, 1, 1: only the height of P2, the slope pair and the lock are
// open.
bool isOpenField(std::uint32_t code, int shift) { return field(code, shift) == 1; }

class TwoPointDialogTest : public ValueDialogFixture {
 protected:
  // The dialog on two points whose status flags are the code's coordinate
  // fields; the lock mode turned on by a click of 2044 when wanted.
  void reach(std::uint32_t code, bool lockOn, AcGePoint3d a = {0, 0, 10}, AcGePoint3d b = {20, 0, 11}) {
    // The flags go in as plan position first, then height, while the code keeps the height in the
    // lower field; hence shift 2 before shift 0, and 6 before 4.
    p1_ = point(a, "1", isOpenField(code, 2), isOpenField(code, 0));
    p2_ = point(b, "2", isOpenField(code, 6), isOpenField(code, 4));
    ValueDialogFixture::open(kTwoPoints, {p1_, p2_});
    // The lock is no point status, so the flags cannot express it. Flags taken from 0x99A or 0x59A
    // are the same, and it is this click that leads from the first code to the second.
    if (lockOn) click(kLockIR1);
  }
  // The dialog holds pointers to the points, so it goes before the model is emptied. p1_ and p2_
  // keep their old values until the next reach sets them.
  void close() {
    dialog_.reset();
    model().clear();
  }
  CSlopePoint* p1_ = nullptr;
  CSlopePoint* p2_ = nullptr;
};

TEST_F(TwoPointDialogTest, EveryAcceptedCodeSetsEditsButtonsAndPictures) {
  // The arrow points to the side that holds the open values: right for P2 as in 0x25A, left for P1
  // as in 0x2A5. It is a plain line when both sides have the same fields open, as in 0x299, or
  // neither has one, as in 0x2AA.
  struct Row {
    std::uint32_t code;
    unsigned arrow;  // picture of 2049
  } rows[] = {
      {0x25A, kBmpArrowRight}, {0x266, kBmpLine},       {0x26A, kBmpArrowRight}, {0x299, kBmpLine},
      {0x2A5, kBmpArrowLeft},  {0x2A6, kBmpArrowLeft},  {0x2AA, kBmpLine},       {0x59A, kBmpArrowRight},
      {0x5A9, kBmpArrowLeft},  {0x99A, kBmpArrowRight}, {0x9A9, kBmpArrowLeft},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    const bool z1 = isOpenField(r.code, 0), xy1 = isOpenField(r.code, 2), z2 = isOpenField(r.code, 4),
               xy2 = isOpenField(r.code, 6);
    // Codes with a closed slope pair have 0 in the lock field, so lockOn is false for them and the
    // lock picture is expected to be off.
    const bool slope = isOpenField(r.code, 8), lockOn = isOpenField(r.code, 10);
    reach(r.code, slope && lockOn);
    EXPECT_EQ(code(), r.code);
    EXPECT_EQ(writable(kX1), xy1);
    EXPECT_EQ(writable(kY1), xy1);
    EXPECT_EQ(writable(kZ1), z1);
    EXPECT_EQ(writable(kX2), xy2);
    EXPECT_EQ(writable(kY2), xy2);
    EXPECT_EQ(writable(kZ2), z2);
    EXPECT_EQ(writable(kSlope12), slope);
    EXPECT_EQ(writable(kDeltaH12), slope);
    EXPECT_EQ(bitmap(kFixXY1), xy1 ? kBmpOpen : kBmpClosed);
    EXPECT_EQ(bitmap(kFixZ1), z1 ? kBmpOpen : kBmpClosed);
    EXPECT_EQ(bitmap(kFixXY2), xy2 ? kBmpOpen : kBmpClosed);
    EXPECT_EQ(bitmap(kFixZ2), z2 ? kBmpOpen : kBmpClosed);
    EXPECT_EQ(bitmap(kLockIR1), slope && lockOn ? kBmpLockOn : kBmpLockOff);
    EXPECT_EQ(bitmap(kArrow12), r.arrow);
    EXPECT_EQ(enabled(kPick1), xy1);
    EXPECT_EQ(enabled(kPick2), xy2);
    EXPECT_EQ(bitmap(kPick1), kBmpPick);
    EXPECT_EQ(bitmap(kPick2), kBmpPick);
    close();
  }
}

TEST_F(TwoPointDialogTest, ButtonsLeadFromCodeToCodeAndANoRefuses) {
  // Buttons in the order 2041 (XY1), 2042 (Z1), 2045 (XY2), 2055 (Z2),
  // 2044 (lock); 0 is refused.
  const std::array<int, 5> buttons = {kFixXY1, kFixZ1, kFixXY2, kFixZ2, kLockIR1};
  // The lock setting outlives codes that do not show it. From 602 the XY2 button gives 1434 after
  // the lock was turned on and 2458 otherwise, although both cases start with the same code. For
  // such codes the lock button itself leads back to the same number.
  struct Row {
    int from;
    bool on;
    std::array<int, 5> to;
  } rows[] = {
      {602, true, {0, 0, 1434, 618, 602}},      {602, false, {0, 0, 2458, 618, 602}},
      {614, true, {618, 0, 678, 0, 614}},       {614, false, {618, 0, 678, 0, 614}},
      {618, true, {614, 0, 682, 602, 618}},     {618, false, {614, 0, 682, 602, 618}},
      {665, true, {0, 1434, 0, 1449, 665}},     {665, false, {0, 2458, 0, 2473, 665}},
      {677, true, {1449, 678, 0, 0, 677}},      {677, false, {2473, 678, 0, 0, 677}},
      {678, true, {682, 677, 614, 0, 678}},     {678, false, {682, 677, 614, 0, 678}},
      {682, true, {678, 1449, 618, 1434, 682}}, {682, false, {678, 2473, 618, 2458, 682}},
      {1434, true, {0, 665, 602, 682, 2458}},   {1449, true, {677, 682, 0, 665, 2473}},
      {2458, false, {0, 665, 602, 682, 1434}},  {2473, false, {677, 682, 0, 665, 1449}},
  };
  // Changes the type only: 602 and 0x25A are the same number, so the decimal rows compare directly
  // with code().
  const auto hexOf = [](int decimal) { return static_cast<std::uint32_t>(decimal); };
  for (const Row& r : rows) {
    for (std::size_t b = 0; b < buttons.size(); ++b) {
      SCOPED_TRACE(std::to_string(r.from) + (r.on ? " on " : " off ") + std::to_string(buttons[b]));
      // The lock field of codes 1434 and 1449 is on; reach them from 2458
      // and 2473 by the lock button.
      const std::uint32_t start = r.from == 1434 ? 2458 : (r.from == 1449 ? 2473 : hexOf(r.from));
      reach(start, r.on);
      ASSERT_EQ(code(), hexOf(r.from));
      // The requested state is kept apart from the accepted code and may differ from it, so a
      // refused click has to leave both as they were.
      const std::uint32_t requested = controller().state;
      // Emptied so that the message found below can only come from this click.
      ov::transcript().clear();
      if (buttons[b] != kLockIR1) {
        // A transition that exists asks its status question first: No refuses it, and the OK below
        // then closes the message. Without a transition no question comes, and the single OK is
        // for the message.
        driver_->box(r.to[b] ? IDNO : IDOK);
        if (r.to[b]) driver_->box(IDOK);
        click(buttons[b]);
        EXPECT_EQ(code(), hexOf(r.from));
        EXPECT_EQ(controller().state, requested);
        EXPECT_TRUE(ov::transcript().contains("Illegal state."));
      }
      // The refusal left the dialog where it was, so the same button can now be tried with Yes.
      // The lock button asks nothing and therefore needs no answer queued.
      if (r.to[b]) {
        if (buttons[b] != kLockIR1) driver_->box(IDYES);
        click(buttons[b]);
        EXPECT_EQ(code(), hexOf(r.to[b]));
      }
      EXPECT_EQ(driver_->pending(), 0u);
      close();
    }
  }
}

TEST_F(TwoPointDialogTest, AllFourCoordinatesVariableOpenWithTheAlertAndNoCode) {
  p1_ = point({0, 0, 1}, "1", true, true);
  p2_ = point({5, 0, 2}, "2", true, true);
  open(kTwoPoints, {p1_, p2_});
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Alert, "Illegal state."));
  EXPECT_EQ(code(), 0u);
  // The request falls back to 2 in all six fields, which is closed throughout, yet the edits stay
  // writable as the open flags set them. The controls and the requested state therefore disagree
  // here.
  EXPECT_EQ(controller().state, 0xAAAu);
  for (int id : {kX1, kY1, kZ1, kX2, kY2, kZ2}) EXPECT_TRUE(writable(id)) << id;
  EXPECT_FALSE(writable(kSlope12));
  EXPECT_EQ(bitmap(kArrow12), 0u);
  // Nothing is computed without a code.
  type(kZ1, "9");
  EXPECT_DOUBLE_EQ(controller().pos[0].z, 1.0);
}

TEST_F(TwoPointDialogTest, TypedValuesMoveWhatDependsOnThem) {
  // Both heights open: they move together.
  reach(665, false, {0, 0, 12}, {10, 0, 11});
  // The height difference of 1 is kept: Z1 goes from 12 to 12.5, so Z2 goes from 11 to 11.5.
  type(kZ1, "12.5");
  EXPECT_EQ(text(kZ2), "11.500");
  EXPECT_DOUBLE_EQ(dialog_->m_preview.positions[1].z, 11.5);
  close();
  // Both XY open: the points move together in plan.
  reach(614, false, {1, 1, 12}, {10, 0, 11});
  type(kX1, "3");
  EXPECT_EQ(text(kX2), "12.000");
  EXPECT_DOUBLE_EQ(controller().pos[1].z, 11.0);
  close();
  // Height of P2 with the slope pair: lock off rises, lock on falls.
  reach(2458, false, {0, 0, 10}, {20, 0, 10});
  // 5 percent over a plan length of 20 is a rise of 1, so Z2 becomes 10 + 1 = 11. The typed edit
  // keeps its text "5", while the computed ones are formatted with three decimals.
  type(kSlope12, "5");
  EXPECT_EQ(text(kZ2), "11.000");
  EXPECT_EQ(text(kDeltaH12), "1.000");
  EXPECT_EQ(text(kSlope12), "5");
  // The lock click turns the sign of the shown slope and moves no point. Typing 5 again now means
  // a fall of 1, hence 10 - 1 = 9.
  click(kLockIR1);
  ASSERT_EQ(code(), 0x59Au);
  EXPECT_EQ(text(kSlope12), "-5.000");
  type(kSlope12, "5");
  EXPECT_EQ(text(kZ2), "9.000");
  EXPECT_EQ(text(kDeltaH12), "-1.000");
  close();
  // Height of P1 from a height difference read in single precision.
  reach(2473, true, {0, 0, 10}, {20, 0, 50});
  ASSERT_EQ(code(), 0x5A9u);
  type(kDeltaH12, "0.3");
  // Compared exactly on purpose: 0.3f is slightly more than 0.3, and the surplus survives in the
  // position though three decimals hide it. The slope is 0.3 / 20 = 1.5 percent, negative because
  // the lock is on.
  EXPECT_EQ(controller().pos[0].z, 50.0 + static_cast<double>(0.3f));
  EXPECT_NE(controller().pos[0].z, 50.3);
  EXPECT_EQ(text(kZ1), "50.300");
  EXPECT_EQ(text(kSlope12), "-1.500");
  close();
}

TEST_F(TwoPointDialogTest, TheFirstRefreshShowsTheOpenEndAgainstTheOtherSigned) {
  reach(602, false, {0, 0, 12}, {10, 0, 10});
  EXPECT_EQ(text(kDeltaH12), "2.000");
  EXPECT_EQ(text(kSlope12), "20.000");
  // X2 already is 10, so no point moves and only the sign turns. The first display takes P1 minus
  // P2, 12 - 10 = 2; after an entry it is the moving end minus the other, 10 - 12 = -2.
  type(kX2, "10");
  EXPECT_EQ(text(kDeltaH12), "-2.000");
  EXPECT_EQ(text(kSlope12), "-20.000");
}

TEST_F(TwoPointDialogTest, PointsOnOnePlanPlaceShowNoSlope) {
  reach(2473, false, {0, 0, 10}, {0, 0, 12});
  EXPECT_EQ(text(kSlope12), "");
  // With a plan length of 0 a slope gives no rise, so Z1 takes the height of P2. The slope edit
  // stays empty after later entries, while the height difference still works: 11 - 12 = -1.
  type(kSlope12, "5");
  EXPECT_EQ(text(kZ1), "12.000");
  type(kZ1, "11");
  EXPECT_EQ(text(kSlope12), "");
  EXPECT_EQ(text(kDeltaH12), "-1.000");
}

TEST_F(TwoPointDialogTest, TheChainLengthReplacesThePlanLengthInBetween) {
  // Built by hand instead of through reach, because the length in between has to be set before
  // Create.
  p1_ = point({0, 0, 100}, "1", false, false);
  p2_ = point({30, 10, 99}, "2", false, true);
  dialog_ = std::make_unique<CEditDlg>(kTwoPoints);
  dialog_->m_points = {p1_, p2_, nullptr};
  dialog_->m_between = true;
  dialog_->m_betweenLength = 40.0;
  ASSERT_TRUE(dialog_->Create(kTwoPoints));
  dialog_->ShowWindow(SW_SHOW);
  EXPECT_TRUE(dialog_->m_preview.givenDistance);
  // 10 percent of the given 40 is 4, so Z2 is 104. The plan length, about 31.62, would have given
  // 103.162.
  type(kSlope12, "10");
  EXPECT_EQ(text(kZ2), "104.000");
}

TEST_F(TwoPointDialogTest, TheArrowButtonChainsClicksToTheOtherSide) {
  reach(677, false);
  // One Yes for each status that changes: plan position and height close on P1 and open on P2.
  driver_->box(IDYES).box(IDYES).box(IDYES).box(IDYES);
  click(kArrow12);
  EXPECT_EQ(code(), 0x25Au);
  EXPECT_EQ(driver_->pending(), 0u);
  for (int id : {kX1, kY1, kZ1}) EXPECT_FALSE(writable(id)) << id;
  for (int id : {kX2, kY2, kZ2}) EXPECT_TRUE(writable(id)) << id;
  close();
  // A No refuses one click; the chain goes on from where it stands.
  reach(678, false);
  // The refused click uses two answers, the No and the OK for its message; the Yes belongs to the
  // next click. Both plan positions end up open, where two Yes answers would have led to 618.
  driver_->box(IDNO).box(IDOK).box(IDYES);
  click(kArrow12);  // 2041 refused, 2045: 678 -> 614
  EXPECT_EQ(code(), 0x266u);
}

TEST_F(TwoPointDialogTest, APickOfP2TakesOnlyItsPlanPosition) {
  reach(618, false);
  // The height 99 differs from Z2 so that taking it over by mistake would show.
  driver_->pick(30, 5, 99);
  click(kPick2);
  EXPECT_EQ(text(kX2), "30.000");
  EXPECT_EQ(text(kY2), "5.000");
  EXPECT_EQ(text(kZ2), "11.000");
  EXPECT_DOUBLE_EQ(controller().pos[1].z, 11.0);
}

TEST_F(TwoPointDialogTest, ANameEqualToTheOtherPointsEditIsRefused) {
  reach(682, false);
  type(kName1, "NEW");
  EXPECT_EQ(dialog_->nameEdit(kName1)->committedText(), "NEW");
  // The first name went in without a message. The equal second one raises a box, and its edit
  // returns to the old name.
  driver_->box(IDOK);
  type(kName2, "NEW");
  EXPECT_EQ(text(kName2), "2");
  EXPECT_EQ(driver_->pending(), 0u);
}

TEST_F(TwoPointDialogTest, EveryArrowChainEndsInItsCode) {
  // With a single open height or none, the chain is shorter: from 665 it only closes Z1, from 682
  // it only opens Z2, so both end in 2458, or in 1434 with the lock on.
  struct Row {
    int from;
    bool on;
    int yes;  // status questions on the way
    int to;
  } rows[] = {
      {677, false, 4, 602},  {677, true, 4, 602},    {602, false, 4, 677},  {602, true, 4, 677},
      {678, false, 2, 618},  {618, false, 2, 678},   {1434, true, 2, 1449}, {2458, false, 2, 2473},
      {1449, true, 2, 1434}, {2473, false, 2, 2458}, {665, false, 1, 2458}, {665, true, 1, 1434},
      {682, false, 1, 2458}, {682, true, 1, 1434},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.from) + (r.on ? " on" : " off"));
    const std::uint32_t start =
        r.from == 1434 ? 2458 : (r.from == 1449 ? 2473 : static_cast<std::uint32_t>(r.from));
    reach(start, r.on);
    ASSERT_EQ(code(), static_cast<std::uint32_t>(r.from));
    for (int i = 0; i < r.yes; ++i) driver_->box(IDYES);
    click(kArrow12);
    EXPECT_EQ(code(), static_cast<std::uint32_t>(r.to));
    EXPECT_EQ(driver_->pending(), 0u);
    close();
  }
}

// P1 (0, 0, 10) and P2 (20, 0, 11), one value typed; the working positions,
// slope and height difference after it.
TEST_F(TwoPointDialogTest, EachCodeComputesFromEachOfItsFields) {
  // The typed edit is expected with its text unchanged, such as "-2", and the computed one with
  // three decimals. With 1434 the lock turns the slope's sign: Z2 falls by 2 over 20, and the edit
  // shows 10.000.
  struct Row {
    int code;
    bool on;
    int field;
    const char* typed;
    AcGePoint3d p1, p2;
    const char* slope;
    const char* deltaH;
  } rows[] = {
      // One side open: slope and height difference follow, moving end minus the other.
      {677, false, kX1, "10", {10, 0, 10}, {20, 0, 11}, "-10.000", "-1.000"},
      {677, false, kZ1, "12", {0, 0, 12}, {20, 0, 11}, "5.000", "1.000"},
      {678, false, kY1, "0", {0, 0, 10}, {20, 0, 11}, "-5.000", "-1.000"},
      {602, false, kZ2, "13", {0, 0, 10}, {20, 0, 13}, "15.000", "3.000"},
      {618, false, kX2, "30", {0, 0, 10}, {30, 0, 11}, "3.333", "1.000"},
      // The open height from the other one.
      {2458, false, kZ2, "12", {0, 0, 10}, {20, 0, 12}, "10.000", "2.000"},
      {2458, false, kDeltaH12, "-2", {0, 0, 10}, {20, 0, 8}, "-10.000", "-2"},
      {1434, true, kDeltaH12, "-2", {0, 0, 10}, {20, 0, 8}, "10.000", "-2"},
      {1449, true, kSlope12, "10", {0, 0, 9}, {20, 0, 11}, "10", "-2.000"},
      {2473, false, kSlope12, "10", {0, 0, 13}, {20, 0, 11}, "10", "2.000"},
      {2473, false, kZ1, "12", {0, 0, 12}, {20, 0, 11}, "5.000", "1.000"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.code) + " " + std::to_string(r.field));
    const std::uint32_t start =
        r.code == 1434 ? 2458 : (r.code == 1449 ? 2473 : static_cast<std::uint32_t>(r.code));
    reach(start, r.on);
    ASSERT_EQ(code(), static_cast<std::uint32_t>(r.code));
    type(r.field, r.typed);
    // Both points are compared, so a row also fails if the end that should stay has moved.
    for (int i = 0; i < 2; ++i) {
      const AcGePoint3d& want = i == 0 ? r.p1 : r.p2;
      EXPECT_TRUE(controller().pos[static_cast<std::size_t>(i)].isEqualTo(want)) << i;
    }
    EXPECT_EQ(text(kSlope12), r.slope);
    EXPECT_EQ(text(kDeltaH12), r.deltaH);
    close();
  }
}

TEST_F(TwoPointDialogTest, TheFirstShowingOffersTheLimitForOneWritableHeight) {
  g_settings.CheckInDlgs = 1;
  g_settings.MinHeight = 0.0;
  g_settings.MaxHeight = 100.0;
  for (const bool correctFirst : {true, false}) {
    SCOPED_TRACE(correctFirst);
    // Both heights open and above the band.
    if (correctFirst) {
      driver_->click("3311").click("1");  // P1 takes the limit; P2 is not tested
    } else {
      driver_->click("2").click("3311").click("1");  // P1 ignored, P2 takes it
    }
    // The clicks are queued beforehand because the question comes while the dialog opens. Taking
    // the limit changes one height alone: the other stays at 150, although a typed height would
    // carry it along in this code.
    reach(665, false, {0, 0, 150}, {20, 0, 150});
    EXPECT_EQ(driver_->pending(), 0u);
    EXPECT_EQ(text(kZ1), correctFirst ? "100.000" : "150.000");
    EXPECT_EQ(text(kZ2), correctFirst ? "150.000" : "100.000");
    close();
  }
}

}  // namespace
}  // namespace ov::test
