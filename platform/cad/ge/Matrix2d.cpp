#include "platform/cad/ge/Matrix2d.h"

#include <algorithm>
#include <cmath>

#include "platform/cad/ge/SquareMatrix.h"

constinit const AcGeMatrix2d AcGeMatrix2d::kIdentity;

AcGeMatrix2d AcGeMatrix2d::operator*(const AcGeMatrix2d& mat) const {
  AcGeMatrix2d result;
  return result.setToProduct(*this, mat);
}

AcGeMatrix2d& AcGeMatrix2d::operator*=(const AcGeMatrix2d& mat) { return postMultBy(mat); }

AcGeMatrix2d& AcGeMatrix2d::setToIdentity() {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
  return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToProduct(const AcGeMatrix2d& a, const AcGeMatrix2d& b) {
  double product[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 3; ++k) sum += a.entry[r][k] * b.entry[k][c];
      product[r][c] = sum;
    }
  std::copy(&product[0][0], &product[0][0] + 9, &entry[0][0]);
  return *this;
}

AcGeMatrix2d& AcGeMatrix2d::preMultBy(const AcGeMatrix2d& left) { return setToProduct(left, *this); }

AcGeMatrix2d& AcGeMatrix2d::postMultBy(const AcGeMatrix2d& right) { return setToProduct(*this, right); }

AcGeMatrix2d& AcGeMatrix2d::invert() {
  inverse(*this, AcGeContext::gTol.equalPoint());
  return *this;
}

AcGeMatrix2d AcGeMatrix2d::inverse() const {
  AcGeMatrix2d result = *this;
  return result.invert();
}

bool AcGeMatrix2d::inverse(AcGeMatrix2d& result, double tol) const {
  return ov::ge_detail::invert<3>(entry, result.entry, tol);
}

bool AcGeMatrix2d::isSingular(const AcGeTol& tol) const {
  AcGeMatrix2d unused;
  return !inverse(unused, tol.equalPoint());
}

AcGeMatrix2d& AcGeMatrix2d::transposeIt() {
  for (int r = 0; r < 3; ++r)
    for (int c = r + 1; c < 3; ++c) std::swap(entry[r][c], entry[c][r]);
  return *this;
}

AcGeMatrix2d AcGeMatrix2d::transpose() const {
  AcGeMatrix2d result = *this;
  return result.transposeIt();
}

double AcGeMatrix2d::det() const { return ov::ge_detail::determinant<3>(entry); }

bool AcGeMatrix2d::isEqualTo(const AcGeMatrix2d& mat, const AcGeTol& tol) const {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (std::fabs(entry[r][c] - mat.entry[r][c]) > tol.equalVector()) return false;
  return true;
}

bool AcGeMatrix2d::isUniScaledOrtho(const AcGeTol& tol) const {
  AcGePoint2d origin;
  AcGeVector2d x, y;
  getCoordSystem(origin, x, y);
  const double lx = x.length();
  if (lx <= tol.equalVector()) return false;
  if (std::fabs(y.length() - lx) > tol.equalVector() * lx) return false;
  return x.isPerpendicularTo(y, tol);
}

double AcGeMatrix2d::scale() const {
  AcGePoint2d origin;
  AcGeVector2d x, y;
  getCoordSystem(origin, x, y);
  return std::max(x.length(), y.length());
}

AcGeMatrix2d& AcGeMatrix2d::setTranslation(const AcGeVector2d& vec) {
  entry[0][2] = vec.x;
  entry[1][2] = vec.y;
  return *this;
}

AcGeVector2d AcGeMatrix2d::translation() const { return {entry[0][2], entry[1][2]}; }

AcGeMatrix2d& AcGeMatrix2d::setCoordSystem(const AcGePoint2d& origin, const AcGeVector2d& xAxis,
                                           const AcGeVector2d& yAxis) {
  setToIdentity();
  entry[0][0] = xAxis.x;
  entry[1][0] = xAxis.y;
  entry[0][1] = yAxis.x;
  entry[1][1] = yAxis.y;
  entry[0][2] = origin.x;
  entry[1][2] = origin.y;
  return *this;
}

