// The three-point value dialog's controller on a live dialog: every
// accepted code sets the controls its fields say; fix and lock clicks reach
// the codes the paths give (with the status questions answered); typed and
// picked values move what depends on them, on points that are on one line
// in plan and on points that are not.
#include "spotheights/dialogs/ValueController3.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/base/Transcript.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/win/Window.h"
#include "spotheights/dialogs/EditDlg.h"
#include "spotheights/dialogs/ThreePointCodes.h"
#include "spotheights/dialogs/ValueDialogIds.h"
#include "spotheights/dialogs/ValueMessages.h"
#include "spotheights/dialogs/tests/ThreePointRows.h"
#include "spotheights/model/tests/SlopeFixture.h"

namespace ov::test {
namespace {

using namespace three;

std::string hex(unsigned code) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%06X", code);
  return b;
}

class ValueController3Test : public SlopeFixture {
 protected:
  void SetUp() override {
    SlopeFixture::SetUp();
    g_settings.linearPrecision = 4;
    g_settings.SlopeType = 0;  // percent
    hostvars::setPoint("VIEWDIR", {0, 0, 1});
  }
  void TearDown() override {
    if (dlg_ && dlg_->GetSafeHwnd()) dlg_->DestroyWindow();
    dlg_.reset();
    SlopeFixture::TearDown();
  }

  // Three joined points with their status (variable XY, variable Z), and
  // the dialog open on them.
  void open(const AcGePoint3d (&at)[3], const bool (&xy)[3], const bool (&z)[3]) {
    for (int i = 0; i < 3; ++i) {
      p_[i] = addPoint(at[i], "P" + std::to_string(i + 1));
      p_[i]->setXYVariable(xy[i]);
      p_[i]->setZVariable(z[i]);
    }
    connect(p_[0], p_[1]);
    connect(p_[1], p_[2]);
    dlg_ = std::make_unique<CEditDlg>(vd::kThreePoints);
    dlg_->m_points = {p_[0], p_[1], p_[2]};
    transcript().clear();
    ASSERT_TRUE(dlg_->Create(vd::kThreePoints));
    dlg_->m_firstShowPending = false;
  }
  void openFixed(const AcGePoint3d (&at)[3]) { open(at, {false, false, false}, {false, false, false}); }

  CValueController3& ctl() { return *static_cast<CValueController3*>(currentController); }

  // Puts the controller into an accepted code with working status flags
  // that match it, so that no question comes.
  void enter(unsigned code) {
    for (int i = 0; i < 3; ++i) {
      ctl().xyVariable[static_cast<std::size_t>(i)] = isOpen(code, xyField(i));
      ctl().zVariable[static_cast<std::size_t>(i)] = isOpen(code, zField(i));
    }
    ctl().state = code;
    ASSERT_TRUE(ctl().applyState(code)) << hex(code);
  }

