// AcGePoint3d: a position in space.
#pragma once

#include <vector>

#include "platform/cad/ge/Tolerance.h"
#include "platform/cad/ge/Vector3d.h"

class AcGeMatrix3d;
class AcGePlane;
class AcGePoint2d;

class AcGePoint3d {
 public:
  constexpr AcGePoint3d() = default;
  constexpr AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  // The point given in the plane's coordinates (origin, u and v axes).
  AcGePoint3d(const AcGePlane& plane, const AcGePoint2d& pnt);

  static const AcGePoint3d kOrigin;

  AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  AcGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  AcGePoint3d operator*(double s) const { return {x * s, y * s, z * s}; }
  AcGePoint3d operator/(double s) const { return {x / s, y / s, z / s}; }
  AcGePoint3d& operator+=(const AcGeVector3d& v);
  AcGePoint3d& operator-=(const AcGeVector3d& v);
  // Equality within AcGeContext::gTol.
  bool operator==(const AcGePoint3d& p) const { return isEqualTo(p); }
  bool operator!=(const AcGePoint3d& p) const { return !isEqualTo(p); }
  double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }

  AcGePoint3d& set(double xx, double yy, double zz);
  AcGePoint3d& setToProduct(const AcGeMatrix3d& mat, const AcGePoint3d& pnt);
  AcGePoint3d& transformBy(const AcGeMatrix3d& mat);
  // Turns the point about the axis through wrtPoint (right-hand rule).
  AcGePoint3d& rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& wrtPoint = kOrigin);
  AcGePoint3d& mirror(const AcGePlane& plane);
  AcGePoint3d& scaleBy(double factor, const AcGePoint3d& wrtPoint = kOrigin);

  double distanceTo(const AcGePoint3d& p) const;
  // Equal when the distance is at most tol.equalPoint().
  bool isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector3d asVector() const { return {x, y, z}; }

  // The foot of the perpendicular from this point on the plane.
  AcGePoint3d orthoProject(const AcGePlane& plane) const;
  // The point moved along `direction` onto the plane; unchanged when the
  // direction lies in the plane (no such point).
  AcGePoint3d project(const AcGePlane& plane, const AcGeVector3d& direction) const;
  // The point's coordinates in the plane's system (origin, u and v axes),
  // after dropping its distance from the plane.
  AcGePoint2d convert2d(const AcGePlane& plane) const;

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

using AcGePoint3dArray = std::vector<AcGePoint3d>;

AcGePoint3d operator*(const AcGeMatrix3d& mat, const AcGePoint3d& pnt);
