#include "platform/cad/db/BlockTableRecord.h"

#include "platform/cad/db/Dictionary.h"

#include <algorithm>

#include "platform/cad/db/BlockGraph.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/Text.h"

OV_RX_DEFINE(AcDbBlockTableRecord, AcDbSymbolTableRecord, "BLOCK_RECORD")
OV_RX_DEFINE(AcDbBlockBegin, AcDbEntity, "BLOCK")
OV_RX_DEFINE(AcDbBlockEnd, AcDbEntity, "ENDBLK")

using ov::db::peek;

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity) {
  id = AcDbObjectId();
  if (!entity) return Acad::eNullEntityPointer;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcDbDatabase* db = database();
  if (!db) return Acad::eNoDatabase;
  if (entity->ovStub()) return Acad::eAlreadyInDb;
  if (entity->isKindOf(AcDbBlockBegin::desc()) || entity->isKindOf(AcDbBlockEnd::desc()))
    return Acad::eIllegalEntityType;
  entity->ovRebindProperties(db);
  entity->ovApplyDefaults(db);
  if (auto* ref = AcDbBlockReference::cast(entity)) {
    // A block may not contain a reference to itself, directly or through
    // the blocks it inserts.
    if (!db->ovReading() && ov::db::closesCycle(objectId(), ref->blockTableRecord()))
      return Acad::eSelfReference;
    if (ref->blockTableRecord().database() != db) return Acad::eWrongDatabase;
  }
  Acad::ErrorStatus es = db->ovAdd(id, entity, objectId());
  if (id.isNull()) return es;
  entities_.append(id);
  return es;
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity) {
  AcDbObjectId id;
  return appendAcDbEntity(id, entity);
}

Acad::ErrorStatus AcDbBlockTableRecord::ovAppendExisting(AcDbObjectId entityId) {
  auto* ent = peek<AcDbEntity>(entityId);
  if (!ent || entityId.database() != database()) return Acad::eInvalidInput;
  ov::db::touch(this);
  indexPending();
  if (!positions_.count(entityId)) {
    positions_[entityId] = entities_.ids().size();
    entities_.append(entityId);
    indexed_ = entities_.ids().size();
  }
  ent->setOwnerId(objectId());
  return Acad::eOk;
}

void AcDbBlockTableRecord::ovRemoveEntity(AcDbObjectId entityId) {
  const std::size_t at = ovIndexOf(entityId);
  if (at == npos) return;
  ov::db::touch(this);
  positions_.erase(entityId);
  AcDbObjectIdArray& ids = entities_.changing();
  ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(at));
  reindexFrom(at);
}

std::size_t AcDbBlockTableRecord::ovIndexOf(AcDbObjectId entityId) const {
  indexPending();
  const auto it = positions_.find(entityId);
  return it == positions_.end() ? npos : it->second;
}

void AcDbBlockTableRecord::reindexFrom(std::size_t first) {
  if (first == 0) positions_.clear();
  indexed_ = first;
  indexPending();
}

void AcDbBlockTableRecord::indexPending() const {
  const AcDbObjectIdArray& ids = entities_.ids();
  for (; indexed_ < ids.size(); ++indexed_) positions_[ids[indexed_]] = indexed_;
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning,
                                                    bool skipDeleted) const {
  iterator = new AcDbBlockTableRecordIterator(this, atBeginning, skipDeleted);
  return Acad::eOk;
}

bool AcDbBlockTableRecord::hasAttributeDefinitions() const {
  for (AcDbObjectId id : entities_.ids()) {
    auto* def = peek<AcDbAttributeDefinition>(id);
    if (def && !id.isErased() && !def->isConstant()) return true;
  }
  return false;
}

bool AcDbBlockTableRecord::ovIsSpace() const {
  const std::string_view name(name_);
  return ov::db::sameName(name, "*Model_Space") ||
         (name.size() >= 12 && ov::db::sameName(name.substr(0, 12), "*Paper_Space"));
}

bool AcDbBlockTableRecord::ovIsModelSpace() const { return ov::db::sameName(name_, "*Model_Space"); }

Acad::ErrorStatus AcDbBlockTableRecord::getBlockReferenceIds(AcDbObjectIdArray& ids, bool, bool) const {
  ids.clear();
  AcDbDatabase* db = database();
  if (!db) return Acad::eNoDatabase;
  for (const auto& s : db->ovStubs()) {
    if (!s->object || s->erased) continue;
    auto* ref = AcDbBlockReference::cast(s->object.get());
    if (ref && ref->blockTableRecord() == objectId() && !ref->ownerId().isNull() &&
        !ref->ownerId().isErased())
      ids.push_back(AcDbObjectId(s.get()));
  }
  return Acad::eOk;
}

void AcDbBlockTableRecord::ovOwnedObjects(AcDbObjectIdArray& ids) const {
  AcDbSymbolTableRecord::ovOwnedObjects(ids);
  if (!begin_.isNull()) ids.push_back(begin_);
  ids.insert(ids.end(), entities_.ids().begin(), entities_.ids().end());
  if (!end_.isNull()) ids.push_back(end_);
}

