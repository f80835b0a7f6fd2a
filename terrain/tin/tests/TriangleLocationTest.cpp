#include "terrain/tin/TriangleLocation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "terrain/tin/BoundaryRing.h"
#include "terrain/tin/BreaklineInsertion.h"
#include "terrain/tin/SweepTriangulation.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinNavigation.h"
#include "terrain/tin/tests/TinFixtures.h"

namespace ov::terrain {
namespace {

using testing::PointSet;

struct Tin {
  PointSet set;
  DtmTriangleArray triangles;
  DtmHull hull;

  void build() {
    std::vector<DtmPoint*> points = set.sorted();
    TinLog log;
    triangles = std::move(*triangulate_points(points, log));
    hull = *build_hull(triangles, log);
  }
};

double plane(double x, double y) { return 312.5 + 0.037 * x - 0.081 * y; }

bool holds(const DtmTriangle& t, double x, double y) {
  DtmPoint p;
  p.x = x;
  p.y = y;
  for (int i = 0; i < 3; ++i)
    if (testing::orient(*t.corners[i], *t.corners[edge_end(i)], p) < -1e-9) return false;
  return true;
}

TEST(TriangleLocation, HeightsOnAPlaneAreExactWithAndWithoutAHint) {
  Tin tin;
  testing::add_random(tin.set, 3000, 41);
  for (DtmPoint* p : tin.set.made()) p->z = plane(p->x, p->y);
  tin.build();

  PointSet queries;
  testing::add_random(queries, 2000, 42, 800.0);
  const DtmTriangle* hint = nullptr;
  for (DtmPoint* q : queries.made()) {
    const double x = q->x + 100.0;
    const double y = q->y + 100.0;
    DtmTriangle* t = find_triangle(tin.hull, x, y);
    ASSERT_TRUE(t);
    EXPECT_TRUE(holds(*t, x, y));
    EXPECT_EQ(find_triangle(tin.hull, x, y, hint), t);
    double z = 0.0;
    ASSERT_TRUE(triangle_height(*t, x, y, z));
    EXPECT_NEAR(z, plane(x, y), 1e-9);
    auto projected = project_point(tin.hull, {x, y, -5.0}, hint);
    ASSERT_TRUE(projected);
    EXPECT_NEAR((*projected)[2], plane(x, y), 1e-9);
    hint = t;
  }
}

TEST(TriangleLocation, PointsOutsideTheTinAreReportedOutside) {
  Tin tin;
  testing::add_random(tin.set, 500, 43);
  tin.build();
  const DtmTriangle* hint = &tin.triangles.triangles()[0];
  for (auto [x, y] : std::vector<std::pair<double, double>>{
           {-1.0, 500.0}, {1001.0, 500.0}, {500.0, -0.5}, {500.0, 1200.0}, {-1e6, -1e6}, {2e3, 3e3}}) {
    SCOPED_TRACE(::testing::Message() << x << ", " << y);
    EXPECT_EQ(find_triangle(tin.hull, x, y), nullptr);
    EXPECT_EQ(find_triangle(tin.hull, x, y, hint), nullptr);
    EXPECT_FALSE(project_point(tin.hull, {x, y, 0.0}));
  }
  EXPECT_EQ(find_triangle(DtmHull{}, 500.0, 500.0), nullptr);
}

// A 10 m grid with the plane's heights cut to an L-shaped boundary: the
// quarter beyond x = 40 and y = 40 is left out.
struct LShapedTin {
  PointSet set;
  DtmLineSet lines;
  std::optional<DtmTriangleArray> triangles;
  std::optional<DtmHull> hull;

