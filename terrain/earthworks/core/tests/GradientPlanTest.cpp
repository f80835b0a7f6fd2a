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
  EXPECT_EQ(plan.terrain_line.size(), 3u);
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
