/*
 * Checks how planes are built, measured, intersected and transformed, using positions that can be
 * verified by hand. A plane keeps an origin with u and v axes as given, while its normal is a unit
 * vector whose side follows from the order of the axes. Degenerate input yields an invalid plane
 * that answers false to the tests tried here, so callers can ask without a check beforehand.
 * Intersections return a bool and deliver the point or line through an argument that matters only
 * on success.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/cad/ge/Geometry.h"
#include "platform/cad/ge/tests/GeTestSupport.h"

namespace {

using ge_test::near;

// The axes run from the middle point to the outer two and keep their lengths 2 and 3; only the
// normal is brought to unit length.
TEST(GePlane, ThreePointsPutTheOriginAtTheMiddleOne) {
  const AcGePoint3d u(2, 0, 0), origin(0, 0, 0), v(0, 3, 0);
  const AcGePlane plane(u, origin, v);
  AcGePoint3d o;
  AcGeVector3d uAxis, vAxis;
  plane.get(o, uAxis, vAxis);
  EXPECT_TRUE(near(o, origin));
  EXPECT_TRUE(near(uAxis, AcGeVector3d(2, 0, 0)));
  EXPECT_TRUE(near(vAxis, AcGeVector3d(0, 3, 0)));
  EXPECT_TRUE(near(plane.normal(), AcGeVector3d::kZAxis));
  // The other turn gives the opposite normal.
  EXPECT_TRUE(near(AcGePlane(v, origin, u).normal(), -AcGeVector3d::kZAxis));
  EXPECT_TRUE(near(AcGePlane(AcGePoint3d(1, 1, 1), AcGeVector3d(0, 0, 5)).normal(), AcGeVector3d::kZAxis));
}

TEST(GePlane, VerticalPlanesArePerpendicularToTheXYPlane) {
  // The jig's test: a plane through three points of one vertical plane.
  const AcGePlane vertical(AcGePoint3d(0, 0, 5), AcGePoint3d(1, 1, 2), AcGePoint3d(3, 3, 9));
  EXPECT_TRUE(vertical.isValid());
  // The three points all have x = y, so the normal is horizontal, along (-1, 1, 0). Moving the
  // last point to (3, 2, 9) below gives the normal a z part and the test fails.
  EXPECT_TRUE(vertical.isPerpendicularTo(AcGePlane::kXYPlane));
  const AcGePlane slanted(AcGePoint3d(0, 0, 5), AcGePoint3d(1, 1, 2), AcGePoint3d(3, 2, 9));
  EXPECT_FALSE(slanted.isPerpendicularTo(AcGePlane::kXYPlane));
  // Points on one line span no plane: no normal, and no direction test holds.
  const AcGePlane none(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1), AcGePoint3d(2, 2, 2));
  EXPECT_FALSE(none.isValid());
  EXPECT_FALSE(none.isPerpendicularTo(AcGePlane::kXYPlane));
  EXPECT_FALSE(none.isParallelTo(AcGePlane::kXYPlane));
  AcGeLine3d line;
  EXPECT_FALSE(none.intersectWith(AcGePlane::kXYPlane, line));
  // The point and two axes form of set.
  AcGePlane plane;
  plane.set(AcGePoint3d(1, 0, 0), AcGeVector3d(1, 1, 0), AcGeVector3d::kZAxis);
  EXPECT_TRUE(plane.isPerpendicularTo(AcGePlane::kXYPlane));
  // From (1, 0, 0) the offset is (2, 2, -4), that is 2 along the first axis and -4 along Z.
  EXPECT_TRUE(plane.isOn(AcGePoint3d(3, 2, -4)));
}

TEST(GePlane, DistancesAndClosestPoint) {
  const AcGePlane plane(AcGePoint3d(0, 0, 2), AcGeVector3d(0, 0, 1));
  // The sign is taken against the normal: z = -1 lies 3 below the plane z = 2, and distanceTo
  // drops the sign.
  EXPECT_DOUBLE_EQ(plane.signedDistanceTo(AcGePoint3d(5, 5, -1)), -3.0);
  EXPECT_DOUBLE_EQ(plane.distanceTo(AcGePoint3d(5, 5, -1)), 3.0);
  EXPECT_TRUE(near(plane.closestPointTo(AcGePoint3d(5, 6, 7)), AcGePoint3d(5, 6, 2)));
  // The default point tolerance of 1e-10 decides: half of it off the plane still counts as on,
  // twice it does not.
  EXPECT_TRUE(plane.isOn(AcGePoint3d(9, 9, 2 + 0.5e-10)));
  EXPECT_FALSE(plane.isOn(AcGePoint3d(9, 9, 2 + 2e-10)));
}

TEST(GePlane, IntersectionWithStraightEntities) {
  const AcGePlane plane(AcGePoint3d(0, 0, 1), AcGeVector3d::kZAxis);
  struct Case {
    std::string name;
    // A pointer to the base class lets one table hold lines, segments and rays, and a shared one
    // can be copied out of the initializer list.
    std::shared_ptr<AcGeLinearEnt3d> entity;
    bool meets;
    AcGePoint3d at;
  };
  // The plane is z = 1. The crossing line falls by 1 per step from z = 5, so four steps reach (4,
  // 0, 1). A line lying in the plane has no single common point and counts as not meeting, while a
  // segment's end point belongs to it.
  const std::vector<Case> cases = {
      {"line crossing", std::make_shared<AcGeLine3d>(AcGePoint3d(0, 0, 5), AcGeVector3d(1, 0, -1)), true,
       AcGePoint3d(4, 0, 1)},
      {"line parallel", std::make_shared<AcGeLine3d>(AcGePoint3d(0, 0, 5), AcGeVector3d::kXAxis), false, {}},
      {"line in the plane",
       std::make_shared<AcGeLine3d>(AcGePoint3d(0, 0, 1), AcGeVector3d::kYAxis),
       false,
       {}},
      {"segment reaching", std::make_shared<AcGeLineSeg3d>(AcGePoint3d(1, 1, 0), AcGePoint3d(1, 1, 3)), true,
       AcGePoint3d(1, 1, 1)},
      {"segment ending on it", std::make_shared<AcGeLineSeg3d>(AcGePoint3d(1, 1, 0), AcGePoint3d(1, 1, 1)),
       true, AcGePoint3d(1, 1, 1)},
      {"segment short of it",
       std::make_shared<AcGeLineSeg3d>(AcGePoint3d(1, 1, 0), AcGePoint3d(1, 1, 0.999)),
       false,
       {}},
      {"ray towards", std::make_shared<AcGeRay3d>(AcGePoint3d(2, 0, 4), AcGeVector3d(0, 0, -1)), true,
       AcGePoint3d(2, 0, 1)},
      {"ray away", std::make_shared<AcGeRay3d>(AcGePoint3d(2, 0, 4), AcGeVector3d(0, 0, 1)), false, {}},
  };
  for (const Case& c : cases) {
    AcGePoint3d at;
    EXPECT_EQ(plane.intersectWith(*c.entity, at), c.meets) << c.name;
    // The point is compared only on a hit, as the other rows hold just a placeholder.
    if (c.meets) {
      EXPECT_TRUE(near(at, c.at)) << c.name;
    }
  }
}

TEST(GePlane, TwoPlanesShareALine) {
  const AcGePlane floor(AcGePoint3d(0, 0, 2), AcGeVector3d::kZAxis);
  const AcGePlane wall(AcGePoint3d(3, 0, 0), AcGeVector3d(1, 1, 0));
  AcGeLine3d common;
  // The checks below read the common line, so the test stops here if there is none.
  ASSERT_TRUE(floor.intersectWith(wall, common));
  // The line runs along z = 2 and x + y = 3. Its direction may come out with either sign, which
  // the parallel test allows.
  EXPECT_TRUE(common.direction().isParallelTo(AcGeVector3d(1, -1, 0)));
  EXPECT_TRUE(floor.isOn(common.pointOnLine()));
  EXPECT_TRUE(wall.isOn(common.pointOnLine()));
  EXPECT_FALSE(floor.intersectWith(AcGePlane(AcGePoint3d(0, 0, 7), AcGeVector3d(0, 0, -1)), common));
  // Neither the side nor the length of the normal matters for coplanarity, only the shared
  // position.
  EXPECT_TRUE(floor.isCoplanarTo(AcGePlane(AcGePoint3d(5, 5, 2), AcGeVector3d(0, 0, -3))));
  EXPECT_FALSE(floor.isCoplanarTo(AcGePlane(AcGePoint3d(5, 5, 3), AcGeVector3d::kZAxis)));
}

TEST(GePlane, TransformAndParameters) {
  AcGePlane plane = AcGePlane::kXYPlane;
  // The quarter turn about X through (0, 0, 1) takes Z to -Y and the origin to (0, 1, 1), so the
  // plane becomes y = 1.
  plane.transformBy(AcGeMatrix3d::rotation(ge_test::kPi / 2, AcGeVector3d::kXAxis, AcGePoint3d(0, 0, 1)));
  EXPECT_TRUE(near(plane.normal(), -AcGeVector3d::kYAxis, 1e-12));
  EXPECT_TRUE(plane.isOn(AcGePoint3d(4, 1, 9)));
  // The point lies 2 off the plane; its parameters describe the foot of the perpendicular, so
  // evaluating them returns (4, 1, 9).
  EXPECT_TRUE(near(plane.evalPoint(plane.paramOf(AcGePoint3d(4, 3, 9))), AcGePoint3d(4, 1, 9), 1e-12));
  plane.reverseNormal();
  EXPECT_TRUE(near(plane.normal(), AcGeVector3d::kYAxis, 1e-12));
}

}  // namespace
