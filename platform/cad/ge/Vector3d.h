// AcGeVector3d: a displacement in space.
#pragma once

#include "platform/cad/ge/Tolerance.h"

class AcGeMatrix3d;
class AcGePlane;
class AcGeVector2d;

class AcGeVector3d {
 public:
  constexpr AcGeVector3d() = default;
  constexpr AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  // The vector given in the plane's u and v coordinates, placed in space.
  AcGeVector3d(const AcGePlane& plane, const AcGeVector2d& vec);

  static const AcGeVector3d kXAxis;
  static const AcGeVector3d kYAxis;
  static const AcGeVector3d kZAxis;

  AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  AcGeVector3d operator-() const { return {-x, -y, -z}; }
  AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  AcGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  AcGeVector3d& operator+=(const AcGeVector3d& v);
  AcGeVector3d& operator-=(const AcGeVector3d& v);
  AcGeVector3d& operator*=(double s);
  AcGeVector3d& operator/=(double s);
  // Equality within AcGeContext::gTol.
  bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }
  bool operator!=(const AcGeVector3d& v) const { return !isEqualTo(v); }
  double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }

  AcGeVector3d& set(double xx, double yy, double zz);
  AcGeVector3d& setToProduct(const AcGeMatrix3d& mat, const AcGeVector3d& vec);
  // Applies the linear part of the matrix (translations do not move vectors).
  AcGeVector3d& transformBy(const AcGeMatrix3d& mat);
  // Turns the vector by the angle about the axis, counter-clockwise when
  // the axis points at the viewer (right-hand rule).
  AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
  // Mirrors the vector at the plane through the origin with this normal.
  AcGeVector3d& mirror(const AcGeVector3d& normalToPlane);
  AcGeVector3d& negate();

  double length() const;
  double lengthSqrd() const { return x * x + y * y + z * z; }
  double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  AcGeVector3d crossProduct(const AcGeVector3d& v) const;
  // The unsigned angle to `vec`, in [0, pi].
  double angleTo(const AcGeVector3d& vec) const;
  // The angle from this vector to `vec`, counter-clockwise about refVec, in
  // [0, 2*pi): angles whose turn runs clockwise seen from refVec's tip come
  // out as 2*pi minus the unsigned angle.
  double angleTo(const AcGeVector3d& vec, const AcGeVector3d& refVec) const;

  // The unit vector in the same direction; a vector shorter than
  // tol.equalVector() has no direction and is returned unchanged.
  AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);
  // A unit vector perpendicular to this one, chosen by the arbitrary-axis
  // rule (the X axis a drawing gives a plane with this normal): the world Y
  // axis crossed with this vector when it is close to the Z axis (both x
  // and y below 1/64 of its length), else the world Z axis crossed with it.
  // The zero vector gives the zero vector.
  AcGeVector3d perpVector() const;
  // The component of the vector in the plane with this normal.
  AcGeVector3d orthoProject(const AcGeVector3d& planeNormal) const;
  // The vector projected along projectDirection onto the plane with this
  // normal; unchanged when the direction lies in that plane.
  AcGeVector3d project(const AcGeVector3d& planeNormal, const AcGeVector3d& projectDirection,
                       const AcGeTol& tol = AcGeContext::gTol) const;

  bool isEqualTo(const AcGeVector3d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
  // Direction tests compare unit vectors with tol.equalVector(). A zero-length
  // vector has no direction: it is neither parallel, codirectional nor
  // perpendicular to anything.
  bool isParallelTo(const AcGeVector3d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isCodirectionalTo(const AcGeVector3d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isPerpendicularTo(const AcGeVector3d& vec, const AcGeTol& tol = AcGeContext::gTol) const;

  // The vector in the plane's u and v coordinates (after dropping its
  // component along the normal).
  AcGeVector2d convert2d(const AcGePlane& plane) const;

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

inline AcGeVector3d operator*(double s, const AcGeVector3d& v) { return v * s; }
AcGeVector3d operator*(const AcGeMatrix3d& mat, const AcGeVector3d& vec);
