#include "platform/cad/ge/Vector3d.h"

#include <cmath>

#include "platform/cad/ge/Codes.h"
#include "platform/cad/ge/Matrix3d.h"
#include "platform/cad/ge/Plane.h"
#include "platform/cad/ge/Vector2d.h"

constinit const AcGeVector3d AcGeVector3d::kXAxis(1.0, 0.0, 0.0);
constinit const AcGeVector3d AcGeVector3d::kYAxis(0.0, 1.0, 0.0);
constinit const AcGeVector3d AcGeVector3d::kZAxis(0.0, 0.0, 1.0);

AcGeVector3d::AcGeVector3d(const AcGePlane& plane, const AcGeVector2d& vec) {
  AcGePoint3d origin;
  AcGeVector3d u, v;
  plane.get(origin, u, v);
  *this = u * vec.x + v * vec.y;
}

AcGeVector3d& AcGeVector3d::operator+=(const AcGeVector3d& v) {
  x += v.x;
  y += v.y;
  z += v.z;
  return *this;
}

AcGeVector3d& AcGeVector3d::operator-=(const AcGeVector3d& v) {
  x -= v.x;
  y -= v.y;
  z -= v.z;
  return *this;
}

AcGeVector3d& AcGeVector3d::operator*=(double s) {
  x *= s;
  y *= s;
  z *= s;
  return *this;
}

AcGeVector3d& AcGeVector3d::operator/=(double s) {
  x /= s;
  y /= s;
  z /= s;
  return *this;
}

AcGeVector3d& AcGeVector3d::set(double xx, double yy, double zz) {
  x = xx;
  y = yy;
  z = zz;
  return *this;
}

AcGeVector3d& AcGeVector3d::setToProduct(const AcGeMatrix3d& mat, const AcGeVector3d& vec) {
  const auto& e = mat.entry;
  const double xx = e[0][0] * vec.x + e[0][1] * vec.y + e[0][2] * vec.z;
  const double yy = e[1][0] * vec.x + e[1][1] * vec.y + e[1][2] * vec.z;
  const double zz = e[2][0] * vec.x + e[2][1] * vec.y + e[2][2] * vec.z;
  return set(xx, yy, zz);
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& mat) { return setToProduct(mat, *this); }

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis) {
  const double len = axis.length();
  if (len == 0.0) return *this;
  // Rodrigues: v cos + (k x v) sin + k (k.v)(1 - cos), k the unit axis.
  const AcGeVector3d k = axis / len;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  *this = *this * c + k.crossProduct(*this) * s + k * (k.dotProduct(*this) * (1.0 - c));
  return *this;
}

AcGeVector3d& AcGeVector3d::mirror(const AcGeVector3d& normalToPlane) {
  const double len2 = normalToPlane.lengthSqrd();
  if (len2 == 0.0) return *this;
  *this -= normalToPlane * (2.0 * dotProduct(normalToPlane) / len2);
  return *this;
}

AcGeVector3d& AcGeVector3d::negate() { return set(-x, -y, -z); }

double AcGeVector3d::length() const { return std::sqrt(lengthSqrd()); }

AcGeVector3d AcGeVector3d::crossProduct(const AcGeVector3d& v) const {
  return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
}

double AcGeVector3d::angleTo(const AcGeVector3d& vec) const {
  // atan2 of |cross| and dot stays accurate for nearly parallel vectors.
  return std::atan2(crossProduct(vec).length(), dotProduct(vec));
}

double AcGeVector3d::angleTo(const AcGeVector3d& vec, const AcGeVector3d& refVec) const {
  const double angle = angleTo(vec);
  if (crossProduct(vec).dotProduct(refVec) >= 0.0) return angle;
  const double turned = AcGe::kTwoPi - angle;
  return turned >= AcGe::kTwoPi ? turned - AcGe::kTwoPi : turned;
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
  const double len = length();
  if (len <= tol.equalVector()) return *this;
  return *this / len;
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol) {
  *this = normal(tol);
  return *this;
}

AcGeVector3d AcGeVector3d::perpVector() const {
  const double len = length();
  if (len == 0.0) return {};
  const AcGeVector3d n = *this / len;
  const double kNearZ = 1.0 / 64.0;
  const AcGeVector3d axis =
      (std::fabs(n.x) < kNearZ && std::fabs(n.y) < kNearZ) ? kYAxis.crossProduct(n) : kZAxis.crossProduct(n);
  return axis / axis.length();
}

AcGeVector3d AcGeVector3d::orthoProject(const AcGeVector3d& planeNormal) const {
  const double len2 = planeNormal.lengthSqrd();
  if (len2 == 0.0) return *this;
  return *this - planeNormal * (dotProduct(planeNormal) / len2);
}

AcGeVector3d AcGeVector3d::project(const AcGeVector3d& planeNormal, const AcGeVector3d& projectDirection,
                                   const AcGeTol& tol) const {
  if (planeNormal.isZeroLength(tol) || projectDirection.isZeroLength(tol)) return *this;
  if (projectDirection.isPerpendicularTo(planeNormal, tol)) return *this;
  return *this - projectDirection * (dotProduct(planeNormal) / projectDirection.dotProduct(planeNormal));
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& vec, const AcGeTol& tol) const {
  return (*this - vec).length() <= tol.equalVector();
}

bool AcGeVector3d::isUnitLength(const AcGeTol& tol) const {
  return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

bool AcGeVector3d::isParallelTo(const AcGeVector3d& vec, const AcGeTol& tol) const {
  if (isZeroLength(tol) || vec.isZeroLength(tol)) return false;
  return normal(tol).crossProduct(vec.normal(tol)).length() <= tol.equalVector();
}

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& vec, const AcGeTol& tol) const {
  if (isZeroLength(tol) || vec.isZeroLength(tol)) return false;
  return (normal(tol) - vec.normal(tol)).length() <= tol.equalVector();
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& vec, const AcGeTol& tol) const {
  if (isZeroLength(tol) || vec.isZeroLength(tol)) return false;
  return std::fabs(normal(tol).dotProduct(vec.normal(tol))) <= tol.equalVector();
}

AcGeVector2d AcGeVector3d::convert2d(const AcGePlane& plane) const {
  return plane.paramOf(plane.pointOnPlane() + *this).asVector();
}

AcGeVector3d operator*(const AcGeMatrix3d& mat, const AcGeVector3d& vec) {
  AcGeVector3d result;
  return result.setToProduct(mat, vec);
}
