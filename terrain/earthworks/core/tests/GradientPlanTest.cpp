// The gradient plan's layout from the settings (the zero height taken from
// the terrain or set, the grid and the texts), and the heights a gradient
// gives the axis, divided by the plan's scale.
#include "terrain/earthworks/core/GradientPlan.h"

#include <gtest/gtest.h>

namespace ov::terrain {
namespace {

// A linear list of (station, z) vertices along the x axis.
VertexList line(std::initializer_list<std::pair<double, double>> stations) {
  VertexList list;
  StationVertex* tail = nullptr;
  for (auto [s, z] : stations) {
    StationVertex* v = new_vertex();
    v->x = s;
    v->station = s;
    v->z = z;
    if (tail)
      tail->next = v;
    else
      list.reset(v);
    tail = v;
  }
  return list;
}

std::vector<double> ys(const std::vector<PlanLine>& lines) {
  std::vector<double> out;
  for (const PlanLine& l : lines) out.push_back(l.from.y);
  return out;
}

TEST(GradientPlanTest, TerrainFrom100To112AndAFlatAxis) {
  const VertexList axis = line({{0, 0}, {100, 0}});
  const VertexList section = line({{0, 100}, {50, 112.5}, {100, 105}});
  const GradientPlan plan = layout_gradient_plan(GradientSettings{}, axis.get(), section.get());
  EXPECT_FALSE(plan.axis_has_heights);
  EXPECT_EQ(plan.zero, 100.0);
  EXPECT_EQ(plan.length, 100.0);
  ASSERT_EQ(plan.frame.size(), 4u);
  EXPECT_EQ(plan.frame[0].y, 100.0);
  EXPECT_EQ(plan.frame[2].y, 112.5);
  EXPECT_EQ(ys(plan.horizontal_grid), std::vector<double>{110.0});
  ASSERT_EQ(plan.height_texts.size(), 1u);
  EXPECT_EQ(plan.height_texts[0].text, "110");
  EXPECT_EQ(plan.height_texts[0].at.x, -10.0);
  EXPECT_EQ(plan.vertical_grid.size(), 9u);
  ASSERT_EQ(plan.station_texts.size(), 10u);
  EXPECT_EQ(plan.station_texts[9].text, "90");
  EXPECT_EQ(plan.station_texts[0].at.y, 100.0 - 1.2);
  EXPECT_TRUE(plan.axis_line.empty());
  ASSERT_EQ(plan.terrain_lines.size(), 1u) << "a section that knows no triangle is drawn whole";
  EXPECT_EQ(plan.terrain_lines[0].size(), 3u);
}

TEST(GradientPlanTest, ASetZeroHeightAndAScale) {
  const VertexList axis = line({{0, 101}, {60, 104}});
  const VertexList section = line({{0, 100}, {60, 112.5}});
  GradientSettings settings;
  settings.autozero = 0;
  settings.zero = 95.0;
  settings.scale = 2.0;
  const GradientPlan plan = layout_gradient_plan(settings, axis.get(), section.get());
  EXPECT_TRUE(plan.axis_has_heights);
  EXPECT_EQ(plan.frame[0].y, 95.0) << "the bottom edge is not scaled";
  EXPECT_EQ(plan.frame[2].y, 225.0);
  EXPECT_EQ(ys(plan.horizontal_grid), (std::vector<double>{200.0, 220.0}));
  ASSERT_EQ(plan.axis_line.size(), 2u);
  EXPECT_EQ(plan.axis_line[1].y, 208.0);
}

// A distance that would make more marks than a plan can hold refuses the
// plan with nothing laid out; one that stays within the bound is laid out
// mark by mark (counted here by hand: a 100 m axis, heights 100 to 112.5).
TEST(GradientPlanTest, DistancesThatGiveTooManyMarksRefuseThePlan) {
  const VertexList axis = line({{0, 0}, {100, 0}});
  const VertexList section = line({{0, 100}, {100, 112.5}});
  const struct {
    double gridx, gridy, txtx, txty;
    int grid;
    const char* key;  // named by the refusal; null: laid out
    std::size_t vertical, horizontal, stations, heights;
  } cases[] = {
      {0.00001, 10, 10, 10, 1, "gridx=1e-05", 0, 0, 0, 0},
      {0.00001, 10, 10, 10, 0, nullptr, 0, 0, 10, 1},  // no grid drawn, none refused
      {10, 0.0001, 10, 10, 1, "gridy=0.0001", 0, 0, 0, 0},
      {10, 10, 0.001, 10, 1, "txtx=0.001", 0, 0, 0, 0},
      {10, 1, 10, 0.001, 1, "txty=0.001", 0, 0, 0, 0},
      // 100 / 0.01 stations: 9,999 lines after 0 and 10,000 texts from 0.
      {0.01, 10, 0.01, 10, 1, nullptr, 9999, 1, 10000, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gridx + c.gridy + c.txtx + c.txty);
    GradientSettings settings;
    settings.gridx = c.gridx;
    settings.gridy = c.gridy;
    settings.txtx = c.txtx;
    settings.txty = c.txty;
    settings.grid = c.grid;
    const GradientPlan plan = layout_gradient_plan(settings, axis.get(), section.get());
    if (c.key) {
      EXPECT_NE(plan.refusal.find(c.key), std::string::npos) << plan.refusal;
      EXPECT_NE(plan.refusal.find("Zu viele"), std::string::npos) << plan.refusal;
    } else {
      EXPECT_EQ(plan.refusal, "");
    }
    EXPECT_EQ(plan.vertical_grid.size(), c.vertical);
    EXPECT_EQ(plan.horizontal_grid.size(), c.horizontal);
    EXPECT_EQ(plan.station_texts.size(), c.stations);
    EXPECT_EQ(plan.height_texts.size(), c.heights);
    EXPECT_EQ(plan.length, 100.0) << "the ranges are known either way";
  }
}

// Far from the origin a distance can be too small to step at all: adding
// it leaves the station as it was, and the loop would never end.
TEST(GradientPlanTest, ADistanceTooSmallToStepAtTheseHeightsIsRefused) {
  const VertexList axis = line({{0, 0}, {100, 0}});
  const VertexList section = line({{0, 1e12}, {100, 1e12 + 1}});
  GradientSettings settings;
  settings.gridy = 1e-6;
  const GradientPlan plan = layout_gradient_plan(settings, axis.get(), section.get());
  EXPECT_NE(plan.refusal.find("gridy=1e-06 ist zu klein"), std::string::npos) << plan.refusal;
  EXPECT_TRUE(plan.horizontal_grid.empty());
}

TEST(GradientPlanTest, HeightsComeBackDividedByTheScale) {
  VertexList axis = line({{0, 0}, {5, 0}, {10, 0}});
  VertexList gradient = line({{0, 0}, {5, 0}});
  gradient->y = 240.0;
  gradient->next->y = 250.0;
  assign_gradient_heights(axis.get(), gradient.get(), 40.0, 2.0);
  EXPECT_EQ(axis->z, 100.0);
  EXPECT_EQ(axis->next->z, 105.0);
  EXPECT_EQ(axis->next->next->z, 0.0) << "only the common points";
}

}  // namespace
}  // namespace ov::terrain
