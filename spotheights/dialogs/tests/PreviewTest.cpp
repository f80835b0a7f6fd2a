// The situation picture: where the section's points land on the screen,
// and what a picture of one and of two points holds.
#include "spotheights/dialogs/Preview.h"

#include <gtest/gtest.h>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Paint.h"
#include "platform/win/Window.h"
#include "spotheights/model/SlopeSettings.h"

namespace {

using Profile = std::array<CPreview::ProfilePoint, 3>;

// The expected pixels follow from the shares. Across, 253 - 37 = 216 is 80 % of 270, and upwards
// 86 - 23 = 63 is 70 % of 90. A level section has no rise to spread, so both points sit at 55, the
// middle of that band. With three points the middle one keeps 90 pixels from a neighbour: 37 + 90
// = 127 in the third case, and 100 - 90 = 10 in the fourth, where the distance to the last point
// decides and the middle one lands left of the first.
TEST(PreviewMap, TheSectionFillsItsShareOfTheAreaCentred) {
  struct Case {
    const char* what;
    Profile profile;
    int count, w, h;
    std::array<POINT, 3> screen;
  } cases[] = {
      // 1.0 apart, 10.0 and 10.5 high in 270 x 90: 80 % of w across, 70 % of h up.
      {"two points rising", {{{0, 10}, {1, 10.5}, {}}}, 2, 270, 90, {{{37, 86}, {253, 23}, {}}}},
      {"two points level", {{{0, 10}, {4, 10}, {}}}, 2, 270, 90, {{{37, 55}, {253, 55}, {}}}},
      {"three points, the middle one close to the first",
       {{{0, 0}, {1, 1}, {100, 2}}},
       3,
       270,
       90,
       {{{37, 86}, {127, 55}, {253, 23}}}},
      {"three points, the middle one close to both",
       {{{0, 0}, {1, 1}, {2, 2}}},
       3,
       100,
       90,
       {{{20, 86}, {10, 55}, {100, 23}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto screen = CPreview::mapProfile(c.profile, c.count, c.w, c.h);
    // Entries from count upwards are left unchecked, so a two-point case says nothing about the
    // third.
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(screen[static_cast<std::size_t>(i)].x, c.screen[static_cast<std::size_t>(i)].x) << i;
      EXPECT_EQ(screen[static_cast<std::size_t>(i)].y, c.screen[static_cast<std::size_t>(i)].y) << i;
    }
  }
}

class PreviewTest : public ::testing::Test {
 protected:
  // The button must exist before the preview can subclass it, hence the created dialog first. The
  // precision is a global setting and decides how many places the height texts show.
  void SetUp() override {
    g_settings.linearPrecision = 2;
    dialog_.SetTemplate("Picture", 200, 80, WS_POPUP | WS_VISIBLE);
    dialog_.AddControl(3220, "Button", "", WS_VISIBLE | BS_OWNERDRAW, 0, 0, 180, 56);
    ASSERT_TRUE(dialog_.Create(1));
    ASSERT_TRUE(preview_.SubclassDlgItem(3220, &dialog_));
  }
  // Runs before the members are destroyed, so the windows go while their C++ objects still exist.
  void TearDown() override {
    ov::destroyAllWindows();
    ov::transcript().clear();
  }
  // Clears the recorded calls before invalidating, so the result holds this one repaint and
  // nothing from an earlier one.
  std::vector<std::string> painted() {
    ov::mfc::clearWindowCalls(preview_.GetSafeHwnd());
    preview_.Invalidate();
    ov::mfc::paintPendingWindows();
    std::vector<std::string> calls;
    for (const auto& call : ov::mfc::windowCalls(preview_.GetSafeHwnd())) calls.push_back(call.describe());
    return calls;
  }
  static bool has(const std::vector<std::string>& calls, const std::string& part) {
    for (const auto& c : calls)
      if (c.find(part) != std::string::npos) return true;
    return false;
  }
  // The opening quote and the closing quote with its bracket pin the whole text: 0.00% does not
  // match a call that draws 10.00%.
  static bool drawsText(const std::vector<std::string>& calls, const std::string& text) {
    for (const auto& c : calls)
      if (c.rfind("DrawText(", 0) == 0 && c.find("\"" + text + "\")") != std::string::npos) return true;
    return false;
  }
  ov::ScopedScriptedDriver driver_;
  CDialog dialog_{1};
  CPreview preview_;
};

TEST_F(PreviewTest, OnePointIsAMarkerWithItsNameAndHeight) {
  const double x = 5, y = 6, z = 12.345;
  preview_.setPointCount(1);
  preview_.setPoint(0, &x, &y, &z);
  preview_.setPointName(0, "P100");
  const auto calls = painted();
  EXPECT_TRUE(drawsText(calls, "P100"));
  // 12.345 has no exact binary form, so either rounding to two places is accepted.
  EXPECT_TRUE(drawsText(calls, "12.35") || drawsText(calls, "12.34"));
  EXPECT_FALSE(has(calls, "Polygon"));
  EXPECT_EQ(preview_.pointMask, 1);
}

TEST_F(PreviewTest, TwoKnownPointsGetTheirSlopeDistanceAndADownhillHead) {
  const double x0 = 0, y0 = 0, z0 = 10, x1 = 50, y1 = 0, z1 = 11;
  preview_.setPointCount(2);
  preview_.setPoint(0, &x0, &y0, &z0);
  auto calls = painted();
  // Not both known: the texts stay as they were.
  EXPECT_TRUE(drawsText(calls, "0.00%"));
  preview_.setPoint(1, &x1, &y1, &z1);
  calls = painted();
  // The rise of 1 over 50 gives a sloping length of about 50.01, so looking for 50 holds for the
  // level and the sloping distance alike.
  EXPECT_NE(preview_.distanceTexts[0].find("50"), std::string::npos) << preview_.distanceTexts[0];
  EXPECT_TRUE(drawsText(calls, preview_.distanceTexts[0]));
  EXPECT_TRUE(has(calls, "Polygon"));
  EXPECT_FALSE(drawsText(calls, "0.00%"));
}

}  // namespace
