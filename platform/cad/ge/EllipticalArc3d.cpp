#include "platform/cad/ge/EllipticalArc3d.h"

#include <algorithm>
#include <cmath>

#include "platform/cad/ge/ArcAngles.h"
#include "platform/cad/ge/CircularArc3d.h"
#include "platform/cad/ge/Matrix3d.h"
#include "platform/cad/ge/ParamSearch.h"
#include "platform/cad/ge/Plane.h"

using ov::ge_detail::angleOnArc;
using ov::ge_detail::normalizedEndAngle;

AcGeEllipArc3d::AcGeEllipArc3d() = default;

AcGeEllipArc3d::AcGeEllipArc3d(const AcGeCircArc3d& arc) { set(arc); }

AcGeEllipArc3d::AcGeEllipArc3d(const AcGePoint3d& center, const AcGeVector3d& majorAxis,
                               const AcGeVector3d& minorAxis, double majorRadius, double minorRadius,
                               double startAngle, double endAngle) {
  set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
}

AcGeEllipArc3d& AcGeEllipArc3d::set(const AcGeCircArc3d& arc) {
  const AcGeVector3d ref = arc.refVec();
  return set(arc.center(), ref, arc.normal().crossProduct(ref), arc.radius(), arc.radius(), arc.startAng(),
             arc.endAng());
}

AcGeEllipArc3d& AcGeEllipArc3d::set(const AcGePoint3d& center, const AcGeVector3d& majorAxis,
                                    const AcGeVector3d& minorAxis, double majorRadius, double minorRadius,
                                    double startAngle, double endAngle) {
  center_ = center;
  majorRadius_ = majorRadius;
  minorRadius_ = minorRadius;
  setAxes(majorAxis, minorAxis);
  return setAngles(startAngle, endAngle);
}

double AcGeEllipArc3d::radiusRatio() const { return majorRadius_ > 0.0 ? minorRadius_ / majorRadius_ : 0.0; }

bool AcGeEllipArc3d::isCircular(const AcGeTol& tol) const {
  return std::fabs(majorRadius_ - minorRadius_) <= tol.equalPoint();
}

AcGeEllipArc3d& AcGeEllipArc3d::setCenter(const AcGePoint3d& center) {
  center_ = center;
  return *this;
}

AcGeEllipArc3d& AcGeEllipArc3d::setAxes(const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis) {
  const AcGeVector3d major = majorAxis.normal();
  majorAxis_ = major.isUnitLength() ? major : AcGeVector3d::kXAxis;
  const AcGeVector3d minor = minorAxis.orthoProject(majorAxis_).normal();
  minorAxis_ = minor.isUnitLength() ? minor : majorAxis_.perpVector();
  return *this;
}

AcGeEllipArc3d& AcGeEllipArc3d::setMajorRadius(double radius) {
  majorRadius_ = radius;
  return *this;
}

AcGeEllipArc3d& AcGeEllipArc3d::setMinorRadius(double radius) {
  minorRadius_ = radius;
  return *this;
}

AcGeEllipArc3d& AcGeEllipArc3d::setAngles(double startAngle, double endAngle) {
  startAng_ = startAngle;
  endAng_ = normalizedEndAngle(startAngle, endAngle);
  return *this;
}

bool AcGeEllipArc3d::setFromConjugate(const AcGePoint3d& center, const AcGeVector3d& u, const AcGeVector3d& v,
                                      double startAngle, double endAngle, const AcGeTol& tol) {
  // cos t u + sin t v is longest at t0 with tan 2 t0 = 2 u.v / (u.u - v.v);
  // there the principal axes are A = P(t0) - c and B = P(t0 + pi/2) - c,
  // and A x B = u x v, so the sense about the normal is kept.
  const double uu = u.dotProduct(u);
  const double vv = v.dotProduct(v);
  const double uv = u.dotProduct(v);
  const double t0 = 0.5 * std::atan2(2.0 * uv, uu - vv);
  const AcGeVector3d a = u * std::cos(t0) + v * std::sin(t0);
  const AcGeVector3d b = v * std::cos(t0) - u * std::sin(t0);
  const AcGeVector3d n = u.crossProduct(v);
  if (a.length() <= tol.equalPoint() || b.length() <= tol.equalPoint() ||
      n.length() <= tol.equalVector() * std::sqrt(uu * vv))
    return false;
  center_ = center;
  majorRadius_ = a.length();
  minorRadius_ = b.length();
  majorAxis_ = a / majorRadius_;
  minorAxis_ = n.normal().crossProduct(majorAxis_);
  setAngles(startAngle - t0, endAngle - t0);
  return true;
}