void AcGeMatrix2d::getCoordSystem(AcGePoint2d& origin, AcGeVector2d& xAxis, AcGeVector2d& yAxis) const {
  xAxis.set(entry[0][0], entry[1][0]);
  yAxis.set(entry[0][1], entry[1][1]);
  origin.set(entry[0][2], entry[1][2]);
}

AcGeMatrix2d& AcGeMatrix2d::setToTranslation(const AcGeVector2d& vec) {
  setToIdentity();
  return setTranslation(vec);
}

AcGeMatrix2d& AcGeMatrix2d::setToRotation(double angle, const AcGePoint2d& center) {
  AcGeVector2d x = AcGeVector2d::kXAxis, y = AcGeVector2d::kYAxis;
  x.rotateBy(angle);
  y.rotateBy(angle);
  // The center stays: t = c - R c.
  const AcGeVector2d c = center.asVector();
  const AcGeVector2d rc = x * c.x + y * c.y;
  return setCoordSystem(AcGePoint2d::kOrigin + (c - rc), x, y);
}

AcGeMatrix2d& AcGeMatrix2d::setToScaling(double scale, const AcGePoint2d& center) {
  const AcGeVector2d c = center.asVector();
  return setCoordSystem(AcGePoint2d::kOrigin + (c - c * scale), AcGeVector2d::kXAxis * scale,
                        AcGeVector2d::kYAxis * scale);
}

AcGeMatrix2d& AcGeMatrix2d::setToMirroring(const AcGePoint2d& pnt) {
  return setCoordSystem(AcGePoint2d::kOrigin + pnt.asVector() * 2.0, -AcGeVector2d::kXAxis,
                        -AcGeVector2d::kYAxis);
}

AcGeMatrix2d& AcGeMatrix2d::setToMirroring(const AcGePoint2d& pnt, const AcGeVector2d& direction) {
  AcGeVector2d x = AcGeVector2d::kXAxis, y = AcGeVector2d::kYAxis;
  x.mirror(direction);
  y.mirror(direction);
  // The image of the origin: mirror its offset from pnt.
  AcGeVector2d o = AcGePoint2d::kOrigin - pnt;
  o.mirror(direction);
  return setCoordSystem(pnt + o, x, y);
}

AcGeMatrix2d& AcGeMatrix2d::setToAlignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                               const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                               const AcGeVector2d& toE0, const AcGeVector2d& toE1) {
  AcGeMatrix2d from, to;
  from.setCoordSystem(fromOrigin, fromE0, fromE1);
  to.setCoordSystem(toOrigin, toE0, toE1);
  return setToProduct(to, from.inverse());
}

AcGeMatrix2d AcGeMatrix2d::translation(const AcGeVector2d& vec) {
  return AcGeMatrix2d().setToTranslation(vec);
}

AcGeMatrix2d AcGeMatrix2d::rotation(double angle, const AcGePoint2d& center) {
  return AcGeMatrix2d().setToRotation(angle, center);
}

AcGeMatrix2d AcGeMatrix2d::scaling(double scale, const AcGePoint2d& center) {
  return AcGeMatrix2d().setToScaling(scale, center);
}

AcGeMatrix2d AcGeMatrix2d::mirroring(const AcGePoint2d& pnt) { return AcGeMatrix2d().setToMirroring(pnt); }

AcGeMatrix2d AcGeMatrix2d::mirroring(const AcGePoint2d& pnt, const AcGeVector2d& direction) {
  return AcGeMatrix2d().setToMirroring(pnt, direction);
}

AcGeMatrix2d AcGeMatrix2d::alignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                         const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                         const AcGeVector2d& toE0, const AcGeVector2d& toE1) {
  return AcGeMatrix2d().setToAlignCoordSys(fromOrigin, fromE0, fromE1, toOrigin, toE0, toE1);
}