  LShapedTin() {
    testing::add_grid(set, 11, 11, 10.0);
    for (DtmPoint* p : set.made()) p->z = plane(p->x, p->y);
    auto p = [&](int i, int j) { return set.made()[j * 11 + i]; };
    lines.lines.push_back(
        testing::make_line({p(0, 0), p(10, 0), p(10, 4), p(4, 4), p(4, 10), p(0, 10)}, kBoundaryLine, true));
    TinLog log;
    select_inside_points(set.made(), lines, log);
    triangles = triangulate_points(*lines.inside, log);
    if (triangles && insert_breaklines(*triangles, lines.lines, log)) hull = build_hull(*triangles, log);
  }
};

// The hull of a TIN cut to an L-shaped boundary is not convex: a point in
// the notch is outside although hull edges lie on both sides of it.
TEST(TriangleLocation, PointInTheNotchOfAConcaveTinIsOutside) {
  LShapedTin tin;
  ASSERT_TRUE(tin.hull);
  const DtmHull* hull = &*tin.hull;
  EXPECT_EQ(hull->size(), 6u);  // grid points on the boundary between its corners are left out
  EXPECT_EQ(find_triangle(*hull, 75.0, 75.0), nullptr);
  EXPECT_EQ(find_triangle(*hull, 75.0, 75.0, &tin.triangles->triangles()[0]), nullptr);
  EXPECT_NE(find_triangle(*hull, 25.0, 75.0), nullptr);
  EXPECT_NE(find_triangle(*hull, 75.0, 25.0), nullptr);
}

// Sampling heights: every position of an L-shaped TIN's grid, the survey
// points, the hull corners (the inward one among them) and the middles of
// its edges (the topmost ones among them), lies on the surface with the
// plane's height, found with and without a hint; so do positions a rounding
// error off the hull. The notch and positions clearly off the hull are off.
TEST(TriangleLocation, EveryPositionOnTheHullOfAConcaveTinHasAHeight) {
  LShapedTin tin;
  ASSERT_TRUE(tin.hull);
  const DtmHull* hull = &*tin.hull;
  const auto on_l = [](double x, double y) {
    return x >= 0 && x <= 100 && y >= 0 && y <= 100 && !(x > 40 && y > 40);
  };
  const DtmTriangle* hint = &tin.triangles->triangles()[0];
  for (int j = -1; j <= 41; ++j)
    for (int i = -1; i <= 41; ++i) {
      const double x = 2.5 * i, y = 2.5 * j;
      SCOPED_TRACE(::testing::Message() << x << ", " << y);
      for (const DtmTriangle* from : {static_cast<const DtmTriangle*>(nullptr), hint}) {
        const DtmTriangle* t = find_triangle_on_surface(*hull, x, y, from);
        ASSERT_EQ(t != nullptr, on_l(x, y));
        if (!t) continue;
        EXPECT_TRUE(holds(*t, x, y));
        double z = 0.0;
        ASSERT_TRUE(triangle_height(*t, x, y, z));
        EXPECT_NEAR(z, plane(x, y), 1e-9);
        auto projected = project_point(*hull, {x, y, 0.0}, from);
        ASSERT_TRUE(projected);
        EXPECT_NEAR((*projected)[2], plane(x, y), 1e-9);
      }
    }
  // Grid points computed the other way round land a rounding error outside.
  for (auto [x, y] : std::vector<std::pair<double, double>>{{-1.2e-14, 50.0},
                                                            {100.0 + 1e-13, 30.0},
                                                            {20.0, 100.0 + 1e-13},
                                                            {70.0, 40.0 + 1e-13},
                                                            {40.0 + 1e-13, 85.0}})
    EXPECT_NE(find_triangle_on_surface(*hull, x, y), nullptr) << x << ", " << y;
  for (auto [x, y] : std::vector<std::pair<double, double>>{{-1e-3, 50.0}, {20.0, 100.001}, {40.001, 85.0}})
    EXPECT_EQ(find_triangle_on_surface(*hull, x, y), nullptr) << x << ", " << y;
}

// A square split along its diagonal from (0, 10) to (10, 0): the lower-left
// triangle and the upper-right one.
TEST(TriangleLocation, PointsOnEdgesAndCornersFollowTheRules) {
  Tin tin;
  DtmPoint* a = tin.set.add(0, 0);
  DtmPoint* b = tin.set.add(10, 0);
  DtmPoint* c = tin.set.add(0, 10);
  DtmPoint* d = tin.set.add(10, 10);
  tin.build();
  ASSERT_EQ(tin.triangles.count(), 2u);
  const DtmTriangle* lower = corner_index(a, &tin.triangles.triangles()[0]) >= 0
                                 ? &tin.triangles.triangles()[0]
                                 : &tin.triangles.triangles()[1];
  const DtmTriangle* upper =
      lower == &tin.triangles.triangles()[0] ? &tin.triangles.triangles()[1] : &tin.triangles.triangles()[0];
  ASSERT_GE(corner_index(d, upper), 0);
  (void)b;
  (void)c;
  struct Case {
    double x, y;
    const DtmTriangle* expected;
    const char* why;
  };
  const Case cases[] = {
      {2, 3, lower, "inside"},
      {7, 8, upper, "inside"},
      {5, 5, upper, "on the inner edge: the triangle east of it"},
      {10, 5, upper, "on the east hull edge"},
      {0, 5, lower, "on the west hull edge"},
      {5, 0, lower, "on the bottom edge"},
      {0, 0, lower, "on the bottom-left corner"},
      {5, 10, nullptr, "at the topmost y: outside"},
      {10, 10, nullptr, "the top corner: outside"},
      {10.5, 5, nullptr, "east of the hull"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    EXPECT_EQ(find_triangle(tin.hull, k.x, k.y), k.expected);
    EXPECT_EQ(find_triangle(tin.hull, k.x, k.y, lower), k.expected);
    EXPECT_EQ(find_triangle(tin.hull, k.x, k.y, upper), k.expected);
  }
}

TEST(TriangleLocation, HullRunsClockwiseWithTheTriangleOfEachEdge) {
  Tin single;
  single.set.add(0, 0);
  single.set.add(4, 0);
  single.set.add(1, 3);
  single.build();
  EXPECT_EQ(single.hull.size(), 3u);

  Tin tin;
  testing::add_random(tin.set, 1000, 44);
  tin.build();
  ASSERT_EQ(tin.hull.size(), testing::hull_edge_count(tin.triangles));
  double area = 0.0;
  for (std::size_t k = 0; k < tin.hull.size(); ++k) {
    const DtmHullNode& node = tin.hull[k];
    const DtmHullNode& next = tin.hull[(k + 1) % tin.hull.size()];
    area += node.point->x * next.point->y - next.point->x * node.point->y;
    int edge = edge_index(next.point, node.point, node.triangle);
    ASSERT_NE(edge, 0);
    EXPECT_EQ(node.triangle->neighbours[edge - 1], nullptr);
  }
  EXPECT_LT(area, 0.0);

  TinLog log;
  DtmTriangleArray empty;
  EXPECT_FALSE(build_hull(empty, log));
  EXPECT_EQ(log.texts(TinEventKind::Alert), std::vector<std::string>{"Keine Dreiecke im TIN.Abbruch"});
}

// A stored TIN read with the faces around an inner point left out has a hole
// whose edges are hull edges too. When the faces next to the hole come first
// by id, the hull must still be the outer ring, or every point of the TIN
// away from the hole would answer "outside".
TEST(TriangleLocation, TheHullOfATinWithAHoleIsItsOuterRing) {
  Tin tin;
  testing::add_grid(tin.set, 11, 11, 10.0);
  tin.build();
  const DtmPoint* centre = tin.set.made()[5 * 11 + 5];
  std::vector<const DtmTriangle*> next_to_hole, others;
  for (const DtmTriangle& t : tin.triangles.triangles()) {
    if (corner_index(centre, &t) >= 0) continue;
    bool touches = false;
    for (const DtmTriangle* n : t.neighbours) touches = touches || (n && corner_index(centre, n) >= 0);
    (touches ? next_to_hole : others).push_back(&t);
  }
  ASSERT_FALSE(next_to_hole.empty());
  std::vector<const DtmTriangle*> kept = next_to_hole;
  kept.insert(kept.end(), others.begin(), others.end());
  DtmTriangleArray holed = testing::copy_of(kept);

  TinLog log;
  auto hull = build_hull(holed, log);
  ASSERT_TRUE(hull);
  EXPECT_EQ(hull->size(), 40u);
  double doubled_area = 0.0;
  for (std::size_t k = 0; k < hull->size(); ++k) {
    const DtmPoint& a = *(*hull)[k].point;
    const DtmPoint& b = *(*hull)[(k + 1) % hull->size()].point;
    doubled_area += a.x * b.y - b.x * a.y;
  }
  EXPECT_DOUBLE_EQ(doubled_area, -2.0 * 100.0 * 100.0);  // clockwise round the grid
  EXPECT_NE(find_triangle(*hull, 15.0, 15.0), nullptr);
  EXPECT_NE(find_triangle(*hull, 85.0, 35.0), nullptr);
  EXPECT_EQ(find_triangle(*hull, 51.0, 52.0), nullptr);  // in the hole
  EXPECT_EQ(find_triangle(*hull, 115.0, 15.0), nullptr);
}

TEST(TriangleLocation, ExitNormalAndFall) {
  PointSet set;
  DtmTriangle t;
  t.corners = {set.add(0, 0, 0), set.add(10, 0, 10), set.add(0, 10, 0)};  // rises with x

  struct Case {
    double dx, dy;
    int result;
    Vec3 exit;
  };
  // Rays from (2, 2).
  const Case cases[] = {
      {1, 0, 5, {8, 2, 8}},                    // east: edge 1 from (10, 0) to (0, 10)
      {-1, 0, 6, {0, 2, 0}},                   // west: edge 2 back to (0, 0)
      {0, -1, 4, {2, 0, 2}},                   // south: edge 0
      {3, 3, 5, {5, 5, 5}},  {-1, -1, 0, {}},  // through the corner (0, 0)
      {0, 0, 0, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.dx << ", " << k.dy);
    Vec3 exit{};
    ASSERT_EQ(triangle_exit(t, 2.0, 2.0, k.dx, k.dy, exit), k.result);
    if (k.result) {
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(exit[i], k.exit[i], 1e-12);
    }
  }

  Vec3 n;
  ASSERT_TRUE(triangle_normal(&t, n));
  EXPECT_NEAR(n[0], -std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(n[1], 0.0, 1e-12);
  EXPECT_NEAR(n[2], std::sqrt(0.5), 1e-12);
  EXPECT_FALSE(triangle_normal(nullptr, n));

  Tin rising;
  testing::add_grid(rising.set, 5, 5);
  for (DtmPoint* p : rising.set.made()) p->z = p->x;
  rising.build();
  auto fall = fall_vector_at(rising.hull, 1.5, 1.2);
  ASSERT_TRUE(fall);
  EXPECT_NEAR((*fall)[0], -std::sqrt(0.5), 1e-12);
  EXPECT_NEAR((*fall)[1], 0.0, 1e-12);
  EXPECT_NEAR((*fall)[2], -std::sqrt(0.5), 1e-12);
  for (DtmPoint* p : rising.set.made()) p->z = 7.0;
  EXPECT_EQ(*fall_vector_at(rising.hull, 1.5, 1.2), (Vec3{0, 0, 0}));
  auto up = normal_at(rising.hull, 1.5, 1.2);
  ASSERT_TRUE(up);
  EXPECT_EQ((*up)[2], 1.0);
  EXPECT_FALSE(normal_at(rising.hull, 9.0, 1.2));
}

TEST(TriangleLocation, LongTracedPathIsFreedWithoutRecursion) {
  std::unique_ptr<TraceNode> path;
  for (int i = 0; i < 1'000'000; ++i) path = new_trace_node({double(i), 0.0, 0.0}, nullptr, std::move(path));
  EXPECT_EQ(path->x, 999999.0);
  EXPECT_EQ(path->next->x, 999998.0);
  path.reset();
}

}  // namespace
}  // namespace ov::terrain
