// Copies of objects within and between databases: deep clone, insert of a
// side database, write-block.
#include <algorithm>
#include <set>

#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/SymbolTables.h"

using ov::db::peek;
using ov::db::RefKind;

namespace {

// One copying operation: objects cloned with what they own; references
// translated afterwards through the id map.
class Cloner {
 public:
  // The map is held by reference and belongs to the caller, who can use it after the copy to get
  // from source ids to their copies.
  Cloner(AcDbDatabase* src, AcDbDatabase* dst, AcDbIdMapping& map) : src_(src), dst_(dst), map_(map) {}

  // Clones id (and what it owns) into the destination with the owner.
  AcDbObjectId clone(AcDbObjectId id, AcDbObjectId newOwner) {
    AcDbIdPair pair(id, AcDbObjectId(), false);
    // An id that already has a counterpart in the map is not copied again. This covers an object
    // reached both from the caller's list and through its owner, and a record that
    // recordInDestination matched by name.
    if (map_.compute(pair) && !pair.value().isNull()) return pair.value();
    AcDbObject* obj = peek<AcDbObject>(id);
    if (!obj) return {};
    AcDbObject* copy = obj->ovCopy();
    // The copy still carries ids of the source, in its references and in the reactors set here.
    // They stay that way until translate() has run.
    copy->ovSetPersistentReactors(obj->getPersistentReactors());
    AcDbObjectId newId;
    // Only an error that also left the id null means the copy was not added, and only then is it
    // deleted here. An error that still produced an id counts as added.
    if (dst_->ovAdd(newId, copy, newOwner) != Acad::eOk && newId.isNull()) {
      delete copy;
      return {};
    }
    // Owned objects are cloned even when erased, and the copy then keeps the erased state.
    if (id.isErased()) newId.stub()->erased = true;
    copy->close();
    // The pair is entered before the children are cloned, so an ownership path that leads back to
    // this id finds the copy and the recursion ends.
    map_.assign(AcDbIdPair(id, newId, true));
    cloned_.push_back(newId);
    AcDbObjectIdArray owned;
    // The children are listed from the source object, since their ids are the ones to clone. A
    // child that cannot be cloned is passed over; its null result is not looked at.
    obj->ovOwnedObjects(owned);
    for (AcDbObjectId child : owned) clone(child, newId);
    return newId;
  }

  // Translates the references of everything cloned so far.
  void translate() {
    // Translating a reference can clone a further record, which is appended to cloned_ while this
    // loop runs. Counting by index and reading the size each time reaches those records too, for
    // example a layer pulled in by a line and then the linetype that layer refers to; iterators
    // would be invalidated by the growth.
    for (std::size_t i = 0; i < cloned_.size(); ++i) {
      AcDbObject* o = peek<AcDbObject>(cloned_[i]);
      if (!o) continue;
      o->ovVisitReferences([this](AcDbObjectId& ref, RefKind kind) { ref = translated(ref, kind); });
      AcDbObjectIdArray reactors;
      for (AcDbObjectId r : o->getPersistentReactors()) {
        // A reactor is kept only when it has a counterpart in the map; the others are dropped,
        // even in a copy within one database.
        const AcDbObjectId m = map_.ovLookup(r);
        if (!m.isNull()) reactors.push_back(m);
      }
      o->ovSetPersistentReactors(reactors);
      translateXData(*o);
    }
  }

  const AcDbObjectIdArray& cloned() const { return cloned_; }

 private:
  // The cases go from certain to costly: null stays null, a mapped id becomes its counterpart, and
  // an id already in the destination is kept. What remains points into another database and
  // becomes null, unless it is a hard pointer to a symbol table record.
  AcDbObjectId translated(AcDbObjectId ref, RefKind kind) {
    if (ref.isNull()) return ref;
    const AcDbObjectId m = map_.ovLookup(ref);
    if (!m.isNull()) return m;
    // In a copy within one database this keeps the references to whatever was not cloned, so a
    // copied line stays on the same layer record as its original.
    if (ref.database() == dst_) return ref;
    // A reference into the source that was not cloned along.
    if (kind != RefKind::HardPointer) return {};
    auto* rec = peek<AcDbSymbolTableRecord>(ref);
    if (!rec) return {};
    return recordInDestination(ref, *rec);
  }

