// AcGePoint2d: a position in the plane.
#pragma once

#include <vector>

#include "platform/cad/ge/Tolerance.h"
#include "platform/cad/ge/Vector2d.h"

class AcGeMatrix2d;
class AcGePlane;
class AcGePoint3d;

class AcGePoint2d {
 public:
  constexpr AcGePoint2d() = default;
  constexpr AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}

  static const AcGePoint2d kOrigin;

  AcGePoint2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  AcGePoint2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  AcGeVector2d operator-(const AcGePoint2d& p) const { return {x - p.x, y - p.y}; }
  AcGePoint2d operator*(double s) const { return {x * s, y * s}; }
  AcGePoint2d operator/(double s) const { return {x / s, y / s}; }
  AcGePoint2d& operator+=(const AcGeVector2d& v);
  AcGePoint2d& operator-=(const AcGeVector2d& v);
  // Equality within AcGeContext::gTol.
  bool operator==(const AcGePoint2d& p) const { return isEqualTo(p); }
  bool operator!=(const AcGePoint2d& p) const { return !isEqualTo(p); }
  double operator[](unsigned i) const { return i == 0 ? x : y; }
  double& operator[](unsigned i) { return i == 0 ? x : y; }

  AcGePoint2d& set(double xx, double yy);
  AcGePoint2d& setToProduct(const AcGeMatrix2d& mat, const AcGePoint2d& pnt);
  AcGePoint2d& transformBy(const AcGeMatrix2d& mat);
  // Turns the point counter-clockwise about wrtPoint.
  AcGePoint2d& rotateBy(double angle, const AcGePoint2d& wrtPoint = kOrigin);
  AcGePoint2d& scaleBy(double factor, const AcGePoint2d& wrtPoint = kOrigin);

  double distanceTo(const AcGePoint2d& p) const;
  // Equal when the distance is at most tol.equalPoint().
  bool isEqualTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector2d asVector() const { return {x, y}; }

  // The point given in the plane's coordinates (origin, u and v axes),
  // placed in space.
  AcGePoint3d convert3d(const AcGePlane& plane) const;

  double x = 0.0;
  double y = 0.0;
};

using AcGePoint2dArray = std::vector<AcGePoint2d>;

AcGePoint2d operator*(const AcGeMatrix2d& mat, const AcGePoint2d& pnt);
