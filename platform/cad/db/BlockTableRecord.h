// Block table records: model space, the paper spaces and the block
// definitions. A record owns its entities in drawing order and two marker
// entities that the drawing file writes around them (BLOCK and ENDBLK);
// its name, base point, flags and path are the record's and the BLOCK
// entity shows them.
#pragma once

#include <unordered_map>

#include "platform/cad/db/Entity.h"
#include "platform/cad/db/FiniteInput.h"
#include "platform/cad/db/ObjectStub.h"
#include "platform/cad/db/SymbolTables.h"

class AcDbSortentsTable;

// The names of the model space and the first paper space blocks.
#define ACDB_MODEL_SPACE "*Model_Space"
#define ACDB_PAPER_SPACE "*Paper_Space"

class AcDbBlockTableRecordIterator;
class AcDbBlockBegin;

namespace ov::db {

// The ids of a block's entities in drawing order, walked in place by the
// block's iterators: a walk over a space of millions of entities copies no
// list. A walk sees the list as it stood when its iterator was made.
// Appending leaves that part alone; before the list changes in any other
// way (an entity taken out, ids translated, the record's data replaced, the
// record gone) every iterator still walking takes a copy of its part.
class BlockEntityIds {
 public:
  BlockEntityIds() = default;
  // The iterators stay with the list they were made on.
  BlockEntityIds(const BlockEntityIds& other) : ids_(other.ids_) {}
  BlockEntityIds& operator=(const BlockEntityIds& other);
  ~BlockEntityIds() { detachWalkers(); }

  const AcDbObjectIdArray& ids() const { return ids_; }
  void append(AcDbObjectId id) { ids_.push_back(id); }
  // The list to change in place; the walks in progress keep their copies.
  AcDbObjectIdArray& changing() {
    detachWalkers();
    return ids_;
  }

 private:
  friend class ::AcDbBlockTableRecordIterator;
  void detachWalkers() const;

  AcDbObjectIdArray ids_;
  mutable AcDbBlockTableRecordIterator* walkers_ = nullptr;  // the iterators walking in place
};

}  // namespace ov::db

class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
  OV_DB_DECLARE(AcDbBlockTableRecord)

 public:
  AcDbBlockTableRecord() = default;

  // Appends a new entity (the record must be open for write); the entity
  // comes out open for write. An entity whose properties were never set
  // gets the database's defaults.
  Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
  Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;
  // The block's draw-order table, made when missing and asked for.
  Acad::ErrorStatus getSortentsTable(AcDbSortentsTable*& table, AcDb::OpenMode mode,
                                     bool createIfNecessary = false);

  AcGePoint3d origin() const { return origin_; }
  Acad::ErrorStatus setOrigin(const AcGePoint3d& p) {
    if (!ov::db::allFiniteInput(p)) return Acad::eInvalidInput;
    origin_ = p;
    return Acad::eOk;
  }
  Acad::ErrorStatus pathName(std::string& path) const {
    path = path_;
    return Acad::eOk;
  }
  Acad::ErrorStatus setPathName(const char* path) {
    path_ = path ? path : "";
    return Acad::eOk;
  }
  Acad::ErrorStatus comments(std::string& text) const {
    text = comments_;
    return Acad::eOk;
  }
  Acad::ErrorStatus setComments(const char* text) {
    comments_ = text ? text : "";
    return Acad::eOk;
  }
  bool isAnonymous() const { return (flags_ & 1) != 0; }
  bool isLayout() const { return !layout_.isNull() || ovIsSpace(); }
  bool isFromExternalReference() const { return (flags_ & 4) != 0; }
  // True when the record holds attribute definitions that are not constant.
  bool hasAttributeDefinitions() const;
  AcDbObjectId getLayoutId() const { return layout_; }
  Acad::ErrorStatus setLayoutId(AcDbObjectId id) {
    layout_ = id;
    return Acad::eOk;
  }
  // The block references (and their ids) of this block in the database.
  Acad::ErrorStatus getBlockReferenceIds(AcDbObjectIdArray& ids, bool directOnly = true,
                                         bool forceValidity = false) const;

  // ---- project extensions -------------------------------------------------
  const AcDbObjectIdArray& ovEntities() const { return entities_.ids(); }
  // The entity's position in ovEntities(), or npos when it is not listed
  // here; constant time, so walking a block entity by entity stays linear.
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  std::size_t ovIndexOf(AcDbObjectId entityId) const;
  // Model space or a paper space ("*Model_Space", "*Paper_Space...").
  bool ovIsSpace() const;
  bool ovIsModelSpace() const;
  AcDbObjectId ovBlockBeginId() const { return begin_; }
  AcDbObjectId ovBlockEndId() const { return end_; }
  // Appends an entity that is already resident (file readers, clones).
  Acad::ErrorStatus ovAppendExisting(AcDbObjectId entityId);
  // Takes an entity out of the list (it stays in the database).
  void ovRemoveEntity(AcDbObjectId entityId);
  void ovSetFlags70(int flags) { flags_ = flags; }
  // Takes base point, flags, path and comments from a BLOCK marker (made
  // from an entity list or read from a file).
  void ovTakeBlockData(const AcDbBlockBegin& begin);
  // Replaces the record's markers by resident ones read from a file (the
  // old ones leave the database); the BLOCK's data goes to the record.
  Acad::ErrorStatus ovAdoptMarkers(AcDbObjectId begin, AcDbObjectId end);
  void ovOwnedObjects(AcDbObjectIdArray& ids) const override;
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;
  Acad::ErrorStatus ovBecameResident() override;
  bool ovMayBeErased() const override { return !ovIsSpace(); }
  Acad::ErrorStatus erase(bool erasing = true) override;

 private:
  friend class AcDbBlockBegin;
  friend class AcDbBlockTableRecordIterator;
  void reindexFrom(std::size_t first);
  // Brings the index up to the end of the list. Appending leaves the index
  // behind, so making a million entities pays for no map; the first lookup
  // after them catches up once.
  void indexPending() const;

  ov::db::BlockEntityIds entities_;
  mutable std::unordered_map<AcDbObjectId, std::size_t> positions_;  // entity -> index in entities_
  mutable std::size_t indexed_ = 0;  // entities_[0, indexed_) are in positions_
  AcGePoint3d origin_;
  std::string path_;
  std::string comments_;
  AcDbObjectId layout_;
  AcDbObjectId begin_;
  AcDbObjectId end_;
};

