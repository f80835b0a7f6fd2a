#include "platform/cad/ge/LinearEntity3d.h"

#include <cmath>
#include <limits>

#include "platform/cad/ge/Matrix3d.h"
#include "platform/cad/ge/Plane.h"

const AcGeLine3d AcGeLine3d::kXAxis(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis);
const AcGeLine3d AcGeLine3d::kYAxis(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis);
const AcGeLine3d AcGeLine3d::kZAxis(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis);

AcGeVector3d AcGeLinearEnt3d::direction() const { return vector_.normal(); }

AcGeLine3d AcGeLinearEnt3d::getLine() const { return AcGeLine3d(point_, vector_); }

bool AcGeLinearEnt3d::isParamInside(double param, const AcGeTol& tol) const {
  const double len = vector_.length();
  const double slack = len > 0.0 ? tol.equalPoint() / len : std::numeric_limits<double>::infinity();
  if (isBoundedBelow() && param < -slack) return false;
  if (isBoundedAbove() && param > 1.0 + slack) return false;
  return true;
}

double AcGeLinearEnt3d::clampParam(double param) const {
  if (isBoundedBelow() && param < 0.0) return 0.0;
  if (isBoundedAbove() && param > 1.0) return 1.0;
  return param;
}

bool AcGeLinearEnt3d::intersectWith(const AcGeLinearEnt3d& line, AcGePoint3d& intPnt,
                                    const AcGeTol& tol) const {
  // An entity shorter than the point tolerance is a point: it meets the
  // other where it lies on it.
  if (vector_.length() <= tol.equalPoint()) {
    if (!line.isOn(point_, tol)) return false;
    intPnt = point_;
    return true;
  }
  if (line.vector_.length() <= tol.equalPoint()) {
    if (!isOn(line.point_, tol)) return false;
    intPnt = line.point_;
    return true;
  }
  if (isParallelTo(line, tol)) return false;
  // The closest points of the two carrying lines: t on this, s on the other.
  const AcGeVector3d r = point_ - line.point_;
  const double a = vector_.dotProduct(vector_);
  const double b = vector_.dotProduct(line.vector_);
  const double c = line.vector_.dotProduct(line.vector_);
  const double d = vector_.dotProduct(r);
  const double e = line.vector_.dotProduct(r);
  const double denom = a * c - b * b;
  const double t = (b * e - c * d) / denom;
  const double s = (a * e - b * d) / denom;
  const AcGePoint3d onThis = evalPoint(t);
  if (onThis.distanceTo(line.evalPoint(s)) > tol.equalPoint()) return false;
  if (!isParamInside(t, tol) || !line.isParamInside(s, tol)) return false;
  intPnt = onThis;
  return true;
}

bool AcGeLinearEnt3d::intersectWith(const AcGePlane& plane, AcGePoint3d& intPnt, const AcGeTol& tol) const {
  const AcGeVector3d n = plane.normal();
  if (!plane.isValid(tol) || vector_.isZeroLength(tol) || vector_.isPerpendicularTo(n, tol)) return false;
  const double t = -plane.signedDistanceTo(point_) / vector_.dotProduct(n);
  if (!isParamInside(t, tol)) return false;
  intPnt = evalPoint(t);
  return true;
}

bool AcGeLinearEnt3d::isParallelTo(const AcGeLinearEnt3d& line, const AcGeTol& tol) const {
  return vector_.isParallelTo(line.vector_, tol);
}

bool AcGeLinearEnt3d::isPerpendicularTo(const AcGeLinearEnt3d& line, const AcGeTol& tol) const {
  return vector_.isPerpendicularTo(line.vector_, tol);
}

bool AcGeLinearEnt3d::isColinearTo(const AcGeLinearEnt3d& line, const AcGeTol& tol) const {
  return isParallelTo(line, tol) && line.getLine().isOn(point_, tol);
}

AcGePoint3d AcGeLinearEnt3d::closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  return evalPoint(clampParam(paramOf(pnt, tol)));
}

AcGePoint3d AcGeLinearEnt3d::projClosestPointTo(const AcGePoint3d& pnt, const AcGeVector3d& projectDirection,
                                                const AcGeTol& tol) const {
  if (projectDirection.isZeroLength(tol)) return closestPointTo(pnt, tol);
  const AcGeVector3d view = projectDirection.normal(tol);
  const AcGeVector3d flatVector = vector_.orthoProject(view);
  // Seen along its own direction the entity is a point: all of it is equally
  // near, the nearest in space is taken.
  if (flatVector.length() <= tol.equalPoint()) return closestPointTo(pnt, tol);
  const AcGeVector3d flatOffset = (pnt - point_).orthoProject(view);
  return evalPoint(clampParam(flatOffset.dotProduct(flatVector) / flatVector.lengthSqrd()));
}

double AcGeLinearEnt3d::paramOf(const AcGePoint3d& pnt, const AcGeTol&) const {
  const double len2 = vector_.lengthSqrd();
  if (len2 == 0.0) return 0.0;
  return (pnt - point_).dotProduct(vector_) / len2;
}

double AcGeLinearEnt3d::length(double fromParam, double toParam, double) const {
  return std::fabs(toParam - fromParam) * vector_.length();
}

AcGeLinearEnt3d& AcGeLinearEnt3d::transformBy(const AcGeMatrix3d& mat) {
  point_.transformBy(mat);
  vector_.transformBy(mat);
  return *this;
}

std::unique_ptr<AcGeEntity3d> AcGeLinearEnt3d::project(const AcGePlane& projectionPlane,
                                                       const AcGeVector3d& projectDirection,
                                                       const AcGeTol& tol) const {
  const AcGeVector3d n = projectionPlane.normal();
  if (!projectionPlane.isValid(tol) || projectDirection.isZeroLength(tol) ||
      projectDirection.isPerpendicularTo(n, tol))
    return nullptr;
  const AcGePoint3d base = point_.project(projectionPlane, projectDirection);
  const AcGeVector3d vector = (point_ + vector_).project(projectionPlane, projectDirection) - base;
  if (vector.length() <= tol.equalPoint()) return nullptr;
  std::unique_ptr<AcGeEntity3d> result = copy();
  auto& linear = static_cast<AcGeLinearEnt3d&>(*result);
  linear.point_ = base;
  linear.vector_ = vector;
  return result;
}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& point, const AcGeVector3d& vector) {
  point_ = point;
  vector_ = vector;
  return *this;
}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2) {
  return set(pnt1, pnt2 - pnt1);
}

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& start, const AcGePoint3d& end) {
  return set(start, end - start);
}

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& start, const AcGeVector3d& vector) {
  point_ = start;
  vector_ = vector;
  return *this;
}

AcGeRay3d& AcGeRay3d::set(const AcGePoint3d& point, const AcGeVector3d& vector) {
  point_ = point;
  vector_ = vector;
  return *this;
}

AcGeRay3d& AcGeRay3d::set(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2) { return set(pnt1, pnt2 - pnt1); }
