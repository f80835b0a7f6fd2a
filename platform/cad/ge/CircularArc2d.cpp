#include "platform/cad/ge/CircularArc2d.h"

#include <algorithm>
#include <cmath>

#include "platform/cad/ge/ArcAngles.h"
#include "platform/cad/ge/LinearEntity2d.h"
#include "platform/cad/ge/Matrix2d.h"

using ov::ge_detail::angleOnArc;
using ov::ge_detail::isAngleWithin;
using ov::ge_detail::normalizedEndAngle;

AcGeCircArc2d::AcGeCircArc2d() = default;

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& center, double radius) { set(center, radius); }

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                             const AcGeVector2d& refVec, bool isClockWise) {
  set(center, radius, startAngle, endAngle, refVec, isClockWise);
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& point,
                             const AcGePoint2d& endPoint) {
  set(startPoint, point, endPoint);
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge,
                             bool bulgeFlag) {
  set(startPoint, endPoint, bulge, bulgeFlag);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& center, double radius) {
  return set(center, radius, 0.0, AcGe::kTwoPi);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& center, double radius, double startAngle,
                                  double endAngle, const AcGeVector2d& refVec, bool isClockWise) {
  center_ = center;
  radius_ = radius;
  clockWise_ = isClockWise;
  setRefVec(refVec);
  return setAngles(startAngle, endAngle);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& startPoint, const AcGePoint2d& point,
                                  const AcGePoint2d& endPoint) {
  AcGe::ErrorCondition ignored;
  return set(startPoint, point, endPoint, ignored);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& startPoint, const AcGePoint2d& point,
                                  const AcGePoint2d& endPoint, AcGe::ErrorCondition& error) {
  const AcGeTol& tol = AcGeContext::gTol;
  error = AcGe::kOk;
  if (startPoint.isEqualTo(point, tol))
    error = AcGe::kEqualArg1Arg2;
  else if (startPoint.isEqualTo(endPoint, tol))
    error = AcGe::kEqualArg1Arg3;
  else if (point.isEqualTo(endPoint, tol))
    error = AcGe::kEqualArg2Arg3;
  else if ((point - startPoint).isParallelTo(endPoint - point, tol))
    error = AcGe::kLinearlyDependentArg1Arg2Arg3;
  if (error != AcGe::kOk) {
    setDegenerate(startPoint);
    return *this;
  }
  // The circumcenter, computed relative to the start point.
  const AcGeVector2d b = point - startPoint;
  const AcGeVector2d c = endPoint - startPoint;
  const double d = 2.0 * b.crossProduct(c);
  const double bb = b.lengthSqrd();
  const double cc = c.lengthSqrd();
  center_ = startPoint + AcGeVector2d((c.y * bb - b.y * cc) / d, (b.x * cc - c.x * bb) / d);
  radius_ = center_.distanceTo(startPoint);
  clockWise_ = (point - startPoint).crossProduct(endPoint - point) < 0.0;
  refVec_ = (startPoint - center_) / radius_;
  startAng_ = 0.0;
  endAng_ = 0.0;
  const AcGeVector2d toEnd = endPoint - center_;
  double sweep = std::atan2(toEnd.dotProduct(perpVec()), toEnd.dotProduct(refVec_));
  if (sweep <= 0.0) sweep += AcGe::kTwoPi;
  endAng_ = sweep;
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge,
                                  bool bulgeFlag) {
  AcGe::ErrorCondition ignored;
  return set(startPoint, endPoint, bulge, bulgeFlag, ignored);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge,
                                  bool bulgeFlag, AcGe::ErrorCondition& error) {
  const AcGeTol& tol = AcGeContext::gTol;
  const double chord = startPoint.distanceTo(endPoint);
  if (chord <= tol.equalPoint()) {
    error = AcGe::kEqualArg1Arg2;
    setDegenerate(startPoint);
    return *this;
  }
  // An arc height converts to the polyline bulge: tan(sweep / 4) = 2 h / chord.
  const double b = bulgeFlag ? bulge : 2.0 * bulge / chord;
  if (std::fabs(b) <= tol.equalVector()) {
    error = AcGe::kArg1TooBig;
    setDegenerate(startPoint);
    return *this;
  }
  error = AcGe::kOk;
  const double absB = std::fabs(b);
  const AcGeVector2d along = (endPoint - startPoint) / chord;
  // The center lies left of the chord for a counter-clockwise arc of less
  // than half a turn, right of it for more; mirrored for clockwise arcs.
  const double offset = 0.5 * chord * (1.0 - absB * absB) / (2.0 * absB);
  const AcGePoint2d mid = startPoint + (endPoint - startPoint) * 0.5;
  center_ = mid + along.perpVector() * (b > 0.0 ? offset : -offset);
  radius_ = chord * (1.0 + absB * absB) / (4.0 * absB);
  clockWise_ = b < 0.0;
  refVec_ = (startPoint - center_).normal();
  startAng_ = 0.0;
  endAng_ = 4.0 * std::atan(absB);
  return *this;
}

