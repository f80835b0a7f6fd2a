#include "platform/cad/ge/LinearEntity2d.h"

#include <cmath>
#include <limits>

#include "platform/cad/ge/Matrix2d.h"

const AcGeLine2d AcGeLine2d::kXAxis(AcGePoint2d::kOrigin, AcGeVector2d::kXAxis);
const AcGeLine2d AcGeLine2d::kYAxis(AcGePoint2d::kOrigin, AcGeVector2d::kYAxis);

AcGeVector2d AcGeLinearEnt2d::direction() const { return vector_.normal(); }

AcGeLine2d AcGeLinearEnt2d::getLine() const { return AcGeLine2d(point_, vector_); }

bool AcGeLinearEnt2d::isParamInside(double param, const AcGeTol& tol) const {
  const double len = vector_.length();
  const double slack = len > 0.0 ? tol.equalPoint() / len : std::numeric_limits<double>::infinity();
  if (isBoundedBelow() && param < -slack) return false;
  if (isBoundedAbove() && param > 1.0 + slack) return false;
  return true;
}

double AcGeLinearEnt2d::clampParam(double param) const {
  if (isBoundedBelow() && param < 0.0) return 0.0;
  if (isBoundedAbove() && param > 1.0) return 1.0;
  return param;
}

bool AcGeLinearEnt2d::intersectWith(const AcGeLinearEnt2d& line, AcGePoint2d& intPnt,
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
  const AcGeVector2d r = line.point_ - point_;
  const double denom = vector_.crossProduct(line.vector_);
  const double t = r.crossProduct(line.vector_) / denom;
  const double s = r.crossProduct(vector_) / denom;
  if (!isParamInside(t, tol) || !line.isParamInside(s, tol)) return false;
  intPnt = evalPoint(t);
  return true;
}

bool AcGeLinearEnt2d::isParallelTo(const AcGeLinearEnt2d& line, const AcGeTol& tol) const {
  return vector_.isParallelTo(line.vector_, tol);
}

bool AcGeLinearEnt2d::isPerpendicularTo(const AcGeLinearEnt2d& line, const AcGeTol& tol) const {
  return vector_.isPerpendicularTo(line.vector_, tol);
}

bool AcGeLinearEnt2d::isColinearTo(const AcGeLinearEnt2d& line, const AcGeTol& tol) const {
  return isParallelTo(line, tol) && line.getLine().isOn(point_, tol);
}

AcGePoint2d AcGeLinearEnt2d::closestPointTo(const AcGePoint2d& pnt, const AcGeTol& tol) const {
  return evalPoint(clampParam(paramOf(pnt, tol)));
}

double AcGeLinearEnt2d::paramOf(const AcGePoint2d& pnt, const AcGeTol&) const {
  const double len2 = vector_.lengthSqrd();
  if (len2 == 0.0) return 0.0;
  return (pnt - point_).dotProduct(vector_) / len2;
}

double AcGeLinearEnt2d::length(double fromParam, double toParam, double) const {
  return std::fabs(toParam - fromParam) * vector_.length();
}

AcGeLinearEnt2d& AcGeLinearEnt2d::transformBy(const AcGeMatrix2d& mat) {
  point_.transformBy(mat);
  vector_.transformBy(mat);
  return *this;
}

AcGeLine2d& AcGeLine2d::set(const AcGePoint2d& point, const AcGeVector2d& vector) {
  point_ = point;
  vector_ = vector;
  return *this;
}

AcGeLine2d& AcGeLine2d::set(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2) {
  return set(pnt1, pnt2 - pnt1);
}

AcGeLineSeg2d& AcGeLineSeg2d::set(const AcGePoint2d& start, const AcGePoint2d& end) {
  return set(start, end - start);
}

AcGeLineSeg2d& AcGeLineSeg2d::set(const AcGePoint2d& start, const AcGeVector2d& vector) {
  point_ = start;
  vector_ = vector;
  return *this;
}

AcGeRay2d& AcGeRay2d::set(const AcGePoint2d& point, const AcGeVector2d& vector) {
  point_ = point;
  vector_ = vector;
  return *this;
}

AcGeRay2d& AcGeRay2d::set(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2) { return set(pnt1, pnt2 - pnt1); }