  bool readOnly(int id) { return (dlg_->GetDlgItem(id)->GetStyle() & ES_READONLY) != 0; }
  bool enabled(int id) { return dlg_->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  UINT bitmap(int id) { return dlg_->button(id)->bitmapId(); }
  double value(int id) { return dlg_->numEdit(id)->value(); }
  std::string text(int id) {
    CString t;
    dlg_->GetDlgItemText(id, t);
    return t.GetString();
  }
  void click(int id) { dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // Typed into an edit and committed with Enter.
  void type(int id, const std::string& typed) {
    CWnd* edit = dlg_->GetDlgItem(id);
    edit->SetWindowText(typed.c_str());
    edit->SendMessage(EM_SETMODIFY, 1);
    dlg_->SendMessage(WM_VALUE_COMMITTED, static_cast<WPARAM>(id), 0);
  }
  AcGePoint3d pos(int i) { return ctl().pos[static_cast<std::size_t>(i)]; }
  int boxes() {
    int n = 0;
    for (const auto& e : transcript().entries()) n += e.kind == TranscriptKind::MessageBox;
    return n;
  }

  CSlopePoint* p_[3] = {};
  std::unique_ptr<CEditDlg> dlg_;
};

// Points of the collinear and the bent layout.
const AcGePoint3d kLine[3] = {{0, 0, 100}, {6, 0, 101}, {20, 0, 100}};
const AcGePoint3d kBent[3] = {{0, 0, 100}, {10, 0, 101}, {10, 10, 102}};

// ---- applyState: controls by code

using namespace three_point_rows;

TEST_F(ValueController3Test, EveryAcceptedCodeSetsTheControlsItsFieldsSay) {
  openFixed(kBent);
  const int zEdit[3] = {vd::kZ1, vd::kZ2, vd::kZ3}, zFix[3] = {vd::kFixZ1, vd::kFixZ2, vd::kFixZ3};
  const int xEdit[3] = {vd::kX1, vd::kX2, vd::kX3}, yEdit[3] = {vd::kY1, vd::kY2, vd::kY3};
  const int xyFix[3] = {vd::kFixXY1, vd::kFixXY2, vd::kFixXY3},
            pick[3] = {vd::kPick1, vd::kPick2, vd::kPick3};
  const UINT arrowBitmap[3] = {vd::kBmpArrowLeft, vd::kBmpArrowRight, vd::kBmpLine};
  for (const Row& r : kRows) {
    if (r.z1z2 == K) continue;  // the coupling codes set no control
    SCOPED_TRACE(hex(r.code));
    // A picture no code gives, to see which buttons are left alone.
    dlg_->button(vd::kArrow12)->setBitmap(1, true);
    dlg_->button(vd::kArrow23)->setBitmap(1, true);
    enter(r.code);
    const unsigned zs[3] = {r.z1, r.z2, r.z3}, xys[3] = {r.xy1, r.xy2, r.xy3};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_EQ(readOnly(zEdit[i]), zs[i] == C);
      EXPECT_EQ(bitmap(zFix[i]), zs[i] == O ? vd::kBmpOpen : vd::kBmpClosed);
      EXPECT_EQ(readOnly(xEdit[i]), xys[i] == C);
      EXPECT_EQ(readOnly(yEdit[i]), xys[i] == C);
      EXPECT_EQ(bitmap(xyFix[i]), xys[i] == O ? vd::kBmpOpen : vd::kBmpClosed);
      EXPECT_EQ(enabled(pick[i]), xys[i] == O);
    }
    EXPECT_EQ(readOnly(vd::kSlope12), r.slope12 == C);
    EXPECT_EQ(readOnly(vd::kDeltaH12), r.slope12 == C);
    EXPECT_EQ(readOnly(vd::kSlope23), r.slope23 == C);
    EXPECT_EQ(readOnly(vd::kDeltaH23), r.slope23 == C);
    if (r.ir1 != N) {
      EXPECT_EQ(bitmap(vd::kLockIR1), r.ir1 == On ? vd::kBmpLockOn : vd::kBmpLockOff);
    }
    if (r.ir2 != N) {
      EXPECT_EQ(bitmap(vd::kLockIR2), r.ir2 == On ? vd::kBmpLockOn : vd::kBmpLockOff);
    }
    EXPECT_EQ(bitmap(vd::kArrow12), r.z1z2 == U ? 1u : arrowBitmap[r.z1z2]);
    EXPECT_EQ(bitmap(vd::kArrow23), r.z2z3 == U ? 1u : arrowBitmap[r.z2z3]);
    EXPECT_EQ(ctl().appliedState, r.code);
  }
  // Any other code changes nothing.
  for (unsigned refused : {0u, kAllClosed, 0x05A5AAu, 0x25A5AAu}) {
    EXPECT_FALSE(ctl().applyState(refused)) << hex(refused);
    EXPECT_EQ(ctl().appliedState, 0x19A95Au);
  }
}

// ---- setState: transitions written from the paths

TEST_F(ValueController3Test, FixAndLockClicksReachTheCodesOfTheirPaths) {
  struct Case {
    const char* what;
    const AcGePoint3d (&layout)[3];
    unsigned start;    // the requested code before the click
    unsigned applied;  // the code it was accepted as
    int button;
    int questions;     // status questions, all answered Yes
    unsigned reached;  // 0: refused
  } cases[] = {
      {"D: Z1 opens with slope 1-2", kBent, 0x25A5AA, 0x02A2AA, 2042, 1, 0x02A5A9},
      {"D: Z2 opens both slopes", kBent, 0x25A5AA, 0x02A2AA, 2055, 1, 0x05A59A},
      {"D: Z3 opens slope 2-3", kBent, 0x25A5AA, 0x02A2AA, 2056, 1, 0x0592AA},
      {"D: XY1 only", kBent, 0x25A5AA, 0x02A2AA, 2041, 1, 0x02A2A6},
      {"D: XY2 only", kBent, 0x25A5AA, 0x02A2AA, 2045, 1, 0x02A26A},
      {"D: XY3 only", kBent, 0x25A5AA, 0x02A2AA, 2048, 1, 0x0262AA},
      {"D: IR1 off", kBent, 0x25A5A9, 0x02A5A9, 2044, 0, 0x02A9A9},
      {"D: Z2 next to Z1 closes slope 1-2", kBent, 0x25A5A9, 0x02A5A9, 2055, 1, 0x05A299},
      {"D: Z3 next to Z1", kBent, 0x25A5A9, 0x02A5A9, 2056, 1, 0x0595A9},
      {"D: Z1 closes again", kBent, 0x25A5A9, 0x02A5A9, 2042, 1, 0x02A2AA},
      {"D: XY2 next to Z1 has no code", kBent, 0x25A5A9, 0x02A5A9, 2045, 0, 0},
      {"A off the line: no candidate", kBent, 0x2595A9, 0x0595A9, 2045, 0, 0},
      {"A on the line", kLine, 0x1595A9, 0x0595A9, 2045, 1, 0x129269},
      {"B on the line", kLine, 0x1565A6, 0x0262A6, 2055, 1, 0x126296},
      {"D on the line clears collinear", kLine, 0x15A5AA, 0x02A2AA, 2055, 1, 0x05A59A},
      {"C: P2 free between two grades", kLine, 0x15A59A, 0x05A59A, 2045, 1, 0x15A55A},
      {"C: IR1 off takes IR2 along", kLine, 0x15A55A, 0x15A55A, 2044, 0, 0x19A95A},
      {"C: IR2 on takes IR1 along", kLine, 0x19A95A, 0x19A95A, 2043, 0, 0x15A55A},
      {"off C: XY2 closes", kLine, 0x19A95A, 0x19A95A, 2045, 1, 0x09A99A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openFixed(c.layout);
    enter(c.applied);
    ctl().state = c.start;
    for (int i = 0; i < c.questions; ++i) driver_->box(IDYES);
    if (!c.reached) driver_->box(IDOK);  // "Illegal state."
    click(c.button);
    EXPECT_EQ(driver_->pending(), 0u);
    if (c.reached) {
      EXPECT_EQ(hex(ctl().appliedState), hex(c.reached));
    } else {
      EXPECT_EQ(hex(ctl().appliedState), hex(c.applied));
      EXPECT_EQ(hex(ctl().state), hex(c.start));
      EXPECT_TRUE(transcript().contains("Illegal state."));
    }
    dlg_->DestroyWindow();
  }
}

TEST_F(ValueController3Test, ANoToTheStatusQuestionRefusesAndPutsTheFieldBack) {
  openFixed(kBent);
  ASSERT_EQ(hex(ctl().appliedState), "0x02A2AA");
  const unsigned before = ctl().state;
  driver_->box(IDNO).box(IDOK);
  click(vd::kFixZ1);
  EXPECT_EQ(ctl().state, before);
  EXPECT_EQ(hex(ctl().appliedState), "0x02A2AA");
  EXPECT_EQ(bitmap(vd::kFixZ1), vd::kBmpClosed);
  EXPECT_TRUE(readOnly(vd::kZ1));
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "Illegal state."));
  EXPECT_FALSE(ctl().zVariable[0]);
}

TEST_F(ValueController3Test, PointsNoCodeFitsFallBackToAllClosed) {
  open(kBent, {true, true, true}, {true, true, true});
  EXPECT_EQ(ctl().state, kAllClosed);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Alert, "Illegal state."));
  // What initState gave stays: every edit writable.
  EXPECT_FALSE(readOnly(vd::kX2));
  // Z1 then: five status questions for the values that close.
  for (int i = 0; i < 5; ++i) driver_->box(IDYES);
  click(vd::kFixZ1);
  EXPECT_EQ(hex(ctl().appliedState), "0x02A9A9");
  EXPECT_EQ(driver_->pending(), 0u);
}

