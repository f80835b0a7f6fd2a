/*
 * Gives straight curves their geometry in three forms that differ in their ends: bounded by two
 * points, running one way from a base point, or running both ways. Each form describes itself as a
 * path of one straight segment, whose parameters are distances along the curve. Offsetting clones
 * the object and shifts the clone sideways, so its other copied data comes along, and the clone is
 * appended to the caller's array as a raw pointer. The line's setters refuse non-finite values
 * before storing anything. Directions are brought back to unit length after a transform, because
 * the path parameters rest on it.
 */
#include "platform/cad/db/Line.h"

#include <cmath>

#include "platform/cad/db/CurvePath.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/FiniteInput.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/WorldDraw.h"

OV_RX_DEFINE(AcDbLine, AcDbCurve, "LINE")
OV_RX_DEFINE(AcDbRay, AcDbCurve, "RAY")
OV_RX_DEFINE(AcDbXline, AcDbCurve, "XLINE")

using ov::db::CurvePath;
using ov::db::PathSegment;

namespace {

// The offset direction of a straight curve: to the right of dir, seen
// along the normal.
AcGeVector3d rightOf(const AcGeVector3d& dir, const AcGeVector3d& normal) {
  // The operand order sets the side: dir (1,0,0) and normal (0,0,1) give (0,-1,0), the right-hand
  // side seen from above. Swapped, they would turn each offset to the left.
  return dir.crossProduct(normal).normal();
}

}  // namespace

// ---- line ---------------------------------------------------------------------

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& p) {
  if (!ov::db::allFiniteInput(p)) return Acad::eInvalidInput;
  start_ = p;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& p) {
  if (!ov::db::allFiniteInput(p)) return Acad::eInvalidInput;
  end_ = p;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setThickness(double t) {
  if (!ov::db::allFiniteInput(t)) return Acad::eInvalidInput;
  thickness_ = t;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& n) {
  if (!ov::db::allFiniteInput(n)) return Acad::eInvalidInput;
  // A zero vector has no direction to normalise, so it is refused while normal_ still holds its
  // former value.
  if (n.isZeroLength()) return Acad::eInvalidInput;
  normal_ = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& xform) {
  start_.transformBy(xform);
  end_.transformBy(xform);
  AcGeVector3d n = normal_;
  n.transformBy(xform);
  // When the transform reduces the normal to zero length, the former one stays, so the division by
  // its length is not attempted.
  if (!n.isZeroLength()) normal_ = n.normal();
  return AcDbEntity::transformBy(xform);
}

Acad::ErrorStatus AcDbLine::getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const {
  const AcGeVector3d d = end_ - start_;
  // With both ends at one point there is no direction to offset from; the array is left as it was.
  if (d.isZeroLength()) return Acad::eDegenerateGeometry;
  // A negative distance shifts to the left. For a line from (0,0,0) to (10,0,0) with normal
  // (0,0,1) and distance 2, both ends move by (0,-2,0).
  const AcGeVector3d shift = rightOf(d.normal(), normal_) * distance;
  auto* line = static_cast<AcDbLine*>(clone());
  line->start_ = start_ + shift;
  line->end_ = end_ + shift;
  curves.push_back(line);
  return Acad::eOk;
}

CurvePath AcDbLine::ovPath() const {
  CurvePath path;
  path.normal = normal_;
  // The parameter runs from 0 at the start to the length at the end: from (0,0,0) to (3,4,0) it
  // goes from 0 to 5.
  const double len = start_.distanceTo(end_);
  path.segments.push_back(PathSegment::line(start_, end_, 0.0, len));
  return path;
}

void AcDbLine::describe(ov::db::TableBuilder<AcDbLine>& t) {
  using namespace ov::db;
  t.subclass("AcDbLine");
  t.real(39, "thickness", &AcDbLine::thickness_, 0.0, kOptional);
  t.point(10, "start", &AcDbLine::start_, {}, kRequired);
  t.point(11, "end", &AcDbLine::end_, {}, kRequired);
  t.normal(210, &AcDbLine::normal_);
}

// ---- ray and construction line ------------------------------------------------------

void AcDbRay::setBasePoint(const AcGePoint3d& p) { base_ = p; }

void AcDbRay::setUnitDir(const AcGeVector3d& v) {
  // A zero vector is passed over without a report, and the former direction stays.
  if (!v.isZeroLength()) dir_ = v.normal();
}

Acad::ErrorStatus AcDbRay::transformBy(const AcGeMatrix3d& xform) {
  base_.transformBy(xform);
  dir_.transformBy(xform);
  // A transform that scales by 2 turns (1,0,0) into (2,0,0); without this step, path parameters
  // would no longer be distances.
  if (!dir_.isZeroLength()) dir_.normalize();
  return AcDbEntity::transformBy(xform);
}

Acad::ErrorStatus AcDbRay::getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const {
  auto* ray = static_cast<AcDbRay*>(clone());
  // No normal is stored here, so the Z axis serves as one. For a direction along Z that cross
  // product would be zero, so X takes its place: direction (0,0,1) then shifts the base towards
  // (0,1,0).
  ray->base_ = base_ + rightOf(dir_, AcGeVector3d::kZAxis.isParallelTo(dir_) ? AcGeVector3d::kXAxis
                                                                             : AcGeVector3d::kZAxis) *
                           distance;
  curves.push_back(ray);
  return Acad::eOk;
}

// An endless curve has no finite box; the caller's extents are left untouched.
Acad::ErrorStatus AcDbRay::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }

