#include "platform/cad/ge/CircularArc3d.h"

#include <cmath>

#include "platform/cad/ge/ArcAngles.h"
#include "platform/cad/ge/CircularArc2d.h"
#include "platform/cad/ge/EllipticalArc3d.h"
#include "platform/cad/ge/LinearEntity2d.h"
#include "platform/cad/ge/LinearEntity3d.h"
#include "platform/cad/ge/Matrix3d.h"
#include "platform/cad/ge/ParamSearch.h"
#include "platform/cad/ge/Plane.h"

using ov::ge_detail::normalizedEndAngle;

AcGeCircArc3d::AcGeCircArc3d() = default;

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius) {
  set(center, normal, radius);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal,
                             const AcGeVector3d& refVec, double radius, double startAngle, double endAngle) {
  set(center, normal, refVec, radius, startAngle, endAngle);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& startPoint, const AcGePoint3d& point,
                             const AcGePoint3d& endPoint) {
  set(startPoint, point, endPoint);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& center, const AcGeVector3d& normal, double radius) {
  return set(center, normal, normal.perpVector(), radius, 0.0, AcGe::kTwoPi);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& center, const AcGeVector3d& normal,
                                  const AcGeVector3d& refVec, double radius, double startAngle,
                                  double endAngle) {
  center_ = center;
  radius_ = radius;
  setAxes(normal, refVec);
  return setAngles(startAngle, endAngle);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& startPoint, const AcGePoint3d& point,
                                  const AcGePoint3d& endPoint) {
  AcGe::ErrorCondition ignored;
  return set(startPoint, point, endPoint, ignored);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& startPoint, const AcGePoint3d& point,
                                  const AcGePoint3d& endPoint, AcGe::ErrorCondition& error) {
  const AcGeTol& tol = AcGeContext::gTol;
  error = AcGe::kOk;
  const AcGeVector3d first = point - startPoint;
  const AcGeVector3d second = endPoint - point;
  if (startPoint.isEqualTo(point, tol))
    error = AcGe::kEqualArg1Arg2;
  else if (startPoint.isEqualTo(endPoint, tol))
    error = AcGe::kEqualArg1Arg3;
  else if (point.isEqualTo(endPoint, tol))
    error = AcGe::kEqualArg2Arg3;
  else if (first.isParallelTo(second, tol))
    error = AcGe::kLinearlyDependentArg1Arg2Arg3;
  if (error != AcGe::kOk) {
    setDegenerate(startPoint);
    return *this;
  }
  // The normal about which the points turn counter-clockwise; the circle
  // itself is found in the plane of the three points.
  normal_ = first.crossProduct(second).normal();
  const AcGeVector3d xAxis = first.normal();
  const AcGeVector3d yAxis = normal_.crossProduct(xAxis);
  auto flat = [&](const AcGePoint3d& p) {
    const AcGeVector3d v = p - startPoint;
    return AcGePoint2d(v.dotProduct(xAxis), v.dotProduct(yAxis));
  };
  const AcGeCircArc2d planeArc(flat(startPoint), flat(point), flat(endPoint));
  const AcGePoint2d c = planeArc.center();
  center_ = startPoint + xAxis * c.x + yAxis * c.y;
  radius_ = planeArc.radius();
  refVec_ = (startPoint - center_).normal();
  startAng_ = 0.0;
  endAng_ = planeArc.endAng() - planeArc.startAng();
  return *this;
}

void AcGeCircArc3d::setDegenerate(const AcGePoint3d& at) {
  center_ = at;
  normal_ = AcGeVector3d::kZAxis;
  refVec_ = AcGeVector3d::kXAxis;
  radius_ = 0.0;
  startAng_ = 0.0;
  endAng_ = 0.0;
}

void AcGeCircArc3d::getPlane(AcGePlane& plane) const { plane.set(center_, refVec_, perpVec()); }

AcGeCircArc3d& AcGeCircArc3d::setCenter(const AcGePoint3d& center) {
  center_ = center;
  return *this;
}