// ---- recalculation, general codes

TEST_F(ValueController3Test, TypedValuesMoveTheOpenEndsOfTheGeneralCodes) {
  // Z2, slope 1-2 and Z3 open, direction on: delta h 1-2 puts z2 at z1 + 2
  // and z3 follows; the slope shows -2 / 10 with the direction on.
  openFixed(kBent);
  enter(0x02959A);
  type(vd::kDeltaH12, "2");
  EXPECT_DOUBLE_EQ(pos(1).z, 102.0);
  EXPECT_DOUBLE_EQ(pos(2).z, 103.0);
  EXPECT_DOUBLE_EQ(value(vd::kZ3), 103.0);
  EXPECT_EQ(text(vd::kSlope12), "-20.0000");

  // All heights open: a changed Z2 carries the other two; no pair shown.
  enter(0x029299);
  dlg_->numEdit(vd::kSlope12)->setText("x");
  type(vd::kZ2, "103.5");
  EXPECT_DOUBLE_EQ(pos(0).z, 101.5);
  EXPECT_DOUBLE_EQ(pos(2).z, 104.5);
  EXPECT_EQ(text(vd::kSlope12), "x");

  // All plan positions open: an X carries the others.
  enter(0x026266);
  type(vd::kX2, "13");
  EXPECT_DOUBLE_EQ(pos(0).x, 3.0);
  EXPECT_DOUBLE_EQ(pos(2).x, 13.0);

  // A typed slope 0 puts the moving end at the reference height.
  enter(0x0255A9);
  type(vd::kSlope12, "0");
  EXPECT_DOUBLE_EQ(pos(0).z, pos(1).z);
  EXPECT_DOUBLE_EQ(value(vd::kDeltaH12), 0.0);
}

