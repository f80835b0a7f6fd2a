#include "platform/cad/db/BlockReference.h"

#include <cmath>

#include "platform/cad/db/BlockGraph.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/FiniteInput.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/Text.h"

OV_RX_DEFINE(AcDbBlockReference, AcDbEntity, "INSERT")

using ov::db::peek;

namespace ov::db {
Acad::ErrorStatus appendSubEntity(AcDbEntity& owner, AcDbComplexEntityData& sub, AcDbEntity* child,
                                  AcDbObjectId& id);
Acad::ErrorStatus residentSubEntities(AcDbEntity& owner, AcDbComplexEntityData& sub, bool withSeqend);
void eraseSubEntities(AcDbComplexEntityData& sub, bool erasing);
void visitSubEntities(AcDbComplexEntityData& sub, const ReferenceVisitor& visit);
void ownedSubEntities(const AcDbComplexEntityData& sub, AcDbObjectIdArray& ids);
void transformSubEntities(AcDbComplexEntityData& sub, const AcGeMatrix3d& xform);
}  // namespace ov::db

AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord)
    : block_(blockTableRecord), ocsPosition_(position) {}

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId id) {
  if (!peek<AcDbBlockTableRecord>(id)) return Acad::eInvalidInput;
  if (database() && id.database() != database()) return Acad::eWrongDatabase;
  if (ov::db::closesCycle(ownerId(), id)) return Acad::eSelfReference;
  block_ = id;
  return Acad::eOk;
}

AcGePoint3d AcDbBlockReference::position() const { return ov::db::ocsToWcs(ocsPosition_, normal_); }

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& p) {
  if (!ov::db::allFiniteInput(p)) return Acad::eInvalidInput;
  ocsPosition_ = ov::db::wcsToOcs(p, normal_);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& s) {
  if (!ov::db::allFiniteInput(s.sx, s.sy, s.sz)) return Acad::eInvalidInput;
  if (s.sx == 0 || s.sy == 0 || s.sz == 0) return Acad::eInvalidInput;
  scale_ = s;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setRotation(double angle) {
  if (!ov::db::allFiniteInput(angle)) return Acad::eInvalidInput;
  rotation_ = angle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& n) {
  if (!ov::db::allFiniteInput(n)) return Acad::eInvalidInput;
  if (n.isZeroLength()) return Acad::eInvalidInput;
  const AcGePoint3d p = position();
  normal_ = n.normal();
  ocsPosition_ = ov::db::wcsToOcs(p, normal_);
  return Acad::eOk;
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const {
  AcGePoint3d base;
  if (auto* btr = peek<AcDbBlockTableRecord>(block_)) base = btr->origin();
  AcGeMatrix3d scale;
  scale(0, 0) = scale_.sx;
  scale(1, 1) = scale_.sy;
  scale(2, 2) = scale_.sz;
  return AcGeMatrix3d::planeToWorld(normal_) * AcGeMatrix3d::translation(ocsPosition_.asVector()) *
         AcGeMatrix3d::rotation(rotation_, AcGeVector3d::kZAxis) * scale *
         AcGeMatrix3d::translation(-base.asVector());
}

Acad::ErrorStatus AcDbBlockReference::setBlockTransform(const AcGeMatrix3d& xform) {
  AcGePoint3d base;
  if (auto* btr = peek<AcDbBlockTableRecord>(block_)) base = btr->origin();
  // Decompose: origin, axes of the block's x, y and z.
  const AcGeMatrix3d m = xform * AcGeMatrix3d::translation(base.asVector());
  AcGePoint3d origin;
  AcGeVector3d x, y, z;
  m.getCoordSystem(origin, x, y, z);
  if (x.isZeroLength() || y.isZeroLength() || z.isZeroLength()) return Acad::eInvalidInput;
  normal_ = z.normal();
  const AcGeVector3d xo = ov::db::wcsDirToOcs(x, normal_);
  rotation_ = std::atan2(xo.y, xo.x);
  scale_.sx = x.length();
  scale_.sz = z.length();
  const AcGeVector3d yRef = normal_.crossProduct(x.normal());
  scale_.sy = y.dotProduct(yRef) < 0 ? -y.length() : y.length();
  ocsPosition_ = ov::db::wcsToOcs(origin, normal_);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbAttribute* attribute) {
  AcDbObjectId id;
  return appendAttribute(id, attribute);
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbObjectId& id, AcDbAttribute* attribute) {
  if (!attribute) return Acad::eNullEntityPointer;
  Acad::ErrorStatus es;
  if (!ovStub()) {
    sub_.pending.emplace_back(attribute);
    es = Acad::eOk;
  } else {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    attribute->ovApplyDefaults(database());
    es = database()->ovAdd(id, attribute, objectId());
    if (id.isNull()) return es;
    attribute->close();
    sub_.ids.push_back(id);
    if (sub_.seqend.isNull()) ov::db::residentSubEntities(*this, sub_, true);
  }
  return es;
}

AcDbObjectIterator* AcDbBlockReference::attributeIterator() const { return new AcDbObjectIterator(sub_.ids); }

Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& xform) {
  Acad::ErrorStatus es = setBlockTransform(xform * blockTransform());
  if (es != Acad::eOk) return es;
  ov::db::transformSubEntities(sub_, xform);
  return AcDbEntity::transformBy(xform);
}

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& extents) const {
  if (!peek<AcDbBlockTableRecord>(block_)) return Acad::eInvalidExtents;
  ov::db::blockReferenceExtents(*this, extents);
  for (AcDbObjectId id : sub_.ids) {
    auto* a = peek<AcDbEntity>(id);
    AcDbExtents inner;
    if (a && !id.isErased() && a->getGeomExtents(inner) == Acad::eOk) extents.addExt(inner);
  }
  return extents.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::explode(AcDbVoidPtrArray& entities) const {
  auto* btr = peek<AcDbBlockTableRecord>(block_);
  if (!btr) return Acad::eInvalidInput;
  const AcGeMatrix3d m = blockTransform();
  for (AcDbObjectId id : btr->ovEntities()) {
    auto* e = peek<AcDbEntity>(id);
    if (!e || id.isErased()) continue;
    auto* copy = static_cast<AcDbEntity*>(e->clone());
    if (copy->transformBy(m) != Acad::eOk) {
      delete copy;
      return Acad::eCannotExplodeEntity;
    }
    entities.push_back(copy);
  }
  return Acad::eOk;
}

void AcDbBlockReference::ovOwnedObjects(AcDbObjectIdArray& ids) const {
  AcDbEntity::ovOwnedObjects(ids);
  ov::db::ownedSubEntities(sub_, ids);
}

void AcDbBlockReference::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbEntity::ovVisitReferences(visit);
  visit(block_, ov::db::RefKind::HardPointer);
  ov::db::visitSubEntities(sub_, visit);
}

