#include "platform/cad/db/Entity.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Transcript.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/FiniteInput.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/WorldDraw.h"

OV_RX_DEFINE(AcDbEntity, AcDbObject, "")

using ov::db::peek;

// ---- extents ------------------------------------------------------------------

void AcDbExtents::addPoint(const AcGePoint3d& p) {
  if (empty_) {
    min_ = max_ = p;
    empty_ = false;
    return;
  }
  min_.set(std::min(min_.x, p.x), std::min(min_.y, p.y), std::min(min_.z, p.z));
  max_.set(std::max(max_.x, p.x), std::max(max_.y, p.y), std::max(max_.z, p.z));
}

void AcDbExtents::addExt(const AcDbExtents& other) {
  if (other.empty_) return;
  addPoint(other.min_);
  addPoint(other.max_);
}

Acad::ErrorStatus AcDbExtents::set(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint) {
  if (minPoint.x > maxPoint.x || minPoint.y > maxPoint.y || minPoint.z > maxPoint.z)
    return Acad::eInvalidExtents;
  min_ = minPoint;
  max_ = maxPoint;
  empty_ = false;
  return Acad::eOk;
}

void AcDbExtents::transformBy(const AcGeMatrix3d& xform) {
  if (empty_) return;
  const AcGePoint3d a = min_, b = max_;
  empty_ = true;
  for (int i = 0; i < 8; ++i) {
    AcGePoint3d p((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
    addPoint(xform * p);
  }
}

// ---- properties --------------------------------------------------------------------

AcDbObjectId AcDbEntity::blockId() const { return ownerId(); }

std::string AcDbEntity::layer() const { return AcDbDatabase::ovRecordName(layer_); }

Acad::ErrorStatus AcDbEntity::setLayer(const char* name, bool doSubents) {
  if (!name) return Acad::eInvalidInput;
  AcDbDatabase* db = ov::db::databaseFor(this);
  if (!db) return Acad::eNoDatabase;
  AcDbObjectId id = db->ovRecordId(db->layerTableId(), name);
  if (id.isNull()) return Acad::eKeyNotFound;
  return setLayer(id, doSubents);
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId id, bool doSubents) {
  if (!peek<AcDbLayerTableRecord>(id)) return Acad::eInvalidInput;
  if (database() && id.database() != database()) return Acad::eWrongDatabase;
  layer_ = id;
  unset_ &= ~1u;
  if (doSubents) ovPropagateProperties();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, bool doSubents) {
  color_ = color;
  unset_ &= ~2u;
  if (doSubents) ovPropagateProperties();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColorIndex(int index, bool doSubents) {
  AcCmColor c;
  if (!c.setColorIndex(index)) return Acad::eInvalidInput;
  return setColor(c, doSubents);
}

std::string AcDbEntity::linetype() const {
  if (linetype_.isNull()) return "ByLayer";
  return AcDbDatabase::ovRecordName(linetype_);
}

Acad::ErrorStatus AcDbEntity::setLinetype(const char* name, bool doSubents) {
  if (!name) return Acad::eInvalidInput;
  std::string n = name;
  // "_BYLAYER" is the language-independent spelling.
  if (!n.empty() && n[0] == '_') n.erase(0, 1);
  AcDbDatabase* db = ov::db::databaseFor(this);
  if (!db) return Acad::eNoDatabase;
  AcDbObjectId id = db->ovRecordId(db->linetypeTableId(), n);
  if (id.isNull()) return Acad::eKeyNotFound;
  return setLinetype(id, doSubents);
}

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId id, bool doSubents) {
  if (!peek<AcDbLinetypeTableRecord>(id)) return Acad::eInvalidInput;
  if (database() && id.database() != database()) return Acad::eWrongDatabase;
  linetype_ = id;
  unset_ &= ~4u;
  if (doSubents) ovPropagateProperties();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double scale, bool doSubents) {
  if (!ov::db::allFiniteInput(scale)) return Acad::eInvalidInput;
  if (!ov::db::isValidLinetypeScale(scale)) return Acad::eInvalidInput;
  ovSetRareScale(scale);
  unset_ &= ~8u;
  if (doSubents) ovPropagateProperties();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLineWeight(AcDb::LineWeight weight, bool doSubents) {
  if (!ov::db::isValidLineWeight(weight)) return Acad::eInvalidInput;
  lineweight_ = weight;
  unset_ &= ~16u;
  if (doSubents) ovPropagateProperties();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility v, bool doSubents) {
  visible_ = v == AcDb::kVisible;
  if (doSubents) ovPropagateProperties();
  return Acad::eOk;
}

void AcDbEntity::setDatabaseDefaults(AcDbDatabase* db) {
  if (!db) db = ov::db::databaseFor(this);
  if (!db) return;
  layer_ = db->clayer();
  color_ = db->cecolor();
  linetype_ = db->celtype();
  ovSetRareScale(db->celtscale());
  lineweight_ = db->celweight();
  unset_ = 0;
  ovPropagateProperties();
}

void AcDbEntity::ovApplyDefaults(AcDbDatabase* db) {
  if (!db || !unset_) return;
  if (db->ovReading()) {
    // A file leaves out what has the format's default (layer 0, BYLAYER,
    // scale 1); the drawing's current values are for entities made next.
    AcCmColor byLayer;
    byLayer.setColorIndex(256);
    if (unset_ & 1u) layer_ = db->layerZero();
    if (unset_ & 2u) color_ = byLayer;
    if (unset_ & 4u) linetype_ = db->byLayerLinetype();
    if (unset_ & 8u) ovSetRareScale(1.0);
    if (unset_ & 16u) lineweight_ = AcDb::kLnWtByLayer;
  } else {
    if (unset_ & 1u) layer_ = db->clayer();
    if (unset_ & 2u) color_ = db->cecolor();
    if (unset_ & 4u) linetype_ = db->celtype();
    if (unset_ & 8u) ovSetRareScale(db->celtscale());
    if (unset_ & 16u) lineweight_ = db->celweight();
  }
  unset_ = 0;
  ovPropagateProperties();
}

Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* other, bool doSubents) {
  if (!other) return Acad::eNullEntityPointer;
  layer_ = other->layer_;
  color_ = other->color_;
  linetype_ = other->linetype_;
  ovSetRareScale(other->ovRareScale());
  lineweight_ = other->lineweight_;
  visible_ = other->visible_;
  unset_ = other->unset_;
  if (doSubents) ovPropagateProperties();
  return Acad::eOk;
}

void AcDbEntity::ovRebindProperties(AcDbDatabase* db) {
  if (!db) return;
  if (!layer_.isNull() && layer_.database() != db) {
    AcDbObjectId id = db->ovRecordId(db->layerTableId(), AcDbDatabase::ovRecordName(layer_));
    layer_ = id.isNull() ? db->ovEnsureLayer(AcDbDatabase::ovRecordName(layer_)) : id;
    if (layer_.isNull()) layer_ = db->layerZero();
  }
  if (!linetype_.isNull() && linetype_.database() != db) {
    AcDbObjectId id = db->ovRecordId(db->linetypeTableId(), AcDbDatabase::ovRecordName(linetype_));
    linetype_ = id.isNull() ? db->byLayerLinetype() : id;
  }
}

// ---- geometry defaults -----------------------------------------------------------

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d& xform) {
  ovTransformXData(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const {
  copy = static_cast<AcDbEntity*>(clone());
  Acad::ErrorStatus es = copy->transformBy(xform);
  if (es != Acad::eOk) {
    delete copy;
    copy = nullptr;
  }
  return es;
}

Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }

bool AcDbEntity::worldDraw(AcGiWorldDraw*) { return true; }

Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity*, AcDb::Intersect, AcGePoint3dArray&,
                                            std::intptr_t, std::intptr_t) const {
  return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity*, AcDb::Intersect, const AcGePlane&,
                                            AcGePoint3dArray&, std::intptr_t, std::intptr_t) const {
  return Acad::eNotApplicable;
}

void AcDbEntity::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbObject::ovVisitReferences(visit);
  visit(layer_, ov::db::RefKind::HardPointer);
  visit(linetype_, ov::db::RefKind::HardPointer);
}