AcGeCircArc3d& AcGeCircArc3d::setAxes(const AcGeVector3d& normal, const AcGeVector3d& refVec) {
  const AcGeVector3d n = normal.normal();
  normal_ = n.isZeroLength() ? AcGeVector3d::kZAxis : n;
  const AcGeVector3d ref = refVec.orthoProject(normal_).normal();
  refVec_ = ref.isUnitLength() ? ref : normal_.perpVector();
  return *this;
}

AcGeCircArc3d& AcGeCircArc3d::setRadius(double radius) {
  radius_ = radius;
  return *this;
}

AcGeCircArc3d& AcGeCircArc3d::setAngles(double startAngle, double endAngle) {
  startAng_ = startAngle;
  endAng_ = normalizedEndAngle(startAngle, endAngle);
  return *this;
}

AcGePoint2d AcGeCircArc3d::toPlane(const AcGePoint3d& pnt) const {
  const AcGeVector3d v = pnt - center_;
  return {v.dotProduct(refVec_), v.dotProduct(perpVec())};
}

AcGePoint3d AcGeCircArc3d::fromPlane(const AcGePoint2d& pnt) const {
  return center_ + refVec_ * pnt.x + perpVec() * pnt.y;
}

AcGeCircArc2d AcGeCircArc3d::toPlaneArc() const {
  return AcGeCircArc2d(AcGePoint2d::kOrigin, radius_, startAng_, endAng_, AcGeVector2d::kXAxis, false);
}

bool AcGeCircArc3d::isInside(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  if (std::fabs((pnt - center_).dotProduct(normal_)) > tol.equalPoint()) return false;
  return toPlaneArc().isInside(toPlane(pnt), tol);
}

namespace {

// A straight entity of the arc's plane in that plane's coordinates, of the
// same kind (line, segment or ray).
std::unique_ptr<AcGeLinearEnt2d> flatLinear(const AcGeLinearEnt3d& line, const AcGePoint2d& base,
                                            const AcGeVector2d& vector) {
  if (line.isBoundedBelow() && line.isBoundedAbove()) return std::make_unique<AcGeLineSeg2d>(base, vector);
  if (line.isBoundedBelow()) return std::make_unique<AcGeRay2d>(base, vector);
  return std::make_unique<AcGeLine2d>(base, vector);
}

}  // namespace

bool AcGeCircArc3d::intersectWith(const AcGeLinearEnt3d& line, int& intn, AcGePoint3d& p1, AcGePoint3d& p2,
                                  const AcGeTol& tol) const {
  intn = 0;
  const AcGePoint3d base = line.pointOnLine();
  const AcGeVector3d vector = line.evalPoint(1.0) - base;
  const bool inPlaneDirection = vector.isZeroLength(tol) || vector.isPerpendicularTo(normal_, tol);
  if (!inPlaneDirection) {
    // The line crosses the arc's plane once.
    AcGePlane plane;
    getPlane(plane);
    AcGePoint3d crossing;
    if (!line.intersectWith(plane, crossing, tol) || !isOn(crossing, tol)) return false;
    p1 = crossing;
    intn = 1;
    return true;
  }
  if (std::fabs((base - center_).dotProduct(normal_)) > tol.equalPoint()) return false;
  const AcGePoint2d flatBase = toPlane(base);
  const AcGeVector2d flatVector = toPlane(base + vector) - flatBase;
  const auto flat = flatLinear(line, flatBase, flatVector);
  AcGePoint2d q1, q2;
  if (!toPlaneArc().intersectWith(*flat, intn, q1, q2, tol)) return false;
  p1 = fromPlane(q1);
  if (intn > 1) p2 = fromPlane(q2);
  return true;
}

