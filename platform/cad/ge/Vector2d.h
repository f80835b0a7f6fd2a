// AcGeVector2d: a displacement in the plane.
#pragma once

#include "platform/cad/ge/Tolerance.h"

class AcGeMatrix2d;
class AcGePlane;
class AcGeVector3d;

class AcGeVector2d {
 public:
  constexpr AcGeVector2d() = default;
  constexpr AcGeVector2d(double xx, double yy) : x(xx), y(yy) {}

  static const AcGeVector2d kXAxis;
  static const AcGeVector2d kYAxis;

  AcGeVector2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  AcGeVector2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  AcGeVector2d operator-() const { return {-x, -y}; }
  AcGeVector2d operator*(double s) const { return {x * s, y * s}; }
  AcGeVector2d operator/(double s) const { return {x / s, y / s}; }
  AcGeVector2d& operator+=(const AcGeVector2d& v);
  AcGeVector2d& operator-=(const AcGeVector2d& v);
  AcGeVector2d& operator*=(double s);
  AcGeVector2d& operator/=(double s);
  // Equality within AcGeContext::gTol.
  bool operator==(const AcGeVector2d& v) const { return isEqualTo(v); }
  bool operator!=(const AcGeVector2d& v) const { return !isEqualTo(v); }
  double operator[](unsigned i) const { return i == 0 ? x : y; }
  double& operator[](unsigned i) { return i == 0 ? x : y; }

  AcGeVector2d& set(double xx, double yy);
  AcGeVector2d& setToProduct(const AcGeMatrix2d& mat, const AcGeVector2d& vec);
  // Applies the linear part of the matrix (translations do not move vectors).
  AcGeVector2d& transformBy(const AcGeMatrix2d& mat);
  // Turns the vector counter-clockwise by the angle (radians).
  AcGeVector2d& rotateBy(double angle);
  // Mirrors the vector at the line through the origin along `line`.
  AcGeVector2d& mirror(const AcGeVector2d& line);
  AcGeVector2d& negate();

  double length() const;
  double lengthSqrd() const { return x * x + y * y; }
  // The angle from the X axis, counter-clockwise, in [0, 2*pi).
  double angle() const;
  // The unsigned angle to `vec`, in [0, pi].
  double angleTo(const AcGeVector2d& vec) const;
  double dotProduct(const AcGeVector2d& v) const { return x * v.x + y * v.y; }
  // The z component of the cross product: positive when `v` lies
  // counter-clockwise of this vector.
  double crossProduct(const AcGeVector2d& v) const { return x * v.y - y * v.x; }

  // The unit vector in the same direction; a vector shorter than
  // tol.equalVector() has no direction and is returned unchanged.
  AcGeVector2d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector2d& normalize(const AcGeTol& tol = AcGeContext::gTol);
  // The vector turned by +90 degrees (counter-clockwise).
  AcGeVector2d perpVector() const { return {-y, x}; }

  bool isEqualTo(const AcGeVector2d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
  // Direction tests compare unit vectors with tol.equalVector(). A zero-length
  // vector has no direction: it is neither parallel, codirectional nor
  // perpendicular to anything.
  bool isParallelTo(const AcGeVector2d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isCodirectionalTo(const AcGeVector2d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isPerpendicularTo(const AcGeVector2d& vec, const AcGeTol& tol = AcGeContext::gTol) const;

  // The vector in the plane's coordinates (u and v axes), placed in space.
  AcGeVector3d convert3d(const AcGePlane& plane) const;

  double x = 0.0;
  double y = 0.0;
};

inline AcGeVector2d operator*(double s, const AcGeVector2d& v) { return v * s; }
AcGeVector2d operator*(const AcGeMatrix2d& mat, const AcGeVector2d& vec);
