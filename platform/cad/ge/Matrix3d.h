// AcGeMatrix3d: an affine transformation of space as a 4x4 matrix that
// multiplies column vectors (points carry a homogeneous 1, vectors a 0).
#pragma once

#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Tolerance.h"
#include "platform/cad/ge/Vector3d.h"

class AcGePlane;

class AcGeMatrix3d {
 public:
  constexpr AcGeMatrix3d() : entry{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}  // identity

  static const AcGeMatrix3d kIdentity;

  double operator()(unsigned row, unsigned column) const { return entry[row][column]; }
  double& operator()(unsigned row, unsigned column) { return entry[row][column]; }
  // this * mat: applies mat first, then this.
  AcGeMatrix3d operator*(const AcGeMatrix3d& mat) const;
  AcGeMatrix3d& operator*=(const AcGeMatrix3d& mat);
  // Equality within AcGeContext::gTol.
  bool operator==(const AcGeMatrix3d& mat) const { return isEqualTo(mat); }
  bool operator!=(const AcGeMatrix3d& mat) const { return !isEqualTo(mat); }

  AcGeMatrix3d& setToIdentity();
  AcGeMatrix3d& setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b);
  AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left);
  AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right);

  // A singular matrix has no inverse and is left (returned) unchanged.
  AcGeMatrix3d& invert();
  AcGeMatrix3d inverse() const;
  bool inverse(AcGeMatrix3d& result, double tol) const;
  bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeMatrix3d& transposeIt();
  AcGeMatrix3d transpose() const;
  double det() const;

  bool isEqualTo(const AcGeMatrix3d& mat, const AcGeTol& tol = AcGeContext::gTol) const;
  // True when the linear part keeps angles and scales every direction alike
  // (rotations, mirrorings and uniform scalings and their products).
  bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
  // The largest scaling factor of the linear part.
  double scale() const;

  AcGeMatrix3d& setTranslation(const AcGeVector3d& vec);
  AcGeVector3d translation() const;

  // The matrix whose columns are the axes and whose translation is origin:
  // it maps world coordinates given in that system to world coordinates.
  AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                               const AcGeVector3d& yAxis, const AcGeVector3d& zAxis);
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                      AcGeVector3d& zAxis) const;

  AcGeMatrix3d& setToTranslation(const AcGeVector3d& vec);
  // Counter-clockwise about the axis for a positive angle (right-hand rule).
  AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                              const AcGePoint3d& center = AcGePoint3d::kOrigin);
  AcGeMatrix3d& setToScaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  AcGeMatrix3d& setToMirroring(const AcGePlane& plane);
  AcGeMatrix3d& setToMirroring(const AcGePoint3d& pnt);
  // Maps the "from" coordinate system onto the "to" system.
  AcGeMatrix3d& setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                   const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                   const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                   const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);
  // Plane to world for the plane through the origin with this normal: its X
  // axis is normal.perpVector() (the arbitrary-axis rule), its Y axis
  // normal x X; world to plane is the inverse.
  AcGeMatrix3d& setToPlaneToWorld(const AcGeVector3d& normal);
  AcGeMatrix3d& setToWorldToPlane(const AcGeVector3d& normal);
  // The same for a plane: its origin, its u axis (unit) and normal x u.
  AcGeMatrix3d& setToPlaneToWorld(const AcGePlane& plane);
  AcGeMatrix3d& setToWorldToPlane(const AcGePlane& plane);

  static AcGeMatrix3d translation(const AcGeVector3d& vec);
  static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                               const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d scaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d mirroring(const AcGePlane& plane);
  static AcGeMatrix3d mirroring(const AcGePoint3d& pnt);
  static AcGeMatrix3d alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                    const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                    const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                    const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);
  static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);
  static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal);
  static AcGeMatrix3d planeToWorld(const AcGePlane& plane);
  static AcGeMatrix3d worldToPlane(const AcGePlane& plane);

  double entry[4][4];
};