void AcDbBlockTableRecord::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbSymbolTableRecord::ovVisitReferences(visit);
  visit(begin_, ov::db::RefKind::HardOwner);
  for (AcDbObjectId& id : entities_.changing()) visit(id, ov::db::RefKind::HardOwner);
  // The ids may have changed: the index is made again when next asked.
  positions_.clear();
  indexed_ = 0;
  visit(end_, ov::db::RefKind::HardOwner);
  visit(layout_, ov::db::RefKind::SoftPointer);
}

Acad::ErrorStatus AcDbBlockTableRecord::ovBecameResident() {
  AcDbDatabase* db = database();
  if (begin_.isNull()) {
    auto* begin = new AcDbBlockBegin();
    begin->setLayer(db->layerZero());
    db->ovAdd(begin_, begin, objectId());
    begin->close();
  }
  if (end_.isNull()) {
    auto* end = new AcDbBlockEnd();
    end->setLayer(db->layerZero());
    db->ovAdd(end_, end, objectId());
    end->close();
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::erase(bool erasing) {
  if (erasing && !ovMayBeErased()) return Acad::eCannotBeErasedByCaller;
  Acad::ErrorStatus es = AcDbSymbolTableRecord::erase(erasing);
  if (es != Acad::eOk) return es;
  // The definition's entities go with it.
  for (AcDbObjectId id : entities_.ids()) {
    if (auto* o = peek<AcDbObject>(id)) {
      ov::db::touch(o);
      o->ovStub()->erased = erasing;
    }
  }
  return Acad::eOk;
}

void AcDbBlockTableRecord::ovTakeBlockData(const AcDbBlockBegin& begin) {
  origin_ = begin.origin_;
  flags_ = (flags_ & ~(1 | 4 | 8 | 16 | 32)) | (begin.flags_ & (1 | 4 | 8 | 16 | 32));
  path_ = begin.path_;
  comments_ = begin.comments_;
}

Acad::ErrorStatus AcDbBlockTableRecord::ovAdoptMarkers(AcDbObjectId beginId, AcDbObjectId endId) {
  auto* begin = peek<AcDbBlockBegin>(beginId);
  auto* end = peek<AcDbBlockEnd>(endId);
  if ((!beginId.isNull() && !begin) || (!endId.isNull() && !end)) return Acad::eWrongObjectType;
  ov::db::touch(this);
  auto drop = [](AcDbObjectId old) {
    if (old.isNull()) return;
    if (ov::db::ObjectStub* s = old.stub()) {
      s->object.reset();
      s->erased = true;
    }
  };
  if (begin) {
    if (begin_ != beginId) drop(begin_);
    begin_ = beginId;
    begin->setOwnerId(objectId());
    ovTakeBlockData(*begin);
  }
  if (end) {
    if (end_ != endId) drop(end_);
    end_ = endId;
    end->setOwnerId(objectId());
  }
  return Acad::eOk;
}

// ---- iterator -----------------------------------------------------------------

namespace ov::db {

BlockEntityIds& BlockEntityIds::operator=(const BlockEntityIds& other) {
  if (this == &other) return *this;
  detachWalkers();
  ids_ = other.ids_;
  return *this;
}

void BlockEntityIds::detachWalkers() const {
  while (walkers_) walkers_->detach();
}

}  // namespace ov::db

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* record,
                                                           bool atBeginning, bool skipDeleted) {
  if (record) {
    list_ = &record->entities_;
    count_ = list_->ids_.size();
    nextWalker_ = list_->walkers_;
    if (nextWalker_) nextWalker_->prevWalker_ = this;
    list_->walkers_ = this;
  }
  start(atBeginning, skipDeleted);
}

AcDbBlockTableRecordIterator::~AcDbBlockTableRecordIterator() {
  if (!list_) return;
  count_ = 0;  // nothing left to walk, nothing to copy
  detach();
}

void AcDbBlockTableRecordIterator::detach() {
  own_.assign(list_->ids_.begin(), list_->ids_.begin() + static_cast<std::ptrdiff_t>(count_));
  if (prevWalker_)
    prevWalker_->nextWalker_ = nextWalker_;
  else
    list_->walkers_ = nextWalker_;
  if (nextWalker_) nextWalker_->prevWalker_ = prevWalker_;
  list_ = nullptr;
  prevWalker_ = nextWalker_ = nullptr;
}

void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted) {
  pos_ = atBeginning ? 0 : static_cast<long>(count_) - 1;
  skip(atBeginning, skipDeleted);
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                                                          bool openErased) const {
  entity = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getEntityId(id);
  if (es != Acad::eOk) return es;
  return acdbOpenObject(entity, id, mode, openErased);
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::seek(AcDbObjectId id) {
  const AcDbObjectIdArray& ids = list_ ? list_->ids_ : own_;
  const auto end = ids.begin() + static_cast<std::ptrdiff_t>(count_);
  auto it = std::find(ids.begin(), end, id);
  if (it == end) return Acad::eKeyNotFound;
  pos_ = static_cast<long>(it - ids.begin());
  return Acad::eOk;
}

// ---- BLOCK marker --------------------------------------------------------------

AcDbBlockTableRecord* AcDbBlockBegin::ownerRecord() const { return peek<AcDbBlockTableRecord>(ownerId()); }

std::string AcDbBlockBegin::ovName() const {
  auto* r = ownerRecord();
  return r ? r->ovName() : name_;
}

int AcDbBlockBegin::ovFlags() const {
  auto* r = ownerRecord();
  if (!r) return flags_;
  int flags = r->ovFlags() & ~2;
  if (r->hasAttributeDefinitions()) flags |= 2;
  return flags;
}

AcGePoint3d AcDbBlockBegin::ovOrigin() const {
  auto* r = ownerRecord();
  return r ? r->origin() : origin_;
}

std::string AcDbBlockBegin::ovPath() const {
  auto* r = ownerRecord();
  return r ? r->path_ : path_;
}

std::string AcDbBlockBegin::ovComments() const {
  auto* r = ownerRecord();
  return r ? r->comments_ : comments_;
}

// ---- group codes ------------------------------------------------------------------

void AcDbBlockTableRecord::describe(ov::db::TableBuilder<AcDbBlockTableRecord>& t) {
  using namespace ov::db;
  t.subclass("AcDbBlockTableRecord");
  t.field(
      2, FieldKind::String, "name", Tag::string(2, ""), kRequired,
      [](const AcDbBlockTableRecord& r, FieldContext&) { return Tag::string(2, r.name_); },
      [](AcDbBlockTableRecord& r, const Tag& v, FieldContext& c) {
        if (!ovIsValidName(v.text, true)) return c.fail("invalid block name \"" + v.text + "\"");
        r.name_ = v.text;
        return true;
      });
  t.field(
      340, FieldKind::Ref, "layout", Tag::ref(340, {}), kOptional,
      [](const AcDbBlockTableRecord& r, FieldContext&) { return Tag::ref(340, r.layout_); },
      [](AcDbBlockTableRecord& r, const Tag& v, FieldContext&) {
        r.layout_ = v.id;
        return true;
      });
  t.keepUnknown(&AcDbBlockTableRecord::kept_);
}

void AcDbBlockBegin::describe(ov::db::TableBuilder<AcDbBlockBegin>& t) {
  using namespace ov::db;
  t.subclass("AcDbBlockBegin");
  t.field(
      2, FieldKind::String, "name", Tag::string(2, ""), kRequired,
      [](const AcDbBlockBegin& b, FieldContext&) { return Tag::string(2, b.ovName()); },
      [](AcDbBlockBegin& b, const Tag& v, FieldContext& c) {
        if (!AcDbSymbolTableRecord::ovIsValidName(v.text, true))
          return c.fail("invalid block name \"" + v.text + "\"");
        b.name_ = v.text;
        return true;
      });
  t.field(
      70, FieldKind::Int16, "flags", Tag::int16(70, 0), 0,
      [](const AcDbBlockBegin& b, FieldContext&) { return Tag::int16(70, b.ovFlags()); },
      [](AcDbBlockBegin& b, const Tag& v, FieldContext&) {
        b.flags_ = static_cast<int>(v.n);
        return true;
      });
  t.field(
      10, FieldKind::Point3d, "base point", Tag::point(10, {}), 0,
      [](const AcDbBlockBegin& b, FieldContext&) { return Tag::point(10, b.ovOrigin()); },
      [](AcDbBlockBegin& b, const Tag& v, FieldContext&) {
        b.origin_ = v.asPoint();
        return true;
      });
  t.field(
      3, FieldKind::String, "name again", Tag::string(3, ""), kNoCompare,
      [](const AcDbBlockBegin& b, FieldContext&) { return Tag::string(3, b.ovName()); },
      [](AcDbBlockBegin&, const Tag&, FieldContext&) { return true; });
  t.field(
      1, FieldKind::String, "external path", Tag::string(1, ""), kOptional,
      [](const AcDbBlockBegin& b, FieldContext&) { return Tag::string(1, b.ovPath()); },
      [](AcDbBlockBegin& b, const Tag& v, FieldContext&) {
        b.path_ = v.text;
        return true;
      });
  t.field(
      4, FieldKind::String, "description", Tag::string(4, ""), kOptional,
      [](const AcDbBlockBegin& b, FieldContext&) { return Tag::string(4, b.ovComments()); },
      [](AcDbBlockBegin& b, const Tag& v, FieldContext&) {
        b.comments_ = v.text;
        return true;
      });
}

void AcDbBlockEnd::describe(ov::db::TableBuilder<AcDbBlockEnd>& t) { t.subclass("AcDbBlockEnd"); }

Acad::ErrorStatus AcDbBlockTableRecord::getSortentsTable(AcDbSortentsTable*& table, AcDb::OpenMode mode,
                                                         bool createIfNecessary) {
  table = nullptr;
  return ovGetSortentsTable(objectId(), table, mode, createIfNecessary);
}
