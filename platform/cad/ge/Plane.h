// AcGePlane: an unbounded plane with an origin and two in-plane axes (u, v)
// that give it a 2D coordinate system; its normal is u x v, unit length.
#pragma once

#include "platform/cad/ge/Point2d.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Tolerance.h"
#include "platform/cad/ge/Vector3d.h"

class AcGeLine3d;
class AcGeLinearEnt3d;
class AcGeMatrix3d;

class AcGePlane {
 public:
  constexpr AcGePlane() = default;  // the XY plane
  // The plane through origin with this normal; its u axis follows the
  // arbitrary-axis rule (normal.perpVector()), v = normal x u.
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal);
  // The plane through three points: origin at the middle one, u = pntU -
  // origin, v = pntV - origin. Points on one line give no normal (zero).
  AcGePlane(const AcGePoint3d& pntU, const AcGePoint3d& origin, const AcGePoint3d& pntV);
  // The plane through origin spanned by two independent axes.
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);

  static const AcGePlane kXYPlane;
  static const AcGePlane kYZPlane;
  static const AcGePlane kZXPlane;

  AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& normal);
  AcGePlane& set(const AcGePoint3d& pntU, const AcGePoint3d& origin, const AcGePoint3d& pntV);
  AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);

  AcGeVector3d normal() const { return normal_; }
  AcGePoint3d pointOnPlane() const { return origin_; }
  void get(AcGePoint3d& origin, AcGeVector3d& uAxis, AcGeVector3d& vAxis) const;
  // Origin and the two axes as given (not necessarily unit or orthogonal).
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const;
  // False for a plane made from dependent axes or points on one line.
  bool isValid(const AcGeTol& tol = AcGeContext::gTol) const;

  // Positive on the side the normal points to.
  double signedDistanceTo(const AcGePoint3d& pnt) const;
  double distanceTo(const AcGePoint3d& pnt) const;
  bool isOn(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
  AcGePoint3d closestPointTo(const AcGePoint3d& pnt) const;

  // The point where a line, ray or segment crosses the plane. False when it
  // runs parallel to the plane (also when it lies in it) or, for a bounded
  // one, does not reach it.
  bool intersectWith(const AcGeLinearEnt3d& linEnt, AcGePoint3d& pnt,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  // The line two planes share; false for parallel planes.
  bool intersectWith(const AcGePlane& plane, AcGeLine3d& line, const AcGeTol& tol = AcGeContext::gTol) const;

  bool isParallelTo(const AcGePlane& plane, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isPerpendicularTo(const AcGePlane& plane, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isCoplanarTo(const AcGePlane& plane, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGeLinearEnt3d& linEnt, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isPerpendicularTo(const AcGeLinearEnt3d& linEnt, const AcGeTol& tol = AcGeContext::gTol) const;

  // The plane coordinates (along u and v) of the point's foot on the plane.
  AcGePoint2d paramOf(const AcGePoint3d& pnt) const;
  AcGePoint3d evalPoint(const AcGePoint2d& param) const;

  AcGePlane& transformBy(const AcGeMatrix3d& mat);
  // Swaps u and v, which turns the normal round.
  AcGePlane& reverseNormal();

 private:
  // Every member given, for the constant planes.
  constexpr AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis,
                      const AcGeVector3d& normal)
      : origin_(origin), uAxis_(uAxis), vAxis_(vAxis), normal_(normal) {}
  void updateNormal();

  AcGePoint3d origin_;
  AcGeVector3d uAxis_{1.0, 0.0, 0.0};
  AcGeVector3d vAxis_{0.0, 1.0, 0.0};
  AcGeVector3d normal_{0.0, 0.0, 1.0};
};
