// Fill levels: the water under a level against the closed-form integral of
// every triangle, levels below and above the surface, and the count of
// levels between two heights.
#include "terrain/earthworks/core/FillLevel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "terrain/earthworks/core/tests/SurfaceMaker.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

// Integral of max(h - z, 0) over a triangle with linear z, and the plan
// area where z < h: a lone corner's sub-triangle, or the whole minus it.
void water_of_triangle(const DtmTriangle& t, double h, double& area, double& volume) {
  const double whole = triangle_area2d(&t);
  double d[3];
  int below = 0;
  for (int i = 0; i < 3; ++i) {
    d[i] = h - t.corners[i]->z;
    below += d[i] > 0.0;
  }
  area = volume = 0.0;
  if (below == 0) return;
  if (below == 3) {
    area = whole;
    volume = whole * (d[0] + d[1] + d[2]) / 3.0;
    return;
  }
  for (int i = 0; i < 3; ++i) {
    if (below == 1 ? !(d[i] > 0.0) : d[i] > 0.0) continue;
    const double a = d[i], b = d[(i + 1) % 3], c = d[(i + 2) % 3];
    const double share = a * a / ((a - b) * (a - c));
    const double part_volume = whole * share * a / 3.0;
    area = below == 1 ? whole * share : whole * (1.0 - share);
    volume = below == 1 ? part_volume : whole * (d[0] + d[1] + d[2]) / 3.0 - part_volume;
    return;
  }
}

TEST(FillLevelTest, WaterUnderEveryLevelIsTheSumOfTheTrianglesIntegrals) {
  auto paraboloid = [](double x, double y) {
    return 100.0 + ((x - 10) * (x - 10) + (y - 13) * (y - 13)) / 40.0;
  };
  const auto s = testing::grid_surface(10, 20.0, paraboloid);
  for (double h : {99.0, 100.0, 100.3, 101.0, 102.5, 110.0}) {
    double area = -1, volume = -1, expected_area = 0, expected_volume = 0;
    for (const DtmTriangle& t : s->triangles->triangles()) {
      double a, v;
      water_of_triangle(t, h, a, v);
      expected_area += a;
      expected_volume += v;
    }
    TinLog log;
    ASSERT_TRUE(fill_level_at(s.get(), h, &area, &volume, log));
    EXPECT_NEAR(area, expected_area, 1e-9 * (1 + expected_area)) << h;
    EXPECT_NEAR(volume, expected_volume, 1e-9 * (1 + expected_volume)) << h;
    if (h < 100.0) {
      EXPECT_EQ(area, 0.0);
    }
    if (h == 110.0) {
      EXPECT_NEAR(area, 400.0, 1e-9);
    }
    EXPECT_TRUE(log.empty());
  }
  double area, volume;
  TinLog log;
  EXPECT_FALSE(fill_level_at(nullptr, 100, &area, &volume, log));
  EXPECT_FALSE(fill_level_at(s.get(), 100, nullptr, &volume, log));
}

TEST(FillLevelTest, LevelsReachTheUpperHeight) {
  struct Case {
    double from, to, step, count;
  } const cases[] = {
      {100.0, 101.0, 0.5, 3}, {100.0, 102.0, 0.2, 11}, {100.0, 100.0, 0.1, 1}, {100.0, 100.95, 0.1, 10},
      {100.0, 101.0, 0.0, 0}, {100.0, 101.0, -0.5, 0}, {101.0, 100.0, 0.5, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fill_level_count(c.from, c.to, c.step), c.count) << c.from << " " << c.to << " " << c.step;
}

}  // namespace
}  // namespace ov::terrain