bool AcGeCircArc3d::intersectWith(const AcGeCircArc3d& arc, int& intn, AcGePoint3d& p1, AcGePoint3d& p2,
                                  const AcGeTol& tol) const {
  intn = 0;
  if (normal_.isParallelTo(arc.normal_, tol)) {
    if (std::fabs((arc.center_ - center_).dotProduct(normal_)) > tol.equalPoint()) return false;
    // One plane: the other arc in this arc's plane coordinates; an opposite
    // normal makes it run clockwise there.
    const AcGeVector2d otherRef(arc.refVec_.dotProduct(refVec_), arc.refVec_.dotProduct(perpVec()));
    const bool clockWise = arc.normal_.dotProduct(normal_) < 0.0;
    const AcGeCircArc2d other(toPlane(arc.center_), arc.radius_, arc.startAng_, arc.endAng_, otherRef,
                              clockWise);
    AcGePoint2d q1, q2;
    if (!toPlaneArc().intersectWith(other, intn, q1, q2, tol)) return false;
    p1 = fromPlane(q1);
    if (intn > 1) p2 = fromPlane(q2);
    return true;
  }
  // Crossing planes: the common points lie on the planes' common line.
  AcGePlane mine, theirs;
  getPlane(mine);
  arc.getPlane(theirs);
  AcGeLine3d common;
  if (!mine.intersectWith(theirs, common, tol)) return false;
  int count = 0;
  AcGePoint3d c1, c2;
  if (!intersectWith(common, count, c1, c2, tol)) return false;
  const AcGePoint3d candidates[2] = {c1, c2};
  for (int i = 0; i < count; ++i) {
    if (!arc.isOn(candidates[i], tol)) continue;
    (intn == 0 ? p1 : p2) = candidates[i];
    ++intn;
  }
  return intn > 0;
}

bool AcGeCircArc3d::tangent(const AcGePoint3d& pnt, AcGeLine3d& line, const AcGeTol& tol) const {
  if (!isOn(pnt, tol)) return false;
  const double angle = paramOf(pnt, tol);
  const AcGeVector3d dir = refVec_ * -std::sin(angle) + perpVec() * std::cos(angle);
  line.set(evalPoint(angle), dir);
  return true;
}

AcGePoint3d AcGeCircArc3d::closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  return fromPlane(toPlaneArc().closestPointTo(toPlane(pnt), tol));
}

AcGePoint3d AcGeCircArc3d::projClosestPointTo(const AcGePoint3d& pnt, const AcGeVector3d& projectDirection,
                                              const AcGeTol& tol) const {
  if (projectDirection.isZeroLength(tol)) return closestPointTo(pnt, tol);
  const AcGeVector3d view = projectDirection.normal(tol);
  const auto seenDistance = [&](double t) { return (evalPoint(t) - pnt).orthoProject(view).lengthSqrd(); };
  const auto slope = [&](double t) {
    const AcGeVector3d tangent = (refVec_ * -std::sin(t) + perpVec() * std::cos(t)) * radius_;
    return 2.0 * (evalPoint(t) - pnt).orthoProject(view).dotProduct(tangent.orthoProject(view));
  };
  return evalPoint(ov::ge_detail::minimizeOnInterval(seenDistance, slope, startAng_, endAng_));
}

double AcGeCircArc3d::paramOf(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  return toPlaneArc().paramOf(toPlane(pnt), tol);
}

AcGePoint3d AcGeCircArc3d::evalPoint(double param) const {
  return center_ + (refVec_ * std::cos(param) + perpVec() * std::sin(param)) * radius_;
}

double AcGeCircArc3d::length(double fromParam, double toParam, double) const {
  return radius_ * std::fabs(toParam - fromParam);
}

AcGeCircArc3d& AcGeCircArc3d::transformBy(const AcGeMatrix3d& mat) {
  AcGeVector3d ref = refVec_ * radius_;
  AcGeVector3d perp = perpVec() * radius_;
  center_.transformBy(mat);
  ref.transformBy(mat);
  perp.transformBy(mat);
  radius_ = ref.length();
  // The images of the 0- and 90-degree directions fix the new normal, so
  // every point keeps its angle (a mirroring turns the normal round).
  const AcGeVector3d n = ref.crossProduct(perp);
  setAxes(n.isZeroLength() ? normal_ : n, ref);
  return *this;
}

std::unique_ptr<AcGeEntity3d> AcGeCircArc3d::project(const AcGePlane& projectionPlane,
                                                     const AcGeVector3d& projectDirection,
                                                     const AcGeTol& tol) const {
  return AcGeEllipArc3d(*this).project(projectionPlane, projectDirection, tol);
}
