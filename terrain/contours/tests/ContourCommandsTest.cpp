// relief-iso, relief-isolö and relief-isogl on a stored surface, judged by
// what they leave in the drawing.
#include "terrain/contours/ContourCommands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "terrain/contours/tests/ContourFixture.h"

namespace ov::terrain {
namespace {

using test::u8s;

class ContourCommandsTest : public test::ContourFixture {
 protected:
  void SetUp() override {
    ContourFixture::SetUp();
    contour_settings() = ContourSettings{};
  }
  // relief-iso with the dialog's defaults changed by `dialog` (then OK) and
  // the answer to the drawing question.
  void run_iso(const std::function<void()>& dialog, const std::string& answer = "J") {
    dialog();
    driver_->click("OK");
    driver_->type(answer);
    cmd_contours();
  }
  static std::vector<ResBufPtr> contours() { return test::entities_of("LWPOLYLINE"); }
};

TEST_F(ContourCommandsTest, DrawsOnePolylinePerPieceFromTheHighestLevelDown) {
  make_surface();
  run_iso([&] {});
  EXPECT_TRUE(printed("Berechne Isolinien von:100.00 bis 105.00")) << output();
  EXPECT_TRUE(printed("Isolinien Zeichnen ? <J>a /Nein :"));
  EXPECT_TRUE(printed("Iso Layer:GELAENDE_ISO"));
  const auto lists = contours();
  ASSERT_EQ(lists.size(), 4u);
  double expected = 104.0;
  for (const auto& list : lists) {
    EXPECT_EQ(test::group_text(list.get(), 8), "GELAENDE_ISO");
    EXPECT_EQ(rb_find(38, list.get())->resval.rreal, expected);
    EXPECT_EQ(contour_height(list.get()), expected);
    EXPECT_EQ(rb_find(70, list.get())->resval.rint, 128);  // open, linetype generation on
    EXPECT_EQ(rb_find(62, list.get()), nullptr);           // by layer
    // Every vertex lies on the plane at the level.
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
      if (rb->restype != 10) continue;
      EXPECT_NEAR(100.3 + (rb->resval.rpoint[0] + rb->resval.rpoint[1]) * 0.043, expected, 1e-9);
    }
    expected -= 1.0;
  }
}

// A stray height far above the terrain, or an interval that cannot step,
// is refused before anything is traced, with what is too much.
TEST_F(ContourCommandsTest, LevelsWithoutEndAreRefusedBeforeTracing) {
  struct Case {
    std::optional<double> first_height;
    const char* interval;  // a class added in the dialog, or none
    const char* message;
  } cases[] = {
      {1e9, nullptr, "Zu viele Isolinien: 100 bis 1e+09 ergibt 999999902 Höhen, höchstens 100000. Abbruch."},
      {3.4e38, nullptr, "Der Abstand 1 ist zu klein für Höhen bis 3.4e+38. Abbruch."},
      {std::nullopt, "1e-15", "Der Abstand 1e-15 ist zu klein für Höhen bis 105. Abbruch."},
      {std::nullopt, "1e-9", "Zu viele Isolinien: 100 bis 105 ergibt 5001000007 Höhen, höchstens 100000."},
  };
  int made = 0;
  for (const Case& c : cases) {
    // Each case on a surface of its own.
    ++made;
    const std::string layer = "G" + std::to_string(made), name = "Hang" + std::to_string(made);
    make_surface(c.first_height, layer.c_str(), name.c_str());
    contour_settings() = ContourSettings{};
    if (c.interval) driver_->set("1248", c.interval).click("1261");
    driver_->click("OK");
    cmd_contours();
    EXPECT_TRUE(printed(c.message)) << output();
    EXPECT_FALSE(printed("Berechne Isolinien")) << output();
    EXPECT_EQ(driver_->pending(), 0u);
    EXPECT_TRUE(contours().empty());
    transcript().clear();
  }
}

TEST_F(ContourCommandsTest, ClassStylesHeightZeroAndNo) {
  make_surface();
  // Interval 2 in colour 3 and linetype CONTINUOUS next to the default 1.
  run_iso([&] {
    driver_->set("1248", "2").set("1249", "3").set("1250", "Continuous").click("1261");
    driver_->set("1244", "on");
  });
  const auto lists = contours();
  ASSERT_EQ(lists.size(), 4u);
  for (const auto& list : lists) {
    const double height = *contour_height(list.get());
    const resbuf* elevation = rb_find(38, list.get());
    EXPECT_TRUE(!elevation || elevation->resval.rreal == 0.0);
    const resbuf* colour = rb_find(62, list.get());
    if (std::fmod(height, 2.0) == 0.0) {
      ASSERT_NE(colour, nullptr);
      EXPECT_EQ(colour->resval.rint, 3);
      EXPECT_EQ(test::group_text(list.get(), 6), "Continuous");
    } else {
      EXPECT_EQ(colour, nullptr);
    }
  }
  // The settings stay for the next run; "N" draws nothing.
  ASSERT_EQ(contour_settings().classes.size(), 2u);
  EXPECT_TRUE(contour_settings().draw_at_zero);
  run_iso([] {}, "N");
  EXPECT_EQ(contours().size(), 4u);
}

TEST_F(ContourCommandsTest, DeleteTakesContoursAndLabelsOfAnyType) {
  make_surface();
  run_iso([] {});
  ads_regapp("DTMISO");
  ResBufPtr label(acutBuildList(RTDXF0, "TEXT", 8, "GELAENDE_ISO", 10, std::array<double, 3>{5, 5, 0}.data(),
                                40, 1.0, 1, "101", -3, 1001, "DTMISO", 1071, 1, 0));
  ASSERT_EQ(ads_entmake(label.get()), RTNORM);
  ResBufPtr other(acutBuildList(RTDXF0, "TEXT", 8, "GELAENDE_ISO", 10, std::array<double, 3>{5, 5, 0}.data(),
                                40, 1.0, 1, "bleibt", 0));
  ASSERT_EQ(ads_entmake(other.get()), RTNORM);
  cmd_delete_contours();
  EXPECT_TRUE(contours().empty());
  EXPECT_EQ(test::entities_of("TEXT").size(), 1u);
  transcript().clear();
  cmd_delete_contours();
  EXPECT_TRUE(printed("Keine Isolinien gefunden.")) << output();
}

// G: each polyline becomes a spline through its vertices and the weighted
// points between them, with the polyline's layer and height; a weight out
// of range is asked again.
TEST_F(ContourCommandsTest, WeightedApproximationReplacesPolylinesBySplines) {
  make_surface();
  run_iso([] {});
  ASSERT_EQ(contours().size(), 4u);
  std::vector<std::size_t> vertices;
  for (const auto& list : contours()) {
    std::size_t n = 0;
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) n += rb->restype == 10;
    vertices.push_back(n);
  }
  driver_->type("G").type("1.5").type("1");
  cmd_smooth_contours();
  EXPECT_TRUE(printed("Eingabe nicht akzeptiert! Wert mu\xDF zwischen 0.0 und 1.0 liegen.")) << output();
  EXPECT_EQ(contour_settings().weight, 1.0);
  EXPECT_TRUE(contours().empty());
  const auto splines = test::entities_of("SPLINE");
  ASSERT_EQ(splines.size(), 4u);
  std::vector<double> heights;
  for (std::size_t k = 0; k < splines.size(); ++k) {
    const resbuf* list = splines[k].get();
    EXPECT_EQ(test::group_text(list, 8), "GELAENDE_ISO");
    heights.push_back(*contour_height(list));
    std::size_t fit = 0;
    for (const resbuf* rb = list; rb; rb = rb->rbnext) {
      if (rb->restype != 11) continue;
      ++fit;
      // With weight 1 the points between are the midpoints: on the plane.
      EXPECT_NEAR(100.3 + (rb->resval.rpoint[0] + rb->resval.rpoint[1]) * 0.043, heights.back(), 1e-9);
    }
    EXPECT_GE(fit, vertices[k]);
  }
  EXPECT_EQ(heights, (std::vector<double>{104, 103, 102, 101}));
  // The splines are still contours for relief-isolö.
  cmd_delete_contours();
  EXPECT_TRUE(test::entities_of("SPLINE").empty());
}

}  // namespace
}  // namespace ov::terrain
