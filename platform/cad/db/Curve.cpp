/*
 * Answers the curve queries of an entity by asking its ovPath() for a chain of segments and
 * passing the question on to that path. No path is kept between calls, so each query sees the
 * entity's current geometry and pays for building the chain again. Queries by point or by distance
 * first find a parameter and then use the query by parameter. The path reports success as a bool,
 * which is turned into an error status here.
 */
#include "platform/cad/db/Curve.h"

#include <cmath>

#include "platform/cad/db/CurvePath.h"
#include "platform/cad/db/Internal.h"

OV_RX_DEFINE(AcDbCurve, AcDbEntity, "")

using ov::db::CurvePath;

namespace {

// How far a point may lie from the curve and still count as on it. The size takes in the
// coordinates as well as the diagonal, because rounding errors grow with the distance from the
// origin. A size of 1000 gives at least 1e-7 * 100 = 1e-5.
double tolFor(const CurvePath& path) {
  AcGePoint3d lo, hi;
  bool any = false;
  path.extents(lo, hi, any);
  // Stays in use when the path has no extents, as with a lone unbounded line.
  double size = 1.0;
  if (any)
    size = std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x), std::fabs(hi.y),
                     std::fabs(hi.z), hi.distanceTo(lo)});
  return std::max(ov::db::geomTolerance(size) * 100, 1e-8);
}

}  // namespace

bool AcDbCurve::isClosed() const { return ovPath().closed; }