CurvePath AcDbRay::ovPath() const {
  CurvePath path;
  PathSegment s;
  s.kind = PathSegment::Line;
  s.origin = base_;
  s.dir = dir_;
  s.u0 = 0.0;
  // Parameter 0 is the base point and there is no far end, so code walking the path must cope with
  // an infinite bound.
  s.u1 = ov::db::kInfinity;
  s.t0 = 0.0;
  s.t1 = ov::db::kInfinity;
  path.segments.push_back(s);
  return path;
}

void AcDbRay::describe(ov::db::TableBuilder<AcDbRay>& t) {
  using namespace ov::db;
  t.subclass("AcDbRay");
  t.point(10, "base point", &AcDbRay::base_, {}, kRequired);
  t.normal(11, &AcDbRay::dir_, kRequired);
}

void AcDbXline::setBasePoint(const AcGePoint3d& p) { base_ = p; }

void AcDbXline::setUnitDir(const AcGeVector3d& v) {
  if (!v.isZeroLength()) dir_ = v.normal();
}

Acad::ErrorStatus AcDbXline::transformBy(const AcGeMatrix3d& xform) {
  base_.transformBy(xform);
  dir_.transformBy(xform);
  if (!dir_.isZeroLength()) dir_.normalize();
  return AcDbEntity::transformBy(xform);
}

Acad::ErrorStatus AcDbXline::getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const {
  auto* x = static_cast<AcDbXline*>(clone());
  x->base_ = base_ + rightOf(dir_, AcGeVector3d::kZAxis.isParallelTo(dir_) ? AcGeVector3d::kXAxis
                                                                           : AcGeVector3d::kZAxis) *
                         distance;
  curves.push_back(x);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXline::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }

CurvePath AcDbXline::ovPath() const {
  CurvePath path;
  PathSegment s;
  s.kind = PathSegment::Line;
  s.origin = base_;
  s.dir = dir_;
  // Unlike the ray, the curve also runs backwards: the base point at parameter 0 lies inside the
  // range and is not an end.
  s.u0 = -ov::db::kInfinity;
  s.u1 = ov::db::kInfinity;
  s.t0 = -ov::db::kInfinity;
  s.t1 = ov::db::kInfinity;
  path.segments.push_back(s);
  return path;
}

void AcDbXline::describe(ov::db::TableBuilder<AcDbXline>& t) {
  using namespace ov::db;
  t.subclass("AcDbXline");
  t.point(10, "base point", &AcDbXline::base_, {}, kRequired);
  t.normal(11, &AcDbXline::dir_, kRequired);
}

bool AcDbLine::worldDraw(AcGiWorldDraw* mode) {
  if (!mode) return false;
  const AcGePoint3d points[2] = {start_, end_};
  mode->geometry().polyline(2, points);
  return true;
}
