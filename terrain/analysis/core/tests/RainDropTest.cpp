// The rain-drop tracer on small surfaces whose way down is known: a plane,
// a sloped V-trough, a bowl, a flat square, and many drops over a bumpy
// surface that must all end and never climb.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "terrain/analysis/core/RainDrop.h"
#include "terrain/earthworks/core/tests/SurfaceMaker.h"

namespace ov::terrain {
namespace {

using testing::grid_surface;

// The path from its start to its end.
std::vector<Vec3> nodes(const TraceNode* last) {
  std::vector<Vec3> out;
  for (const TraceNode* n = last; n; n = n->next.get()) out.insert(out.begin(), Vec3{n->x, n->y, n->z});
  return out;
}

std::vector<Vec3> trace(const DtmSurface& s, double x, double y, RainDropFailure* failure = nullptr) {
  Vec3 start = {x, y, 0};
  return nodes(trace_rain_drop(*s.hull, start, failure).get());
}

TEST(RainDropTest, OnAPlaneTheDropRunsStraightToTheHull) {
  auto s = grid_surface(6, 60.0, [](double x, double) { return 0.1 * x; });
  // (37, 23) lies on an edge that the face leaves by: the drop crosses into
  // the neighbour there.
  const std::vector<Vec3> path = trace(*s, 37.0, 23.0);
  ASSERT_GE(path.size(), 2u);
  EXPECT_NEAR(path.front()[2], 3.7, 1e-12) << "the start takes the TIN height";
  for (const Vec3& p : path) EXPECT_NEAR(p[1], 23.0, 1e-9);
  for (std::size_t i = 1; i < path.size(); ++i) EXPECT_LT(path[i][0], path[i - 1][0]);
  EXPECT_NEAR(path.back()[0], 0.0, 1e-9);
  EXPECT_NEAR(path.back()[2], 0.0, 1e-9);
}

TEST(RainDropTest, ATroughLeadsTheDropAlongItsValleyEdgeToItsLowestVertex) {
  // Both sides fall towards y = 20, and the trough falls towards x = 0.
  auto s = grid_surface(8, 40.0, [](double x, double y) { return std::abs(y - 20.0) + 0.05 * x; });
  const std::vector<Vec3> path = trace(*s, 31.0, 33.0);
  ASSERT_GE(path.size(), 3u);
  EXPECT_NEAR(path.back()[0], 0.0, 1e-9);
  EXPECT_NEAR(path.back()[1], 20.0, 1e-9);
  // Reaching the valley, the drop moves from vertex to vertex of the trough
  // line.
  int on_valley = 0;
  for (const Vec3& p : path)
    if (std::abs(p[1] - 20.0) < 1e-9 && on_valley++ > 0) {
      EXPECT_NEAR(std::fmod(p[0], 5.0), 0.0, 1e-9) << p[0];
    }
  EXPECT_GE(on_valley, 6);
}

TEST(RainDropTest, PitsFlatPlacesAndPointsOffTheTin) {
  auto bowl =
      grid_surface(10, 10.0, [](double x, double y) { return (x - 5) * (x - 5) + (y - 5) * (y - 5); });
  std::vector<Vec3> path = trace(*bowl, 8.3, 1.6);
  ASSERT_FALSE(path.empty());
  EXPECT_NEAR(path.back()[0], 5.0, 1e-9);
  EXPECT_NEAR(path.back()[1], 5.0, 1e-9);

  auto flat = grid_surface(2, 10.0, [](double, double) { return 7.0; });
  path = trace(*flat, 3.0, 4.0);
  ASSERT_EQ(path.size(), 1u) << "a drop on a flat face stays where it fell";
  EXPECT_EQ(path[0][2], 7.0);

  RainDropFailure failure = RainDropFailure::None;
  EXPECT_TRUE(trace(*flat, 11.0, 4.0, &failure).empty());
  EXPECT_EQ(failure, RainDropFailure::OutsideTin);
}

TEST(RainDropTest, EveryDropOverABumpySurfaceEndsWithoutClimbing) {
  auto s = testing::random_surface(
      400, 100.0, [](double x, double y) { return std::sin(x / 9.0) * std::cos(y / 7.0) * 5.0; }, 17);
  int traced = 0;
  for (const DtmTriangle& t : s->triangles->triangles()) {
    double x = 0, y = 0;
    for (const DtmPoint* c : t.corners) {
      x += c->x / 3;
      y += c->y / 3;
    }
    RainDropFailure failure;
    const std::vector<Vec3> path = trace(*s, x, y, &failure);
    if (path.empty()) {
      EXPECT_EQ(failure, RainDropFailure::ExitUnknown);
      continue;
    }
    ++traced;
    for (std::size_t i = 1; i < path.size(); ++i) EXPECT_LE(path[i][2], path[i - 1][2] + 1e-12);
  }
  EXPECT_GT(traced, static_cast<int>(s->triangles->count()) * 9 / 10);
}

}  // namespace
}  // namespace ov::terrain