Acad::ErrorStatus AcDbCurve::getPlane(AcGePlane& plane, AcDb::Planarity& type) const {
  CurvePath path = ovPath();
  AcGePoint3d start;
  // The plane passes through the start point, so a path without one is refused before its
  // planarity is looked at. The type is set on failure too, but the plane is left alone.
  if (path.empty() || !path.pointAt(path.startParam(), start)) {
    type = AcDb::kNonPlanar;
    return Acad::eDegenerateGeometry;
  }
  if (!path.planar) {
    type = AcDb::kNonPlanar;
    return Acad::eNotApplicable;
  }
  plane.set(start, path.normal.normal());
  type = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getStartParam(double& param) const {
  CurvePath path = ovPath();
  if (path.empty()) return Acad::eDegenerateGeometry;
  param = path.startParam();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getEndParam(double& param) const {
  CurvePath path = ovPath();
  if (path.empty()) return Acad::eDegenerateGeometry;
  param = path.endParam();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d& point) const {
  CurvePath path = ovPath();
  // An unbounded curve may have an infinite start parameter. It can be reported as a parameter,
  // but there is no point to compute from it.
  if (path.empty() || !std::isfinite(path.startParam())) return Acad::eDegenerateGeometry;
  return path.pointAt(path.startParam(), point) ? Acad::eOk : Acad::eDegenerateGeometry;
}

Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d& point) const {
  CurvePath path = ovPath();
  if (path.empty() || !std::isfinite(path.endParam())) return Acad::eDegenerateGeometry;
  return path.pointAt(path.endParam(), point) ? Acad::eOk : Acad::eDegenerateGeometry;
}

Acad::ErrorStatus AcDbCurve::getPointAtParam(double param, AcGePoint3d& point) const {
  // An empty path has no segment for any parameter, so it gives eInvalidInput here and not
  // eDegenerateGeometry.
  return ovPath().pointAt(param, point) ? Acad::eOk : Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbCurve::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  CurvePath path = ovPath();
  // Finds the nearest point of the curve and accepts it within the tolerance. The parameter is
  // written even when the point turns out to be too far away.
  return path.paramAtPoint(point, param, tolFor(path)) ? Acad::eOk : Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbCurve::getDistAtParam(double param, double& dist) const {
  return ovPath().distAtParam(param, dist) ? Acad::eOk : Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbCurve::getParamAtDist(double dist, double& param) const {
  return ovPath().paramAtDist(dist, param) ? Acad::eOk : Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbCurve::getDistAtPoint(const AcGePoint3d& point, double& dist) const {
  double param;
  // The parameter found belongs to the nearest curve point, so a point slightly off the curve is
  // measured as if it lay on it.
  Acad::ErrorStatus es = getParamAtPoint(point, param);
  if (es != Acad::eOk) return es;
  return getDistAtParam(param, dist);
}

Acad::ErrorStatus AcDbCurve::getPointAtDist(double dist, AcGePoint3d& point) const {
  double param;
  Acad::ErrorStatus es = getParamAtDist(dist, param);
  // A distance beyond the curve's length stops here, and the point is left unchanged.
  if (es != Acad::eOk) return es;
  return getPointAtParam(param, point);
}

Acad::ErrorStatus AcDbCurve::getFirstDeriv(double param, AcGeVector3d& deriv) const {
  return ovPath().derivAt(param, deriv) ? Acad::eOk : Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbCurve::getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& deriv) const {
  double param;
  Acad::ErrorStatus es = getParamAtPoint(point, param);
  if (es != Acad::eOk) return es;
  return getFirstDeriv(param, deriv);
}

Acad::ErrorStatus AcDbCurve::getSecondDeriv(double param, AcGeVector3d& deriv) const {
  return ovPath().secondDerivAt(param, deriv) ? Acad::eOk : Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbCurve::getSecondDeriv(const AcGePoint3d& point, AcGeVector3d& deriv) const {
  double param;
  Acad::ErrorStatus es = getParamAtPoint(point, param);
  if (es != Acad::eOk) return es;
  return getSecondDeriv(param, deriv);
}

Acad::ErrorStatus AcDbCurve::getClosestPointTo(const AcGePoint3d& point, AcGePoint3d& result,
                                               bool extend) const {
  CurvePath path = ovPath();
  if (path.empty()) return Acad::eDegenerateGeometry;
  double t;
  path.closest(point, extend, t, result);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getClosestPointTo(const AcGePoint3d& point, const AcGeVector3d& direction,
                                               AcGePoint3d& result, bool extend) const {
  CurvePath path = ovPath();
  if (path.empty()) return Acad::eDegenerateGeometry;
  // Without a direction there is no plane to project onto.
  if (direction.isZeroLength()) return Acad::eInvalidInput;
  // Flattening the path onto the plane through the point, square to the direction, turns nearest
  // as seen along the direction into an ordinary nearest-point search.
  CurvePath flat = path.projected(point, direction);
  double t;
  AcGePoint3d q;
  flat.closest(point, extend, t, q);
  // The parameter found on the flat path is looked up on the real curve, which restores the depth.
  // A parameter outside the curve's range, possible with extend, has no point there, and the point
  // in the projection plane is returned instead.
  if (!path.pointAt(t, result)) result = q;
  return Acad::eOk;
}

// Curves have no offsets unless their class overrides this; the version with a plane normal ends
// up here as well.
Acad::ErrorStatus AcDbCurve::getOffsetCurves(double, AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbCurve::getOffsetCurvesGivenPlaneNormal(const AcGeVector3d& normal, double distance,
                                                             AcDbVoidPtrArray& curves) const {
  CurvePath path = ovPath();
  // A planar curve can be offset only within its own plane, so the given normal must be parallel
  // to the path's, in either sense.
  if (path.planar && !path.normal.isParallelTo(normal)) return Acad::eNotApplicable;
  // Offsets run to the right seen along the normal: a reversed normal
  // reverses the side.
  const double sign = path.normal.dotProduct(normal) < 0 ? -1.0 : 1.0;
  // With the normal reversed, a distance of 5 is passed on as -5.
  return getOffsetCurves(distance * sign, curves);
}

Acad::ErrorStatus AcDbCurve::getArea(double& area) const {
  // The path's area is signed by the direction of travel around the normal; callers get its size
  // only.
  area = std::fabs(ovPath().area());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getGeomExtents(AcDbExtents& extents) const {
  AcGePoint3d lo, hi;
  bool any = false;
  ovPath().extents(lo, hi, any);
  // Unbounded lines add nothing to the box, so a curve made only of them has no extents.
  if (!any) return Acad::eInvalidExtents;
  extents = AcDbExtents(lo, hi);
  return Acad::eOk;
}

namespace {

const AcDbCurve* asCurve(const AcDbEntity* e) { return AcDbCurve::cast(e); }

}  // namespace

Acad::ErrorStatus AcDbCurve::intersectWith(const AcDbEntity* other, AcDb::Intersect mode,
                                           AcGePoint3dArray& points, std::intptr_t, std::intptr_t) const {
  const AcDbCurve* c = asCurve(other);
  // A null entity and an entity that is not a curve both fail the cast, and are told apart here
  // for the status.
  if (!c) return other ? Acad::eNotApplicable : Acad::eNullEntityPointer;
  // Modes other than the three tested here extend neither curve.
  const bool extThis = mode == AcDb::kExtendThis || mode == AcDb::kExtendBoth;
  const bool extOther = mode == AcDb::kExtendArg || mode == AcDb::kExtendBoth;
  // Points are appended to what the array already holds. Finding none is still eOk.
  for (const AcGePoint3d& p : ovPath().intersect(c->ovPath(), extThis, extOther)) points.push_back(p);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::intersectWith(const AcDbEntity* other, AcDb::Intersect mode,
                                           const AcGePlane& projPlane, AcGePoint3dArray& points,
                                           std::intptr_t, std::intptr_t) const {
  const AcDbCurve* c = asCurve(other);
  if (!c) return other ? Acad::eNotApplicable : Acad::eNullEntityPointer;
  const bool extThis = mode == AcDb::kExtendThis || mode == AcDb::kExtendBoth;
  const bool extOther = mode == AcDb::kExtendArg || mode == AcDb::kExtendBoth;
  // Both curves are compared as seen along the plane's normal, so they may cross at different
  // depths. The points are taken back to this curve where it has the parameter, so swapping the
  // two curves can change the result.
  for (const AcGePoint3d& p : ovPath().intersectProjected(c->ovPath(), projPlane.pointOnPlane(),
                                                          projPlane.normal(), extThis, extOther))
    points.push_back(p);
  return Acad::eOk;
}

// Ends, the middle by length, the nearest point as seen in the plan view and
// the foot of the perpendicular from the last point (on the curve extended).
Acad::ErrorStatus AcDbCurve::getOsnapPoints(AcDb::OsnapMode osnapMode, std::intptr_t,
                                            const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                            const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                            AcDbIntArray&) const {
  AcGePoint3d p;
  switch (osnapMode) {
    case AcDb::kOsModeEnd:
      // Each end is tried by itself, so a curve with only one finite end still offers that one.
      if (getStartPoint(p) == Acad::eOk) snapPoints.push_back(p);
      if (getEndPoint(p) == Acad::eOk) snapPoints.push_back(p);
      break;
    case AcDb::kOsModeMid: {
      double start = 0, end = 0, from = 0, to = 0;
      // Half the length is not half the parameter range: a polyline with segments of 1 and 9 has
      // its middle at distance 5, inside the second segment, while the middle parameter is the
      // joint at distance 1. The chain stops at the first query that fails and then adds no point.
      if (getStartParam(start) == Acad::eOk && getEndParam(end) == Acad::eOk &&
          getDistAtParam(start, from) == Acad::eOk && getDistAtParam(end, to) == Acad::eOk &&
          getPointAtDist((from + to) / 2, p) == Acad::eOk)
        snapPoints.push_back(p);
      break;
    }
    case AcDb::kOsModeNear:
      if (getClosestPointTo(pickPoint, AcGeVector3d(0, 0, 1), p) == Acad::eOk) snapPoints.push_back(p);
      break;
    case AcDb::kOsModePerp:
      if (getClosestPointTo(lastPoint, p, true) == Acad::eOk) snapPoints.push_back(p);
      break;
    default:
      // Other snap modes add nothing and still return eOk.
      break;
  }
  return Acad::eOk;
}
