// The rain-drop tracer on small surfaces whose way down is known: a plane,
// a sloped V-trough, a bowl, a roof, a flat square, and every drop over
// them and a bumpy surface judged by what water does.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "terrain/analysis/core/RainDrop.h"
#include "terrain/analysis/core/tests/FlowOracle.h"
#include "terrain/earthworks/core/tests/SurfaceMaker.h"

namespace ov::terrain {
namespace {

using test::FlowOracle;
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

// The faces of the TIN as the oracle reads them.
FlowOracle oracle_of(const DtmSurface& s) {
  std::vector<FlowOracle::Face> faces;
  for (const DtmTriangle& t : s.triangles->triangles()) {
    FlowOracle::Face f;
    for (int i = 0; i < 3; ++i) f[i] = {t.corners[i]->x, t.corners[i]->y, t.corners[i]->z};
    faces.push_back(f);
  }
  return FlowOracle(std::move(faces), 1e-9);
}

// Starts a user would pick: the centroid of every triangle (as
// relief-tropfpl does), every survey point (a pick with a point snap) and
// points at random.
std::vector<std::array<double, 2>> starts_over(const DtmSurface& s, double size, int random_count) {
  std::vector<std::array<double, 2>> starts;
  for (const DtmTriangle& t : s.triangles->triangles())
    starts.push_back({(t.corners[0]->x + t.corners[1]->x + t.corners[2]->x) / 3,
                      (t.corners[0]->y + t.corners[1]->y + t.corners[2]->y) / 3});
  for (const DtmPoint* p : s.points->points()) starts.push_back({p->x, p->y});
  std::mt19937 random(7);
  std::uniform_real_distribution<double> along(0.0, size);
  for (int i = 0; i < random_count; ++i) starts.push_back({along(random), along(random)});
  return starts;
}

double v_valley(double x, double y) { return std::abs(y - 20.0) + 0.05 * x; }
double bowl(double x, double y) { return (x - 20) * (x - 20) + (y - 20) * (y - 20); }
double roof(double x, double) { return 10.0 - std::abs(x - 20.0); }
double plane(double x, double y) { return -5.0 + 0.3 * x + 0.1 * y; }
double bumps(double x, double y) { return std::sin(x / 9.0) * std::cos(y / 7.0) * 5.0; }

TEST(RainDropTest, EveryDropRunsOnTheFacesDownhillAndStopsOnlyWhereWaterStops) {
  struct Case {
    const char* name;
    std::unique_ptr<DtmSurface> surface;
    double size;
  };
  Case cases[] = {
      {"V valley", grid_surface(8, 40.0, v_valley), 40.0},
      {"bowl", grid_surface(10, 40.0, bowl), 40.0},
      {"roof", grid_surface(8, 40.0, roof), 40.0},
      {"plane", grid_surface(10, 150.0, plane), 150.0},
      {"bumps", testing::random_surface(400, 100.0, bumps, 17), 100.0},
  };
  for (Case& c : cases) {
    const FlowOracle oracle = oracle_of(*c.surface);
    int drops = 0;
    for (const auto& [x, y] : starts_over(*c.surface, c.size, 200)) {
      RainDropFailure failure = RainDropFailure::None;
      const std::vector<Vec3> path = trace(*c.surface, x, y, &failure);
      ASSERT_FALSE(path.empty()) << c.name << ": no path from " << x << ", " << y;
      EXPECT_EQ(failure, RainDropFailure::None);
      const std::string fault = oracle.fault(path);
      EXPECT_EQ(fault, "") << c.name << ": the drop from " << x << ", " << y;
      if (std::string(c.name) == "bowl") {
        EXPECT_NEAR(path.back()[0], 20.0, 1e-9) << "every drop in a bowl reaches its bottom";
        EXPECT_NEAR(path.back()[1], 20.0, 1e-9);
      }
      ++drops;
    }
    EXPECT_GT(drops, 200) << c.name;
  }
}

TEST(RainDropTest, ADropThroughAVertexOfAPlaneGoesOnStraight) {
  // On a plane water runs straight down its fall line; this one leads
  // from the start through the survey point (60, 90) to the hull at x = 0.
  auto s = grid_surface(10, 150.0, plane);
  const std::vector<Vec3> path = trace(*s, 75.3, 95.1);
  ASSERT_GE(path.size(), 2u);
  for (const Vec3& p : path) EXPECT_NEAR(p[1] - 95.1, (p[0] - 75.3) / 3.0, 1e-9) << p[0];
  EXPECT_NEAR(path.back()[0], 0.0, 1e-9);
  EXPECT_NEAR(path.back()[1], 70.0, 1e-9);
  EXPECT_NEAR(path.back()[2], 2.0, 1e-9);

  // Started on that survey point, the drop takes the same way.
  const std::vector<Vec3> from_vertex = trace(*s, 60.0, 90.0);
  ASSERT_GE(from_vertex.size(), 2u);
  EXPECT_NEAR(from_vertex.back()[1], 70.0, 1e-9);
}

}  // namespace
}  // namespace ov::terrain