TEST_F(ValueController3Test, EachGeneralRowMovesTheEndItsOpenValuesGive) {
  // On P1 (0,0,100), P2 (10,0,101), P3 (10,10,102), legs of 10; slopes in %.
  struct Case {
    unsigned code;
    int edit;
    const char* typed;
    int shown;  // the edit that shows the result
    double expected;
  } cases[] = {
      {0x0252A5, vd::kZ1, "99", vd::kDeltaH12, -2},     {0x0252A6, vd::kX1, "-5", vd::kSlope12, -6.6667},
      {0x0252AA, vd::kZ3, "105", vd::kDeltaH23, 4},     {0x0255A9, vd::kSlope12, "10", vd::kZ1, 100},
      {0x0259A9, vd::kSlope12, "10", vd::kZ1, 102},     {0x0262A5, vd::kZ1, "98", vd::kDeltaH12, -3},
      {0x0262A6, vd::kY3, "20", vd::kSlope23, 5},       {0x0262AA, vd::kY3, "5", vd::kSlope23, 20},
      {0x0265A9, vd::kDeltaH12, "-3", vd::kZ1, 98},     {0x0269A9, vd::kSlope12, "10", vd::kZ1, 102},
      {0x02999A, vd::kSlope12, "20", vd::kZ3, 103},     {0x02A25A, vd::kZ2, "103", vd::kDeltaH23, 1},
      {0x02A26A, vd::kX2, "5", vd::kSlope12, 20},       {0x02A2A5, vd::kZ1, "99", vd::kDeltaH12, -2},
      {0x02A2A6, vd::kX1, "5", vd::kSlope12, -20},      {0x02A9A9, vd::kSlope12, "10", vd::kZ1, 102},
      {0x0592A5, vd::kSlope23, "10", vd::kZ3, 100},     {0x0992A5, vd::kSlope23, "10", vd::kZ3, 102},
      {0x0592A6, vd::kDeltaH23, "2", vd::kZ3, 103},     {0x0992AA, vd::kZ3, "104", vd::kDeltaH23, 3},
      {0x0595A9, vd::kSlope23, "10", vd::kZ3, 100},     {0x0999A9, vd::kSlope23, "10", vd::kZ3, 102},
      {0x05A299, vd::kSlope23, "20", vd::kZ1, 99},      {0x09A299, vd::kZ1, "103", vd::kZ2, 104},
      {0x09A99A, vd::kSlope23, "20", vd::kDeltaH12, 4}, {0x05A59A, vd::kDeltaH12, "1.5", vd::kDeltaH23, -0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hex(c.code));
    openFixed(kBent);
    enter(c.code);
    type(c.edit, c.typed);
    EXPECT_NEAR(value(c.shown), c.expected, 1e-4);
    dlg_->DestroyWindow();
  }
}

