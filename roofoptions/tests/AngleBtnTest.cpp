// The sun-direction dial: its layout, the direction read back over the
// whole circle, and which half of the roof symbol it paints in the sun.
#include "roofoptions/AngleBtn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/GdiObjects.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

TEST(AngleBtn, LayoutAndDirectionsAroundTheCircle) {
  cAngleBtn dial;
  dial.Layout(60, 60);
  EXPECT_EQ(dial.Radius(), 16);
  EXPECT_EQ(dial.KnobX(), 46);  // direction 0: right of the centre
  EXPECT_EQ(dial.KnobY(), 30);
  for (double degrees : {0.0, 30.0, 89.0, 90.0, 135.0, 180.0, 225.0, 270.0, 300.0, 359.0}) {
    dial.SetDirection(degrees * kDegree);
    EXPECT_NEAR(dial.Direction() / kDegree, degrees, 1e-9) << degrees;
    // (At 180 degrees the sine's rounding decides; no case of its own.)
    if (degrees != 180.0) {
      EXPECT_EQ(dial.SunBelow(), degrees > 0 && degrees < 180) << degrees;
    }
  }
  dial.SetDirection(90 * kDegree);
  dial.Layout(60, 60);
  EXPECT_EQ(dial.KnobX(), 30);  // below the centre: screen y points down
  EXPECT_EQ(dial.KnobY(), 46);
}

TEST(AngleBtn, AnAngleThatIsNoNumberPointsEastAndTheKnobStaysOnTheCircle) {
  struct Case {
    double degrees;
    bool east;
  } const cases[] = {{std::nan(""), true}, {INFINITY, true}, {-INFINITY, true}, {1e308, true},
                     {-1e308, true},       {1e300, false},   {-7e15, false}};
  for (const Case& c : cases) {
    cAngleBtn dial;
    // As the dialog turns a stored angle into radians (1e308 * pi overflows).
    dial.SetDirection(c.degrees * std::numbers::pi / 180.0);
    dial.Layout(60, 60);
    const double dx = dial.KnobX() - 30, dy = dial.KnobY() - 30;
    EXPECT_NEAR(std::hypot(dx, dy), 16, 1.5) << c.degrees;  // whole pixels
    if (c.east) {
      EXPECT_EQ(dial.Direction(), 0.0) << c.degrees;
      EXPECT_EQ(dial.KnobX(), 46) << c.degrees;
    }
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(60, 60, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    dial.Paint(dc);
    dc.SelectObject(old);
  }
}

TEST(AngleBtn, ThePaintedRoofHasItsSunnyHalfTowardsTheKnob) {
  struct Case {
    double degrees;
    COLORREF upper, lower;
  } const cases[] = {{90, RGB(255, 140, 0), RGB(255, 255, 0)}, {270, RGB(255, 255, 0), RGB(255, 140, 0)}};
  for (const Case& c : cases) {
    cAngleBtn dial;
    dial.SetDirection(c.degrees * kDegree);
    dial.Layout(120, 120);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(120, 120, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    dial.Paint(dc);
    // Inside the upper and the lower half, off every line of the symbol.
    EXPECT_EQ(dc.GetPixel(60 - 12, 60 - 12), c.upper) << c.degrees;
    EXPECT_EQ(dc.GetPixel(60 - 12, 60 + 12), c.lower) << c.degrees;
    dc.SelectObject(old);
  }
}

}  // namespace
