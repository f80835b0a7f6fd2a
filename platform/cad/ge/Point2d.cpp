#include "platform/cad/ge/Point2d.h"

#include <cmath>

#include "platform/cad/ge/Matrix2d.h"
#include "platform/cad/ge/Plane.h"
#include "platform/cad/ge/Point3d.h"

constinit const AcGePoint2d AcGePoint2d::kOrigin(0.0, 0.0);

AcGePoint2d& AcGePoint2d::operator+=(const AcGeVector2d& v) {
  x += v.x;
  y += v.y;
  return *this;
}

AcGePoint2d& AcGePoint2d::operator-=(const AcGeVector2d& v) {
  x -= v.x;
  y -= v.y;
  return *this;
}

AcGePoint2d& AcGePoint2d::set(double xx, double yy) {
  x = xx;
  y = yy;
  return *this;
}

AcGePoint2d& AcGePoint2d::setToProduct(const AcGeMatrix2d& mat, const AcGePoint2d& pnt) {
  const double xx = mat.entry[0][0] * pnt.x + mat.entry[0][1] * pnt.y + mat.entry[0][2];
  const double yy = mat.entry[1][0] * pnt.x + mat.entry[1][1] * pnt.y + mat.entry[1][2];
  return set(xx, yy);
}

AcGePoint2d& AcGePoint2d::transformBy(const AcGeMatrix2d& mat) { return setToProduct(mat, *this); }

AcGePoint2d& AcGePoint2d::rotateBy(double angle, const AcGePoint2d& wrtPoint) {
  AcGeVector2d v = *this - wrtPoint;
  v.rotateBy(angle);
  *this = wrtPoint + v;
  return *this;
}

AcGePoint2d& AcGePoint2d::scaleBy(double factor, const AcGePoint2d& wrtPoint) {
  *this = wrtPoint + (*this - wrtPoint) * factor;
  return *this;
}

double AcGePoint2d::distanceTo(const AcGePoint2d& p) const { return std::hypot(x - p.x, y - p.y); }

bool AcGePoint2d::isEqualTo(const AcGePoint2d& p, const AcGeTol& tol) const {
  return distanceTo(p) <= tol.equalPoint();
}

AcGePoint3d AcGePoint2d::convert3d(const AcGePlane& plane) const { return AcGePoint3d(plane, *this); }

AcGePoint2d operator*(const AcGeMatrix2d& mat, const AcGePoint2d& pnt) {
  AcGePoint2d result;
  return result.setToProduct(mat, pnt);
}