class AcDbBlockTableRecordIterator {
 public:
  AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* record, bool atBeginning, bool skipDeleted);
  ~AcDbBlockTableRecordIterator();
  AcDbBlockTableRecordIterator(const AcDbBlockTableRecordIterator&) = delete;
  AcDbBlockTableRecordIterator& operator=(const AcDbBlockTableRecordIterator&) = delete;
  void start(bool atBeginning = true, bool skipDeleted = true);
  // Inline with getEntityId: a walk over a space of millions asks them of
  // every entity.
  bool done() const { return pos_ < 0 || pos_ >= static_cast<long>(count_); }
  void step(bool forward = true, bool skipDeleted = true) {
    pos_ += forward ? 1 : -1;
    skip(forward, skipDeleted);
  }
  Acad::ErrorStatus getEntityId(AcDbObjectId& id) const {
    if (done()) return Acad::eInvalidIndex;
    id = at(pos_);
    return Acad::eOk;
  }
  Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode, bool openErased = false) const;
  Acad::ErrorStatus seek(AcDbObjectId id);

 private:
  friend class ov::db::BlockEntityIds;
  void skip(bool forward, bool skipDeleted) {
    while (skipDeleted && !done() && erasedAt(pos_)) pos_ += forward ? 1 : -1;
  }
  // isErased, read in place: a walk asks it of every entity it steps on.
  bool erasedAt(long pos) const {
    const ov::db::ObjectStub* stub = at(pos).stub();
    return stub && stub->erased;
  }
  const AcDbObjectId& at(long pos) const {
    return (list_ ? list_->ids_ : own_)[static_cast<std::size_t>(pos)];
  }
  // Takes its part of the list before the list changes.
  void detach();

  const ov::db::BlockEntityIds* list_ = nullptr;  // walked in place while set
  AcDbObjectIdArray own_;                         // its part, once detached
  std::size_t count_ = 0;                         // the ids the walk sees
  AcDbBlockTableRecordIterator* prevWalker_ = nullptr;
  AcDbBlockTableRecordIterator* nextWalker_ = nullptr;
  long pos_ = 0;
};

// The BLOCK marker of a block definition. Its fields are the record's; a
// BLOCK that belongs to no record yet (an entity list being made) keeps
// them itself until the record is created from it.
class AcDbBlockBegin : public AcDbEntity {
  OV_DB_DECLARE(AcDbBlockBegin)

 public:
  AcDbBlockBegin() = default;
  std::string ovName() const;
  int ovFlags() const;
  AcGePoint3d ovOrigin() const;
  std::string ovPath() const;
  std::string ovComments() const;

 private:
  friend class AcDbBlockTableRecord;
  AcDbBlockTableRecord* ownerRecord() const;
  std::string name_;
  int flags_ = 0;
  AcGePoint3d origin_;
  std::string path_;
  std::string comments_;
};

// The ENDBLK marker of a block definition.
class AcDbBlockEnd : public AcDbEntity {
  OV_DB_DECLARE(AcDbBlockEnd)

 public:
  AcDbBlockEnd() = default;
};
