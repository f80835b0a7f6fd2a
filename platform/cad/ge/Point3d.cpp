#include "platform/cad/ge/Point3d.h"

#include "platform/cad/ge/Matrix3d.h"
#include "platform/cad/ge/Plane.h"
#include "platform/cad/ge/Point2d.h"

constinit const AcGePoint3d AcGePoint3d::kOrigin(0.0, 0.0, 0.0);

AcGePoint3d::AcGePoint3d(const AcGePlane& plane, const AcGePoint2d& pnt) { *this = plane.evalPoint(pnt); }

AcGePoint3d& AcGePoint3d::operator+=(const AcGeVector3d& v) {
  x += v.x;
  y += v.y;
  z += v.z;
  return *this;
}

AcGePoint3d& AcGePoint3d::operator-=(const AcGeVector3d& v) {
  x -= v.x;
  y -= v.y;
  z -= v.z;
  return *this;
}

AcGePoint3d& AcGePoint3d::set(double xx, double yy, double zz) {
  x = xx;
  y = yy;
  z = zz;
  return *this;
}

AcGePoint3d& AcGePoint3d::setToProduct(const AcGeMatrix3d& mat, const AcGePoint3d& pnt) {
  const auto& e = mat.entry;
  const double xx = e[0][0] * pnt.x + e[0][1] * pnt.y + e[0][2] * pnt.z + e[0][3];
  const double yy = e[1][0] * pnt.x + e[1][1] * pnt.y + e[1][2] * pnt.z + e[1][3];
  const double zz = e[2][0] * pnt.x + e[2][1] * pnt.y + e[2][2] * pnt.z + e[2][3];
  const double w = e[3][0] * pnt.x + e[3][1] * pnt.y + e[3][2] * pnt.z + e[3][3];
  // Affine matrices keep w at 1; a perspective row divides through.
  if (w != 1.0 && w != 0.0) return set(xx / w, yy / w, zz / w);
  return set(xx, yy, zz);
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& mat) { return setToProduct(mat, *this); }

AcGePoint3d& AcGePoint3d::rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& wrtPoint) {
  AcGeVector3d v = *this - wrtPoint;
  v.rotateBy(angle, axis);
  *this = wrtPoint + v;
  return *this;
}

AcGePoint3d& AcGePoint3d::mirror(const AcGePlane& plane) {
  *this -= plane.normal() * (2.0 * plane.signedDistanceTo(*this));
  return *this;
}

AcGePoint3d& AcGePoint3d::scaleBy(double factor, const AcGePoint3d& wrtPoint) {
  *this = wrtPoint + (*this - wrtPoint) * factor;
  return *this;
}

double AcGePoint3d::distanceTo(const AcGePoint3d& p) const { return (*this - p).length(); }

bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const {
  return distanceTo(p) <= tol.equalPoint();
}

AcGePoint3d AcGePoint3d::orthoProject(const AcGePlane& plane) const { return plane.closestPointTo(*this); }

AcGePoint3d AcGePoint3d::project(const AcGePlane& plane, const AcGeVector3d& direction) const {
  const AcGeVector3d n = plane.normal();
  if (n.isZeroLength() || direction.isZeroLength() || direction.isPerpendicularTo(n)) return *this;
  return *this - direction * (plane.signedDistanceTo(*this) / direction.dotProduct(n));
}

AcGePoint2d AcGePoint3d::convert2d(const AcGePlane& plane) const { return plane.paramOf(*this); }

AcGePoint3d operator*(const AcGeMatrix3d& mat, const AcGePoint3d& pnt) {
  AcGePoint3d result;
  return result.setToProduct(mat, pnt);
}
