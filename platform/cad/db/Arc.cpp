/*
 * Implements circles and circular arcs that keep centre and angles in the coordinate system of
 * their own plane, which the normal defines. World points are converted on the way in and out, so
 * the stored centre is meaningful only together with the stored normal. transformCircle carries
 * out a transform for both classes, while ovPath turns the stored values into a curve segment. The
 * arc adds two angles, kept within one turn, and totalAngle derives from them the sweep that
 * drawing and path building use. The describe methods map the same fields to numbered file groups.
 */
#include "platform/cad/db/Arc.h"

#include <cmath>
#include <numbers>

#include "platform/cad/db/CurvePath.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/FiniteInput.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/WorldDraw.h"

OV_RX_DEFINE(AcDbCircle, AcDbCurve, "CIRCLE")
OV_RX_DEFINE(AcDbArc, AcDbCircle, "ARC")

using ov::db::CurvePath;
using ov::db::PathSegment;

namespace {

// fmod keeps the sign of its input, so a negative remainder gets one full turn added: -π/2 becomes
// 3π/2, and 5π becomes π.
double normalizeAngle(double a) {
  a = std::fmod(a, 2 * std::numbers::pi);
  return a < 0 ? a + 2 * std::numbers::pi : a;
}

// The plane's x and y axes of a normal (arbitrary-axis rule).
void planeAxes(const AcGeVector3d& normal, AcGeVector3d& x, AcGeVector3d& y) {
  x = ov::db::ocsDirToWcs(AcGeVector3d(1, 0, 0), normal);
  y = ov::db::ocsDirToWcs(AcGeVector3d(0, 1, 0), normal);
}

// Transforms a circle-like entity's centre, radius, normal and an angle
// reference; answers false for transforms that do not keep circles round.
bool transformCircle(const AcGeMatrix3d& xform, AcGePoint3d& ocsCenter, double& radius, AcGeVector3d& normal,
                     double* startAngle, double* endAngle) {
  // The test comes before any write, so a refused transform leaves centre, radius, normal and
  // angles as they were.
  if (!xform.isUniScaledOrtho()) return false;
  AcGeVector3d x, y;
  planeAxes(normal, x, y);
  // The old normal is needed to read the stored centre, so this conversion must happen before
  // normal is overwritten below.
  AcGePoint3d center = ov::db::ocsToWcs(ocsCenter, normal);
  // Angles become world directions here, since the plane's axes may differ after the transform. A
  // circle passes null for both, and x merely fills the place.
  AcGeVector3d sDir = startAngle ? x * std::cos(*startAngle) + y * std::sin(*startAngle) : x;
  AcGeVector3d eDir = endAngle ? x * std::cos(*endAngle) + y * std::sin(*endAngle) : x;
  AcGeVector3d xn = x, yn = y;
  xn.transformBy(xform);
  yn.transformBy(xform);
  // Built from the transformed axes instead of transforming the normal itself. Angles still run
  // counterclockwise about this normal, so a mirrored arc needs no exchange of start and end.
  AcGeVector3d n = xn.crossProduct(yn);  // a mirror flips the normal
  const double scale = xform.scale();
  center.transformBy(xform);
  sDir.transformBy(xform);
  eDir.transformBy(xform);
  normal = n.normal();
  radius *= scale;
  // The centre goes back into plane coordinates with the new normal, the one it will be read with
  // from now on.
  ocsCenter = ov::db::wcsToOcs(center, normal);
  AcGeVector3d nx, ny;
  planeAxes(normal, nx, ny);
  if (startAngle && endAngle) {
    // The angle is measured afresh against the axes of the new normal. A quarter turn about Z
    // leaves normal and axes alone, so a start of 0 comes out as π/2. The scale in sDir cancels
    // out, as atan2 depends only on the ratio and signs.
    double s = std::atan2(sDir.dotProduct(ny), sDir.dotProduct(nx));
    double e = std::atan2(eDir.dotProduct(ny), eDir.dotProduct(nx));
    *startAngle = normalizeAngle(s);
    *endAngle = normalizeAngle(e);
  }
  return true;
}

}  // namespace

// ---- circle -------------------------------------------------------------------

AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : radius_(radius), normal_(normal.isZeroLength() ? AcGeVector3d(0, 0, 1) : normal.normal()) {
  // Set in the body because ocsCenter_ is declared before normal_: in the initializer list it
  // would be computed from a normal not yet set.
  ocsCenter_ = ov::db::wcsToOcs(center, normal_);
}

