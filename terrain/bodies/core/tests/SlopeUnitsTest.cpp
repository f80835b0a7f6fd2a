// Slope angles as text in degrees, as a ratio and in percent, both ways,
// and the texts that do not scan.
#include "terrain/bodies/core/SlopeUnits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ov::terrain {
namespace {

TEST(SlopeUnitsTest, TextsToAnglesAndBack) {
  struct Case {
    int unit;
    const char* text;
    double degrees;
  } const cases[] = {
      {kSlopeDegrees, "45", 45.0},
      {kSlopeDegrees, "30.00°", 30.0},
      {kSlopeRatio, "1:1.5", 33.690067525979785},
      {kSlopeRatio, "0.5", 0.5 * 180.0 / M_PI},
      {kSlopePercent, "100%", 45.0},
      {kSlopePercent, "50", 26.565051177077990},
  };
  for (const Case& c : cases) {
    const std::optional<double> angle = slope_text_to_angle(c.unit, c.text);
    ASSERT_TRUE(angle) << c.text;
    EXPECT_NEAR(*angle * 180.0 / M_PI, c.degrees, 1e-9) << c.text;
  }
  for (int unit : {kSlopeDegrees, kSlopeRatio, kSlopePercent}) {
    EXPECT_FALSE(slope_text_to_angle(unit, "steil")) << unit;
    EXPECT_FALSE(slope_text_to_angle(unit, "")) << unit;
  }
  EXPECT_FALSE(slope_text_to_angle(kSlopeRatio, "1:x"));

  // A text is read whole: a rest that would be dropped, or a number that is
  // none, gives no angle, so that the edit keeps the angle it had.
  struct Refused {
    int unit;
    const char* text;
  } const refused[] = {
      {kSlopeDegrees, "5abc"}, {kSlopeDegrees, "1,5"},   {kSlopeDegrees, "30°5"}, {kSlopeDegrees, "nan"},
      {kSlopeDegrees, "inf"},  {kSlopeDegrees, "1e999"}, {kSlopeRatio, "1:1.5x"}, {kSlopeRatio, "1:2:3"},
      {kSlopeRatio, "0.5abc"}, {kSlopePercent, "50%x"},  {kSlopePercent, "5 0"},  {kSlopePercent, "-inf%"},
  };
  for (const Refused& r : refused) EXPECT_FALSE(slope_text_to_angle(r.unit, r.text)) << r.text;
  // Blanks around the number and the unit's sign as shown are no rest.
  EXPECT_NEAR(*slope_text_to_angle(kSlopeDegrees, " 30 ° ") * 180.0 / M_PI, 30.0, 1e-9);
  EXPECT_NEAR(*slope_text_to_angle(kSlopePercent, "100 %") * 180.0 / M_PI, 45.0, 1e-9);
  EXPECT_NEAR(*slope_text_to_angle(kSlopeRatio, " 1:1 ") * 180.0 / M_PI, 45.0, 1e-9);

  EXPECT_EQ(slope_angle_to_text(kSlopeDegrees, M_PI / 4), "45.00°");
  EXPECT_EQ(slope_angle_to_text(kSlopeRatio, std::atan(1 / 1.5)), "1:1.50");
  EXPECT_EQ(slope_angle_to_text(kSlopeRatio, 0.0), "0:1");
  EXPECT_EQ(slope_angle_to_text(kSlopePercent, M_PI / 4), "100.00%");

  EXPECT_TRUE(slope_angle_allowed(0.0));
  EXPECT_FALSE(slope_angle_allowed(M_PI / 2));
  EXPECT_FALSE(slope_angle_allowed(-0.1));
  EXPECT_FALSE(slope_angle_allowed(std::atan(0.0 / 0.0)));
}

}  // namespace
}  // namespace ov::terrain