// ---- group codes common to every entity --------------------------------------------

Acad::ErrorStatus AcDbEntity::highlight() const {
  ov::transcript().record(ov::TranscriptKind::Graphics, "highlight " + handle().text());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::unhighlight() const {
  ov::transcript().record(ov::TranscriptKind::Graphics, "unhighlight " + handle().text());
  return Acad::eOk;
}

namespace {

using ov::db::FieldContext;
using ov::db::FieldKind;
using ov::db::GroupSink;
using ov::db::Tag;
using ov::db::TagKind;

// Whether the entity's owner is a paper space, and the layout it shows.
int paperSpaceOf(const AcDbEntity& e) {
  auto* btr = peek<AcDbBlockTableRecord>(e.ownerId());
  return btr && btr->ovIsSpace() && !btr->ovIsModelSpace() ? 1 : 0;
}

// The name of a layer or linetype record, empty when the id names none.
std::string_view recordName(AcDbObjectId id) {
  const auto* record = peek<AcDbSymbolTableRecord>(id);
  return record ? std::string_view(record->ovName()) : std::string_view();
}

std::string layoutOf(const AcDbEntity& e) {
  auto* btr = peek<AcDbBlockTableRecord>(e.ownerId());
  if (!btr || !btr->ovIsSpace()) return {};
  if (btr->ovIsModelSpace()) return "Model";
  std::string name;
  if (auto* layout = peek<AcDbLayout>(btr->getLayoutId())) layout->getLayoutName(name);
  return name;
}

}  // namespace

void AcDbEntity::describe(ov::db::TableBuilder<AcDbEntity>& t) {
  using namespace ov::db;
  t.subclass("AcDbEntity");
  t.field(
      67, FieldKind::Int16, "paper space", Tag::int16(67, 0), kFileOptional | kNoCompare,
      [](const AcDbEntity& e, FieldContext&) { return Tag::int16(67, paperSpaceOf(e)); },
      [](AcDbEntity&, const Tag& v, FieldContext& c) {
        c.paperSpace = v.n != 0 ? 1 : 0;
        return true;
      });
  t.withPut([](const AcDbEntity& e, GroupSink& s, bool skipDefault) {
    const int v = paperSpaceOf(e);
    if (!(skipDefault && v == 0)) s.integer(67, TagKind::Int16, v);
  });
  t.field(
      410, FieldKind::String, "layout", Tag::string(410, ""), kOptional | kListOnly | kNoCompare,
      [](const AcDbEntity& e, FieldContext&) { return Tag::string(410, layoutOf(e)); },
      [](AcDbEntity&, const Tag&, FieldContext&) { return true; });
  t.field(
      8, FieldKind::String, "layer", Tag::string(8, "0"), 0,
      [](const AcDbEntity& e, FieldContext&) { return Tag::string(8, e.layer()); },
      [](AcDbEntity& e, const Tag& v, FieldContext& c) {
        AcDbDatabase* db = c.database;
        if (!db) return c.fail("no database for layer " + v.text);
        AcDbObjectId id = db->ovRecordId(db->layerTableId(), v.text);
        if (id.isNull() && c.createMissingLayers && c.dryRun) {
          if (!AcDbSymbolTableRecord::ovIsValidName(v.text, false))
            return c.fail("invalid layer name \"" + v.text + "\"");
          return true;
        }
        if (id.isNull() && c.createMissingLayers) {
          id = db->ovEnsureLayer(v.text);
          if (!id.isNull() && c.repairReferences) c.remark("layer " + v.text + " created");
        }
        if (id.isNull()) {
          if (!c.repairReferences) return c.fail("unknown or invalid layer name \"" + v.text + "\"");
          c.problem("layer \"" + v.text + "\" replaced by 0");
          id = db->layerZero();
        }
        e.layer_ = id;
        e.unset_ &= ~1u;
        return true;
      });
  t.withPut([](const AcDbEntity& e, GroupSink& s, bool skipDefault) {
    const std::string_view name = recordName(e.layer_);
    if (!(skipDefault && name == "0")) s.string(8, name);
  });
  t.field(
      6, FieldKind::String, "linetype", Tag::string(6, "ByLayer"), kOptional,
      [](const AcDbEntity& e, FieldContext&) { return Tag::string(6, e.linetype()); },
      [](AcDbEntity& e, const Tag& v, FieldContext& c) {
        AcDbDatabase* db = c.database;
        if (!db) return c.fail("no database for linetype " + v.text);
        std::string name = v.text;
        if (!name.empty() && name[0] == '_') name.erase(0, 1);
        AcDbObjectId id = db->ovRecordId(db->linetypeTableId(), name);
        if (id.isNull()) {
          if (!c.repairReferences) return c.fail("unknown linetype \"" + v.text + "\"");
          c.problem("linetype \"" + v.text + "\" replaced by ByLayer");
          id = db->byLayerLinetype();
        }
        e.linetype_ = id;
        e.unset_ &= ~4u;
        return true;
      });
  t.withPut([](const AcDbEntity& e, GroupSink& s, bool skipDefault) {
    const std::string_view name =
        e.linetype_.isNull() ? std::string_view("ByLayer") : recordName(e.linetype_);
    if (!(skipDefault && name == "ByLayer")) s.string(6, name);
  });
  t.field(
      62, FieldKind::Int16, "colour", Tag::int16(62, 256), kOptional,
      [](const AcDbEntity& e, FieldContext&) { return Tag::int16(62, e.color_.colorIndex()); },
      [](AcDbEntity& e, const Tag& v, FieldContext& c) {
        if (!e.color_.setColorIndex(static_cast<int>(v.n)))
          return c.fail("colour " + std::to_string(v.n) + " out of range");
        e.unset_ &= ~2u;
        return true;
      });
  t.withPut([](const AcDbEntity& e, GroupSink& s, bool skipDefault) {
    const auto v = static_cast<short>(e.color_.colorIndex());
    if (!(skipDefault && v == 256)) s.integer(62, TagKind::Int16, v);
  });
  t.field(
      420, FieldKind::Int32, "true colour", Tag::int32(420, -1), kOptional,
      [](const AcDbEntity& e, FieldContext&) {
        return Tag::int32(420, e.color_.isByColor() ? static_cast<std::int32_t>(e.color_.rgb()) : -1);
      },
      [](AcDbEntity& e, const Tag& v, FieldContext&) {
        if (v.n < 0) return true;
        e.color_.setRGB(static_cast<std::uint8_t>(v.n >> 16), static_cast<std::uint8_t>(v.n >> 8),
                        static_cast<std::uint8_t>(v.n));
        e.unset_ &= ~2u;
        return true;
      });
  t.withPut([](const AcDbEntity& e, GroupSink& s, bool skipDefault) {
    const std::int32_t v = e.color_.isByColor() ? static_cast<std::int32_t>(e.color_.rgb()) : -1;
    if (!(skipDefault && v == -1)) s.integer(420, TagKind::Int32, v);
  });
  t.field(
      430, FieldKind::String, "colour name", Tag::string(430, ""), kOptional,
      [](const AcDbEntity& e, FieldContext&) { return Tag::string(430, e.color_.bookAndName()); },
      [](AcDbEntity& e, const Tag& v, FieldContext&) {
        const auto dollar = v.text.find('$');
        if (dollar == std::string::npos)
          e.color_.setNames(v.text, "");
        else
          e.color_.setNames(v.text.substr(dollar + 1), v.text.substr(0, dollar));
        return true;
      });
  t.withPut([](const AcDbEntity& e, GroupSink& s, bool skipDefault) {
    const std::string v = e.color_.bookAndName();
    if (!(skipDefault && v.empty())) s.string(430, v);
  });
  t.field(
      370, FieldKind::Int16, "lineweight", Tag::int16(370, -1), kOptional,
      [](const AcDbEntity& e, FieldContext&) { return Tag::int16(370, e.lineweight_); },
      [](AcDbEntity& e, const Tag& v, FieldContext& c) {
        if (!ov::db::isValidLineWeight(v.n))
          return c.fail("lineweight " + std::to_string(v.n) + " out of range");
        e.lineweight_ = static_cast<AcDb::LineWeight>(v.n);
        e.unset_ &= ~16u;
        return true;
      });
  t.withPut([](const AcDbEntity& e, GroupSink& s, bool skipDefault) {
    const auto v = static_cast<short>(e.lineweight_);
    if (!(skipDefault && v == -1)) s.integer(370, TagKind::Int16, v);
  });
  t.field(
      48, FieldKind::Real, "linetype scale", Tag::real(48, 1.0), kOptional,
      [](const AcDbEntity& e, FieldContext&) { return Tag::real(48, e.ovRareScale()); },
      [](AcDbEntity& e, const Tag& v, FieldContext& c) {
        if (!ov::db::isValidLinetypeScale(v.x)) return c.fail("linetype scale must be positive");
        e.ovSetRareScale(v.x);
        e.unset_ &= ~8u;
        return true;
      });
  t.withPut([](const AcDbEntity& e, GroupSink& s, bool skipDefault) {
    const double v = e.ovRareScale();
    if (!(skipDefault && v == 1.0)) s.real(48, v);
  });
  t.field(
      60, FieldKind::Int16, "invisible", Tag::int16(60, 0), kOptional,
      [](const AcDbEntity& e, FieldContext&) { return Tag::int16(60, e.visible_ ? 0 : 1); },
      [](AcDbEntity& e, const Tag& v, FieldContext&) {
        e.visible_ = v.n == 0;
        return true;
      });
  t.withPut([](const AcDbEntity& e, GroupSink& s, bool skipDefault) {
    const int v = e.visible_ ? 0 : 1;
    if (!(skipDefault && v == 0)) s.integer(60, TagKind::Int16, v);
  });
}

Acad::ErrorStatus AcDbEntity::getOsnapPoints(AcDb::OsnapMode osnapMode, std::intptr_t, const AcGePoint3d&,
                                             const AcGePoint3d&, const AcGeMatrix3d&,
                                             AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
  (void)osnapMode;
  (void)snapPoints;
  return Acad::eNotApplicable;
}
