#include "platform/cad/ge/Plane.h"

#include <cmath>
#include <utility>

#include "platform/cad/ge/LinearEntity3d.h"
#include "platform/cad/ge/Matrix3d.h"

constinit const AcGePlane AcGePlane::kXYPlane(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0),
                                              AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, 1));
constinit const AcGePlane AcGePlane::kYZPlane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0),
                                              AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0));
constinit const AcGePlane AcGePlane::kZXPlane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1),
                                              AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0));

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) { set(origin, normal); }

AcGePlane::AcGePlane(const AcGePoint3d& pntU, const AcGePoint3d& origin, const AcGePoint3d& pntV) {
  set(pntU, origin, pntV);
}

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis) {
  set(origin, uAxis, vAxis);
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& normal) {
  origin_ = origin;
  uAxis_ = normal.perpVector();
  vAxis_ = normal.normal().crossProduct(uAxis_);
  updateNormal();
  return *this;
}

AcGePlane& AcGePlane::set(const AcGePoint3d& pntU, const AcGePoint3d& origin, const AcGePoint3d& pntV) {
  return set(origin, pntU - origin, pntV - origin);
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis) {
  origin_ = origin;
  uAxis_ = uAxis;
  vAxis_ = vAxis;
  updateNormal();
  return *this;
}

void AcGePlane::updateNormal() {
  const AcGeVector3d n = uAxis_.crossProduct(vAxis_);
  const double len = n.length();
  // Dependent axes (their sine below the vector tolerance) give no normal.
  const double scale = uAxis_.length() * vAxis_.length();
  if (len == 0.0 || len <= AcGeContext::gTol.equalVector() * scale) {
    normal_ = AcGeVector3d();
    return;
  }
  normal_ = n / len;
}

void AcGePlane::get(AcGePoint3d& origin, AcGeVector3d& uAxis, AcGeVector3d& vAxis) const {
  origin = origin_;
  uAxis = uAxis_;
  vAxis = vAxis_;
}

void AcGePlane::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const {
  get(origin, axis1, axis2);
}

bool AcGePlane::isValid(const AcGeTol& tol) const { return !normal_.isZeroLength(tol); }

double AcGePlane::signedDistanceTo(const AcGePoint3d& pnt) const {
  return (pnt - origin_).dotProduct(normal_);
}

double AcGePlane::distanceTo(const AcGePoint3d& pnt) const { return std::fabs(signedDistanceTo(pnt)); }

bool AcGePlane::isOn(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  return distanceTo(pnt) <= tol.equalPoint();
}

AcGePoint3d AcGePlane::closestPointTo(const AcGePoint3d& pnt) const {
  return pnt - normal_ * signedDistanceTo(pnt);
}

bool AcGePlane::intersectWith(const AcGeLinearEnt3d& linEnt, AcGePoint3d& pnt, const AcGeTol& tol) const {
  return linEnt.intersectWith(*this, pnt, tol);
}

bool AcGePlane::intersectWith(const AcGePlane& plane, AcGeLine3d& line, const AcGeTol& tol) const {
  if (!isValid(tol) || !plane.isValid(tol) || isParallelTo(plane, tol)) return false;
  const AcGeVector3d& n1 = normal_;
  const AcGeVector3d& n2 = plane.normal_;
  // The point of the common line nearest to the world origin is a n1 + b n2
  // with n1.p = d1 and n2.p = d2.
  const double d1 = n1.dotProduct(origin_.asVector());
  const double d2 = n2.dotProduct(plane.origin_.asVector());
  const double c = n1.dotProduct(n2);
  const double det = 1.0 - c * c;
  const double a = (d1 - c * d2) / det;
  const double b = (d2 - c * d1) / det;
  line.set(AcGePoint3d::kOrigin + n1 * a + n2 * b, n1.crossProduct(n2).normal());
  return true;
}

bool AcGePlane::isParallelTo(const AcGePlane& plane, const AcGeTol& tol) const {
  return normal_.isParallelTo(plane.normal_, tol);
}

bool AcGePlane::isPerpendicularTo(const AcGePlane& plane, const AcGeTol& tol) const {
  return normal_.isPerpendicularTo(plane.normal_, tol);
}

bool AcGePlane::isCoplanarTo(const AcGePlane& plane, const AcGeTol& tol) const {
  return isParallelTo(plane, tol) && isOn(plane.origin_, tol);
}

bool AcGePlane::isParallelTo(const AcGeLinearEnt3d& linEnt, const AcGeTol& tol) const {
  return linEnt.direction().isPerpendicularTo(normal_, tol);
}

bool AcGePlane::isPerpendicularTo(const AcGeLinearEnt3d& linEnt, const AcGeTol& tol) const {
  return linEnt.direction().isParallelTo(normal_, tol);
}

AcGePoint2d AcGePlane::paramOf(const AcGePoint3d& pnt) const {
  // Least squares in the (possibly skew) axes: the coordinates of the
  // point's foot on the plane.
  const AcGeVector3d d = pnt - origin_;
  const double a = uAxis_.dotProduct(uAxis_);
  const double b = uAxis_.dotProduct(vAxis_);
  const double c = vAxis_.dotProduct(vAxis_);
  const double r1 = d.dotProduct(uAxis_);
  const double r2 = d.dotProduct(vAxis_);
  const double det = a * c - b * b;
  if (det <= AcGeContext::gTol.equalVector() * a * c || det == 0.0) {
    // Dependent axes: only the u coordinate means anything.
    return a > 0.0 ? AcGePoint2d(r1 / a, 0.0) : AcGePoint2d::kOrigin;
  }
  return {(c * r1 - b * r2) / det, (a * r2 - b * r1) / det};
}

AcGePoint3d AcGePlane::evalPoint(const AcGePoint2d& param) const {
  return origin_ + uAxis_ * param.x + vAxis_ * param.y;
}

AcGePlane& AcGePlane::transformBy(const AcGeMatrix3d& mat) {
  origin_.transformBy(mat);
  uAxis_.transformBy(mat);
  vAxis_.transformBy(mat);
  updateNormal();
  return *this;
}

AcGePlane& AcGePlane::reverseNormal() {
  std::swap(uAxis_, vAxis_);
  updateNormal();
  return *this;
}