AcGePoint3d AcDbCircle::center() const { return ov::db::ocsToWcs(ocsCenter_, normal_); }

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& p) {
  if (!ov::db::allFiniteInput(p)) return Acad::eInvalidInput;
  ocsCenter_ = ov::db::wcsToOcs(p, normal_);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setRadius(double r) {
  if (!ov::db::allFiniteInput(r)) return Acad::eInvalidInput;
  // Written as a negated comparison so that zero is refused along with negative values.
  if (!(r > 0)) return Acad::eInvalidInput;
  radius_ = r;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& n) {
  if (!ov::db::allFiniteInput(n)) return Acad::eInvalidInput;
  if (n.isZeroLength()) return Acad::eInvalidInput;
  // The world centre is taken under the old normal and stored again under the new one, so the
  // circle tilts about its centre. Changing normal_ alone would move it.
  const AcGePoint3d c = center();
  normal_ = n.normal();
  ocsCenter_ = ov::db::wcsToOcs(c, normal_);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setThickness(double t) {
  // Any finite value is accepted, including zero and negative ones.
  if (!ov::db::allFiniteInput(t)) return Acad::eInvalidInput;
  thickness_ = t;
  return Acad::eOk;
}

double AcDbCircle::circumference() const { return 2 * std::numbers::pi * radius_; }

Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& xform) {
  // Null angles tell transformCircle that there is no start or end to carry over.
  if (!transformCircle(xform, ocsCenter_, radius_, normal_, nullptr, nullptr))
    return Acad::eCannotScaleNonUniformly;
  return AcDbEntity::transformBy(xform);
}

Acad::ErrorStatus AcDbCircle::getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const {
  const double r = radius_ + distance;
  // An inward offset must leave some radius: with radius 5, a distance of -5 gives 0 and is
  // refused, and curves stays untouched.
  if (!(r > 0)) return Acad::eNegativeValueNotAllowed;
  // Only the radius of the clone is changed. The new object is handed over through curves as a raw
  // pointer, and nothing here frees it.
  auto* c = static_cast<AcDbCircle*>(clone());
  c->radius_ = r;
  curves.push_back(c);
  return Acad::eOk;
}

bool AcDbCircle::worldDraw(AcGiWorldDraw* mode) {
  if (!mode) return false;
  mode->geometry().circle(center(), radius_, normal_);
  return true;
}

Acad::ErrorStatus AcDbCircle::getGeomExtents(AcDbExtents& extents) const {
  return AcDbCurve::getGeomExtents(extents);
}

CurvePath AcDbCircle::ovPath() const {
  CurvePath path;
  path.closed = true;
  path.normal = normal_;
  AcGeVector3d x, y;
  planeAxes(normal_, x, y);
  // One segment runs the full turn, with the same 0 to 2π pair passed twice, so the curve
  // parameter equals the angle in radians.
  path.segments.push_back(
      PathSegment::arc(center(), radius_, x, y, 0.0, 2 * std::numbers::pi, 0.0, 2 * std::numbers::pi));
  return path;
}

void AcDbCircle::describe(ov::db::TableBuilder<AcDbCircle>& t) {
  using namespace ov::db;
  t.subclass("AcDbCircle");
  t.real(39, "thickness", &AcDbCircle::thickness_, 0.0, kOptional);
  // The centre is stored as it comes, in plane coordinates, so reading it does not depend on the
  // normal, whose row comes later.
  t.point(10, "centre", &AcDbCircle::ocsCenter_, {}, kRequired);
  t.field(
      40, FieldKind::Real, "radius", Tag::real(40, 0.0), kRequired,
      [](const AcDbCircle& c, FieldContext&) { return Tag::real(40, c.radius_); },
      [](AcDbCircle& c, const Tag& v, FieldContext& ctx) {
        // Applies the same rule as setRadius, so a file cannot bring in a zero or negative radius.
        if (!(v.x > 0)) return ctx.fail("radius must be positive");
        c.radius_ = v.x;
        return true;
      });
  t.normal(210, &AcDbCircle::normal_);
}

// ---- arc ----------------------------------------------------------------------

AcDbArc::AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
    : AcDbArc(center, AcGeVector3d(0, 0, 1), radius, startAngle, endAngle) {}

AcDbArc::AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
                 double endAngle)
    : AcDbCircle(center, normal, radius),
      start_(normalizeAngle(startAngle)),
      end_(normalizeAngle(endAngle)) {}

