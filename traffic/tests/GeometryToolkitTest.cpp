// The plan geometry of the traffic constructions.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "traffic/GeometryToolkit.h"
#include "traffic/tests/Points.h"

namespace {

using trf::intersectLineCircle;
using trf::intersectLines;

using trf::test::P;

TEST(GeometryToolkit, LineCircleTakesTheRootNearestTheFirstPoint) {
  struct Case {
    AcGePoint3d p1, p2;
    bool meets;
    AcGePoint3d expected;
    double t;
  };
  // Circle of radius 5 about the origin.
  const Case cases[] = {
      {P(-10, 0), P(10, 0), true, P(-5, 0), -0.25},  // through the centre: nearer p1
      {P(10, 0), P(-10, 0), true, P(5, 0), -0.25},
      {P(0, 0), P(10, 0), true, P(-5, 0), 0.5},    // from the centre: a tie, -b + s wins
      {P(-10, 5), P(10, 5), true, P(0, 5), -0.5},  // tangent: the foot of the perpendicular
      {P(-10, 6), P(10, 6), false, AcGePoint3d(), 0},
      {P(3, 3, 0), P(3, 3, 7), false, AcGePoint3d(), 0},  // one point in plan
  };
  for (const Case& c : cases) {
    AcGePoint3d point;
    double t = 99;
    ASSERT_EQ(intersectLineCircle(point, t, c.p1, c.p2, P(0, 0), 5.0), c.meets);
    if (!c.meets) continue;
    EXPECT_NEAR(point.x, c.expected.x, 1e-12);
    EXPECT_NEAR(point.y, c.expected.y, 1e-12);
    EXPECT_NEAR(t, c.t, 1e-12);
  }
}

TEST(GeometryToolkit, IntersectLinesGivesCornerDistancesAndCounterClockwiseAngle) {
  double angle = 0, da = 0, db = 0;
  AcGePoint3d corner;
  // Entry edge along y towards the corner, exit edge along x: an L corner.
  ASSERT_TRUE(intersectLines(angle, da, db, corner, P(0, -5), P(0, -30), P(5, 0), P(30, 0)));
  EXPECT_NEAR(corner.x, 0, 1e-12);
  EXPECT_NEAR(corner.y, 0, 1e-12);
  EXPECT_NEAR(da, 5, 1e-12);  // beyond A1, away from A2
  EXPECT_NEAR(db, 5, 1e-12);
  EXPECT_NEAR(angle, std::numbers::pi / 2, 1e-12);
  // Swapped edges give the reflex angle.
  ASSERT_TRUE(intersectLines(angle, da, db, corner, P(5, 0), P(30, 0), P(0, -5), P(0, -30)));
  EXPECT_NEAR(angle, 3 * std::numbers::pi / 2, 1e-12);
  // A shared first point: both distances 0.
  ASSERT_TRUE(intersectLines(angle, da, db, corner, P(1, 1), P(1, -9), P(1, 1), P(11, 1)));
  EXPECT_EQ(da, 0);
  EXPECT_EQ(db, 0);
  // Parallel and collinear lines.
  EXPECT_FALSE(intersectLines(angle, da, db, corner, P(0, 0), P(10, 0), P(0, 1), P(10, 1)));
  EXPECT_FALSE(intersectLines(angle, da, db, corner, P(0, 0), P(10, 0), P(20, 0), P(30, 0)));
}

TEST(GeometryToolkit, PointAtStationOffsetsToTheRight) {
  AcGePoint3d point;
  trf::pointAtStation(point, P(0, 0, 3), P(10, 0, 3), 0, 4, 2);
  EXPECT_NEAR(point.x, 4, 1e-12);
  EXPECT_NEAR(point.y, -2, 1e-12);
  EXPECT_EQ(point.z, 0);
  trf::pointAtStation(point, P(0, 0), P(0, 10), 5, 5, -1);  // left of a line going up
  EXPECT_NEAR(point.x, -1, 1e-12);
  EXPECT_NEAR(point.y, 0, 1e-12);
}

TEST(GeometryToolkit, SmallFunctions) {
  EXPECT_EQ(trf::vectorAngle(AcGeVector3d(0, 0, 5), AcGeVector3d(1, 0, 0)), 0.0);
  EXPECT_NEAR(trf::signedVectorAngle(AcGeVector3d(1, 0, 0), AcGeVector3d(0, -1, 0)), -std::numbers::pi / 2,
              1e-12);
  EXPECT_TRUE(trf::unitPlanVector(AcGeVector3d(0, 0, 5)).isZeroLength());
  EXPECT_GT(trf::signedPlanDistance(P(0, 0), P(0, 3), AcGeVector3d(1, 0, 0)), 0);  // abeam
  EXPECT_LT(trf::signedPlanDistance(P(0, 0), P(-3, 0), AcGeVector3d(1, 0, 0)), 0);
  EXPECT_FALSE(trf::isLeftOf(P(5, 0), P(0, 0), AcGeVector3d(1, 0, 0)));
  EXPECT_FALSE(trf::isLeftOf(P(5, 1e-12), P(0, 0), AcGeVector3d(1, 0, 0)));
  EXPECT_TRUE(trf::isLeftOf(P(5, 1e-9), P(0, 0), AcGeVector3d(1, 0, 0)));
  // A quarter circle of radius 10 on its chord: tan(pi/8).
  EXPECT_NEAR(trf::arcBulge(P(0, -10), P(10, 0), std::numbers::pi / 2, 10), std::tan(std::numbers::pi / 8),
              1e-12);
  EXPECT_NEAR(trf::lineAngle(P(0, 0), P(0, -1)), 3 * std::numbers::pi / 2, 1e-12);
  double tA = 0, tB = 0;
  ASSERT_TRUE(trf::intersectRays(tA, tB, P(0, 0), AcGeVector3d(2, 0, 0), P(5, -3), AcGeVector3d(0, 1, 0)));
  EXPECT_NEAR(tA, 5, 1e-12);
  EXPECT_NEAR(tB, 3, 1e-12);
}

}  // namespace
