/*
 * Keeps a rectangular frame on a sheet together with the view shown in it, and ties both to
 * numbered drawing-file tags. Setters that can refuse a value test it before they assign, so a
 * refused call leaves the viewport as it was. The scale is not stored: it follows from the frame
 * height and the view height, so changing either one changes it. A viewport without a number gets
 * one from its siblings in the owning block when it becomes resident. The field table binds the
 * same members directly, without going through the setters.
 */
#include "platform/cad/db/Viewport.h"

#include <algorithm>

#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/FiniteInput.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/WorldDraw.h"

OV_RX_DEFINE(AcDbViewport, AcDbEntity, "VIEWPORT")

using ov::db::peek;

Acad::ErrorStatus AcDbViewport::setCenterPoint(const AcGePoint3d& p) {
  if (!ov::db::allFiniteInput(p)) return Acad::eInvalidInput;
  center_ = p;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setWidth(double w) {
  if (!ov::db::allFiniteInput(w)) return Acad::eInvalidInput;
  // Written as a negated comparison so that NaN would fail it too, along with zero and negative
  // widths.
  if (!(w > 0)) return Acad::eInvalidInput;
  width_ = w;
  return Acad::eOk;
}

// The view height stays as it is, so this also rescales the view: with a view height of 50, going
// from height 100 to 200 takes the custom scale from 2 to 4.
Acad::ErrorStatus AcDbViewport::setHeight(double h) {
  if (!ov::db::allFiniteInput(h)) return Acad::eInvalidInput;
  if (!(h > 0)) return Acad::eInvalidInput;
  height_ = h;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setViewCenter(const AcGePoint2d& p) {
  if (!ov::db::allFiniteInput(p)) return Acad::eInvalidInput;
  // The member is a 3D point although the view centre is planar; z is held at 0 and the getter and
  // the field table use x and y alone.
  viewCenter_.set(p.x, p.y, 0);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setViewHeight(double h) {
  if (!ov::db::allFiniteInput(h)) return Acad::eInvalidInput;
  if (!(h > 0)) return Acad::eInvalidInput;
  viewHeight_ = h;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setViewTarget(const AcGePoint3d& p) {
  if (!ov::db::allFiniteInput(p)) return Acad::eInvalidInput;
  target_ = p;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setViewDirection(const AcGeVector3d& v) {
  if (!ov::db::allFiniteInput(v)) return Acad::eInvalidInput;
  // A zero vector gives no line of sight. Other vectors are kept at the length given, not
  // normalized.
  if (v.isZeroLength()) return Acad::eInvalidInput;
  direction_ = v;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setTwistAngle(double a) {
  if (!ov::db::allFiniteInput(a)) return Acad::eInvalidInput;
  twist_ = a;
  return Acad::eOk;
}

// The guard avoids a division by zero and answers a neutral 1.0 instead.
double AcDbViewport::customScale() const { return viewHeight_ > 0 ? height_ / viewHeight_ : 1.0; }

Acad::ErrorStatus AcDbViewport::setCustomScale(double scale) {
  if (!ov::db::allFiniteInput(scale)) return Acad::eInvalidInput;
  // A new viewport has height 0, so the height must be set before the scale; otherwise the view
  // height would become 0. With height 200, a scale of 0.5 gives a view height of 400.
  if (!(scale > 0) || !(height_ > 0)) return Acad::eInvalidInput;
  viewHeight_ = height_ / scale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setOn() {
  // A status that is already positive is kept, so a viewport read with status 3 stays 3; zero or a
  // negative value becomes 1.
  if (status_ <= 0) status_ = 1;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setOff() {
  status_ = 0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setNonRectClipOn() {
  // Only the switch changes here; the boundary entity is set separately, and turning clipping off
  // keeps its id.
  flags_ |= 0x10000;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setNonRectClipOff() {
  flags_ &= ~0x10000;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setNonRectClipEntityId(AcDbObjectId id) {
  clipEntity_ = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setUcsPerViewport(bool saved) {
  ucsPerViewport_ = saved ? 1 : 0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setUcs(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                       const AcGeVector3d& yAxis) {
  if (!ov::db::allFiniteInput(origin, xAxis, yAxis)) return Acad::eInvalidInput;
  // The lengths are tested first because a zero axis has no direction to compare or normalize.
  // Lengths are then dropped: (2,0,0) and (0,5,0) are stored as (1,0,0) and (0,1,0).
  if (xAxis.isZeroLength() || yAxis.isZeroLength() || !xAxis.isPerpendicularTo(yAxis))
    return Acad::eInvalidInput;
  ucsOrigin_ = origin;
  ucsX_ = xAxis.normal();
  ucsY_ = yAxis.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::getUcs(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis) const {
  origin = ucsOrigin_;
  xAxis = ucsX_;
  yAxis = ucsY_;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setUcsIconAtOrigin() {
  ucsIcon_ |= 3;  // shown, at the origin
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setLocked() {
  flags_ |= 0x4000;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setUnlocked() {
  flags_ &= ~0x4000;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::transformBy(const AcGeMatrix3d& xform) {
  // The frame has one width and one height along the sheet axes, so unequal scaling is refused
  // before any member changes.
  if (!xform.isUniScaledOrtho()) return Acad::eCannotScaleNonUniformly;
  center_.transformBy(xform);
  // The view height is left alone, so the custom scale grows with the frame: height 5 over view
  // height 10 is 0.5, and after scaling by 2 it is 1.
  const double s = xform.scale();
  width_ *= s;
  height_ *= s;
  return AcDbEntity::transformBy(xform);
}

bool AcDbViewport::worldDraw(AcGiWorldDraw* mode) {
  if (!mode) return false;
  const double w = width_ / 2, h = height_ / 2;
  const AcGePoint3d corners[4] = {center_ + AcGeVector3d(-w, -h, 0), center_ + AcGeVector3d(w, -h, 0),
                                  center_ + AcGeVector3d(w, h, 0), center_ + AcGeVector3d(-w, h, 0)};
  mode->geometry().polygon(4, corners);
  return true;
}

Acad::ErrorStatus AcDbViewport::getGeomExtents(AcDbExtents& extents) const {
  // Two opposite corners are enough for an axis-aligned frame: centre (5,5), width 4 and height 2
  // add (3,4) and (7,6).
  extents.addPoint(center_ - AcGeVector3d(width_ / 2, height_ / 2, 0));
  extents.addPoint(center_ + AcGeVector3d(width_ / 2, height_ / 2, 0));
  return Acad::eOk;
}

void AcDbViewport::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbEntity::ovVisitReferences(visit);
  // Iterates by reference so that the visitor is handed the stored ids, not copies.
  for (AcDbObjectId& id : frozenLayers_) visit(id, ov::db::RefKind::SoftPointer);
  visit(clipEntity_, ov::db::RefKind::SoftPointer);
}

Acad::ErrorStatus AcDbViewport::ovBecameResident() {
  // A number already present, such as one read from a file, is kept.
  if (number_ != 0) return Acad::eOk;
  // The next number among the viewports of the same sheet (1 is the sheet's own).
  int highest = 0;
  if (auto* btr = peek<AcDbBlockTableRecord>(ownerId())) {
    // This viewport may already be in its owner's list, so it is skipped.
    for (AcDbObjectId id : btr->ovEntities())
      if (auto* vp = peek<AcDbViewport>(id); vp && vp != this) highest = std::max(highest, vp->number_);
  }
  // Gaps are not filled: siblings 1, 2 and 5 give 6. Without siblings or a block record as owner
  // the result is 1.
  number_ = highest + 1;
  return Acad::eOk;
}

// The defaults given here repeat the member initializers in the class, so a change to one needs
// the same change in the other.
void AcDbViewport::describe(ov::db::TableBuilder<AcDbViewport>& t) {
  using namespace ov::db;
  t.subclass("AcDbViewport");
  t.point(10, "centre", &AcDbViewport::center_, {}, kRequired);
  t.real(40, "width", &AcDbViewport::width_, 0.0);
  t.real(41, "height", &AcDbViewport::height_, 0.0);
  t.int16(68, "status", &AcDbViewport::status_, 1);
  t.int16(69, "number", &AcDbViewport::number_, 0);
  t.field(
      12, FieldKind::Point2d, "view centre", Tag::point2d(12, 0, 0), 0,
      [](const AcDbViewport& v, FieldContext&) { return Tag::point2d(12, v.viewCenter_.x, v.viewCenter_.y); },
      [](AcDbViewport& v, const Tag& x, FieldContext&) {
        v.viewCenter_.set(x.x, x.y, 0);
        return true;
      });
  t.point(13, "snap base", &AcDbViewport::snapBase_, {}, kFileOptional);
  t.point(14, "snap spacing", &AcDbViewport::snapSpacing_, {10, 10, 0}, kFileOptional);
  t.point(15, "grid spacing", &AcDbViewport::gridSpacing_, {10, 10, 0}, kFileOptional);
  t.vector(16, "view direction", &AcDbViewport::direction_, {0, 0, 1});
  t.point(17, "view target", &AcDbViewport::target_, {});
  t.real(42, "lens length", &AcDbViewport::lensLength_, 50.0, kFileOptional);
  t.real(43, "front clip", &AcDbViewport::frontClip_, 0.0, kFileOptional);
  t.real(44, "back clip", &AcDbViewport::backClip_, 0.0, kFileOptional);
  t.field(
      45, FieldKind::Real, "view height", Tag::real(45, 1.0), 0,
      [](const AcDbViewport& v, FieldContext&) { return Tag::real(45, v.viewHeight_); },
      [](AcDbViewport& v, const Tag& x, FieldContext& c) {
        // Keeps the rule of setViewHeight for values that arrive as tags, since customScale
        // divides by this one.
        if (!(x.x > 0)) return c.fail("view height must be positive");
        v.viewHeight_ = x.x;
        return true;
      });
  t.angle(50, "snap angle", &AcDbViewport::snapAngle_, 0.0, kFileOptional);
  t.angle(51, "twist angle", &AcDbViewport::twist_, 0.0, kFileOptional);
  t.int16(72, "circle sides", &AcDbViewport::circleSides_, 1000, kFileOptional);
  t.group(
      "frozen layers", {331}, 0,
      [](const AcDbViewport& v, FieldContext&, TagList& out) {
        for (AcDbObjectId id : v.frozenLayers_) out.push_back(Tag::ref(331, id));
      },
      [](AcDbViewport& v, const Tag& x, ReadState& st, FieldContext&) {
        // Layers arrive one tag at a time. The first tag empties the list and moves the phase on,
        // so a list of A, B read with tags C, D ends as C, D instead of growing.
        if (st.phase == 0) v.frozenLayers_.clear(), st.phase = 1;
        if (x.kind != TagKind::Ref) return false;
        v.frozenLayers_.push_back(x.id);
        return true;
      });
  // The default has neither 0x4000 nor 0x10000 set, so a viewport starts unlocked and with
  // non-rectangular clipping off.
  t.int32(90, "status flags", &AcDbViewport::flags_, 0x8060);
  t.field(
      340, FieldKind::Ref, "clip boundary", Tag::ref(340, {}), kOptional,
      [](const AcDbViewport& v, FieldContext&) { return Tag::ref(340, v.clipEntity_); },
      [](AcDbViewport& v, const Tag& x, FieldContext&) {
        v.clipEntity_ = x.id;
        return true;
      });
  t.string(1, "plot style sheet", &AcDbViewport::plotStyleSheet_, "", kFileOptional);
  t.int16(281, "render mode", &AcDbViewport::renderMode_, 0, kFileOptional);
  t.int16(71, "UCS per viewport", &AcDbViewport::ucsPerViewport_, 0, kFileOptional);
  t.int16(74, "UCS icon", &AcDbViewport::ucsIcon_, 0, kFileOptional);
  t.point(110, "UCS origin", &AcDbViewport::ucsOrigin_, {}, kFileOptional);
  t.vector(111, "UCS x axis", &AcDbViewport::ucsX_, {1, 0, 0}, kFileOptional);
  t.vector(112, "UCS y axis", &AcDbViewport::ucsY_, {0, 1, 0}, kFileOptional);
  t.int16(79, "orthographic type", &AcDbViewport::orthoType_, 0, kFileOptional);
  t.real(146, "elevation", &AcDbViewport::elevation_, 0.0, kFileOptional);
}