// Moves only the start. The end stays, so the sweep changes with it.
Acad::ErrorStatus AcDbArc::setStartAngle(double a) {
  if (!ov::db::allFiniteInput(a)) return Acad::eInvalidInput;
  start_ = normalizeAngle(a);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setEndAngle(double a) {
  if (!ov::db::allFiniteInput(a)) return Acad::eInvalidInput;
  end_ = normalizeAngle(a);
  return Acad::eOk;
}

// The sweep runs counterclockwise from start to end and is above zero. From 3π/2 to π/2 the
// difference is -π, which becomes π. Equal angles count as a full turn, which is also what 0 and
// 2π give, since both are stored as 0.
double AcDbArc::totalAngle() const {
  double sweep = end_ - start_;
  if (sweep <= 0) sweep += 2 * std::numbers::pi;
  return sweep;
}

Acad::ErrorStatus AcDbArc::transformBy(const AcGeMatrix3d& xform) {
  const bool mirrored = xform.det() < 0;
  // Both angles are passed by address and rewritten in place together with centre, radius and
  // normal.
  if (!transformCircle(xform, ocsCenter_, radius_, normal_, &start_, &end_))
    return Acad::eCannotScaleNonUniformly;
  (void)mirrored;
  return AcDbEntity::transformBy(xform);
}

Acad::ErrorStatus AcDbArc::getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const {
  const double r = radius_ + distance;
  if (!(r > 0)) return Acad::eNegativeValueNotAllowed;
  // The clone keeps its angles, as a concentric arc spans the same ones. Only the radius differs.
  auto* a = static_cast<AcDbArc*>(clone());
  a->radius_ = r;
  curves.push_back(a);
  return Acad::eOk;
}

bool AcDbArc::worldDraw(AcGiWorldDraw* mode) {
  if (!mode) return false;
  AcGePoint3d start;
  getStartPoint(start);
  // The arc is given by its start vector and sweep, so the sweep must be the positive one from
  // totalAngle and not end_ - start_.
  mode->geometry().circularArc(center(), radius_, normal_, start - center(), totalAngle());
  return true;
}

Acad::ErrorStatus AcDbArc::getGeomExtents(AcDbExtents& extents) const {
  return AcDbCurve::getGeomExtents(extents);
}

CurvePath AcDbArc::ovPath() const {
  CurvePath path;
  path.normal = normal_;
  AcGeVector3d x, y;
  planeAxes(normal_, x, y);
  const double sweep = totalAngle();
  // The end is start plus sweep, not end_, so the range rises even across angle zero: a start of
  // 3π/2 with a sweep of π ends at 5π/2.
  path.segments.push_back(
      PathSegment::arc(center(), radius_, x, y, start_, start_ + sweep, start_, start_ + sweep));
  return path;
}

void AcDbArc::describe(ov::db::TableBuilder<AcDbArc>& t) {
  using namespace ov::db;
  t.subclass("AcDbArc");
  t.field(
      50, FieldKind::Angle, "start angle", Tag::real(50, 0.0), kRequired,
      [](const AcDbArc& a, FieldContext&) { return Tag::real(50, a.start_); },
      [](AcDbArc& a, const Tag& v, FieldContext&) {
        // Angles read from a file are brought into one turn as in the setters, because totalAngle
        // adds at most one turn.
        a.start_ = normalizeAngle(v.x);
        return true;
      });
  t.field(
      51, FieldKind::Angle, "end angle", Tag::real(51, 0.0), kRequired,
      [](const AcDbArc& a, FieldContext&) { return Tag::real(51, a.end_); },
      [](AcDbArc& a, const Tag& v, FieldContext&) {
        a.end_ = normalizeAngle(v.x);
        return true;
      });
}

namespace {

// The quadrant points of a circle in its plane's x and y directions.
std::vector<AcGePoint3d> quadrants(const AcGePoint3d& center, double radius) {
  return {center + AcGeVector3d(radius, 0, 0), center + AcGeVector3d(0, radius, 0),
          center + AcGeVector3d(-radius, 0, 0), center + AcGeVector3d(0, -radius, 0)};
}

}  // namespace

// A circle has no ends and no middle; its centre and quadrants snap.
Acad::ErrorStatus AcDbCircle::getOsnapPoints(AcDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                             const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                             const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                             AcDbIntArray&) const {
  switch (osnapMode) {
    case AcDb::kOsModeCen:
      snapPoints.push_back(center());
      break;
    case AcDb::kOsModeQuad: {
      const std::vector<AcGePoint3d> q = quadrants(center(), radius());
      snapPoints.insert(snapPoints.end(), q.begin(), q.end());
      break;
    }
    case AcDb::kOsModeNear:
    case AcDb::kOsModePerp: {
      // The caller's id array is not filled: whatever ids the base class reports end in this local
      // one.
      AcDbIntArray ids;
      return AcDbCurve::getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, AcGeMatrix3d(),
                                       snapPoints, ids);
    }
    // Modes without a meaning for a circle succeed and add no points.
    default:
      break;
  }
  return Acad::eOk;
}

// An arc snaps like a curve, plus its centre and the quadrants it passes.
Acad::ErrorStatus AcDbArc::getOsnapPoints(AcDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                          const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                          const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                          AcDbIntArray&) const {
  AcDbIntArray ids;
  switch (osnapMode) {
    case AcDb::kOsModeCen:
      snapPoints.push_back(center());
      break;
    case AcDb::kOsModeQuad:
      for (const AcGePoint3d& q : quadrants(center(), radius())) {
        double param = 0;
        // getParamAtPoint serves as the test of whether the point lies on the arc. The parameter
        // itself is not used.
        if (getParamAtPoint(q, param) == Acad::eOk) snapPoints.push_back(q);
      }
      break;
    default:
      return AcDbCurve::getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, AcGeMatrix3d(),
                                       snapPoints, ids);
  }
  return Acad::eOk;
}
