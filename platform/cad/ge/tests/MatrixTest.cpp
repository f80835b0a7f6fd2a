/*
 * Checks the 3D and 2D matrix classes by applying matrices to points and vectors whose images can
 * be worked out by hand. The conventions pinned here are counter-clockwise rotation, products that
 * apply the right factor first, and vectors that ignore translation. Matrices come from the
 * factory functions or from setCoordSystem, whose axes become the images of the unit axes;
 * inverses and determinants are then compared with known values. The tests share no changing
 * state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/cad/ge/Geometry.h"
#include "platform/cad/ge/tests/GeTestSupport.h"

namespace {

using ge_test::kPi;
using ge_test::near;

// The turn is about an axis through (1, 1, 0): the offset (1, 0) of the point (2, 1, 4) becomes
// (0, 1), which gives (1, 2, 4). Height along the axis is kept.
TEST(GeMatrix3d, RotationIsCounterClockwiseAndKeepsItsCenter) {
  const AcGeMatrix3d r = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d(1, 1, 0));
  EXPECT_TRUE(near(r * AcGePoint3d(2, 1, 4), AcGePoint3d(1, 2, 4), 1e-12));
  EXPECT_TRUE(near(r * AcGePoint3d(1, 1, 0), AcGePoint3d(1, 1, 0), 1e-12));
  // Vectors ignore the translation part.
  EXPECT_TRUE(near(r * AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 1e-12));
  // Reversing the axis reverses the turn, so X goes to -Y here instead of Y.
  const AcGeMatrix3d down = AcGeMatrix3d::rotation(kPi / 2, -AcGeVector3d::kZAxis);
  EXPECT_TRUE(near(down * AcGeVector3d::kXAxis, -AcGeVector3d::kYAxis, 1e-12));
  // The point, the vector and the matrix rotate alike.
  AcGePoint3d p(3, -2, 5);
  // The axis (1, 2, 2) has length 3, so both ways of rotating must use only its direction.
  const AcGeMatrix3d tilted = AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 2), AcGePoint3d(1, 0, 1));
  // Taken before the rotateBy call below, because that call turns p itself.
  const AcGePoint3d byMatrix = tilted * p;
  EXPECT_TRUE(near(p.rotateBy(0.7, AcGeVector3d(1, 2, 2), AcGePoint3d(1, 0, 1)), byMatrix, 1e-12));
}

TEST(GeMatrix3d, InverseUndoesEveryKindOfTransformation) {
  const AcGePlane slanted(AcGePoint3d(1, 2, 3), AcGeVector3d(1, -1, 2));
  // The skew system has axes that are neither perpendicular nor of equal length, so an inverse
  // made by transposing the axes would fail on it. The composite scales first, then rotates, then
  // translates.
  const std::vector<std::pair<std::string, AcGeMatrix3d>> cases = {
      {"translation", AcGeMatrix3d::translation(AcGeVector3d(5, -7, 2))},
      {"rotation", AcGeMatrix3d::rotation(1.2, AcGeVector3d(1, 1, 0), AcGePoint3d(4, 0, 1))},
      {"scaling", AcGeMatrix3d::scaling(0.25, AcGePoint3d(3, 3, 3))},
      {"mirroring", AcGeMatrix3d::mirroring(slanted)},
      {"point mirroring", AcGeMatrix3d::mirroring(AcGePoint3d(1, 1, 1))},
      {"composite", AcGeMatrix3d::translation(AcGeVector3d(100, 0, -4)) *
                        AcGeMatrix3d::rotation(-0.4, AcGeVector3d::kXAxis) * AcGeMatrix3d::scaling(3.0)},
      {"skew system", AcGeMatrix3d().setCoordSystem(AcGePoint3d(1, 2, 3), AcGeVector3d(1, 0.5, 0),
                                                    AcGeVector3d(0, 2, 0.3), AcGeVector3d(0.1, 0, 4))},
      {"plane to world", AcGeMatrix3d::planeToWorld(slanted)},
  };
  const AcGePoint3d samples[] = {AcGePoint3d(0, 0, 0), AcGePoint3d(1e3, -2e3, 7), AcGePoint3d(-3, 0.5, 12)};
  for (const auto& [name, m] : cases) {
    const AcGeMatrix3d inv = m.inverse();
    EXPECT_TRUE((m * inv).isEqualTo(AcGeMatrix3d::kIdentity, AcGeTol(1e-10, 1e-12))) << name;
    EXPECT_TRUE((inv * m).isEqualTo(AcGeMatrix3d::kIdentity, AcGeTol(1e-10, 1e-12))) << name;
    // The tolerance is wider than for the matrices because the samples reach coordinates in the
    // thousands, where rounding errors grow with them.
    for (const AcGePoint3d& p : samples) EXPECT_TRUE(near(inv * (m * p), p, 1e-9)) << name;
  }
}

TEST(GeMatrix3d, SingularMatrixHasNoInverse) {
  AcGeMatrix3d flat;
  // The zero Z axis squashes space onto a plane, so different points share one image and no
  // inverse can exist.
  flat.setCoordSystem(AcGePoint3d(1, 1, 1), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d());
  EXPECT_TRUE(flat.isSingular());
  EXPECT_EQ(flat.det(), 0.0);
  AcGeMatrix3d result;
  // This form reports failure through its return value, with the tolerance for singularity given
  // by the caller.
  EXPECT_FALSE(flat.inverse(result, 1e-10));
  // invert() leaves a singular matrix as it was.
  AcGeMatrix3d copy = flat;
  EXPECT_TRUE(copy.invert().isEqualTo(flat));
  EXPECT_FALSE(AcGeMatrix3d::rotation(1.0, AcGeVector3d::kYAxis).isSingular());
}

// Expected values follow from the columns. Uniform scaling by 2 gives the determinant 2 * 2 * 2 =
// 8, and a mirroring gives -1 while its scale stays 1, so only the determinant shows the change of
// handedness. The shear keeps volume (determinant 1), yet its longest column (1, 1, 0) has length
// sqrt(2), which is the scale expected.
TEST(GeMatrix3d, DeterminantScaleAndOrthogonality) {
  struct Case {
    std::string name;
    AcGeMatrix3d m;
    double det;
    double scale;
    bool uniScaledOrtho;
  };
  AcGeMatrix3d stretch;
  stretch.setCoordSystem(AcGePoint3d::kOrigin, AcGeVector3d(2, 0, 0), AcGeVector3d(0, 1, 0),
                         AcGeVector3d(0, 0, 1));
  AcGeMatrix3d shear;
  shear.setCoordSystem(AcGePoint3d::kOrigin, AcGeVector3d(1, 0, 0), AcGeVector3d(1, 1, 0),
                       AcGeVector3d(0, 0, 1));
  const std::vector<Case> cases = {
      {"identity", AcGeMatrix3d::kIdentity, 1.0, 1.0, true},
      {"rotation and scaling",
       AcGeMatrix3d::rotation(0.3, AcGeVector3d(1, 2, 3)) * AcGeMatrix3d::scaling(2.0), 8.0, 2.0, true},
      {"mirroring", AcGeMatrix3d::mirroring(AcGePlane::kXYPlane), -1.0, 1.0, true},
      {"stretch", stretch, 2.0, 2.0, false},
      {"shear", shear, 1.0, std::sqrt(2.0), false},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.m.det(), c.det, 1e-12) << c.name;
    EXPECT_NEAR(c.m.scale(), c.scale, 1e-12) << c.name;
    // Perpendicular axes of equal length are both needed: the stretch fails on length and the
    // shear on the angle.
    EXPECT_EQ(c.m.isUniScaledOrtho(), c.uniScaledOrtho) << c.name;
  }
}

// The target system is the source turned a quarter about Z and moved. For example, fromOrigin + fy
// = (1, 2, 0) must land on toOrigin + ty = (9, 0, 5).
TEST(GeMatrix3d, AlignCoordSysMapsOneSystemOntoTheOther) {
  const AcGePoint3d fromOrigin(1, 1, 0), toOrigin(10, 0, 5);
  const AcGeVector3d fx = AcGeVector3d::kXAxis, fy = AcGeVector3d::kYAxis, fz = AcGeVector3d::kZAxis;
  const AcGeVector3d tx = AcGeVector3d::kYAxis, ty = -AcGeVector3d::kXAxis, tz = AcGeVector3d::kZAxis;
  const AcGeMatrix3d m = AcGeMatrix3d::alignCoordSys(fromOrigin, fx, fy, fz, toOrigin, tx, ty, tz);
  EXPECT_TRUE(near(m * fromOrigin, toOrigin));
  EXPECT_TRUE(near(m * (fromOrigin + fx * 2.0), toOrigin + tx * 2.0));
  EXPECT_TRUE(near(m * (fromOrigin + fy), toOrigin + ty));
  EXPECT_TRUE(near(m * fz, tz));

  AcGePoint3d origin;
  AcGeVector3d x, y, z;
  // The origin read back is the image of the world origin, not toOrigin: (0, 0, 0) lies at (-1,
  // -1, 0) from fromOrigin, which turns into (1, -1, 0) and gives (11, -1, 5).
  m.getCoordSystem(origin, x, y, z);
  AcGeMatrix3d rebuilt;
  EXPECT_TRUE(rebuilt.setCoordSystem(origin, x, y, z).isEqualTo(m));
  EXPECT_TRUE(near(m.translation(), origin.asVector()));
}

TEST(GeMatrix3d, PlaneToWorldUsesTheArbitraryAxis) {
  EXPECT_TRUE(AcGeMatrix3d::planeToWorld(AcGeVector3d::kZAxis).isEqualTo(AcGeMatrix3d::kIdentity));
  const AcGeVector3d n(0, 0, -1);
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(n);
  // Extrusion -Z: the plane's X axis is world -X (as drawings store it).
  EXPECT_TRUE(near(toWorld * AcGeVector3d::kXAxis, -AcGeVector3d::kXAxis, 1e-15));
  EXPECT_TRUE(near(toWorld * AcGeVector3d::kZAxis, n, 1e-15));
  const AcGeVector3d slanted(1, 2, 2);
  const AcGeMatrix3d there = AcGeMatrix3d::planeToWorld(slanted);
  // The normal (1, 2, 2) is not of unit length, yet the result must be a pure rotation:
  // perpendicular unit axes and determinant 1.
  EXPECT_TRUE((AcGeMatrix3d::worldToPlane(slanted) * there).isEqualTo(AcGeMatrix3d::kIdentity));
  EXPECT_TRUE(near(there * AcGeVector3d::kXAxis, slanted.perpVector(), 1e-12));
  EXPECT_TRUE(there.isUniScaledOrtho());
  EXPECT_NEAR(there.det(), 1.0, 1e-12);

  // For a plane: its origin and u axis.
  const AcGePlane plane(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 3, 0), AcGeVector3d(0, 0, 1));
  const AcGeMatrix3d planeToWorld = AcGeMatrix3d::planeToWorld(plane);
  // The u axis (0, 3, 0) gives only its direction here: (1, 2, 3) + 2 * Y + 1 * Z = (1, 4, 4). Its
  // length 3 does not scale the coordinate.
  EXPECT_TRUE(near(planeToWorld * AcGePoint3d(2, 1, 0), AcGePoint3d(1, 4, 4), 1e-12));
  // The offset from the plane's origin is (4, 2, 1): 2 along u, 1 along v and 4 along the normal
  // X, which becomes the local z.
  EXPECT_TRUE(near(AcGeMatrix3d::worldToPlane(plane) * AcGePoint3d(5, 4, 4), AcGePoint3d(2, 1, 4), 1e-12));
}

TEST(GeMatrix3d, ProductAppliesTheRightFactorFirst) {
  const AcGeMatrix3d move = AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0));
  const AcGeMatrix3d turn = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis);
  // The origin moves to (1, 0, 0) first and is then turned to (0, 1, 0). In the other order the
  // turn leaves the origin alone and only the move shows.
  EXPECT_TRUE(near((turn * move) * AcGePoint3d::kOrigin, AcGePoint3d(0, 1, 0), 1e-15));
  EXPECT_TRUE(near((move * turn) * AcGePoint3d::kOrigin, AcGePoint3d(1, 0, 0), 1e-15));
  AcGeMatrix3d m = move;
  EXPECT_TRUE(m.preMultBy(turn).isEqualTo(turn * move));
  // Starts again from move, since preMultBy changed m in place.
  m = move;
  EXPECT_TRUE(m.postMultBy(turn).isEqualTo(move * turn));
  // Holds because turn is a rotation about the world origin; a translation or a scaling would
  // break it.
  EXPECT_TRUE(turn.transpose().isEqualTo(turn.inverse()));
}

TEST(GeMatrix2d, RotationMirroringAndInverse) {
  const AcGeMatrix2d r = AcGeMatrix2d::rotation(kPi / 2, AcGePoint2d(1, 1));
  EXPECT_TRUE(near(r * AcGePoint2d(2, 1), AcGePoint2d(1, 2), 1e-12));
  EXPECT_TRUE(near(r * AcGeVector2d::kXAxis, AcGeVector2d::kYAxis, 1e-12));
  // Mirroring at the line y = x + 1.
  const AcGeMatrix2d m = AcGeMatrix2d::mirroring(AcGePoint2d(0, 1), AcGeVector2d(1, 1));
  // Mirroring at y = x + 1 sends (x, y) to (y - 1, x + 1), so (1, 0) becomes (-1, 2).
  EXPECT_TRUE(near(m * AcGePoint2d(1, 0), AcGePoint2d(-1, 2), 1e-12));
  EXPECT_NEAR(m.det(), -1.0, 1e-12);
  EXPECT_TRUE(m.isUniScaledOrtho());
  EXPECT_TRUE(near(AcGeMatrix2d::mirroring(AcGePoint2d(1, 1)) * AcGePoint2d(3, 0), AcGePoint2d(-1, 2)));

  const AcGeMatrix2d composite =
      AcGeMatrix2d::translation(AcGeVector2d(4, -3)) * r * AcGeMatrix2d::scaling(2.5, AcGePoint2d(1, 0));
  EXPECT_TRUE((composite * composite.inverse()).isEqualTo(AcGeMatrix2d::kIdentity));
  // Rotation and translation add nothing to the scale, so the factor 2.5 comes through unchanged.
  EXPECT_NEAR(composite.scale(), 2.5, 1e-12);
  const AcGePoint2d p(7, 11);
  EXPECT_TRUE(near(composite.inverse() * (composite * p), p, 1e-12));

  const AcGeMatrix2d align =
      AcGeMatrix2d::alignCoordSys(AcGePoint2d(1, 1), AcGeVector2d::kXAxis, AcGeVector2d::kYAxis,
                                  AcGePoint2d(0, 5), AcGeVector2d(0, 2), AcGeVector2d(-2, 0));
  // The target axes have length 2 and that length counts: one step along X from (1, 1) becomes (0,
  // 2) from (0, 5), which is (0, 7).
  EXPECT_TRUE(near(align * AcGePoint2d(2, 1), AcGePoint2d(0, 7), 1e-12));
  AcGeMatrix2d flat;
  // The two axes are parallel, so the determinant is 1 * 2 - 2 * 1 = 0.
  flat.setCoordSystem(AcGePoint2d(1, 1), AcGeVector2d(1, 1), AcGeVector2d(2, 2));
  EXPECT_TRUE(flat.isSingular());
}

}  // namespace
