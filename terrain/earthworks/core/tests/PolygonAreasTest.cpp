// Areas inside a polygon: concave polygons triangulate into their own area
// whichever way they run, the TIN inside them has that plan area and on a
// 45 degree plane sqrt(2) times it as sloped area; arcs become chords.
#include "terrain/earthworks/core/PolygonAreas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "terrain/earthworks/core/tests/SurfaceMaker.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

// The third and fourth values stay 0; the fourth is the bulge, so these outlines have straight
// edges only.
std::vector<PolygonVertex> ring(std::initializer_list<std::pair<double, double>> xy) {
  std::vector<PolygonVertex> v;
  for (auto [x, y] : xy) v.push_back({x, y, 0.0, 0.0});
  return v;
}

// The triangles hold indices into the vertices, and half the cross product is a signed area. A
// clockwise triangle would count negative, so the sign is checked per triangle rather than left to
// lower the sum.
double triangles_area(const AreaPolygon& p) {
  double sum = 0.0;
  for (const auto& t : p.triangles) {
    const double a = cross_2d(p.vertices[t[0]], p.vertices[t[1]], p.vertices[t[2]]) / 2.0;
    EXPECT_GT(a, 0.0) << "every triangle counter-clockwise";
    sum += a;
  }
  return sum;
}

// The vertices are listed counter-clockwise; the area is positive and holds for either direction.
struct Shape {
  const char* name;
  std::vector<PolygonVertex> vertices;
  double area;
};

// The areas are sums of rectangles: the comb is a 60 by 10 base (600) under teeth 40 high and 10,
// 10, 10 and 5 wide (1400), 2000 in all. The last shape has a vertex in the middle of a straight
// edge, where the turn is zero.
std::vector<Shape> shapes() {
  return {
      {"L", ring({{10, 10}, {50, 10}, {50, 20}, {20, 20}, {20, 60}, {10, 60}}), 40 * 10 + 10 * 40},
      {"U", ring({{10, 10}, {60, 10}, {60, 60}, {50, 60}, {50, 20}, {20, 20}, {20, 60}, {10, 60}}),
       50 * 10 + 2 * 10 * 40},
      {"comb",
       ring({{10, 10},
             {70, 10},
             {70, 60},
             {60, 60},
             {60, 20},
             {50, 20},
             {50, 60},
             {40, 60},
             {40, 20},
             {30, 20},
             {30, 60},
             {20, 60},
             {20, 20},
             {15, 20},
             {15, 60},
             {10, 60}}),
       60 * 10 + 40 * (10 + 10 + 10 + 5)},
      {"collinear run", ring({{10, 10}, {30, 10}, {50, 10}, {50, 50}, {10, 50}}), 1600},
  };
}

TEST(PolygonAreasTest, ConcavePolygonsTriangulateIntoTheirArea) {
  for (const Shape& shape : shapes()) {
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(std::string(shape.name) + (reversed ? " clockwise" : ""));
      AreaPolygon p;
      p.vertices = shape.vertices;
      if (reversed) std::reverse(p.vertices.begin(), p.vertices.end());
      // Both directions must return the same positive area, and the vertices are put in order here
      // before they are triangulated.
      EXPECT_NEAR(make_counter_clockwise(p.vertices), shape.area, 1e-9);
      ASSERT_EQ(triangulate_polygon(p), kVectorOk);
      EXPECT_NEAR(triangles_area(p), shape.area, 1e-9);
    }
  }
  // Two vertices enclose nothing, so a failure code is expected.
  AreaPolygon two;
  two.vertices = ring({{0, 0}, {1, 1}});
  EXPECT_EQ(triangulate_polygon(two), kVectorFailed);
}

TEST(PolygonAreasTest, TinAreasInsideThePolygon) {
  const auto level = testing::grid_surface(8, 80.0, [](double, double) { return 5.0; });
  const auto slope = testing::grid_surface(8, 80.0, [](double x, double) { return x; });
  for (const Shape& shape : shapes()) {
    SCOPED_TRACE(shape.name);
    AreaPolygon p;
    p.vertices = shape.vertices;
    const double ap = make_counter_clockwise(p.vertices);
    ASSERT_EQ(triangulate_polygon(p), kVectorOk);
    double a2 = 0, a3 = 0;
    TinLog log;
    polygon_tin_areas(*level, p, &a2, &a3, log);
    EXPECT_NEAR(a2, ap, 1e-9 * ap);
    EXPECT_NEAR(a3, ap, 1e-9 * ap);
    EXPECT_FALSE(log.empty()) << "the pieces are drawn";
    // The same variables are passed again and must hold this surface's areas alone, not a running
    // sum. On z = x the slope factor is sqrt(1 + 1), so the L of 800 gives about 1131.37.
    polygon_tin_areas(*slope, p, &a2, &a3, log);
    EXPECT_NEAR(a2, ap, 1e-9 * ap);
    EXPECT_NEAR(a3, ap * std::numbers::sqrt2, 1e-9 * ap);
  }
  // Half of a polygon off the TIN: only the inner half counts.
  AreaPolygon off;
  // The polygon is 40 by 20, but the TIN ends at x = 80, which leaves 20 by 20.
  off.vertices = ring({{60, 10}, {100, 10}, {100, 30}, {60, 30}});
  make_counter_clockwise(off.vertices);
  triangulate_polygon(off);
  double a2, a3;
  TinLog log;
  polygon_tin_areas(*level, off, &a2, &a3, log);
  EXPECT_NEAR(a2, 400.0, 1e-9);
}

TEST(PolygonAreasTest, ArcsBecomeChordsFiveDegreesApart) {
  // A half circle from (0,0) to (10,0) (bulge 1), then straight back.
  std::vector<PolygonVertex> v = {{0, 0, 0, 1.0}, {10, 0, 0, 0.0}};
  // Bulge 1 is a half circle: 180 / 5 = 36 chords, hence 35 new points between the two given ones,
  // on the circle about (5, 0).
  const std::vector<PolygonVertex> split = split_arcs(v);
  ASSERT_EQ(split.size(), 2u + 35u);
  for (std::size_t i = 1; i <= 35; ++i) {
    EXPECT_NEAR(std::hypot(split[i].x - 5.0, split[i].y), 5.0, 1e-9);
    EXPECT_LT(split[i].y, 0.0) << "a positive bulge turns counter-clockwise from the start";
  }
  EXPECT_EQ(split[36].x, 10.0);
  // A negative bulge goes the other way round.
  v[0].bulge = -1.0;
  EXPECT_GT(split_arcs(v)[1].y, 0.0);
}

}  // namespace
}  // namespace ov::terrain
