// The 3D direction dialog: typed angles normalised or held, values that are
// no numbers, and the paint of both controls writing back into the edits.
#include "terrain/analysis/ViewDirection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/Paint.h"
#include "terrain/analysis/tests/AnalysisFixture.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {
namespace {

double deg(double radians) { return std::round(radians * 57.29577951308232 * 1e6) / 1e6; }

TEST(ViewDirection, TypedAnglesAreBroughtIntoRange) {
  struct Case {
    double degrees;
    double azimuth, elevation;
  } cases[] = {{370, 10, 90}, {-90, 270, 0},  {360, 360, 90},   {120, 120, 90},
               {-5, 355, 0},  {720, 360, 90}, {INFINITY, 0, 0}, {NAN, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(deg(typed_azimuth(c.degrees)), c.azimuth) << c.degrees;
    EXPECT_EQ(deg(typed_elevation(c.degrees)), c.elevation) << c.degrees;
  }
  const double huge = typed_azimuth(1e300);
  EXPECT_TRUE(huge >= 0 && huge <= 6.283185307179586);
}

TEST(ViewDirection, ClicksSetTheAngle) {
  CViewDirCtrl compass;
  compass.x1 = 15, compass.x2 = 85, compass.y1 = 15, compass.y2 = 85, compass.rx = 70, compass.ry = 70;
  struct Case {
    int x, y;
    double degrees;
  } around[] = {{50, 20, 0}, {80, 50, 90}, {50, 80, 180}, {20, 50, 270}};
  for (const Case& c : around)
    EXPECT_NEAR(deg(compass.angle_at(c.x, c.y)), c.degrees, 1e-5) << c.x << "," << c.y;
  CViewDirCtrl quadrant;
  quadrant.x1 = 15, quadrant.x2 = 85, quadrant.y1 = 15, quadrant.y2 = 85, quadrant.rx = 70, quadrant.ry = 70;
  quadrant.mode = 'V';
  EXPECT_NEAR(deg(quadrant.angle_at(5, 40)), 90, 1e-9);  // left of the axis
  EXPECT_NEAR(deg(quadrant.angle_at(60, 95)), 0, 1e-9);  // below the base line
  EXPECT_NEAR(deg(quadrant.angle_at(50, 50)), 45, 1e-9);
}

class ViewDirectionDialogTest : public test::AnalysisFixture {};

TEST_F(ViewDirectionDialogTest, LeavingTheFieldsNormalisesAndOkHandsBackRadians) {
  CViewDirDialog dialog;
  dialog.azimuth = 1.0;
  dialog.elevation = 0.5;
  driver_->set("1019", "370").set("1038", "120").click("OK");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_NEAR(deg(dialog.azimuth), 10, 1e-9);
  EXPECT_NEAR(deg(dialog.elevation), 90, 1e-9);
  CViewDirDialog second;
  second.azimuth = 0.0;
  second.elevation = 0.0;
  driver_->set("1019", "-90").set("1038", "-5").click("Cancel");
  EXPECT_EQ(second.DoModal(), IDCANCEL);
}

// A text that is no number is passed over when the field is left and
// refused by OK with the host's message; the angle stays as it was.
TEST_F(ViewDirectionDialogTest, TextThatIsNoNumberIsRefusedAndTheAngleStays) {
  for (const char* bad : {"", "abc", "5abc", "1,5", "nan", "inf", "1e999"}) {
    CViewDirDialog dialog;
    dialog.azimuth = 1.0;
    dialog.elevation = 0.5;
    driver_->set("1019", bad).click("OK").box(IDOK).set("1019", "30");
    driver_->set("1038", bad).click("OK").box(IDOK).set("1038", "20").click("OK");
    ASSERT_EQ(dialog.DoModal(), IDOK) << bad;
    EXPECT_NEAR(deg(dialog.azimuth), 30, 1e-9) << bad;
    EXPECT_NEAR(deg(dialog.elevation), 20, 1e-9) << bad;
  }
}

// The dialog shown without its modal loop, so the test can click the
// controls and look at what they paint.
class ShownViewDirDialog : public CViewDirDialog {
 public:
  ShownViewDirDialog() {
    azimuth = 0.5;
    elevation = 0.25;
    EXPECT_TRUE(Create(kTemplateId));
    ShowWindow(SW_SHOW);
    mfc::paintPendingWindows();
  }
  ~ShownViewDirDialog() override { DestroyWindow(); }
  void press(CViewDirCtrl& control, int x, int y) {
    control.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
    mfc::paintPendingWindows();
  }
  std::string calls(CViewDirCtrl& control) {
    std::string out;
    for (const mfc::GdiCall& call : mfc::windowCalls(control.m_hWnd)) out += call.describe() + "\n";
    return out;
  }
};

TEST_F(ViewDirectionDialogTest, ClicksAroundTheCompassCentreAndThePaintWritesBack) {
  ShownViewDirDialog dialog;
  // The first paint shows the angles given.
  EXPECT_EQ(item_text(&dialog, CViewDirDialog::kAzimuth), "29");
  EXPECT_EQ(item_text(&dialog, CViewDirDialog::kElevation), "14");
  CViewDirCtrl& c = dialog.compass;
  const int cx = (c.x1 + c.x2) / 2, cy = (c.y1 + c.y2) / 2;
  struct Case {
    int x, y;
    const char* shown;
  } clicks[] = {{cx, cy - 20, "0"}, {cx + 20, cy, "90"}, {cx, cy + 20, "180"}, {cx - 20, cy, "270"}};
  for (const Case& k : clicks) {
    dialog.press(c, k.x, k.y);
    EXPECT_EQ(item_text(&dialog, CViewDirDialog::kAzimuth), k.shown);
  }
  // The direction line of the last paint runs from the centre to the west.
  const std::string drawn = dialog.calls(c);
  EXPECT_NE(drawn.find("MoveTo(" + std::to_string(cx) + "," + std::to_string(cy) + ")"), std::string::npos)
      << drawn;
  EXPECT_NE(drawn.find("LineTo(" + std::to_string(cx - c.rx / 2) + "," + std::to_string(cy) + ")"),
            std::string::npos)
      << drawn;
  dialog.press(dialog.quadrant, 0, 0);  // left of the axis: straight up
  EXPECT_EQ(item_text(&dialog, CViewDirDialog::kElevation), "90");
}

}  // namespace
}  // namespace ov::terrain