AcGePoint3d AcGeEllipArc3d::closestPointTo(const AcGePoint3d& pnt, const AcGeTol&) const {
  const auto distance = [&](double t) { return (evalPoint(t) - pnt).lengthSqrd(); };
  const auto slope = [&](double t) { return 2.0 * (evalPoint(t) - pnt).dotProduct(tangentAt(t)); };
  return evalPoint(ov::ge_detail::minimizeOnInterval(distance, slope, startAng_, endAng_));
}

AcGePoint3d AcGeEllipArc3d::projClosestPointTo(const AcGePoint3d& pnt, const AcGeVector3d& projectDirection,
                                               const AcGeTol& tol) const {
  if (projectDirection.isZeroLength(tol)) return closestPointTo(pnt, tol);
  const AcGeVector3d view = projectDirection.normal(tol);
  const auto seenDistance = [&](double t) { return (evalPoint(t) - pnt).orthoProject(view).lengthSqrd(); };
  const auto slope = [&](double t) {
    return 2.0 * (evalPoint(t) - pnt).orthoProject(view).dotProduct(tangentAt(t).orthoProject(view));
  };
  return evalPoint(ov::ge_detail::minimizeOnInterval(seenDistance, slope, startAng_, endAng_));
}

double AcGeEllipArc3d::paramOf(const AcGePoint3d& pnt, const AcGeTol&) const {
  const AcGeVector3d v = pnt - center_;
  const double x = majorRadius_ > 0.0 ? v.dotProduct(majorAxis_) / majorRadius_ : 0.0;
  const double y = minorRadius_ > 0.0 ? v.dotProduct(minorAxis_) / minorRadius_ : 0.0;
  return angleOnArc(std::atan2(y, x), startAng_, endAng_);
}

AcGeVector3d AcGeEllipArc3d::tangentAt(double param) const {
  return majorAxis_ * (-majorRadius_ * std::sin(param)) + minorAxis_ * (minorRadius_ * std::cos(param));
}

AcGePoint3d AcGeEllipArc3d::evalPoint(double param) const {
  return center_ + majorAxis_ * (majorRadius_ * std::cos(param)) +
         minorAxis_ * (minorRadius_ * std::sin(param));
}

double AcGeEllipArc3d::length(double fromParam, double toParam, double) const {
  const double lo = std::min(fromParam, toParam);
  const double hi = std::max(fromParam, toParam);
  const double a = majorRadius_;
  const double b = minorRadius_;
  const auto speed = [a, b](double t) {
    const double s = std::sin(t);
    const double c = std::cos(t);
    return std::sqrt(a * a * s * s + b * b * c * c);
  };
  // Pieces of at most 1/32 turn keep 8-point rules accurate to ~1e-12 for
  // the ratios drawings use.
  const int pieces = std::max(1, static_cast<int>(std::ceil((hi - lo) / (AcGe::kTwoPi / 32.0))));
  return ov::ge_detail::integrate(speed, lo, hi, pieces);
}

AcGeEllipArc3d& AcGeEllipArc3d::transformBy(const AcGeMatrix3d& mat) {
  AcGePoint3d center = center_;
  AcGeVector3d u = majorAxis_ * majorRadius_;
  AcGeVector3d v = minorAxis_ * minorRadius_;
  center.transformBy(mat);
  u.transformBy(mat);
  v.transformBy(mat);
  if (!setFromConjugate(center, u, v, startAng_, endAng_, AcGeContext::gTol)) {
    // Flattened onto a segment: keep what still has a meaning.
    center_ = center;
    majorRadius_ = u.length();
    minorRadius_ = 0.0;
  }
  return *this;
}

std::unique_ptr<AcGeEntity3d> AcGeEllipArc3d::project(const AcGePlane& projectionPlane,
                                                      const AcGeVector3d& projectDirection,
                                                      const AcGeTol& tol) const {
  const AcGeVector3d n = projectionPlane.normal();
  if (!projectionPlane.isValid(tol) || projectDirection.isZeroLength(tol) ||
      projectDirection.isPerpendicularTo(n, tol))
    return nullptr;
  const AcGePoint3d center = center_.project(projectionPlane, projectDirection);
  const AcGeVector3d u = (majorAxis_ * majorRadius_).project(n, projectDirection, tol);
  const AcGeVector3d v = (minorAxis_ * minorRadius_).project(n, projectDirection, tol);
  auto result = std::make_unique<AcGeEllipArc3d>();
  if (!result->setFromConjugate(center, u, v, startAng_, endAng_, tol)) return nullptr;
  return result;
}