  // The destination's record of the same name, or a clone of the record.
  AcDbObjectId recordInDestination(AcDbObjectId ref, const AcDbSymbolTableRecord& rec) {
    AcDbObjectId table = tableFor(rec);
    if (table.isNull()) return {};
    // Records are matched by name alone, so the destination's own definition wins even where its
    // contents differ from the source's.
    AcDbObjectId existing = dst_->ovRecordId(table, rec.ovName());
    if (!existing.isNull()) {
      // Entered as not cloned; the next reference to the same record is then answered from the map
      // without a search by name.
      map_.assign(AcDbIdPair(ref, existing, false));
      return existing;
    }
    auto* t = peek<AcDbSymbolTable>(table);
    ov::db::touch(t);
    // The clone lands in cloned_, so the loop in translate() handles the record's own references
    // later. A block definition brings its entities with it, as clone() follows ownership.
    AcDbObjectId newId = clone(ref, table);
    t->ovAppendRecord(newId);
    return newId;
  }

  // A record of any other class gives a null id, and the reference to it then becomes null.
  AcDbObjectId tableFor(const AcDbSymbolTableRecord& rec) const {
    if (AcDbLayerTableRecord::cast(&rec)) return dst_->layerTableId();
    if (AcDbLinetypeTableRecord::cast(&rec)) return dst_->linetypeTableId();
    if (AcDbTextStyleTableRecord::cast(&rec)) return dst_->textStyleTableId();
    if (AcDbBlockTableRecord::cast(&rec)) return dst_->blockTableId();
    if (AcDbDimStyleTableRecord::cast(&rec)) return dst_->dimStyleTableId();
    if (AcDbRegAppTableRecord::cast(&rec)) return dst_->regAppTableId();
    if (AcDbUCSTableRecord::cast(&rec)) return dst_->UCSTableId();
    if (AcDbViewTableRecord::cast(&rec)) return dst_->viewTableId();
    if (AcDbViewportTableRecord::cast(&rec)) return dst_->viewportTableId();
    return {};
  }

  // Handles in extended data follow their objects; applications are
  // registered in the destination.
  void translateXData(AcDbObject& o) {
    if (o.ovXDataStore().empty()) return;
    std::vector<ov::db::XDataApp> data = o.ovXData();
    bool moved = false;
    for (ov::db::XDataApp& x : data) {
      // A copy within one database finds its applications registered already, so the check is
      // needed only between two databases.
      if (src_ != dst_ && dst_->ovRecordId(dst_->regAppTableId(), x.app).isNull()) {
        auto* table = peek<AcDbSymbolTable>(dst_->regAppTableId());
        auto* app = new AcDbRegAppTableRecord();
        app->setName(x.app.c_str());
        AcDbObjectId id;
        ov::db::touch(table);
        dst_->ovAdd(id, app, dst_->regAppTableId());
        app->close();
        table->ovAppendRecord(id);
      }
      for (ov::db::Tag& t : x.items) {
        if (t.code != 1005) continue;
        AcDbObjectId old;
        // The handle in a 1005 item is still the source's, so it has to be resolved there first
        // and then taken through the map. A handle that does not resolve, or whose object has no
        // counterpart, is left as it is.
        if (src_->getAcDbObjectId(old, false, AcDbHandle(static_cast<std::uint64_t>(t.n))) != Acad::eOk)
          continue;
        const AcDbObjectId m = map_.ovLookup(old);
        if (m.isNull()) continue;
        t.n = static_cast<std::int64_t>(m.handle().value());
        moved = true;
      }
    }
    // The edits were made on a local copy of the data, which is written back only if a handle
    // changed.
    if (moved) o.ovReplaceXData(data);
  }

