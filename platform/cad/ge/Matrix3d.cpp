#include "platform/cad/ge/Matrix3d.h"

#include <algorithm>
#include <cmath>

#include "platform/cad/ge/Plane.h"
#include "platform/cad/ge/SquareMatrix.h"

constinit const AcGeMatrix3d AcGeMatrix3d::kIdentity;

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& mat) const {
  AcGeMatrix3d result;
  return result.setToProduct(*this, mat);
}

AcGeMatrix3d& AcGeMatrix3d::operator*=(const AcGeMatrix3d& mat) { return postMultBy(mat); }

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b) {
  double product[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a.entry[r][k] * b.entry[k][c];
      product[r][c] = sum;
    }
  std::copy(&product[0][0], &product[0][0] + 16, &entry[0][0]);
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& left) { return setToProduct(left, *this); }

AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& right) { return setToProduct(*this, right); }

AcGeMatrix3d& AcGeMatrix3d::invert() {
  inverse(*this, AcGeContext::gTol.equalPoint());
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::inverse() const {
  AcGeMatrix3d result = *this;
  return result.invert();
}

bool AcGeMatrix3d::inverse(AcGeMatrix3d& result, double tol) const {
  return ov::ge_detail::invert<4>(entry, result.entry, tol);
}

bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const {
  AcGeMatrix3d unused;
  return !inverse(unused, tol.equalPoint());
}

AcGeMatrix3d& AcGeMatrix3d::transposeIt() {
  for (int r = 0; r < 4; ++r)
    for (int c = r + 1; c < 4; ++c) std::swap(entry[r][c], entry[c][r]);
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::transpose() const {
  AcGeMatrix3d result = *this;
  return result.transposeIt();
}

double AcGeMatrix3d::det() const { return ov::ge_detail::determinant<4>(entry); }

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& mat, const AcGeTol& tol) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(entry[r][c] - mat.entry[r][c]) > tol.equalVector()) return false;
  return true;
}

bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const {
  AcGePoint3d origin;
  AcGeVector3d x, y, z;
  getCoordSystem(origin, x, y, z);
  const double lx = x.length();
  if (lx <= tol.equalVector()) return false;
  // Lengths are compared relative to the scale, angles through unit vectors.
  if (std::fabs(y.length() - lx) > tol.equalVector() * lx) return false;
  if (std::fabs(z.length() - lx) > tol.equalVector() * lx) return false;
  return x.isPerpendicularTo(y, tol) && y.isPerpendicularTo(z, tol) && z.isPerpendicularTo(x, tol);
}

double AcGeMatrix3d::scale() const {
  AcGePoint3d origin;
  AcGeVector3d x, y, z;
  getCoordSystem(origin, x, y, z);
  return std::max({x.length(), y.length(), z.length()});
}

AcGeMatrix3d& AcGeMatrix3d::setTranslation(const AcGeVector3d& vec) {
  entry[0][3] = vec.x;
  entry[1][3] = vec.y;
  entry[2][3] = vec.z;
  return *this;
}

AcGeVector3d AcGeMatrix3d::translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis) {
  setToIdentity();
  for (unsigned r = 0; r < 3; ++r) {
    entry[r][0] = xAxis[r];
    entry[r][1] = yAxis[r];
    entry[r][2] = zAxis[r];
    entry[r][3] = origin[r];
  }
  return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                  AcGeVector3d& zAxis) const {
  for (unsigned r = 0; r < 3; ++r) {
    xAxis[r] = entry[r][0];
    yAxis[r] = entry[r][1];
    zAxis[r] = entry[r][2];
    origin[r] = entry[r][3];
  }
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& vec) {
  setToIdentity();
  return setTranslation(vec);
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
  AcGeVector3d x = AcGeVector3d::kXAxis, y = AcGeVector3d::kYAxis, z = AcGeVector3d::kZAxis;
  x.rotateBy(angle, axis);
  y.rotateBy(angle, axis);
  z.rotateBy(angle, axis);
  // The center stays: t = c - R c.
  const AcGeVector3d c = center.asVector();
  const AcGeVector3d rc = x * c.x + y * c.y + z * c.z;
  return setCoordSystem(AcGePoint3d::kOrigin + (c - rc), x, y, z);
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double scale, const AcGePoint3d& center) {
  const AcGeVector3d c = center.asVector();
  return setCoordSystem(AcGePoint3d::kOrigin + (c - c * scale), AcGeVector3d::kXAxis * scale,
                        AcGeVector3d::kYAxis * scale, AcGeVector3d::kZAxis * scale);
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePlane& plane) {
  AcGeVector3d x = AcGeVector3d::kXAxis, y = AcGeVector3d::kYAxis, z = AcGeVector3d::kZAxis;
  const AcGeVector3d n = plane.normal();
  x.mirror(n);
  y.mirror(n);
  z.mirror(n);
  AcGePoint3d origin = AcGePoint3d::kOrigin;
  origin.mirror(plane);
  return setCoordSystem(origin, x, y, z);
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePoint3d& pnt) {
  const AcGeVector3d p = pnt.asVector();
  return setCoordSystem(AcGePoint3d::kOrigin + p * 2.0, -AcGeVector3d::kXAxis, -AcGeVector3d::kYAxis,
                        -AcGeVector3d::kZAxis);
}

AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                               const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                               const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                               const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
  AcGeMatrix3d from, to;
  from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis, fromZAxis);
  to.setCoordSystem(toOrigin, toXAxis, toYAxis, toZAxis);
  return setToProduct(to, from.inverse());
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGeVector3d& normal) {
  const AcGeVector3d z = normal.normal();
  const AcGeVector3d x = z.perpVector();
  return setCoordSystem(AcGePoint3d::kOrigin, x, z.crossProduct(x), z);
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGeVector3d& normal) {
  setToPlaneToWorld(normal);
  return invert();
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGePlane& plane) {
  AcGePoint3d origin;
  AcGeVector3d u, v;
  plane.get(origin, u, v);
  const AcGeVector3d z = plane.normal();
  const AcGeVector3d x = u.normal();
  return setCoordSystem(origin, x, z.crossProduct(x), z);
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGePlane& plane) {
  setToPlaneToWorld(plane);
  return invert();
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& vec) {
  return AcGeMatrix3d().setToTranslation(vec);
}

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
  return AcGeMatrix3d().setToRotation(angle, axis, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(double scale, const AcGePoint3d& center) {
  return AcGeMatrix3d().setToScaling(scale, center);
}

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePlane& plane) { return AcGeMatrix3d().setToMirroring(plane); }

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePoint3d& pnt) { return AcGeMatrix3d().setToMirroring(pnt); }

AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                         const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                         const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                         const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
  return AcGeMatrix3d().setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, fromZAxis, toOrigin, toXAxis,
                                           toYAxis, toZAxis);
}

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal) {
  return AcGeMatrix3d().setToPlaneToWorld(normal);
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal) {
  return AcGeMatrix3d().setToWorldToPlane(normal);
}

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGePlane& plane) {
  return AcGeMatrix3d().setToPlaneToWorld(plane);
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGePlane& plane) {
  return AcGeMatrix3d().setToWorldToPlane(plane);
}