void AcGeCircArc2d::setDegenerate(const AcGePoint2d& at) {
  center_ = at;
  radius_ = 0.0;
  refVec_ = AcGeVector2d::kXAxis;
  clockWise_ = false;
  startAng_ = 0.0;
  endAng_ = 0.0;
}

AcGeCircArc2d& AcGeCircArc2d::setCenter(const AcGePoint2d& center) {
  center_ = center;
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setRadius(double radius) {
  radius_ = radius;
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setAngles(double startAngle, double endAngle) {
  startAng_ = startAngle;
  endAng_ = normalizedEndAngle(startAngle, endAngle);
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setRefVec(const AcGeVector2d& refVec) {
  const AcGeVector2d unit = refVec.normal();
  refVec_ = unit.isZeroLength() ? AcGeVector2d::kXAxis : unit;
  return *this;
}

AcGeVector2d AcGeCircArc2d::perpVec() const {
  const AcGeVector2d left = refVec_.perpVector();
  return clockWise_ ? -left : left;
}

bool AcGeCircArc2d::isWithinSweep(const AcGePoint2d& pnt, const AcGeTol& tol) const {
  const AcGeVector2d v = pnt - center_;
  if (v.lengthSqrd() == 0.0) return true;
  const double angle = std::atan2(v.dotProduct(perpVec()), v.dotProduct(refVec_));
  if (isAngleWithin(angle, startAng_, endAng_)) return true;
  const AcGePoint2d onCircle = center_ + v.normal() * radius_;
  return onCircle.isEqualTo(startPoint(), tol) || onCircle.isEqualTo(endPoint(), tol);
}

bool AcGeCircArc2d::isInside(const AcGePoint2d& pnt, const AcGeTol& tol) const {
  return center_.distanceTo(pnt) < radius_ - tol.equalPoint();
}

bool AcGeCircArc2d::intersectWith(const AcGeLinearEnt2d& line, int& intn, AcGePoint2d& p1, AcGePoint2d& p2,
                                  const AcGeTol& tol) const {
  intn = 0;
  AcGePoint2d candidates[2];
  int count = 0;
  const AcGeLine2d carrier = line.getLine();
  const AcGeVector2d dir = line.direction();
  if (dir.isZeroLength(tol)) {
    // A line of no length is a point.
    candidates[count++] = line.pointOnLine();
  } else {
    const AcGePoint2d foot = carrier.closestPointTo(center_);
    const double d = foot.distanceTo(center_);
    if (std::fabs(d - radius_) <= tol.equalPoint()) {
      // Touching within the tolerance: one point, on the circle.
      candidates[count++] = d > 0.0 ? center_ + (foot - center_) * (radius_ / d) : foot;
    } else if (d < radius_) {
      const double h = std::sqrt(radius_ * radius_ - d * d);
      candidates[count++] = foot - dir * h;
      candidates[count++] = foot + dir * h;
    }
  }
  for (int i = 0; i < count; ++i) {
    if (!isOn(candidates[i], tol) || !line.isOn(candidates[i], tol)) continue;
    (intn == 0 ? p1 : p2) = candidates[i];
    ++intn;
  }
  return intn > 0;
}

bool AcGeCircArc2d::intersectWith(const AcGeCircArc2d& arc, int& intn, AcGePoint2d& p1, AcGePoint2d& p2,
                                  const AcGeTol& tol) const {
  intn = 0;
  const double r1 = radius_;
  const double r2 = arc.radius_;
  const AcGeVector2d between = arc.center_ - center_;
  const double d = between.length();
  if (d <= tol.equalPoint()) return false;  // concentric: no single points
  const AcGeVector2d u = between / d;
  AcGePoint2d candidates[2];
  int count = 0;
  if (std::fabs(d - (r1 + r2)) <= tol.equalPoint()) {
    candidates[count++] = center_ + u * r1;  // touching from outside
  } else if (std::fabs(d - std::fabs(r1 - r2)) <= tol.equalPoint()) {
    candidates[count++] = r1 >= r2 ? center_ + u * r1 : center_ - u * r1;  // touching from inside
  } else if (d < r1 + r2 && d > std::fabs(r1 - r2)) {
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const AcGePoint2d base = center_ + u * a;
    candidates[count++] = base - u.perpVector() * h;
    candidates[count++] = base + u.perpVector() * h;
  }
  for (int i = 0; i < count; ++i) {
    if (!isWithinSweep(candidates[i], tol) || !arc.isWithinSweep(candidates[i], tol)) continue;
    (intn == 0 ? p1 : p2) = candidates[i];
    ++intn;
  }
  return intn > 0;
}

bool AcGeCircArc2d::tangent(const AcGePoint2d& pnt, AcGeLine2d& line, const AcGeTol& tol) const {
  if (!isOn(pnt, tol)) return false;
  const double angle = paramOf(pnt, tol);
  const AcGeVector2d dir = refVec_ * -std::sin(angle) + perpVec() * std::cos(angle);
  line.set(evalPoint(angle), dir);
  return true;
}

bool AcGeCircArc2d::isOn(const AcGePoint2d& pnt, const AcGeTol& tol) const {
  if (std::fabs(center_.distanceTo(pnt) - radius_) > tol.equalPoint()) return false;
  return isWithinSweep(pnt, tol);
}

AcGePoint2d AcGeCircArc2d::closestPointTo(const AcGePoint2d& pnt, const AcGeTol& tol) const {
  const AcGeVector2d v = pnt - center_;
  if (v.length() <= tol.equalPoint()) return startPoint();
  const double angle = std::atan2(v.dotProduct(perpVec()), v.dotProduct(refVec_));
  if (isAngleWithin(angle, startAng_, endAng_)) return center_ + v.normal() * radius_;
  const AcGePoint2d s = startPoint();
  const AcGePoint2d e = endPoint();
  return pnt.distanceTo(s) <= pnt.distanceTo(e) ? s : e;
}

double AcGeCircArc2d::paramOf(const AcGePoint2d& pnt, const AcGeTol&) const {
  const AcGeVector2d v = pnt - center_;
  const double angle = std::atan2(v.dotProduct(perpVec()), v.dotProduct(refVec_));
  return angleOnArc(angle, startAng_, endAng_);
}

AcGePoint2d AcGeCircArc2d::evalPoint(double param) const {
  return center_ + (refVec_ * std::cos(param) + perpVec() * std::sin(param)) * radius_;
}

double AcGeCircArc2d::length(double fromParam, double toParam, double) const {
  return radius_ * std::fabs(toParam - fromParam);
}

AcGeCircArc2d& AcGeCircArc2d::transformBy(const AcGeMatrix2d& mat) {
  AcGeVector2d ref = refVec_ * radius_;
  AcGeVector2d perp = perpVec() * radius_;
  center_.transformBy(mat);
  ref.transformBy(mat);
  perp.transformBy(mat);
  radius_ = ref.length();
  setRefVec(ref);
  // The image of the 90-degree direction decides the sense, so every point
  // keeps its angle.
  clockWise_ = refVec_.crossProduct(perp) < 0.0;
  return *this;
}
