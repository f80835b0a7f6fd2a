/*
 * Checks tolerances, angles, rotations, direction tests and projections of points and vectors.
 * Comparisons use the tolerance passed in or else a global one, which is exchanged for the length
 * of a block through a scoped object. Several operations, such as rotateBy, change their object
 * and also return the result, so the tests set variables afresh between uses. Input without a
 * usable direction is expected to leave the value unchanged or make a direction test false. Tables
 * of cases sit close to both sides of the limits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/cad/ge/Geometry.h"
#include "platform/cad/ge/tests/GeTestSupport.h"

namespace {

using ge_test::kPi;
using ge_test::near;

TEST(GeTolerance, DefaultsAndGlobalToleranceDriveDefaultArguments) {
  const AcGeTol tol;
  EXPECT_EQ(tol.equalPoint(), 1e-10);
  EXPECT_EQ(tol.equalVector(), 1e-10);
  const AcGePoint3d a(1, 2, 3);
  // The gap of 1e-7 lies between the default tolerance 1e-10 and the coarse 1e-6, so the answer
  // shows which one is in force.
  const AcGePoint3d b(1, 2, 3 + 1e-7);
  EXPECT_FALSE(a == b);
  {
    AcGeTol coarse;
    coarse.setEqualPoint(1e-6);
    // Lives to the end of this block, after which the previous tolerance is back, as the last
    // check shows. A tolerance left in place would reach the other tests in the process.
    ge_test::ScopedGlobalTol scoped(coarse);
    // Every call without a tolerance follows the global one.
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.isEqualTo(b));
    EXPECT_TRUE(AcGeLineSeg3d(a, AcGePoint3d(5, 2, 3)).isOn(b));
  }
  EXPECT_FALSE(a.isEqualTo(b));
}

TEST(GePoint, EqualityIsADistanceAtMostTheTolerance) {
  struct Case {
    double offset;
    double tolerance;
    bool equal;
  };
  const Case cases[] = {
      {0.0, 1e-10, true},   {0.5e-10, 1e-10, true}, {2e-10, 1e-10, false},
      {0.9e-6, 1e-6, true}, {1.1e-6, 1e-6, false},  {1e-3, 1e-6, false},
  };
  for (const Case& c : cases) {
    const AcGeTol tol(c.tolerance, 1e-10);
    // The offset lies along a diagonal, so the test is on the distance and
    // not on each coordinate.
    const double d = c.offset / std::sqrt(3.0);
    // The row with offset 1.1e-6 tells the two rules apart: each coordinate differs by only about
    // 0.64e-6, within 1e-6, but the distance is beyond it.
    EXPECT_EQ(AcGePoint3d(10, 20, 30).isEqualTo(AcGePoint3d(10 + d, 20 + d, 30 + d), tol), c.equal)
        << "offset " << c.offset << " tolerance " << c.tolerance;
    const double d2 = c.offset / std::sqrt(2.0);
    EXPECT_EQ(AcGePoint2d(10, 20).isEqualTo(AcGePoint2d(10 + d2, 20 - d2), tol), c.equal);
  }
}

// With a reference the result runs over the full turn, and the reference sets the sense: from y to
// x about Z is 3/4 of a turn, and flipping the reference turns a quarter into three quarters.
TEST(GeVector, AngleToWithAReferenceRunsCounterClockwiseAboutIt) {
  struct Case {
    AcGeVector3d from, to, ref;
    double angle;
  };
  const AcGeVector3d x = AcGeVector3d::kXAxis, y = AcGeVector3d::kYAxis, z = AcGeVector3d::kZAxis;
  const Case cases[] = {
      {x, y, z, kPi / 2},
      {y, x, z, 3 * kPi / 2},
      {x, y, -z, 3 * kPi / 2},
      {x, x, z, 0.0},
      {x, -x, z, kPi},
      {x, AcGeVector3d(1, -1, 0), z, 7 * kPi / 4},
      // A vector out of the reference plane: its angle is measured in space.
      {x, AcGeVector3d(0, 1, 1), z, kPi / 2},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.from.angleTo(c.to, c.ref), c.angle, 1e-12) << ge_test::text(c.to);
  }
  // Without a reference the angle is the smaller one between the vectors, so the same pair that
  // gave 7/4 pi above gives pi / 4.
  EXPECT_NEAR(x.angleTo(AcGeVector3d(1, -1, 0)), kPi / 4, 1e-12);
  // The angle of a single 2D vector is measured counter-clockwise from X over the full turn,
  // whereas angleTo between two 2D vectors has no sign.
  EXPECT_NEAR(AcGeVector2d(0, -1).angle(), 3 * kPi / 2, 1e-12);
  EXPECT_NEAR(AcGeVector2d(1, 0).angleTo(AcGeVector2d(0, -1)), kPi / 2, 1e-12);
}

TEST(GeVector, RotationIsCounterClockwiseAboutTheAxis) {
  AcGeVector3d v = AcGeVector3d::kXAxis;
  EXPECT_TRUE(near(v.rotateBy(kPi / 2, AcGeVector3d::kZAxis), AcGeVector3d::kYAxis, 1e-15));
  // Set again because rotateBy turned v itself.
  v = AcGeVector3d::kXAxis;
  EXPECT_TRUE(near(v.rotateBy(kPi / 2, -AcGeVector3d::kZAxis), -AcGeVector3d::kYAxis, 1e-15));
  v = AcGeVector3d::kYAxis;
  // The axis has length 5, which must not stretch the result.
  EXPECT_TRUE(near(v.rotateBy(kPi / 2, AcGeVector3d::kXAxis * 5.0), AcGeVector3d::kZAxis, 1e-15));
  // Rotation about a tilted axis keeps the length and the angle to the axis.
  const AcGeVector3d axis(1, 2, 3);
  AcGeVector3d w(3, -1, 2);
  // Both vectors have length sqrt(14) and their dot product is 7, so the angle is pi / 3. Rotation
  // must keep it.
  const double before = w.angleTo(axis);
  w.rotateBy(1.1, axis);
  EXPECT_NEAR(w.length(), std::sqrt(14.0), 1e-12);
  EXPECT_NEAR(w.angleTo(axis), before, 1e-12);

  AcGeVector2d u = AcGeVector2d::kXAxis;
  EXPECT_TRUE(near(u.rotateBy(kPi / 2), AcGeVector2d::kYAxis, 1e-15));
  AcGePoint3d p(2, 1, 5);
  // A half turn about the vertical through (1, 1) takes x from 2 to 0 and leaves z at 5.
  EXPECT_TRUE(near(p.rotateBy(kPi, AcGeVector3d::kZAxis, AcGePoint3d(1, 1, 0)), AcGePoint3d(0, 1, 5), 1e-12));
}

TEST(GeVector, DirectionTestsCompareUnitVectorsWithTheVectorTolerance) {
  struct Case {
    AcGeVector3d a, b;
    bool parallel, codirectional, perpendicular;
  };
  const AcGeVector3d x = AcGeVector3d::kXAxis;
  // Lengths from 1e-3 to 1e6 make no difference, since only directions are compared. Opposite
  // vectors are parallel but not codirectional.
  const Case cases[] = {
      {x, x * 1e6, true, true, false},
      {x, -x * 1e-3, true, false, false},
      // An angle of 0.5e-10 is within the default tolerance, 1e-9 is not.
      {x, AcGeVector3d(1, 0.5e-10, 0), true, true, false},
      {x, AcGeVector3d(1, 1e-9, 0), false, false, false},
      {x, AcGeVector3d(0.5e-10, 1, 0), false, false, true},
      {x, AcGeVector3d(1e-9, 1, 0), false, false, false},
      {x, AcGeVector3d(0, 3, 4), false, false, true},
      // The zero vector has no direction.
      {x, AcGeVector3d(), false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.isParallelTo(c.b), c.parallel) << ge_test::text(c.b);
    EXPECT_EQ(c.a.isCodirectionalTo(c.b), c.codirectional) << ge_test::text(c.b);
    EXPECT_EQ(c.a.isPerpendicularTo(c.b), c.perpendicular) << ge_test::text(c.b);
    const AcGeVector2d a2(c.a.x, c.a.y), b2(c.b.x, c.b.y);
    // The 2D vectors drop z, so they have the same direction as the 3D ones only where z is zero.
    // The row with the zero vector passes through here too.
    if (c.b.z == 0.0) {
      EXPECT_EQ(a2.isParallelTo(b2), c.parallel) << ge_test::text(c.b);
    }
  }
  // Only the second, vector part of the tolerance applies: the deviation 1e-7 is within 1e-6 but
  // far outside the point part 1e-10.
  EXPECT_TRUE(AcGeVector3d(1, 0, 0).isParallelTo(AcGeVector3d(1, 1e-7, 0), AcGeTol(1e-10, 1e-6)));
}

TEST(GeVector, PerpVectorFollowsTheArbitraryAxisRule) {
  struct Case {
    AcGeVector3d normal, expected;
  };
  const double s = 1.0 / std::sqrt(2.0);
  // Away from Z the result is Z x normal, so (1, 1, 0) gives (-1, 1, 0) at unit length. Near Z it
  // is Y x normal, which explains why -Z yields -X and (0.01, 0, 1) yields (1, 0, -0.01) before
  // scaling.
  const Case cases[] = {
      {AcGeVector3d::kZAxis, AcGeVector3d::kXAxis},
      {AcGeVector3d(0, 0, -7), -AcGeVector3d::kXAxis},
      {AcGeVector3d::kXAxis, AcGeVector3d::kYAxis},
      {AcGeVector3d(1, 1, 0), AcGeVector3d(-s, s, 0)},
      // Just inside the 1/64 cone round Z the world Y axis is used.
      {AcGeVector3d(0.01, 0, 1), AcGeVector3d(1, 0, -0.01).normal()},
  };
  for (const Case& c : cases) {
    const AcGeVector3d perp = c.normal.perpVector();
    EXPECT_TRUE(near(perp, c.expected, 1e-12)) << ge_test::text(c.normal);
    EXPECT_TRUE(perp.isPerpendicularTo(c.normal));
    EXPECT_TRUE(perp.isUnitLength());
  }
  // No direction can be chosen for a zero vector, so the answer is zero as well and callers must
  // allow for it.
  EXPECT_TRUE(AcGeVector3d().perpVector().isZeroLength());
}

TEST(GeVector, NormalOfAZeroVectorLeavesItUnchanged) {
  AcGeVector3d v(1e-12, 0, 0);
  // The length 1e-12 is below the default tolerance, so the vector counts as zero. The tolerance
  // 0.0 demands the very same values instead of a blown-up unit vector.
  EXPECT_TRUE(near(v.normal(), v, 0.0));
  EXPECT_TRUE(near(AcGeVector3d(0, 3, 4).normal(), AcGeVector3d(0, 0.6, 0.8), 1e-15));
  EXPECT_TRUE(near(AcGeVector2d(0, -2).normalize(), AcGeVector2d(0, -1), 1e-15));
}

TEST(GeVector, ProjectionsOntoPlanes) {
  const AcGeVector3d v(3, 4, 5);
  // The normal's length 2 must not affect the result: only the part along its direction is
  // removed.
  EXPECT_TRUE(near(v.orthoProject(AcGeVector3d::kZAxis * 2.0), AcGeVector3d(3, 4, 0), 1e-15));
  // Along a slanted direction onto the XY plane.
  EXPECT_TRUE(near(v.project(AcGeVector3d::kZAxis, AcGeVector3d(1, 0, 1)), AcGeVector3d(-2, 4, 0), 1e-12));
  // A direction in the plane cannot project: the vector stays.
  EXPECT_TRUE(near(v.project(AcGeVector3d::kZAxis, AcGeVector3d::kXAxis), v, 0.0));
}

TEST(GePoint, ProjectionAndPlaneCoordinatesRoundTrip) {
  // The axes are neither perpendicular nor of unit length, so coordinates cannot be found by plain
  // dot products with them.
  const AcGePlane tilted(AcGePoint3d(1, 2, 3), AcGeVector3d(2, 0, 0), AcGeVector3d(1, 1, 1));
  const AcGePoint3d p(4, -1, 7);
  const AcGePoint3d foot = p.orthoProject(tilted);
  EXPECT_TRUE(tilted.isOn(foot));
  EXPECT_TRUE((p - foot).isParallelTo(tilted.normal()));
  // Plane coordinates of the foot in the skewed axes, and back.
  const AcGePoint2d uv = p.convert2d(tilted);
  EXPECT_TRUE(near(AcGePoint3d(tilted, uv), foot, 1e-12));
  EXPECT_TRUE(near(uv.convert3d(tilted), foot, 1e-12));
  // Here the axis lengths do count: (1, 2, 3) + 1 * (2, 0, 0) + 2 * (1, 1, 1) = (5, 4, 5).
  EXPECT_TRUE(near(AcGePoint3d(tilted, AcGePoint2d(1, 2)), AcGePoint3d(5, 4, 5), 1e-12));
  const AcGeVector3d inPlane(3, 1, 1);  // 1 u + 1 v
  // Vectors convert without the plane's origin, so only the axes take part.
  EXPECT_TRUE(near(inPlane.convert2d(tilted), AcGeVector2d(1, 1), 1e-12));
  EXPECT_TRUE(near(AcGeVector2d(1, 1).convert3d(tilted), inPlane, 1e-12));

  // Along a direction: the jig's view-direction projection.
  const AcGePoint3d moved = p.project(AcGePlane::kXYPlane, AcGeVector3d(1, 0, -1));
  // Seven steps along (1, 0, -1) bring z from 7 to 0 and move x from 4 to 11.
  EXPECT_TRUE(near(moved, AcGePoint3d(11, -1, 0), 1e-12));
  // A direction inside the plane leaves the point as it was.
  EXPECT_TRUE(near(p.project(AcGePlane::kXYPlane, AcGeVector3d::kXAxis), p, 0.0));
}

TEST(GePoint, MirrorAndScale) {
  AcGePoint3d p(1, 2, 3);
  // The plane is z = 1, so z = 3, which is 2 above it, goes to -1.
  EXPECT_TRUE(near(p.mirror(AcGePlane(AcGePoint3d(0, 0, 1), AcGeVector3d::kZAxis)), AcGePoint3d(1, 2, -1)));
  AcGePoint2d q(3, 3);
  // The offset (2, 2) from the fixed point (1, 1) doubles to (4, 4), giving (5, 5).
  EXPECT_TRUE(near(q.scaleBy(2.0, AcGePoint2d(1, 1)), AcGePoint2d(5, 5)));
}

}  // namespace
