// relief-isotxt and relief-isoltxt on the contours relief-iso draws: the
// label TEXT and the gap under it, judged in the drawing.
#include "terrain/contours/ContourLabels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "terrain/contours/ContourCommands.h"
#include "terrain/contours/tests/ContourFixture.h"

namespace ov::terrain {
namespace {

class ContourLabelsTest : public test::ContourFixture {
 protected:
  void SetUp() override {
    ContourFixture::SetUp();
    contour_settings() = ContourSettings{};
    make_surface();
    driver_->click("OK").type("J");
    cmd_contours();
  }

  // The contour of the height and its handle.
  static std::string handle_of(const char* type, double height) {
    for (const auto& list : test::entities_of(type))
      if (contour_height(list.get()) == height) return test::group_text(list.get(), 5);
    return {};
  }
  // The ends of the pieces of a height (first and last vertex each).
  static std::vector<std::array<double, 2>> ends(const char* type, int code, double height) {
    std::vector<std::array<double, 2>> out;
    for (const auto& list : test::entities_of(type)) {
      if (contour_height(list.get()) != height) continue;
      std::vector<std::array<double, 2>> points;
      for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
        if (rb->restype == code) points.push_back({rb->resval.rpoint[0], rb->resval.rpoint[1]});
      out.push_back(points.front());
      out.push_back(points.back());
    }
    return out;
  }
};

// On the plane z = 100.3 + 0.043 (x + y) the contour 102 runs along
// x + y = 39.53..., from upper left to lower right.
TEST_F(ContourLabelsTest, LabelAPolylineWithItsGap) {
  const double c = (102 - 100.3) / 0.043;
  const std::string handle = handle_of("LWPOLYLINE", 102);
  ASSERT_FALSE(handle.empty());
  driver_->entity(handle, c / 2 + 0.5, c / 2 + 0.5);  // a little off the line
  driver_->enter();
  cmd_label_contours();

  const auto texts = test::entities_of("TEXT");
  ASSERT_EQ(texts.size(), 1u) << transcript().dump();
  const resbuf* text = texts[0].get();
  EXPECT_EQ(test::group_text(text, 1), "102");
  EXPECT_EQ(test::group_text(text, 8), "GELAENDE_ISO");
  EXPECT_EQ(rb_find(72, text)->resval.rint, 1);
  EXPECT_EQ(rb_find(73, text)->resval.rint, 2);
  EXPECT_NEAR(rb_find(11, text)->resval.rpoint[0], c / 2, 1e-9);
  EXPECT_NEAR(rb_find(11, text)->resval.rpoint[1], c / 2, 1e-9);
  EXPECT_NEAR(rb_find(50, text)->resval.rreal, -M_PI / 4, 1e-9);  // along the contour
  EXPECT_DOUBLE_EQ(rb_find(40, text)->resval.rreal, 2.5);
  const resbuf* data = rb_find(1071, text);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->resval.rlong, 1);

  // Two pieces with a gap of 2 * 0.7 * 3 * 2.5 between them.
  const auto e = ends("LWPOLYLINE", 10, 102);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_NEAR(std::hypot(e[1][0] - e[2][0], e[1][1] - e[2][1]), 10.5, 1e-9);
  EXPECT_TRUE(printed("\nH\xF6he:102.000000"));

  // The labels go with the contours.
  cmd_delete_contours();
  EXPECT_TRUE(test::entities_of("TEXT").empty());
}

TEST_F(ContourLabelsTest, LabelASplineAndAlongAGuideLine) {
  driver_->type("G").type("0");
  cmd_smooth_contours();
  const std::string handle = handle_of("SPLINE", 103);
  ASSERT_FALSE(handle.empty());
  const double c = (103 - 100.3) / 0.043;
  driver_->entity(handle, c / 2, c / 2).enter();
  cmd_label_contours();
  auto texts = test::entities_of("TEXT");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(test::group_text(texts[0].get(), 1), "103");
  // The gap of a spline: 1.3 * 3 * 2.5 between the pieces' ends.
  const auto e = ends("SPLINE", 11, 103);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_NEAR(std::hypot(e[1][0] - e[2][0], e[1][1] - e[2][1]), 9.75, 1e-6);

  // A guide line across the slope labels every contour it crosses once (103
  // is crossed in its gap, so only the first label stays); one that
  // crosses none says so.
  driver_->pick(0, 0).pick(50, 50);
  driver_->pick(200, 200).pick(210, 210);
  driver_->enter();
  cmd_label_contours_along_line();
  EXPECT_TRUE(printed("Keine Isolinien gew\xE4hlt.")) << transcript().dump();
  texts = test::entities_of("TEXT");
  std::vector<std::string> labels;
  for (const auto& t : texts) labels.push_back(test::group_text(t.get(), 1));
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"101", "102", "103", "104"}));
}

// A guide line along a row or a column of survey points meets the contours
// where they cross the row's triangle edges: at their vertices. Each
// contour it meets is labelled once, where it meets the guide (on the plane
// the contour L runs along x + y = (L - 100.3) / 0.043).
TEST_F(ContourLabelsTest, AGuideAlongARowOfSurveyPointsLabelsTheContoursAtTheirVertices) {
  driver_->pick(0, 20).pick(50, 20);
  driver_->pick(30, 0).pick(30, 50);
  driver_->enter();
  cmd_label_contours_along_line();
  struct Label {
    std::string text;
    double x, y;
  };
  std::vector<Label> labels;
  for (const auto& t : test::entities_of("TEXT")) {
    const double* at = rb_find(11, t.get())->resval.rpoint;
    labels.push_back({test::group_text(t.get(), 1), at[0], at[1]});
  }
  const auto c = [](double level) { return (level - 100.3) / 0.043; };
  const Label expected[] = {
      {"102", c(102) - 20, 20}, {"103", c(103) - 20, 20}, {"102", 30, c(102) - 30}, {"103", 30, c(103) - 30}};
  ASSERT_EQ(labels.size(), std::size(expected)) << transcript().dump();
  for (const Label& e : expected) {
    SCOPED_TRACE(e.text + " " + std::to_string(e.x) + " " + std::to_string(e.y));
    EXPECT_EQ(std::count_if(labels.begin(), labels.end(),
                            [&](const Label& l) {
                              return l.text == e.text && std::fabs(l.x - e.x) < 1e-9 &&
                                     std::fabs(l.y - e.y) < 1e-9;
                            }),
              1);
  }
}

TEST_F(ContourLabelsTest, NoTangentNoLabel) {
  driver_->type("G").type("0");
  cmd_smooth_contours();
  ResBufPtr filter(acutBuildList(RTDXF0, "SPLINE", 0));
  ads_name ss, spline;
  ASSERT_EQ(acedSSGet("_X", nullptr, nullptr, filter.get(), ss), RTNORM);
  acedSSName(ss, 0, spline);
  acedSSFree(ss);
  const double far_away[3] = {5000, 5000, 0};
  EXPECT_EQ(label_spline_contour(spline, far_away), 0);
  EXPECT_TRUE(printed("Fehler in Tangentenberechnung"));
  EXPECT_TRUE(test::entities_of("TEXT").empty());
}

}  // namespace
}  // namespace ov::terrain
