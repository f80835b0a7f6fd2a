// Plane and vector arithmetic: the intersection flags at segment ends, arcs
// from bulges, angles and the zero-vector answers callers test for.
#include "terrain/tin/VectorGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "terrain/tin/DtmTriangle.h"

namespace ov::terrain {
namespace {

constexpr double kPi = std::numbers::pi;

// As the cases show, 1 means the crossing lies on AB with its ends, 2 the same for CD, 4 strictly
// inside AB and 8 strictly inside CD. A crossing at C therefore gives 1 | 2 | 4. The height comes
// from CD: it climbs from 0 to 10 and is crossed half-way, so z is 5 although AB lies at 0.
// Parallel lines give 0 and the end of CD nearer to A in plan; in the tie case C would be nearer
// in space, yet D is expected.
TEST(VectorGeometry, IntersectLinesFlags) {
  struct Case {
    const char* what;
    double a[3], b[3], c[3], d[3];
    int flags;
    double x, y, z;
  } cases[] = {
      {"crossing inside both", {0, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 10}, 15, 5, 0, 5},
      {"crossing exactly at A: on AB, not inside",
       {0, 0, 0},
       {10, 0, 0},
       {0, -5, 0},
       {0, 5, 0},
       1 | 2 | 8,
       0,
       0,
       0},
      {"crossing at B", {0, 0, 0}, {10, 0, 0}, {10, -5, 0}, {10, 5, 0}, 1 | 2 | 8, 10, 0, 0},
      {"crossing at C", {0, 0, 0}, {10, 0, 0}, {4, 0, 1}, {4, 8, 9}, 1 | 2 | 4, 4, 0, 1},
      {"beyond B, inside CD", {0, 0, 0}, {10, 0, 0}, {12, -1, 0}, {12, 1, 0}, 2 | 8, 12, 0, 0},
      {"before C, inside AB", {0, 0, 0}, {10, 0, 0}, {3, 2, 0}, {3, 6, 0}, 1 | 4, 3, 0, 0},
      {"within the slack past B",
       {0, 0, 0},
       {1, 0, 0},
       {1 + 5e-11, -1, 0},
       {1 + 5e-11, 1, 0},
       1 | 2 | 8,
       1,
       0,
       0},
      {"parallel: nearer end C", {0, 0, 0}, {10, 0, 0}, {1, 1, 3}, {9, 1, 4}, 0, 1, 1, 3},
      {"parallel: nearer end D", {0, 0, 0}, {10, 0, 0}, {9, 1, 3}, {-1, 1, 4}, 0, -1, 1, 4},
      {"parallel: tie gives D", {0, 0, 0}, {10, 0, 0}, {-2, 1, 3}, {2, 1, 4}, 0, 2, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No case expects -99, so a coordinate left unwritten fails, for parallel lines too.
    double x[3] = {-99, -99, -99};
    EXPECT_EQ(intersect_lines2d(c.a, c.b, c.c, c.d, x), c.flags);
    EXPECT_NEAR(x[0], c.x, 1e-9);
    EXPECT_NEAR(x[1], c.y, 1e-9);
    EXPECT_NEAR(x[2], c.z, 1e-9);
  }
}

// A bulge is the tangent of a quarter of the arc's angle: tan(pi/8) spans pi/2, and over a chord
// of 2 the radius is 2 / (2 sin(pi/4)) = sqrt(2). The sign gives the direction of travel and
// passes to the radius. A bulge of 0 must still overwrite centre and radius, with zeros.
TEST(VectorGeometry, BulgeArcCentreAndSignedRadius) {
  struct Case {
    double a[3], b[3], bulge;
    double cx, cy, r;
  } cases[] = {
      {{0, 0, 0}, {2, 0, 0}, 1.0, 1, 0, 1},    // half circle counter-clockwise: centre between
      {{0, 0, 0}, {2, 0, 0}, -1.0, 1, 0, -1},  // clockwise: negative radius
      {{0, 0, 0}, {0, 2, 0}, std::tan(kPi / 8), -1, 1, std::sqrt(2.0)},  // quarter circle
      {{5, 5, 0}, {9, 9, 0}, 0.0, 0, 0, 0},                              // no arc
  };
  for (const auto& c : cases) {
    double centre[3] = {-99, -99, -99};
    double r = -99;
    bulge_arc(c.a, c.b, c.bulge, centre, &r);
    EXPECT_NEAR(centre[0], c.cx, 1e-12);
    EXPECT_NEAR(centre[1], c.cy, 1e-12);
    EXPECT_NEAR(r, c.r, 1e-12);
    if (c.bulge != 0.0) {
      // Both ends lie on the circle.
      EXPECT_NEAR(plan_distance(centre, c.a), std::fabs(r), 1e-12);
      EXPECT_NEAR(plan_distance(centre, c.b), std::fabs(r), 1e-12);
    }
  }
}

// Directions count counter-clockwise from the x axis and stay in [0, 2 pi): from (1, 1) to (2, 0)
// is 7 pi / 4, not -pi / 4.
TEST(VectorGeometry, DirectionAndAngleDelta) {
  const double o[3] = {1, 1, 0};
  struct {
    double to[3];
    double angle;
  } directions[] = {{{2, 1, 0}, 0},
                    {{1, 2, 0}, kPi / 2},
                    {{0, 1, 0}, kPi},
                    {{1, 0, 0}, 3 * kPi / 2},
                    {{2, 0, 0}, 7 * kPi / 4}};
  for (const auto& d : directions) EXPECT_NEAR(direction_angle(o, d.to), d.angle, 1e-12);

  // The delta is b - a brought into [0, 2 pi), so the order of the arguments matters: from 0 to
  // -pi / 2 gives 3 pi / 2. The last case has ten full turns to take off as well.
  struct {
    double a, b, delta;
  } deltas[] = {{3 * kPi / 2, kPi / 2, kPi},
                {kPi / 2, 3 * kPi / 2, kPi},
                {1, 1, 0},
                {0, -kPi / 2, 3 * kPi / 2},
                {20 * kPi + 0.5, 0.25, 2 * kPi - 0.25}};
  for (const auto& d : deltas) EXPECT_NEAR(angle_delta(d.a, d.b), d.delta, 1e-9);
  // An invalid angle answers at once instead of turning for ever.
  EXPECT_TRUE(std::isnan(angle_delta(std::nan(""), 0.0)));
  const double far = angle_delta(1e6, 0.0);
  EXPECT_GE(far, 0.0);
  EXPECT_LT(far, 2 * kPi);
}

TEST(VectorGeometry, ZeroVectorsAreReportedAndLeaveTheirOutput) {
  const double zero[3] = {0, 0, 0};
  const double x[3] = {3, 0, 0};
  const double y[3] = {0, 2, 0};
  double out[3] = {7, 7, 7};
  EXPECT_EQ(cross3(x, y, out), kVectorOk);
  EXPECT_EQ(out[2], 6.0);
  EXPECT_EQ(cross3(x, x, out), kVectorFailed);

  double v[3] = {0, 0, 0};
  EXPECT_EQ(normalize3(v), kVectorFailed);
  double w[3] = {0, 3, 4};
  EXPECT_EQ(normalize3(w), kVectorOk);
  EXPECT_DOUBLE_EQ(w[2], 0.8);

  double u[3] = {7, 7, 7};
  // unit3 answers 1 or 0, unlike the kVector codes above, and must leave u at its 7s when the
  // input has no length.
  EXPECT_EQ(unit3(zero, u), 0);
  EXPECT_EQ(u[0], 7.0);
  EXPECT_EQ(unit3(x, u), 1);
  EXPECT_EQ(u[0], 1.0);

  // (C - A) x (B - A): for A, B, C counter-clockwise the normal points down.
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0}, on_line[3] = {2, 0, 0};
  double n[3];
  EXPECT_EQ(plane_normal(a, b, c, n), 1);
  EXPECT_DOUBLE_EQ(n[2], -1.0);
  EXPECT_EQ(plane_normal(a, b, on_line, n), 0);

  // For the same input sub3 returns 0 and diff3 returns 1, so a caller cannot swap them when it
  // tests the result.
  EXPECT_EQ(sub3(x, y, out), 0);
  EXPECT_EQ(diff3(x, y, out), 1);
  EXPECT_EQ(out[1], -2.0);
}

TEST(VectorGeometry, TriangleAreaInPlan) {
  DtmPoint p[3];
  // The three heights differ, yet the area stays 4 * 3 / 2 = 6, because z does not count.
  p[0].x = 0, p[0].y = 0, p[0].z = 5;
  p[1].x = 4, p[1].y = 0, p[1].z = 9;
  p[2].x = 0, p[2].y = 3, p[2].z = 1;
  DtmTriangle t;
  t.corners = {&p[0], &p[1], &p[2]};
  EXPECT_DOUBLE_EQ(triangle_area2d(&t), 6.0);
  t.corners = {&p[0], &p[2], &p[1]};  // clockwise: the same area
  EXPECT_DOUBLE_EQ(triangle_area2d(&t), 6.0);
  EXPECT_EQ(triangle_area2d(nullptr), 0.0);
}

}  // namespace
}  // namespace ov::terrain