  AcDbDatabase* src_;
  AcDbDatabase* dst_;
  AcDbIdMapping& map_;
  AcDbObjectIdArray cloned_;
};

// Puts a top-level clone into its new owner's container.
Acad::ErrorStatus attach(AcDbObjectId clone, AcDbObjectId owner, AcDbObjectId original) {
  if (auto* btr = peek<AcDbBlockTableRecord>(owner)) {
    // A block takes entities only; an object of another kind stops the operation here.
    if (!peek<AcDbEntity>(clone)) return Acad::eNotAnEntity;
    return btr->ovAppendExisting(clone);
  }
  if (auto* dict = peek<AcDbDictionary>(owner)) {
    // An entry whose old name is unknown gets an anonymous one, as does one
    // whose name is already taken in the new dictionary.
    std::string key;
    // The original is untouched by the cloning, so its owner still names the source dictionary,
    // where the old key can be looked up.
    auto* oldOwner = peek<AcDbDictionary>(peek<AcDbObject>(original)->ownerId());
    const bool named = oldOwner && oldOwner->nameAt(original, key) == Acad::eOk;
    if (!named)
      key = clone.database()->ovNextAnonymousName("*A", owner);
    else if (dict->has(key.c_str()))
      key = clone.database()->ovNextAnonymousName(key + "_", owner);
    return dict->ovSetAtExisting(key, clone);
  }
  if (auto* table = peek<AcDbSymbolTable>(owner)) {
    table->ovAppendRecord(clone);
    return Acad::eOk;
  }
  return Acad::eInvalidInput;
}

// Works in three stages that must keep their order: clone all top-level objects, translate
// references, then attach the copies to the owner. Translating only after the last clone lets
// objects in the list that refer to each other end up referring to the copies, whatever their
// order.
Acad::ErrorStatus cloneInto(AcDbDatabase* src, AcDbDatabase* dst, const AcDbObjectIdArray& ids,
                            AcDbObjectId owner, AcDbIdMapping& idMap, AcDb::DeepCloneType context) {
  if (!peek<AcDbObject>(owner) || owner.database() != dst) return Acad::eInvalidInput;
  // All ids are checked before anything is copied, so a bad one leaves the destination unchanged.
  for (AcDbObjectId id : ids)
    if (!peek<AcDbObject>(id) || id.database() != src) return Acad::eWrongDatabase;
  idMap.ovSetDatabases(src, dst, context);
  ov::db::touch(peek<AcDbObject>(owner));
  Cloner cloner(src, dst, idMap);
  AcDbObjectIdArray top;
  for (AcDbObjectId id : ids) {
    AcDbObjectId c = cloner.clone(id, owner);
    if (c.isNull()) return Acad::eInvalidInput;
    top.push_back(c);
  }
  cloner.translate();
  // top and ids run in parallel: top[i] is the copy of ids[i], which attach() needs to find a
  // dictionary entry's old name.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    Acad::ErrorStatus es = attach(top[i], owner, ids[i]);
    if (es != Acad::eOk) return es;
    peek<AcDbObject>(top[i])->setOwnerId(owner);
  }
  return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus AcDbDatabase::deepCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner,
                                                 AcDbIdMapping& idMap, bool) {
  if (owner.database() != this) return Acad::eWrongDatabase;
  return cloneInto(this, this, ids, owner, idMap, AcDb::kDcCopy);
}

Acad::ErrorStatus AcDbDatabase::wblockCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner,
                                                   AcDbIdMapping& idMap, AcDb::DuplicateRecordCloning, bool) {
  // The destination is taken from the owner's id alone; this database is the source.
  AcDbDatabase* dst = owner.database();
  if (!dst) return Acad::eInvalidInput;
  return cloneInto(this, dst, ids, owner, idMap, AcDb::kDcWblkObjects);
}

namespace {

AcDbObjectIdArray liveEntities(const AcDbDatabase& db, AcDbObjectId block) {
  AcDbObjectIdArray out;
  for (AcDbObjectId id : db.ovEntitiesOf(block))
    if (!id.isErased()) out.push_back(id);
  return out;
}

}  // namespace

// Makes a new block definition from the source's model space. The id stays null on every refusal
// before the record is added.
Acad::ErrorStatus AcDbDatabase::insert(AcDbObjectId& blockId, const char* blockName, AcDbDatabase* source,
                                       bool) {
  blockId = AcDbObjectId();
  if (!source || !blockName) return Acad::eInvalidInput;
  if (source == this) return Acad::eSelfReference;
  auto* table = peek<AcDbBlockTable>(blockTable_);
  if (table->has(blockName)) return Acad::eDuplicateKey;
  auto* btr = new AcDbBlockTableRecord();
  // The record is not resident yet, so it is deleted here. The rfind test looks at position 0
  // only: a name such as *Model_Space is refused, while an asterisk further on passes this test.
  if (btr->setName(blockName) != Acad::eOk || std::string(blockName).rfind('*', 0) == 0) {
    delete btr;
    return Acad::eInvalidBlockName;
  }
  btr->setOrigin(source->insbase());
  ov::db::touch(table);
  // The record has to be in the database before the entities are cloned, because cloneInto looks
  // its owner up by id.
  Acad::ErrorStatus es = ovAdd(blockId, btr, blockTable_);
  if (blockId.isNull()) return es;
  btr->close();
  table->ovAppendRecord(blockId);
  AcDbIdMapping map;
  return cloneInto(source, this, liveEntities(*source, source->modelSpaceId()), blockId, map,
                   AcDb::kDcInsert);
}

