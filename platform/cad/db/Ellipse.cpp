/*
 * Builds, edits, transforms and stores an ellipse or elliptic arc held as centre, normal,
 * major-axis vector, ratio and a parameter range. The minor axis is not stored: it is derived from
 * the normal, major axis and ratio when needed. Angles are converted to ellipse parameters on the
 * way in through set and back in startAngle and endAngle, while the path and the file fields use
 * the parameters directly.
 */
#include "platform/cad/db/Ellipse.h"

#include <cmath>
#include <numbers>

#include "platform/cad/db/CurvePath.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/FiniteInput.h"
#include "platform/cad/db/Internal.h"

OV_RX_DEFINE(AcDbEllipse, AcDbCurve, "ELLIPSE")

using ov::db::CurvePath;
using ov::db::PathSegment;

// The status of set cannot be returned here: after rejected input the object keeps its member
// defaults, a full circle of radius 1.
AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                         const AcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                         double endAngle) {
  set(center, unitNormal, majorAxis, radiusRatio, startAngle, endAngle);
}

Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                                   const AcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                                   double endAngle) {
  // Every check comes before the first assignment, so rejected input leaves the ellipse as it was.
  if (!ov::db::allFiniteInput(center, unitNormal, majorAxis, radiusRatio, startAngle, endAngle))
    return Acad::eInvalidInput;
  if (unitNormal.isZeroLength() || majorAxis.isZeroLength() || !(radiusRatio > 0) ||
      radiusRatio > 1.0 + 1e-12)
    return Acad::eInvalidInput;
  // The minor axis is a cross product of normal and major axis, so its length is ratio times the
  // major one only when the two are perpendicular.
  if (!unitNormal.isPerpendicularTo(majorAxis, AcGeTol(1e-10, 1e-9))) return Acad::eInvalidInput;
  center_ = center;
  normal_ = unitNormal.normal();
  major_ = majorAxis;
  // Must be set before the angles are converted, because param reads ratio_.
  ratio_ = radiusRatio;
  // Angles given from the major axis become ellipse parameters.
  auto param = [&](double angle) {
    // An angle a hair short of a full turn, such as 2 pi - 1e-13, counts as the full turn instead
    // of falling to about 0.
    if (std::fabs(std::fabs(std::fmod(angle, 2 * std::numbers::pi)) - 2 * std::numbers::pi) < 1e-12 &&
        angle != 0)
      return 2 * std::numbers::pi;
    // With ratio 0.5, an angle of 45 degrees gives atan2(1.414, 0.707), a parameter of about 63.4
    // degrees.
    return std::atan2(std::sin(angle) / ratio_, std::cos(angle));
  };
  startParam_ = param(startAngle);
  endParam_ =
      endAngle >= 2 * std::numbers::pi - 1e-12 && startAngle == 0.0 ? 2 * std::numbers::pi : param(endAngle);
  // atan2 answers from -pi to pi: a start at 270 degrees on a circle comes out as -pi/2 and is
  // stored as 3 pi/2.
  if (startParam_ < 0) startParam_ += 2 * std::numbers::pi;
  if (endParam_ <= startParam_) endParam_ += 2 * std::numbers::pi;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setCenter(const AcGePoint3d& p) {
  if (!ov::db::allFiniteInput(p)) return Acad::eInvalidInput;
  center_ = p;
  return Acad::eOk;
}

AcGeVector3d AcDbEllipse::minorAxis() const { return normal_.crossProduct(major_) * ratio_; }

Acad::ErrorStatus AcDbEllipse::setRadiusRatio(double ratio) {
  if (!ov::db::allFiniteInput(ratio)) return Acad::eInvalidInput;
  if (!(ratio > 0) || ratio > 1.0) return Acad::eInvalidInput;
  ratio_ = ratio;
  return Acad::eOk;
}

// Inverse of the conversion in set. The result lies between -pi and pi, so a parameter of 3 pi/2
// gives -pi/2.
double AcDbEllipse::startAngle() const {
  return std::atan2(ratio_ * std::sin(startParam_), std::cos(startParam_));
}
double AcDbEllipse::endAngle() const { return std::atan2(ratio_ * std::sin(endParam_), std::cos(endParam_)); }

Acad::ErrorStatus AcDbEllipse::setStartParam(double p) {
  if (!ov::db::allFiniteInput(p)) return Acad::eInvalidInput;
  startParam_ = p;
  if (endParam_ <= startParam_) endParam_ += 2 * std::numbers::pi;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setEndParam(double p) {
  if (!ov::db::allFiniteInput(p)) return Acad::eInvalidInput;
  // Whole turns are added until the end lies beyond the start: with a start of 3 pi/2, an end of 0
  // is stored as 2 pi.
  endParam_ = p;
  while (endParam_ <= startParam_) endParam_ += 2 * std::numbers::pi;
  return Acad::eOk;
}

bool AcDbEllipse::isClosed() const {
  return std::fabs(endParam_ - startParam_ - 2 * std::numbers::pi) < 1e-10;
}

Acad::ErrorStatus AcDbEllipse::transformBy(const AcGeMatrix3d& xform) {
  if (!xform.isUniScaledOrtho()) return Acad::eCannotScaleNonUniformly;
  // Taken before major_ changes, since minorAxis computes from it.
  AcGeVector3d minor = minorAxis();
  center_.transformBy(xform);
  major_.transformBy(xform);
  minor.transformBy(xform);
  // Recomputing the normal from the moved axes turns it over under a mirror, so the parameters
  // still trace the same points and need no change.
  const AcGeVector3d n = major_.crossProduct(minor);
  if (!n.isZeroLength()) normal_ = n.normal();
  return AcDbEntity::transformBy(xform);
}

Acad::ErrorStatus AcDbEllipse::getGeomExtents(AcDbExtents& extents) const {
  return AcDbCurve::getGeomExtents(extents);
}

CurvePath AcDbEllipse::ovPath() const {
  CurvePath path;
  path.closed = isClosed();
  path.normal = normal_;
  const AcGePoint3d c = center_;
  const AcGeVector3d a = major_, b = minorAxis();
  PathSegment s;
  s.kind = PathSegment::General;
  s.t0 = startParam_;
  s.t1 = endParam_;
  // Captures copies, so the path stays usable after the ellipse changes or goes. Parameter 0 gives
  // the end of the major axis, pi/2 that of the minor.
  s.eval = [c, a, b](double t) { return c + a * std::cos(t) + b * std::sin(t); };
  s.deriv = [a, b](double t) { return a * -std::sin(t) + b * std::cos(t); };
  path.segments.push_back(std::move(s));
  return path;
}

void AcDbEllipse::describe(ov::db::TableBuilder<AcDbEllipse>& t) {
  using namespace ov::db;
  t.subclass("AcDbEllipse");
  t.point(10, "centre", &AcDbEllipse::center_, {}, kRequired);
  t.field(
      11, FieldKind::Point3d, "major axis", Tag::point(11, {1, 0, 0}), kRequired,
      [](const AcDbEllipse& e, FieldContext&) {
        return Tag::point(11, {e.major_.x, e.major_.y, e.major_.z});
      },
      [](AcDbEllipse& e, const Tag& v, FieldContext& c) {
        AcGeVector3d m(v.x, v.y, v.z);
        if (m.isZeroLength()) return c.fail("zero major axis");
        e.major_ = m;
        return true;
      });
  t.normal(210, &AcDbEllipse::normal_);
  t.field(
      40, FieldKind::Real, "ratio", Tag::real(40, 1.0), kRequired,
      [](const AcDbEllipse& e, FieldContext&) { return Tag::real(40, e.ratio_); },
      [](AcDbEllipse& e, const Tag& v, FieldContext& c) {
        // Written as a negation so that NaN fails too. A ratio up to 1e-9 above 1 passes as
        // rounding and is clamped to 1.
        if (!(v.x > 0) || v.x > 1.0 + 1e-9) return c.fail("ellipse ratio must lie in (0, 1]");
        e.ratio_ = std::min(v.x, 1.0);
        return true;
      });
  t.real(41, "start parameter", &AcDbEllipse::startParam_, 0.0);
  t.real(42, "end parameter", &AcDbEllipse::endParam_, 2 * std::numbers::pi);
}
