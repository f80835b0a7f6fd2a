// Slope lines over a TIN: a fill and a cut slope meet a flat and a sloped
// terrain where the plane equation says, after a walk over many triangles;
// a line that leaves the hull, one parallel to the terrain and a walk over
// damaged neighbour links find nothing.
#include "terrain/bodies/core/SlopeRay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "terrain/earthworks/core/tests/SurfaceMaker.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {
namespace {

std::unique_ptr<DtmSurface> terrain(const testing::HeightFunction& height) {
  auto surface = testing::grid_surface(20, 100.0, height);
  TinLog log;
  surface->hull = build_hull(*surface->triangles, log);
  return surface;
}

TEST(SlopeRayTest, SlopesMeetTheTerrainWhereThePlaneSays) {
  struct Case {
    testing::HeightFunction height;
    double from[3];
    double direction[3];
    double x;  // where the hit lies (on the line y = 51, off the grid lines)
    const char* what;
  } const cases[] = {
      {[](double, double) { return 100.0; }, {10, 51, 110}, {1, 0, -0.5}, 30.0, "fill 1:2 on a flat terrain"},
      {[](double, double) { return 100.0; }, {80, 51, 90}, {-1, 0, 1}, 70.0, "cut 1:1, walking west"},
      {[](double x, double) { return 100.0 + 0.1 * x; }, {10, 51, 111}, {1, 0, -0.4}, 30.0, "on a ramp"},
      {[](double, double) { return 100.0; },
       {27, 51, 100.1},
       {-1, 0, 0.5},
       27.2,
       "the line counts both ways in a triangle"},
  };
  for (const Case& c : cases) {
    auto surface = terrain(c.height);
    DtmTriangle* start = find_triangle(*surface->hull, c.from[0], c.from[1]);
    ASSERT_NE(start, nullptr);
    TinLog log;
    double hit[3];
    DtmTriangle* at = nullptr;
    ASSERT_EQ(slope_ray_to_tin(c.from, c.direction, start, hit, &at, log), 1) << c.what;
    EXPECT_NEAR(hit[0], c.x, 1e-9) << c.what;
    EXPECT_NEAR(hit[1], 51.0, 1e-9) << c.what;
    EXPECT_NEAR(hit[2], c.height(hit[0], hit[1]), 1e-9) << c.what;
    EXPECT_NE(at, nullptr) << c.what;
  }
}

TEST(SlopeRayTest, NoHitBeyondTheHullAlongTheTerrainOrWithoutAStart) {
  auto surface = terrain([](double, double) { return 100.0; });
  DtmTriangle* start = find_triangle(*surface->hull, 90, 51);
  TinLog log;
  double hit[3];
  const double from[3] = {90, 51, 110};
  const double shallow[3] = {1, 0, -0.1};
  EXPECT_EQ(slope_ray_to_tin(from, shallow, start, hit, nullptr, log), 0) << "the foot would lie at x = 190";
  EXPECT_TRUE(log.empty());
  const double level[3] = {1, 0, 0};
  EXPECT_EQ(slope_ray_to_tin(from, level, start, hit, nullptr, log), 0);
  EXPECT_EQ(log.texts(TinEventKind::Message).front(), "\nF54545 ");
  EXPECT_EQ(slope_ray_to_tin(from, shallow, nullptr, hit, nullptr, log), 0);
  const double upright[3] = {0, 0, -1};
  EXPECT_EQ(slope_ray_to_tin(from, upright, start, hit, nullptr, log), 0) << "no plan direction";
}

TEST(SlopeRayTest, AWalkOverDamagedLinksEnds) {
  auto surface = terrain([](double, double) { return 100.0; });
  const double from[3] = {10, 51, 200};
  const double direction[3] = {1, 0, -0.01};  // would meet the terrain far outside
  DtmTriangle* start = find_triangle(*surface->hull, from[0], from[1]);
  // The walk's second triangle leads back to the first.
  Vec3 exit;
  const int edge = triangle_exit(*start, from[0], from[1], direction[0], direction[1], exit);
  ASSERT_NE(edge, 0);
  DtmTriangle* second = start->neighbours[edge - 4];
  const int back = triangle_exit(*second, from[0], from[1], direction[0], direction[1], exit);
  ASSERT_NE(back, 0);
  second->neighbours[back - 4] = start;
  TinLog log;
  double hit[3];
  EXPECT_EQ(slope_ray_to_tin(from, direction, start, hit, nullptr, log), 0);
}

}  // namespace
}  // namespace ov::terrain