Acad::ErrorStatus AcDbDatabase::insert(const AcGeMatrix3d& xform, AcDbDatabase* source, bool) {
  if (!source) return Acad::eInvalidInput;
  if (source == this) return Acad::eSelfReference;
  AcDbIdMapping map;
  const AcDbObjectIdArray ids = liveEntities(*source, source->modelSpaceId());
  Acad::ErrorStatus es = cloneInto(source, this, ids, modelSpaceId(), map, AcDb::kDcInsert);
  if (es != Acad::eOk) return es;
  // Moves the copies only after the whole clone succeeded. The loop covers the listed entities;
  // layers and block definitions that came along are not in ids and are not transformed.
  for (AcDbObjectId id : ids) {
    if (auto* e = peek<AcDbEntity>(map.ovLookup(id))) e->transformBy(xform);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& output) {
  output = new AcDbDatabase(true);
  AcDbIdMapping map;
  Acad::ErrorStatus es = cloneInto(this, output, liveEntities(*this, modelSpaceId()), output->modelSpaceId(),
                                   map, AcDb::kDcWblock);
  if (es == Acad::eOk)
    es = cloneInto(this, output, liveEntities(*this, paperSpaceId()), output->paperSpaceId(), map,
                   AcDb::kDcWblock);
  // The application's own named objects (settings, Xrecords) go along.
  if (es == Acad::eOk) {
    auto* nod = peek<AcDbDictionary>(nod_);
    AcDbObjectIdArray extra;
    // Each remaining live entry is cloned with what it owns, and attach() puts it under its old
    // key when that key is free in the new dictionary.
    for (const auto& e : nod->ovEntries())
      if (e.key != "ACAD_GROUP" && e.key != "ACAD_LAYOUT" && !e.id.isErased()) extra.push_back(e.id);
    if (!extra.empty())
      es = cloneInto(this, output, extra, output->namedObjectsDictionaryId(), map, AcDb::kDcWblock);
  }
  // Reference values hold ids of this database and would mean nothing in the new one. $HANDSEED is
  // the next free handle, which depends on the objects the output itself holds.
  for (const auto& v : header_.all())
    if (v.value.kind != ov::db::TagKind::Ref && v.name != "$HANDSEED") output->header().set(v.name, v.value);
  // Deleting the new database also discards whatever was copied before the failure, so the caller
  // gets either a complete result or null.
  if (es != Acad::eOk) {
    delete output;
    output = nullptr;
  }
  return es;
}

// The block's entities become the model space of the new database and its origin becomes $INSBASE,
// the reverse of insert, which makes a block's origin from the source's insertion base.
Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& output, AcDbObjectId blockId) {
  output = nullptr;
  auto* btr = peek<AcDbBlockTableRecord>(blockId);
  if (!btr || blockId.database() != this) return Acad::eInvalidInput;
  output = new AcDbDatabase(true);
  output->header().set("$INSBASE", ov::db::Tag::point(10, btr->origin()));
  AcDbIdMapping map;
  Acad::ErrorStatus es =
      cloneInto(this, output, liveEntities(*this, blockId), output->modelSpaceId(), map, AcDb::kDcWblock);
  if (es != Acad::eOk) {
    delete output;
    output = nullptr;
  }
  return es;
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& output, const AcDbObjectIdArray& ids,
                                       const AcGePoint3d& basePoint) {
  output = nullptr;
  // Stricter than the check in cloneInto, which accepts any object: model space can take entities
  // only. An empty list passes and gives a database with no copies.
  for (AcDbObjectId id : ids)
    if (!peek<AcDbEntity>(id) || id.database() != this) return Acad::eInvalidInput;
  output = new AcDbDatabase(true);
  output->header().set("$INSBASE", ov::db::Tag::point(10, basePoint));
  AcDbIdMapping map;
  Acad::ErrorStatus es = cloneInto(this, output, ids, output->modelSpaceId(), map, AcDb::kDcWblkObjects);
  if (es != Acad::eOk) {
    delete output;
    output = nullptr;
  }
  return es;
}
