#include "platform/cad/ge/Vector2d.h"

#include <cmath>

#include "platform/cad/ge/Codes.h"
#include "platform/cad/ge/Matrix2d.h"
#include "platform/cad/ge/Plane.h"
#include "platform/cad/ge/Vector3d.h"

constinit const AcGeVector2d AcGeVector2d::kXAxis(1.0, 0.0);
constinit const AcGeVector2d AcGeVector2d::kYAxis(0.0, 1.0);

AcGeVector2d& AcGeVector2d::operator+=(const AcGeVector2d& v) {
  x += v.x;
  y += v.y;
  return *this;
}

AcGeVector2d& AcGeVector2d::operator-=(const AcGeVector2d& v) {
  x -= v.x;
  y -= v.y;
  return *this;
}

AcGeVector2d& AcGeVector2d::operator*=(double s) {
  x *= s;
  y *= s;
  return *this;
}

AcGeVector2d& AcGeVector2d::operator/=(double s) {
  x /= s;
  y /= s;
  return *this;
}

AcGeVector2d& AcGeVector2d::set(double xx, double yy) {
  x = xx;
  y = yy;
  return *this;
}

AcGeVector2d& AcGeVector2d::setToProduct(const AcGeMatrix2d& mat, const AcGeVector2d& vec) {
  const double xx = mat.entry[0][0] * vec.x + mat.entry[0][1] * vec.y;
  const double yy = mat.entry[1][0] * vec.x + mat.entry[1][1] * vec.y;
  return set(xx, yy);
}

AcGeVector2d& AcGeVector2d::transformBy(const AcGeMatrix2d& mat) { return setToProduct(mat, *this); }

AcGeVector2d& AcGeVector2d::rotateBy(double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return set(c * x - s * y, s * x + c * y);
}

AcGeVector2d& AcGeVector2d::mirror(const AcGeVector2d& line) {
  const double len2 = line.lengthSqrd();
  if (len2 == 0.0) return *this;
  // Reflect: 2 * (v.l / l.l) * l - v.
  const double k = 2.0 * dotProduct(line) / len2;
  return set(k * line.x - x, k * line.y - y);
}

AcGeVector2d& AcGeVector2d::negate() { return set(-x, -y); }

double AcGeVector2d::length() const { return std::hypot(x, y); }

double AcGeVector2d::angle() const {
  double a = std::atan2(y, x);
  if (a < 0.0) a += AcGe::kTwoPi;
  return a;
}

double AcGeVector2d::angleTo(const AcGeVector2d& vec) const {
  // atan2 of |cross| and dot stays accurate for nearly parallel vectors.
  return std::atan2(std::fabs(crossProduct(vec)), dotProduct(vec));
}

AcGeVector2d AcGeVector2d::normal(const AcGeTol& tol) const {
  const double len = length();
  if (len <= tol.equalVector()) return *this;
  return {x / len, y / len};
}

AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol) {
  *this = normal(tol);
  return *this;
}

bool AcGeVector2d::isEqualTo(const AcGeVector2d& vec, const AcGeTol& tol) const {
  return (*this - vec).length() <= tol.equalVector();
}

bool AcGeVector2d::isUnitLength(const AcGeTol& tol) const {
  return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool AcGeVector2d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

bool AcGeVector2d::isParallelTo(const AcGeVector2d& vec, const AcGeTol& tol) const {
  if (isZeroLength(tol) || vec.isZeroLength(tol)) return false;
  return std::fabs(normal(tol).crossProduct(vec.normal(tol))) <= tol.equalVector();
}

bool AcGeVector2d::isCodirectionalTo(const AcGeVector2d& vec, const AcGeTol& tol) const {
  if (isZeroLength(tol) || vec.isZeroLength(tol)) return false;
  return (normal(tol) - vec.normal(tol)).length() <= tol.equalVector();
}

bool AcGeVector2d::isPerpendicularTo(const AcGeVector2d& vec, const AcGeTol& tol) const {
  if (isZeroLength(tol) || vec.isZeroLength(tol)) return false;
  return std::fabs(normal(tol).dotProduct(vec.normal(tol))) <= tol.equalVector();
}

AcGeVector3d AcGeVector2d::convert3d(const AcGePlane& plane) const { return AcGeVector3d(plane, *this); }

AcGeVector2d operator*(const AcGeMatrix2d& mat, const AcGeVector2d& vec) {
  AcGeVector2d result;
  return result.setToProduct(mat, vec);
}