Acad::ErrorStatus AcDbBlockReference::ovBecameResident() {
  // Pending attributes keep their own properties.
  AcDbDatabase* db = database();
  for (auto& p : sub_.pending) {
    auto* child = static_cast<AcDbEntity*>(p->ovCopy());
    child->ovSetWantedHandle(p->ovWantedHandle());
    child->ovRebindProperties(db);
    child->ovApplyDefaults(db);
    AcDbObjectId id;
    db->ovAdd(id, child, objectId());
    if (id.isNull()) {
      delete child;
      continue;
    }
    child->close();
    sub_.ids.push_back(id);
  }
  sub_.pending.clear();
  if (!sub_.ids.empty()) return ov::db::residentSubEntities(*this, sub_, true);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::erase(bool erasing) {
  Acad::ErrorStatus es = AcDbEntity::erase(erasing);
  if (es == Acad::eOk) ov::db::eraseSubEntities(sub_, erasing);
  return es;
}

void AcDbBlockReference::describe(ov::db::TableBuilder<AcDbBlockReference>& t) {
  using namespace ov::db;
  t.subclass("AcDbBlockReference");
  t.field(
      66, FieldKind::Int16, "attributes follow", Tag::int16(66, 0), kOptional | kNoCompare,
      [](const AcDbBlockReference& r, FieldContext&) {
        return Tag::int16(66, r.sub_.ids.empty() && r.sub_.pending.empty() ? 0 : 1);
      },
      [](AcDbBlockReference&, const Tag&, FieldContext&) { return true; });
  t.field(
      2, FieldKind::String, "block", Tag::string(2, ""), kRequired,
      [](const AcDbBlockReference& r, FieldContext&) {
        return Tag::string(2, AcDbDatabase::ovRecordName(r.block_));
      },
      [](AcDbBlockReference& r, const Tag& v, FieldContext& c) {
        if (!c.database) return c.fail("no database for block " + v.text);
        AcDbObjectId id = c.database->ovRecordId(c.database->blockTableId(), v.text);
        if (id.isNull()) return c.fail("unknown block \"" + v.text + "\"");
        auto* btr = peek<AcDbBlockTableRecord>(id);
        if (btr && btr->ovIsSpace()) return c.fail("a reference cannot show " + v.text);
        if (ov::db::closesCycle(r.ownerId(), id)) return c.fail("block " + v.text + " would contain itself");
        r.block_ = id;
        return true;
      });
  t.point(10, "position", &AcDbBlockReference::ocsPosition_, {}, 0);
  auto scale = [&t](int code, double AcGeScale3d::*m) {
    t.field(
        code, FieldKind::Real, "scale", Tag::real(code, 1.0), kFileOptional,
        [code, m](const AcDbBlockReference& r, FieldContext&) { return Tag::real(code, r.scale_.*m); },
        [m](AcDbBlockReference& r, const Tag& v, FieldContext& c) {
          if (v.x == 0) return c.fail("a scale factor of 0");
          r.scale_.*m = v.x;
          return true;
        });
  };
  scale(41, &AcGeScale3d::sx);
  scale(42, &AcGeScale3d::sy);
  t.angle(50, "rotation", &AcDbBlockReference::rotation_, 0.0, kFileOptional);
  scale(43, &AcGeScale3d::sz);
  for (int code : {70, 71})
    t.field(
        code, FieldKind::Int16, "column or row count", Tag::int16(code, 0), kFileOptional | kNoCompare,
        [code](const AcDbBlockReference&, FieldContext&) { return Tag::int16(code, 0); },
        [](AcDbBlockReference&, const Tag&, FieldContext&) { return true; });
  for (int code : {44, 45})
    t.field(
        code, FieldKind::Real, "column or row spacing", Tag::real(code, 0.0), kFileOptional | kNoCompare,
        [code](const AcDbBlockReference&, FieldContext&) { return Tag::real(code, 0.0); },
        [](AcDbBlockReference&, const Tag&, FieldContext&) { return true; });
  t.normal(210, &AcDbBlockReference::normal_);
}

Acad::ErrorStatus AcDbBlockReference::getOsnapPoints(AcDb::OsnapMode osnapMode, std::intptr_t,
                                                     const AcGePoint3d&, const AcGePoint3d&,
                                                     const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                                     AcDbIntArray&) const {
  if (osnapMode == AcDb::kOsModeIns) snapPoints.push_back(position());
  return Acad::eOk;
}