TEST_F(ValueController3Test, DeltaHGoesThroughSinglePrecision) {
  openFixed(kBent);
  enter(0x02A5A9);  // Z1 and slope 1-2 open against P2
  type(vd::kDeltaH12, "0.1");
  EXPECT_EQ(pos(0).z, 101.0 + 0.10000000149011612);
}

TEST_F(ValueController3Test, ALockClickShowsTheSlopeWithItsNewSign) {
  // One of the rows whose other controls showed nothing: the slope of the
  // open pair now follows the direction as in the other rows.
  openFixed(kBent);
  enter(0x0255A9);
  ctl().state = 0x2555A9;
  type(vd::kSlope12, "10");  // direction on: P1 one below P2
  EXPECT_DOUBLE_EQ(pos(0).z, 100.0);
  click(vd::kLockIR1);
  EXPECT_EQ(hex(ctl().appliedState), "0x0259A9");
  EXPECT_EQ(text(vd::kSlope12), "-10.0000");
}

TEST_F(ValueController3Test, TheArrowButtonsHandTheOpenValuesToTheNeighbour) {
  struct Case {
    const char* what;
    bool xy[3], z[3];
    unsigned start;
    int arrow;
    int questions;  // one per status that changes, all answered Yes
    unsigned reached;
  } cases[] = {
      {"P3 to P2", {false, false, true}, {false, false, true}, 0x0252AA, vd::kArrow23, 4, 0x02A25A},
      {"P2 to P1", {false, true, false}, {false, true, false}, 0x02A25A, vd::kArrow12, 4, 0x02A2A5},
      {"P2 to P3", {false, true, false}, {false, true, false}, 0x02A25A, vd::kArrow23, 4, 0x0252AA},
      {"all heights: Z1 closes",
       {false, false, false},
       {true, true, true},
       0x029299,
       vd::kArrow12,
       1,
       0x02959A},
      {"all heights: Z2 closes",
       {false, false, false},
       {true, true, true},
       0x029299,
       vd::kArrow23,
       1,
       0x0595A9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(kBent, c.xy, c.z);
    ASSERT_EQ(hex(ctl().appliedState), hex(c.start));
    for (int i = 0; i < c.questions; ++i) driver_->box(IDYES);
    click(c.arrow);
    EXPECT_EQ(hex(ctl().appliedState), hex(c.reached));
    EXPECT_EQ(driver_->pending(), 0u);
    dlg_->DestroyWindow();
  }
}

TEST_F(ValueController3Test, TheMiddleHeightIsInterpolatedOverTheLegs) {
  open({{0, 0, 10}, {3, 0, 0}, {4, 0, 20}}, {false, false, false}, {false, false, false});
  enter(0x05A59A);
  click(vd::kMiddleHeight);
  EXPECT_DOUBLE_EQ(pos(1).z, 17.5);
  EXPECT_DOUBLE_EQ(value(vd::kZ2), 17.5);
  // All three on one plan position: no share to take, P2 stays.
  AcGePoint3d p2(5, 5, 2);
  EXPECT_FALSE(ctl().interpolateMiddleHeight({5, 5, 1}, p2, {5, 5, 3}));
  EXPECT_EQ(p2.z, 2.0);
}

// ---- recalculation, points on one line

TEST_F(ValueController3Test, TwoGradesPlaceTheMiddlePointWhereTheyMeet) {
  struct Case {
    unsigned code;
    double z2;
  } cases[] = {{0x15A55A, 99.5}, {0x19A95A, 100.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(hex(c.code));
    openFixed({{0, 0, 100}, {6, 0, 101}, {20, 0, 100}});
    enter(c.code);
    type(vd::kSlope23, "5");
    type(vd::kSlope12, "5");
    EXPECT_TRUE(pos(1).isEqualTo({10, 0, c.z2})) << pos(1).x << "," << pos(1).y << "," << pos(1).z;
    EXPECT_DOUBLE_EQ(value(vd::kX2), 10.0);
    EXPECT_NEAR(value(vd::kDeltaH12), c.z2 - 100, 1e-9);
    EXPECT_NEAR(value(vd::kDeltaH23), c.z2 - 100, 1e-9);
    dlg_->DestroyWindow();
  }
}

TEST_F(ValueController3Test, GradesOfOppositeSignAreTurnedAlike) {
  openFixed({{0, 0, 100}, {6, 0, 101}, {20, 0, 100}});
  enter(0x15A55A);
  dlg_->numEdit(vd::kSlope23)->setText("-5");
  type(vd::kSlope12, "5");
  EXPECT_DOUBLE_EQ(value(vd::kSlope23), 5.0);
  EXPECT_NEAR(pos(1).z, 99.5, 1e-9);
}

TEST_F(ValueController3Test, PlanCoordinatesMoveAlongTheLineOrAreRefused) {
  struct Case {
    const char* what;
    unsigned code;
    AcGePoint3d layout[3];
    int edit;
    const char* typed;
    int moved;
    AcGePoint3d plan;     // the moved point's plan position after
    const char* refusal;  // or the alert
  } cases[] = {
      {"X2 on the segment",
       0x129269,
       {{0, 0, 10}, {5, 5, 12}, {10, 10, 14}},
       vd::kX2,
       "4",
       1,
       {4, 4, 0},
       nullptr},
      {"X2 off the segment",
       0x129269,
       {{0, 0, 10}, {5, 5, 12}, {10, 10, 14}},
       vd::kX2,
       "12",
       1,
       {5, 5, 0},
       "Please enter X2 between X1 and X3"},
      // The segment crosses the axis at X2 = 0: a real cut, not a miss.
      {"X2 where the cut is 0",
       0x129269,
       {{-10, -5, 10}, {5, 2.5, 12}, {10, 5, 14}},
       vd::kX2,
       "0",
       1,
       {0, 0, 0},
       nullptr},
      {"X1 on the ray",
       0x126296,
       {{0, 0, 10}, {5, 5, 12}, {10, 10, 14}},
       vd::kX1,
       "-2",
       0,
       {-2, -2, 0},
       nullptr},
      {"X1 behind P2",
       0x126296,
       {{0, 0, 10}, {5, 5, 12}, {10, 10, 14}},
       vd::kX1,
       "7",
       0,
       {0, 0, 0},
       "Please enter X1 less than X2"},
      {"Y3 behind P2",
       0x126296,
       {{0, 0, 10}, {5, 5, 12}, {10, 10, 14}},
       vd::kY3,
       "1",
       2,
       {10, 10, 0},
       "Please enter Y3 more than Y2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openFixed(c.layout);
    enter(c.code);
    type(c.edit, c.typed);
    const AcGePoint3d p = pos(c.moved);
    EXPECT_NEAR(p.x, c.plan.x, 1e-9);
    EXPECT_NEAR(p.y, c.plan.y, 1e-9);
    if (c.refusal) {
      EXPECT_TRUE(transcript().contains(TranscriptKind::Alert, c.refusal)) << transcript().dump();
      EXPECT_DOUBLE_EQ(value(c.edit), c.edit == vd::kY3 ? 10.0 : c.layout[c.moved].x);
    } else {
      EXPECT_TRUE(transcript().texts(TranscriptKind::Alert).empty()) << transcript().dump();
    }
    dlg_->DestroyWindow();
  }
}

TEST_F(ValueController3Test, P2IsPickedInTheVerticalPlaneWithEitherDirection) {
  for (unsigned code : {0x15A55Au, 0x19A95Au}) {
    SCOPED_TRACE(hex(code));
    openFixed({{0, 0, 100}, {6, 0, 101}, {20, 0, 100}});
    enter(code);
    driver_->drag(12, 3, 98).enter();
    click(vd::kPick2);
    EXPECT_TRUE(pos(1).isEqualTo({12, 0, 98})) << pos(1).x << "," << pos(1).y << "," << pos(1).z;
    EXPECT_DOUBLE_EQ(value(vd::kX2), 12.0);
    EXPECT_DOUBLE_EQ(value(vd::kZ2), 98.0);
    dlg_->DestroyWindow();
  }
}

TEST_F(ValueController3Test, ACancelledPickAlertsAndKeepsThePoints) {
  openFixed({{0, 0, 100}, {6, 0, 101}, {20, 0, 100}});
  enter(0x15A55A);
  driver_->cancel();
  click(vd::kPick2);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Alert, "SelectError"));
  EXPECT_TRUE(pos(1).isEqualTo({6, 0, 101}));
}

// ---- the whole dialog, as a user drives it

TEST_F(ValueController3Test, TwoGradesTypedInTheDialogMoveTheMiddlePointOnOk) {
  CSlopePoint* p[3];
  const AcGePoint3d at[3] = {{0, 0, 100}, {6, 0, 101}, {20, 0, 100}};
  for (int i = 0; i < 3; ++i) p[i] = addPoint(at[i], "P" + std::to_string(i + 1));
  connect(p[0], p[1]);
  connect(p[1], p[2]);
  // P2 free in plan and height (a question each), both grades 5 %, then
  // OK and Yes to storing P2's new status.
  driver_->click("2045").box(IDYES).click("2055").box(IDYES);
  driver_->set("5011", "5").key("5011", "Return");
  driver_->set("5006", "5").key("5006", "Return");
  driver_->click("OK").box(IDYES).box(IDYES);
  CEditDlg dlg(vd::kThreePoints);
  dlg.m_points = {p[0], p[1], p[2]};
  dlg.DoModal();
  EXPECT_EQ(driver_->pending(), 0u);
  EXPECT_TRUE(p[1]->position().isEqualTo({10, 0, 99.5}))
      << p[1]->position().x << "," << p[1]->position().y << "," << p[1]->position().z;
  EXPECT_TRUE(p[1]->isXYVariable());
  EXPECT_TRUE(p[1]->isZVariable());
  EXPECT_TRUE(p[0]->position().isEqualTo(at[0]));
  EXPECT_TRUE(p[2]->position().isEqualTo(at[2]));
  // In the drawing: the block reference moved, its height text and the
  // slope texts of both connections show the new values.
  AcDbBlockReference* insert = nullptr;
  ASSERT_EQ(acdbOpenObject(insert, p[1]->blockId(), AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(insert->position().isEqualTo({10, 0, 99.5}));
  insert->close();
  EXPECT_EQ(p[1]->annotationText(0, false), "h=99.5000m");
  ASSERT_EQ(model().m_connections.size(), 2u);
  for (const CSlopeConnection* k : model().m_connections) {
    AcDbText* t = nullptr;
    ASSERT_EQ(acdbOpenObject(t, k->slopeTextId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(std::string(t->textString()), "l=5.00");
    t->close();
  }
}

}  // namespace
}  // namespace ov::test
