/*
 * Places an image by an origin and two vectors that each span one pixel, with the pixel counts
 * kept beside them. setOrientation divides the full edges by the counts, and getOrientation and
 * getGeomExtents multiply them back, so a count changed after the placement also changes the size
 * of the placed image. erase keeps the definition's list of reactors in step with the image, and
 * describe maps the members to DXF groups.
 */
#include "platform/cad/db/RasterImage.h"

#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/Internal.h"

OV_RX_DEFINE(AcDbRasterImage, AcDbEntity, "IMAGE")

Acad::ErrorStatus AcDbRasterImage::setImageDefId(AcDbObjectId id) {
  // An id for which peek finds no image definition is refused before anything changes. Otherwise
  // the size is copied from the definition while u_ and v_ stay: at 0.5 units a pixel, going from
  // 100 to 200 pixels widens the image from 50 to 100 units.
  if (!ov::db::peek<AcDbRasterImageDef>(id)) return Acad::eInvalidInput;
  imageDef_ = id;
  if (auto* def = ov::db::peek<AcDbRasterImageDef>(id)) {
    sizeX_ = def->size().x;
    sizeY_ = def->size().y;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::setDisplayOpt(ImageDisplayOpt option, bool value) {
  // Only the given bit changes: clearing kClip (4) in the default 7 leaves 3.
  display_ = value ? display_ | option : display_ & ~option;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::setReactorId(AcDbObjectId id) {
  reactor_ = id;
  return Acad::eOk;
}

void AcDbRasterImage::getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const {
  origin = origin_;
  u = u_ * sizeX_;
  v = v_ * sizeY_;
}

bool AcDbRasterImage::setOrientation(const AcGePoint3d& origin, const AcGeVector3d& u,
                                     const AcGeVector3d& v) {
  if (u.isZeroLength() || v.isZeroLength() || u.isParallelTo(v)) return false;
  origin_ = origin;
  // Full edges become vectors of one pixel: (100, 0, 0) over 200 pixels is kept as (0.5, 0, 0). A
  // size of zero or less divides by 1 instead.
  u_ = u / (sizeX_ > 0 ? sizeX_ : 1.0);
  v_ = v / (sizeY_ > 0 ? sizeY_ : 1.0);
  return true;
}

Acad::ErrorStatus AcDbRasterImage::transformBy(const AcGeMatrix3d& xform) {
  origin_.transformBy(xform);
  u_.transformBy(xform);
  v_.transformBy(xform);
  return AcDbEntity::transformBy(xform);
}

Acad::ErrorStatus AcDbRasterImage::getGeomExtents(AcDbExtents& extents) const {
  const AcGeVector3d u = u_ * sizeX_, v = v_ * sizeY_;
  extents.addPoint(origin_);
  extents.addPoint(origin_ + u);
  extents.addPoint(origin_ + v);
  extents.addPoint(origin_ + u + v);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::erase(bool erasing) {
  const Acad::ErrorStatus es = AcDbEntity::erase(erasing);
  if (es != Acad::eOk || reactor_.isNull()) return es;
  ov::db::setOwnedErased(reactor_, erasing);
  // A definition that is itself erased is left untouched; otherwise its list follows the state the
  // image has just taken.
  if (auto* def = ov::db::peek<AcDbRasterImageDef>(imageDef_); def && !imageDef_.isErased()) {
    ov::db::touch(def);
    if (erasing)
      def->removePersistentReactor(reactor_);
    else
      def->addPersistentReactor(reactor_);
  }
  return es;
}

void AcDbRasterImage::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbEntity::ovVisitReferences(visit);
  visit(imageDef_, ov::db::RefKind::HardPointer);
  visit(reactor_, ov::db::RefKind::HardOwner);
}

void AcDbRasterImage::describe(ov::db::TableBuilder<AcDbRasterImage>& t) {
  using namespace ov::db;
  t.subclass("AcDbRasterImage");
  t.int32(90, "class version", &AcDbRasterImage::classVersion_, 0);
  t.point(10, "insertion point", &AcDbRasterImage::origin_, {}, kRequired);
  t.vector(11, "u vector", &AcDbRasterImage::u_, {1, 0, 0});
  t.vector(12, "v vector", &AcDbRasterImage::v_, {0, 1, 0});
  t.field(
      13, FieldKind::Point2d, "size", Tag::point2d(13, 1, 1), 0,
      [](const AcDbRasterImage& i, FieldContext&) { return Tag::point2d(13, i.sizeX_, i.sizeY_); },
      [](AcDbRasterImage& i, const Tag& v, FieldContext&) {
        i.sizeX_ = v.x;
        i.sizeY_ = v.y;
        return true;
      });
  t.ref(340, "image definition", &AcDbRasterImage::imageDef_);
  t.int16(70, "display", &AcDbRasterImage::display_, 7);
  t.boolean(280, "clipping", &AcDbRasterImage::clipping_, false);
  t.int16(281, "brightness", &AcDbRasterImage::brightness_, 50);
  t.int16(282, "contrast", &AcDbRasterImage::contrast_, 50);
  t.int16(283, "fade", &AcDbRasterImage::fade_, 0);
  t.ref(360, "reactor", &AcDbRasterImage::reactor_);
  t.int16(71, "clip boundary type", &AcDbRasterImage::clipType_, 1);
  t.group(
      "clip boundary", {91, 14}, 0,
      [](const AcDbRasterImage& i, FieldContext&, TagList& out) {
        out.push_back(Tag::int32(91, static_cast<std::int32_t>(i.clip_.size())));
        for (const AcGePoint2d& p : i.clip_) out.push_back(Tag::point2d(14, p.x, p.y));
      },
      [](AcDbRasterImage& i, const Tag& v, ReadState& st, FieldContext&) {
        // The first tag of the group drops the old boundary, so a second read does not add to it.
        // The count in 91 is not used: the boundary grows by one point for each 14.
        if (st.phase == 0) i.clip_.clear(), st.phase = 1;
        if (v.code == 14) i.clip_.emplace_back(v.x, v.y);
        return true;
      });
}
