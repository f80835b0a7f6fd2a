// The limit checks of the value dialogs and the out-of-limits dialog they
// open: bands with both ends inside, the 1:n band turned round, the
// proposed limit, and what OK, Correct and Ignore hand back.
#include <gtest/gtest.h>

#include <functional>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/win/Window.h"
#include "spotheights/dialogs/OutLimits.h"
#include "spotheights/model/SlopeSettings.h"

namespace {

class OutLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {g_settings.CheckInDlgs, g_settings.SlopeType, g_settings.MinSlope,
              g_settings.MaxSlope,    g_settings.MinHeight, g_settings.MaxHeight};
    g_settings.CheckInDlgs = 1;
    g_settings.MinHeight = 0.0;
    g_settings.MaxHeight = 500.0;
    g_settings.linearPrecision = 4;
  }
  void TearDown() override {
    g_settings.CheckInDlgs = saved_.check;
    g_settings.SlopeType = saved_.type;
    g_settings.MinSlope = saved_.minSlope;
    g_settings.MaxSlope = saved_.maxSlope;
    g_settings.MinHeight = saved_.minHeight;
    g_settings.MaxHeight = saved_.maxHeight;
    ov::destroyAllWindows();
    ov::transcript().clear();
  }
  // The dialog's answers: Correct then OK, Ignore, or a value typed then OK.
  void correctThenOk() { driver_->click("3311").click("1"); }
  void ignore() { driver_->click("2"); }

  struct {
    std::int32_t check;
    std::uint32_t type;
    double minSlope, maxSlope, minHeight, maxHeight;
  } saved_{};
  ov::ScopedScriptedDriver driver_;
};

TEST_F(OutLimitsTest, SlopesAreCheckedByMagnitudeAgainstTheLimitRatiosInEveryUnit) {
  struct Case {
    std::uint32_t type;
    double minSlope, maxSlope;  // ratios
    double entered;
    int answer;  // 0 none (inside), 1 Correct then OK, 2 Ignore
    bool inside;
    double handedBack;
    bool byMax;
  } cases[] = {
      {0, 0.0, 45.0, -3.0, 0, true, -3.0, false},   // 3 % inside 0 to 4500 %
      {0, 0.02, 0.1, 10.0, 0, true, 10.0, false},   // the upper end is inside
      {0, 0.02, 0.1, 12.0, 1, false, 10.0, true},   // too steep: the maximum
      {0, 0.02, 0.1, -1.0, 1, false, -2.0, false},  // too flat: the minimum, sign kept
      {2, 0.01, 0.1, 50.0, 0, true, 50.0, false},   // 1:n, band 10 to 100
      {2, 0.01, 0.1, 5.0, 1, false, 10.0, true},    // steeper than 1:10
      {2, 0.01, 0.1, -5.0, 1, false, -10.0, true},
      {2, 0.01, 0.1, 200.0, 1, false, 100.0, false},  // flatter than 1:100
      {2, 0.01, 0.1, 5.0, 2, false, 5.0, true},       // Ignore: outside all the same
      {2, 0.01, 0.1, 0.0, 1, false, 100.0, false},    // 1:0 is level: too flat
      // The default band, 0 to the ratio 45, in 1:n: 1:20 is 5 %, 1:0.01 is
      // steeper than 1:(1/45).
      {2, 0.0, 45.0, 20.0, 0, true, 20.0, false},
      {2, 0.0, 45.0, -20.0, 0, true, -20.0, false},
      {2, 0.0, 45.0, 1.0 / 45.0, 0, true, 1.0 / 45.0, false},
      {2, 0.0, 45.0, 0.01, 1, false, 0.0222, true},  // 1/45 as the field shows it
      {1, 0.0, 45.0, 50.0, 0, true, 50.0, false},    // 50 per mille
      {1, 0.02, 0.1, 101.0, 1, false, 100.0, true},  // just past 100 per mille
      {3, 0.02, 0.1, 0.05, 0, true, 0.05, false},    // n:1 is the ratio itself
      {3, 0.1, 0.02, 0.2, 1, false, 0.1, false},     // limits given the wrong way round
  };
  for (const Case& c : cases) {
    g_settings.SlopeType = c.type;
    g_settings.MinSlope = c.minSlope;
    g_settings.MaxSlope = c.maxSlope;
    if (c.answer == 1) correctThenOk();
    if (c.answer == 2) ignore();
    COutLimits dialog;
    double slope = c.entered;
    EXPECT_EQ(dialog.checkSlopeInLimits(slope), c.inside) << c.type << " " << c.entered;
    EXPECT_NEAR(slope, c.handedBack, 1e-9) << c.type << " " << c.entered;
    if (!c.inside) {
      EXPECT_EQ(dialog.correctByMax, c.byMax) << c.type << " " << c.entered;
    }
  }
}

TEST_F(OutLimitsTest, HeightsOutsideTheBandOfferTheLimitAndIgnoreKeepsTheValue) {
  COutLimits dialog;
  for (double inside : {0.0, 250.0, 500.0}) {
    double h = inside;
    EXPECT_TRUE(dialog.checkHeightInLimits(h)) << inside;  // no dialog: the driver has no answer
  }
  double h = 600.0;
  correctThenOk();
  EXPECT_FALSE(dialog.checkHeightInLimits(h));
  EXPECT_DOUBLE_EQ(h, 500.0);
  EXPECT_TRUE(dialog.correctByMax);
  // One object, a second height: the first ignored, the second below.
  h = 600.0;
  ignore();
  EXPECT_TRUE(dialog.checkHeightInLimits(h));
  EXPECT_DOUBLE_EQ(h, 600.0);
  h = -5.0;
  correctThenOk();
  EXPECT_FALSE(dialog.checkHeightInLimits(h));
  EXPECT_DOUBLE_EQ(h, 0.0);
  EXPECT_FALSE(dialog.correctByMax);
  // OK alone takes the value as the user left it.
  h = 700.0;
  driver_->set("3358", "480.5").click("1");
  EXPECT_FALSE(dialog.checkHeightInLimits(h));
  EXPECT_DOUBLE_EQ(h, 480.5);
}

TEST_F(OutLimitsTest, WithCheckingOffEveryValuePasses) {
  g_settings.CheckInDlgs = 0;
  COutLimits dialog;
  double h = 1e9, s = -1e9;
  EXPECT_TRUE(dialog.checkHeightInLimits(h));
  EXPECT_TRUE(dialog.checkSlopeInLimits(s));
  EXPECT_EQ(h, 1e9);
  EXPECT_EQ(s, -1e9);
}

}  // namespace
