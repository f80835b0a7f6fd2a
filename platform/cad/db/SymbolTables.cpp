/*
 * Keeps named records in tables that find them by name or by id, walks them, and maps tables and
 * records to DXF group codes. A table lists its records in records_; the name index, cursors,
 * greatest name and id index beside it are caches, filled on demand and changed even by const
 * look-ups. Records arrive through add or ovAppendRecord, which extend live caches, while removal
 * and reference visits drop them. A rename through setName is passed to the owning table; where
 * that does not work, a counter shared by all tables is raised and getAt rebuilds. Iterators work
 * on a copy of the record list.
 */
#include "platform/cad/db/SymbolTables.h"

#include <algorithm>
#include <array>

#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/FiniteInput.h"
#include "platform/cad/db/Internal.h"

OV_RX_DEFINE(AcDbSymbolTable, AcDbObject, "TABLE")
OV_RX_DEFINE(AcDbSymbolTableRecord, AcDbObject, "")
OV_RX_DEFINE(AcDbBlockTable, AcDbSymbolTable, "TABLE")
OV_RX_DEFINE(AcDbLayerTable, AcDbSymbolTable, "TABLE")
OV_RX_DEFINE(AcDbTextStyleTable, AcDbSymbolTable, "TABLE")
OV_RX_DEFINE(AcDbLinetypeTable, AcDbSymbolTable, "TABLE")
OV_RX_DEFINE(AcDbRegAppTable, AcDbSymbolTable, "TABLE")
OV_RX_DEFINE(AcDbUCSTable, AcDbSymbolTable, "TABLE")
OV_RX_DEFINE(AcDbViewTable, AcDbSymbolTable, "TABLE")
OV_RX_DEFINE(AcDbViewportTable, AcDbSymbolTable, "TABLE")
OV_RX_DEFINE(AcDbDimStyleTable, AcDbSymbolTable, "TABLE")
OV_RX_DEFINE(AcDbLayerTableRecord, AcDbSymbolTableRecord, "LAYER")
OV_RX_DEFINE(AcDbTextStyleTableRecord, AcDbSymbolTableRecord, "STYLE")
OV_RX_DEFINE(AcDbLinetypeTableRecord, AcDbSymbolTableRecord, "LTYPE")
OV_RX_DEFINE(AcDbRegAppTableRecord, AcDbSymbolTableRecord, "APPID")
OV_RX_DEFINE(AcDbUCSTableRecord, AcDbSymbolTableRecord, "UCS")
OV_RX_DEFINE(AcDbViewTableRecord, AcDbSymbolTableRecord, "VIEW")
OV_RX_DEFINE(AcDbViewportTableRecord, AcDbSymbolTableRecord, "VPORT")
OV_RX_DEFINE(AcDbDimStyleTableRecord, AcDbSymbolTableRecord, "DIMSTYLE")

using ov::db::peek;

// ---- tables ---------------------------------------------------------------------

Acad::ErrorStatus AcDbSymbolTable::scanFor(std::string_view name, AcDbObjectId& id, bool getErased) const {
  // A plain walk over the records, used by getAt when its index meets a missing object. A live
  // match ends the walk at once; an erased one is only remembered, so with getErased the last
  // erased match is given when there is no live one.
  id = AcDbObjectId();
  AcDbObjectId erasedMatch;
  for (AcDbObjectId r : records_) {
    auto* rec = peek<AcDbSymbolTableRecord>(r);
    if (!rec || !ov::db::sameName(rec->ovName(), name)) continue;
    if (!r.isErased()) {
      id = r;
      return Acad::eOk;
    }
    if (getErased) erasedMatch = r;
  }
  if (!erasedMatch.isNull()) {
    id = erasedMatch;
    return Acad::eOk;
  }
  return Acad::eKeyNotFound;
}

// Must be called for positions in rising order without a gap, since hashes_ grows by one entry
// each time and hashes_[i] has to belong to records_[i]. Sets nameTwice_ when another position
// already holds the name; getAt then gives up its shortcuts.
void AcDbSymbolTable::indexRecord(std::size_t position) const {
  // The greatest name is kept from the size on where it is asked: there
  // every name held so far is noted once, then each one added.
  if (position + 1 == ov::db::kBoundFrom) {
    for (std::size_t i = 0; i < position; ++i)
      if (auto* held = peek<AcDbSymbolTableRecord>(records_[i])) names_.note(held->ovName());
  }
  auto* rec = peek<AcDbSymbolTableRecord>(records_[position]);
  if (!rec) {
    // Zero only fills the place of a missing record, so that later hashes stay in line; the record
    // gets no entry in byName_.
    hashes_.push_back(0);
    return;
  }
  const std::string& name = rec->ovName();
  const std::uint64_t hash = ov::db::nameHash(name);
  hashes_.push_back(hash);
  const bool beyond = position >= ov::db::kBoundFrom && names_.beyond(name);
  // The search has to come before the insert below; afterwards the record would find its own entry
  // and count as a repeat.
  if (!nameTwice_ && !beyond && byName_.mayHold(hash) && byName_.find(hash, [&](std::uint32_t i) {
        auto* other = peek<AcDbSymbolTableRecord>(records_[i]);
        return other && ov::db::sameName(other->ovName(), name);
      }) != ov::db::PositionIndex::kNone)
    nameTwice_ = true;
  if (position + 1 >= ov::db::kBoundFrom) names_.note(name);
  byName_.insert(hash, static_cast<std::uint32_t>(position));
}

// Lets appendRecord put off the hashing of names that arrive in rising order: such a name is noted
// as the new greatest, and its record waits for indexLeftOut. False means that the record has to
// be indexed now, because it is missing or its name is not beyond the others.
bool AcDbSymbolTable::leaveUnindexed(std::size_t position) const {
  auto* rec = peek<AcDbSymbolTableRecord>(records_[position]);
  if (!rec || !names_.beyond(rec->ovName())) return false;
  names_.noteBeyond(rec->ovName());
  return true;
}

// Fills positions indexedTo_ up to end - 1 in order, so that each hash pushed lands at the
// position of its record.
void AcDbSymbolTable::indexLeftOut(std::size_t end) const {
  byName_.reserve(end);
  hashes_.reserve(end);
  // Each of these names was beyond every name before it when its record
  // came: none is held twice, and the greatest is noted already.
  for (std::size_t i = indexedTo_; i < end; ++i) {
    auto* rec = peek<AcDbSymbolTableRecord>(records_[i]);
    hashes_.push_back(rec ? ov::db::nameHash(rec->ovName()) : 0);
    if (rec) byName_.insert(hashes_.back(), static_cast<std::uint32_t>(i));
  }
  indexedTo_ = static_cast<std::uint32_t>(end);
}

// setName calls this while the record still has its old name, which is why the new one is passed
// in. True means that no more is needed; false, for an id not in the table or a record not indexed
// yet, asks the caller to raise the name epoch instead.
bool AcDbSymbolTable::noteRenamed(AcDbObjectId id, std::string_view name) const {
  // An index not built, or built under an older epoch, is built with the
  // new name when next asked.
  if (!indexed_ || indexEpoch_ != AcDbSymbolTableRecord::ovNameEpoch()) return true;
  const int found = positionOf(id);
  if (found < 0 || static_cast<std::uint32_t>(found) >= indexedTo_) return false;
  const auto position = static_cast<std::uint32_t>(found);
  const std::uint64_t hash = ov::db::nameHash(name);
  // The entry under the old name stays: a look-up compares the names it finds.
  if (!nameTwice_ && byName_.mayHold(hash) && byName_.find(hash, [&](std::uint32_t i) {
        auto* other = peek<AcDbSymbolTableRecord>(records_[i]);
        return i != position && other && ov::db::sameName(other->ovName(), name);
      }) != ov::db::PositionIndex::kNone)
    nameTwice_ = true;
  // Overwritten in place because findNearCursors compares this hash before it looks at the record;
  // the old one would hide the new name from it.
  hashes_[position] = hash;
  byName_.insert(hash, position);
  names_.note(name);
  return true;
}

// Short lists are searched directly. From kIndexedFrom records on, a hash index over the ids is
// built at the first question and then extended by appendRecord. Callers take a negative result as
// not found.
int AcDbSymbolTable::positionOf(AcDbObjectId id) const {
  if (records_.size() < ov::db::kIndexedFrom) {
    const auto found = std::find(records_.begin(), records_.end(), id);
    return found == records_.end() ? -1 : static_cast<int>(found - records_.begin());
  }
  if (!idsIndexed_) {
    byId_.clear();
    byId_.reserve(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i)
      byId_.insert(ov::db::idHash(records_[i]), static_cast<std::uint32_t>(i));
    idsIndexed_ = true;
  }
  return static_cast<int>(byId_.find(ov::db::idHash(id), [&](std::uint32_t i) { return records_[i] == id; }));
}

// Both indexes store positions, so they must go when positions shift or ids change. Swapping with
// an empty vector gives back the memory of hashes_, which clear would keep. The cursors,
// nameTwice_ and names_ are reset when getAt builds anew.
void AcDbSymbolTable::forgetIndex() const {
  byName_.clear();
  std::vector<std::uint64_t>().swap(hashes_);
  indexed_ = false;
  byId_.clear();
  idsIndexed_ = false;
}

void AcDbSymbolTable::appendRecord(AcDbObjectId id) {
  records_.push_back(id);
  const auto last = static_cast<std::uint32_t>(records_.size() - 1);
  // Without a live index nothing is done here, as getAt will build it over all records. With one,
  // waiting records go first so that positions stay in order: if indexedTo_ is 5000 and positions
  // 5000 and 5001 wait, a record at 5002 that cannot wait makes indexLeftOut(5002) run, is then
  // indexed itself, and indexedTo_ becomes 5003.
  if (indexed_ && (last < ov::db::kBoundFrom || !leaveUnindexed(last))) {
    if (indexedTo_ < last) indexLeftOut(last);
    indexRecord(last);
    indexedTo_ = last + 1;
  }
  if (idsIndexed_) byId_.insert(ov::db::idHash(id), last);
}

// Looks at each remembered position and the one after it, which serves callers that run through
// several parts of the table in turn. The first live match can be taken as the answer only because
// getAt comes here when no name is held twice.
bool AcDbSymbolTable::findNearCursors(std::string_view name, std::uint64_t hash, AcDbObjectId& id) const {
  const std::size_t end = hashes_.size();
  for (std::size_t k = 0; k < kCursors; ++k) {
    const std::size_t from = cursors_[k];
    for (std::size_t at = from; at <= from + 1 && at < end; ++at) {
      if (hashes_[at] != hash) continue;
      const AcDbObjectId r = records_[at];
      auto* rec = peek<AcDbSymbolTableRecord>(r);
      if (!rec || r.isErased() || !ov::db::sameName(rec->ovName(), name)) continue;
      lastFound_ = static_cast<std::uint32_t>(at);
      noteCursor(k, lastFound_);
      id = r;
      return true;
    }
  }
  return false;
}

// With cursors beginning 7, 20, 35, noteCursor(2, 36) leaves 36, 7, 20; cursors after k are not
// touched.
void AcDbSymbolTable::noteCursor(std::size_t k, std::uint32_t position) const {
  // The cursor moves to the front; those before it move back by one (the
  // last one, when a new place comes, is let go).
  for (; k > 0; --k) cursors_[k] = cursors_[k - 1];
  cursors_[0] = position;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const char* name, AcDbObjectId& id, bool getErased) const {
  id = AcDbObjectId();
  if (!name) return Acad::eInvalidInput;
  return getAt(std::string_view(name), id, getErased);
}

// The steps go from cheap to dear: rebuild an index that is out of date, try the last hit and its
// neighbour, rule out names beyond the greatest, then ask the cursors and at last the hash index.
// A live record is preferred; an erased one is given only with getErased and when no live one
// matches.
Acad::ErrorStatus AcDbSymbolTable::getAt(std::string_view name, AcDbObjectId& id, bool getErased) const {
  id = AcDbObjectId();
  const std::uint64_t epoch = AcDbSymbolTableRecord::ovNameEpoch();
  // The epoch is shared by all tables, so a rename that one table could not note costs every table
  // a rebuild at its next look-up.
  if (!indexed_ || indexEpoch_ != epoch) {
    byName_.clear();
    byName_.reserve(records_.size());
    hashes_.clear();
    hashes_.reserve(records_.size());
    cursors_.fill(0);
    names_.reset();
    nameTwice_ = false;
    for (std::size_t i = 0; i < records_.size(); ++i) indexRecord(i);
    indexedTo_ = static_cast<std::uint32_t>(records_.size());
    indexed_ = true;
    indexEpoch_ = epoch;
  }
  if (!nameTwice_) {
    // A name held once: the record found last (asked again: every entity
    // a drawing's read makes names its layer) or the one after it (names
    // asked in the table's order), when it has it, is the answer. Names of
    // other lengths go to the index (the comparison may still take them).
    for (std::size_t at = lastFound_; at <= std::size_t{lastFound_} + 1 && at < records_.size(); ++at) {
      const AcDbObjectId r = records_[at];
      auto* rec = peek<AcDbSymbolTableRecord>(r);
      if (rec && !r.isErased() && rec->ovName().size() == name.size() &&
          ov::db::sameName(rec->ovName(), name)) {
        lastFound_ = static_cast<std::uint32_t>(at);
        id = r;
        return Acad::eOk;
      }
    }
  }
  // The greatest name is tracked only from kBoundFrom records on. A name past it is in no record,
  // those waiting to be indexed included, so this answer needs no indexing of them.
  if (records_.size() >= ov::db::kBoundFrom && names_.beyond(name)) return Acad::eKeyNotFound;
  if (indexedTo_ < records_.size()) indexLeftOut(records_.size());
  const std::uint64_t hash = ov::db::nameHash(name);
  if (!nameTwice_ && findNearCursors(name, hash, id)) return Acad::eOk;
  if (!byName_.mayHold(hash)) return Acad::eKeyNotFound;
  AcDbObjectId erasedMatch;
  bool stale = false;
  // The callback returns false to stop and true to go on. Entries may be left over from old names
  // or belong to erased records, so each is checked against the record itself.
  byName_.forEach(hash, [&](std::uint32_t i) {
    const AcDbObjectId r = records_[i];
    auto* rec = peek<AcDbSymbolTableRecord>(r);
    if (!rec) {
      stale = true;
      return false;
    }
    if (!ov::db::sameName(rec->ovName(), name)) return true;  // another name of the same hash
    if (!r.isErased()) {
      id = r;
      lastFound_ = i;
      return false;
    }
    if (getErased) erasedMatch = r;
    return true;
  });
  if (stale) {
    // A record that left the database: the scan decides, the index is built anew.
    indexed_ = false;
    return scanFor(name, id, getErased);
  }
  if (!id.isNull()) {
    // A hit that no cursor foresaw takes the front place and pushes out the last cursor.
    noteCursor(kCursors - 1, lastFound_);
    return Acad::eOk;
  }
  if (erasedMatch.isNull()) return Acad::eKeyNotFound;
  id = erasedMatch;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const char* name, AcDbSymbolTableRecord*& record,
                                         AcDb::OpenMode mode, bool openErased) const {
  record = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(name, id, openErased);
  if (es != Acad::eOk) return es;
  return acdbOpenObject(record, id, mode, openErased);
}

bool AcDbSymbolTable::has(const char* name) const {
  AcDbObjectId id;
  return getAt(name, id) == Acad::eOk;
}

// An erased record keeps its place in records_, so finding its position is not enough.
bool AcDbSymbolTable::has(AcDbObjectId id) const { return !id.isErased() && positionOf(id) >= 0; }

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& id, AcDbSymbolTableRecord* record) {
  id = AcDbObjectId();
  if (!record) return Acad::eNullObjectPointer;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!database()) return Acad::eNoDatabase;
  if (!record->isKindOf(ovRecordClass())) return Acad::eWrongObjectType;
  // Only block and viewport names may start with a star, as in *Model_Space or *Active.
  const bool allowStar = isA() == AcDbBlockTable::desc() || isA() == AcDbViewportTable::desc();
  if (!AcDbSymbolTableRecord::ovIsValidName(record->ovName(), allowStar)) return Acad::eInvalidInput;
  if (has(record->ovName().c_str())) return Acad::eDuplicateKey;
  Acad::ErrorStatus es = database()->ovAdd(id, record, objectId());
  // An error with an id set is taken as a record that did enter the database: it is listed in the
  // table all the same, and the error is passed on.
  if (es != Acad::eOk && id.isNull()) return es;
  appendRecord(id);
  return es;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* record) {
  AcDbObjectId id;
  return add(id, record);
}

// The iterator is made with new and handed over; the caller has to delete it.
Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning,
                                               bool skipDeleted) const {
  iterator = new AcDbSymbolTableIterator(this, atBeginning, skipDeleted);
  return Acad::eOk;
}

void AcDbSymbolTable::ovOwnedObjects(AcDbObjectIdArray& ids) const {
  AcDbObject::ovOwnedObjects(ids);
  ids.insert(ids.end(), records_.begin(), records_.end());
}

// The visitor is handed the table's own ids and not copies, so the indexes are dropped afterwards
// in case it replaced some of them.
void AcDbSymbolTable::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbObject::ovVisitReferences(visit);
  ov::db::visitKeptReferences(kept_, visit);
  for (AcDbObjectId& id : records_) visit(id, ov::db::RefKind::HardOwner);
  forgetIndex();
}

// Makes none of the checks of add on name or class; it only passes over an id that is listed
// already.
void AcDbSymbolTable::ovAppendRecord(AcDbObjectId id) {
  if (positionOf(id) >= 0) return;
  appendRecord(id);
}

// Records after the removed one move down, so the stored positions can no longer be used.
void AcDbSymbolTable::ovRemoveRecord(AcDbObjectId id) {
  records_.erase(std::remove(records_.begin(), records_.end(), id), records_.end());
  forgetIndex();
}

// Defines the typed methods of one table class and its iterator. The look-up is the base class's;
// what is added is that acdbOpenObject gets a pointer of the derived record type. describe is
// empty because AcDbSymbolTable::describe covers the fields that tables share. The expansion ends
// in a function body, so its uses take no semicolon.
#define OV_DEFINE_TABLE(TABLE, RECORD, ITERATOR)                                                          \
  Acad::ErrorStatus TABLE::getAt(const char* name, RECORD*& record, AcDb::OpenMode mode, bool openErased) \
      const {                                                                                             \
    record = nullptr;                                                                                     \
    AcDbObjectId id;                                                                                      \
    Acad::ErrorStatus es = AcDbSymbolTable::getAt(name, id, openErased);                                  \
    if (es != Acad::eOk) return es;                                                                       \
    return acdbOpenObject(record, id, mode, openErased);                                                  \
  }                                                                                                       \
  Acad::ErrorStatus TABLE::newIterator(ITERATOR*& iterator, bool atBeginning, bool skipDeleted) const {   \
    iterator = new ITERATOR(this, atBeginning, skipDeleted);                                              \
    return Acad::eOk;                                                                                     \
  }                                                                                                       \
  const AcRxClass* TABLE::ovRecordClass() const { return RECORD::desc(); }                                \
  Acad::ErrorStatus ITERATOR::getRecord(RECORD*& record, AcDb::OpenMode mode, bool openErased) const {    \
    record = nullptr;                                                                                     \
    AcDbObjectId id;                                                                                      \
    Acad::ErrorStatus es = getRecordId(id);                                                               \
    if (es != Acad::eOk) return es;                                                                       \
    return acdbOpenObject(record, id, mode, openErased);                                                  \
  }                                                                                                       \
  void TABLE::describe(ov::db::TableBuilder<TABLE>&) {}

OV_DEFINE_TABLE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator)
OV_DEFINE_TABLE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator)
OV_DEFINE_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator)
OV_DEFINE_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator)
OV_DEFINE_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord, AcDbRegAppTableIterator)
OV_DEFINE_TABLE(AcDbUCSTable, AcDbUCSTableRecord, AcDbUCSTableIterator)
OV_DEFINE_TABLE(AcDbViewTable, AcDbViewTableRecord, AcDbViewTableIterator)
OV_DEFINE_TABLE(AcDbViewportTable, AcDbViewportTableRecord, AcDbViewportTableIterator)
OV_DEFINE_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator)

// ---- iterator ---------------------------------------------------------------------

AcDbSymbolTableIterator::AcDbSymbolTableIterator(const AcDbSymbolTable* table, bool atBeginning,
                                                 bool skipDeleted)
    : ids_(table ? table->ovRecords() : AcDbObjectIdArray()) {
  // ids_ is a copy, so records added to or taken out of the table later do not change the walk. A
  // null table gives an empty list, which is done at once.
  start(atBeginning, skipDeleted);
}

void AcDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
  // pos_ is signed because a backward walk ends at -1. An empty list starts at 0 or -1, and done
  // reports both as the end.
  pos_ = atBeginning ? 0 : static_cast<long>(ids_.size()) - 1;
  skip(atBeginning, skipDeleted);
}

bool AcDbSymbolTableIterator::done() const { return pos_ < 0 || pos_ >= static_cast<long>(ids_.size()); }

void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
  pos_ += forward ? 1 : -1;
  skip(forward, skipDeleted);
}

void AcDbSymbolTableIterator::skip(bool forward, bool skipDeleted) {
  while (skipDeleted && !done() && ids_[static_cast<std::size_t>(pos_)].isErased()) pos_ += forward ? 1 : -1;
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const {
  if (done()) return Acad::eInvalidIndex;
  id = ids_[static_cast<std::size_t>(pos_)];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                                                     bool openErased) const {
  record = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getRecordId(id);
  if (es != Acad::eOk) return es;
  return acdbOpenObject(record, id, mode, openErased);
}

// Does not look at whether the record is erased, and leaves the position alone when the id is not
// found.
Acad::ErrorStatus AcDbSymbolTableIterator::seek(AcDbObjectId id) {
  auto it = std::find(ids_.begin(), ids_.end(), id);
  if (it == ids_.end()) return Acad::eKeyNotFound;
  pos_ = static_cast<long>(it - ids_.begin());
  return Acad::eOk;
}

// ---- records ----------------------------------------------------------------------

Acad::ErrorStatus AcDbSymbolTableRecord::getName(std::string& name) const {
  name = name_;
  return Acad::eOk;
}

// The pointer leads into name_ itself and holds only until the record is renamed or destroyed.
Acad::ErrorStatus AcDbSymbolTableRecord::getName(const char*& name) const {
  name = name_.c_str();
  return Acad::eOk;
}

bool AcDbSymbolTableRecord::ovIsValidName(const std::string& name, bool allowStar) {
  // The bytes no name may hold, one look-up each: every registration of an
  // application checks its name several times.
  static constexpr std::array<bool, 256> kRefused = [] {
    std::array<bool, 256> refused{};
    for (int c = 0; c < 32; ++c) refused[c] = true;
    for (const char c : std::string_view("<>/\\\":;?,|=`")) refused[static_cast<unsigned char>(c)] = true;
    return refused;
  }();
  // The length is counted in bytes, and bytes from 128 up pass, so names in UTF-8 are accepted.
  // "*U1" is valid with allowStar and refused without it; "A*1" is refused either way.
  if (name.empty() || name.size() > 255) return false;
  if (name.front() == ' ' || name.back() == ' ') return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // char may be signed; without the cast a byte of a UTF-8 name could become a negative index.
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (kRefused[c]) return false;
    if (c == '*' && !(allowStar && i == 0)) return false;
  }
  return true;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const char* name) {
  if (!name) return Acad::eInvalidInput;
  // Copied first because name may point into name_, as handed out by getName.
  const std::string n = name;
  const bool allowStar = isKindOf(AcDbBlockTableRecord::desc()) || isKindOf(AcDbViewportTableRecord::desc());
  if (!ovIsValidName(n, allowStar)) return Acad::eInvalidInput;
  if (auto* table = ov::db::peek<AcDbSymbolTable>(ownerId())) {
    AcDbObjectId other;
    // Finding the record itself is no clash, so its present name may be set again.
    if (table->getAt(name, other) == Acad::eOk && other != objectId()) return Acad::eDuplicateKey;
  }
  // A record in no table yet is indexed under its name when it is added;
  // one in a table tells the table.
  if (name_ != n && !ownerId().isNull()) {
    auto* table = ov::db::peek<AcDbSymbolTable>(ownerId());
    // Noting the rename keeps this table's index alive; raising the epoch is the fallback, which
    // makes all tables rebuild theirs.
    if (!table || !table->noteRenamed(objectId(), n)) ovNameChanged();
  }
  name_ = n;
  return Acad::eOk;
}

namespace {
// Starts at 1 and is only ever raised; an index remembers the value it was built under and is out
// of date once the two differ.
std::uint64_t g_nameEpoch = 1;
}

std::uint64_t AcDbSymbolTableRecord::ovNameEpoch() { return g_nameEpoch; }
void AcDbSymbolTableRecord::ovNameChanged() { ++g_nameEpoch; }

AcDbSymbolTableRecord& AcDbSymbolTableRecord::operator=(const AcDbSymbolTableRecord& other) {
  AcDbObject::operator=(other);
  // Assignment bypasses setName, so a record that already has an owner raises the epoch here. One
  // without an owner is in no name index yet.
  if (name_ != other.name_ && !ownerId().isNull()) ovNameChanged();
  name_ = other.name_;
  flags_ = other.flags_;
  kept_ = other.kept_;
  return *this;
}

void AcDbSymbolTableRecord::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbObject::ovVisitReferences(visit);
  if (ov::db::TagList* kept = kept_.held()) ov::db::visitKeptReferences(*kept, visit);
}

void AcDbSymbolTableRecord::describe(ov::db::TableBuilder<AcDbSymbolTableRecord>& t) {
  t.subclass("AcDbSymbolTableRecord");
}

void AcDbLayerTableRecord::setColor(const AcCmColor& color) {
  color_ = color;
  // ByLayer and ByBlock refer to the colour of a layer or block, which makes no sense for a layer
  // itself, so they are replaced by index 7.
  if (color_.isByLayer() || color_.isByBlock()) color_.setColorIndex(7);
}

bool AcDbLayerTableRecord::isInUse() const {
  AcDbDatabase* db = database();
  if (!db) return false;
  // purge takes out of the list the ids that cannot be purged, so a list that comes back empty
  // means that the layer is needed. A layer outside a database counts as not in use.
  AcDbObjectIdArray ids{objectId()};
  db->purge(ids);
  return ids.empty();
}

bool AcDbLayerTableRecord::ovMayBeErased() const {
  AcDbDatabase* db = database();
  // Layer 0 and the current layer must stay; a layer outside a database is not held back.
  return !(db && (db->layerZero() == objectId() || db->clayer() == objectId()));
}

void AcDbLayerTableRecord::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbSymbolTableRecord::ovVisitReferences(visit);
  visit(linetype_, ov::db::RefKind::HardPointer);
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setTextSize(double size) {
  if (!ov::db::allFiniteInput(size)) return Acad::eInvalidInput;
  // Zero is allowed: it means that the style does not fix the height.
  if (size < 0) return Acad::eInvalidInput;
  textSize_ = size;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setXScale(double scale) {
  if (!ov::db::allFiniteInput(scale)) return Acad::eInvalidInput;
  // A zero width factor would flatten text to nothing, so unlike a zero size it is refused, along
  // with negative values.
  if (scale <= 0) return Acad::eInvalidInput;
  xScale_ = scale;
  return Acad::eOk;
}

double AcDbLinetypeTableRecord::dashLengthAt(int index) const {
  // A bad index gives 0.0, which can also be a stored length (a dot); compare the index with
  // numDashes to tell them apart.
  return index >= 0 && index < numDashes() ? dashes_[static_cast<std::size_t>(index)] : 0.0;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setDashLengthAt(int index, double length) {
  if (!ov::db::allFiniteInput(length)) return Acad::eInvalidInput;
  if (index < 0 || index >= numDashes()) return Acad::eInvalidIndex;
  dashes_[static_cast<std::size_t>(index)] = length;
  return Acad::eOk;
}

void AcDbDimStyleTableRecord::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbSymbolTableRecord::ovVisitReferences(visit);
  visit(textStyle_, ov::db::RefKind::HardPointer);
}

// ---- group codes ------------------------------------------------------------------

using ov::db::FieldContext;
using ov::db::FieldKind;
using ov::db::Tag;

void AcDbSymbolTable::describe(ov::db::TableBuilder<AcDbSymbolTable>& t) {
  using namespace ov::db;
  t.subclass("AcDbSymbolTable");
  // The kind of table (the DXF name of its records): tells the tables apart.
  t.field(
      2, FieldKind::String, "table kind", Tag::string(2, ""), kReadOnly | kNoCompare,
      [](const AcDbSymbolTable& x, FieldContext&) { return Tag::string(2, x.ovRecordClass()->dxfName()); },
      nullptr);
  t.field(
      70, FieldKind::Int16, "record count", Tag::int16(70, 0), kReadOnly | kNoCompare,
      [](const AcDbSymbolTable& x, FieldContext&) {
        int n = 0;
        for (AcDbObjectId id : x.records_) n += id.isErased() ? 0 : 1;
        return Tag::int16(70, n);
      },
      nullptr);
  t.keepUnknown(&AcDbSymbolTable::kept_);
}

// Adds the two fields that the kinds of record share. As a template it binds them to the concrete
// class T, whose type also settles whether a leading star is allowed in the name.
template <class T>
void AcDbSymbolTableRecord::ovNameAndFlags(ov::db::TableBuilder<T>& t, int flagMask) {
  using namespace ov::db;
  t.field(
      2, FieldKind::String, "name", Tag::string(2, ""), kRequired,
      [](const T& r, FieldContext&) { return Tag::string(2, r.name_); },
      [](T& r, const Tag& v, FieldContext& c) {
        const bool star =
            std::is_same_v<T, AcDbBlockTableRecord> || std::is_same_v<T, AcDbViewportTableRecord>;
        if (!AcDbSymbolTableRecord::ovIsValidName(v.text, star))
          return c.fail("invalid name \"" + v.text + "\"");
        // The new name goes in without telling the table, so the epoch is raised instead. A record
        // read before it has an owner does not cause this.
        if (r.name_ != v.text && !r.ownerId().isNull()) AcDbSymbolTableRecord::ovNameChanged();
        r.name_ = v.text;
        return true;
      });
  // flagMask limits what is written; reading stores the value whole.
  t.field(
      70, FieldKind::Int16, "flags", Tag::int16(70, 0), 0,
      [flagMask](const T& r, FieldContext&) { return Tag::int16(70, r.flags_ & flagMask); },
      [](T& r, const Tag& v, FieldContext&) {
        r.flags_ = static_cast<int>(v.n);
        return true;
      });
}

void AcDbLayerTableRecord::describe(ov::db::TableBuilder<AcDbLayerTableRecord>& t) {
  using namespace ov::db;
  t.subclass("AcDbLayerTableRecord");
  ovNameAndFlags(t);
  t.field(
      62, FieldKind::Int16, "colour", Tag::int16(62, 7), 0,
      [](const AcDbLayerTableRecord& r, FieldContext&) {
        // The sign carries the off state: index 3 is written as 3 when the layer is on and as -3
        // when it is off, and -3 reads back as off with index 3.
        const int aci = r.color_.colorIndex();
        return Tag::int16(62, r.off_ ? -aci : aci);
      },
      [](AcDbLayerTableRecord& r, const Tag& v, FieldContext& c) {
        const int aci = static_cast<int>(v.n < 0 ? -v.n : v.n);
        // Refuses 0 and 256, the indexes of ByBlock and ByLayer, which setColor does not let a
        // layer have either.
        if (aci < 1 || aci > 255) return c.fail("layer colour out of range");
        r.off_ = v.n < 0;
        r.color_.setColorIndex(aci);
        return true;
      });
  // A layer without a true colour gives -1, which the reader passes over, leaving the colour as it
  // was. Otherwise the value is packed as 0xRRGGBB: 0xFF8000 becomes 255, 128, 0.
  t.field(
      420, FieldKind::Int32, "true colour", Tag::int32(420, -1), kOptional,
      [](const AcDbLayerTableRecord& r, FieldContext&) {
        return Tag::int32(420, r.color_.isByColor() ? static_cast<std::int32_t>(r.color_.rgb()) : -1);
      },
      [](AcDbLayerTableRecord& r, const Tag& v, FieldContext&) {
        if (v.n >= 0)
          r.color_.setRGB(static_cast<std::uint8_t>(v.n >> 16), static_cast<std::uint8_t>(v.n >> 8),
                          static_cast<std::uint8_t>(v.n));
        return true;
      });
  t.field(
      6, FieldKind::String, "linetype", Tag::string(6, "Continuous"), 0,
      [](const AcDbLayerTableRecord& r, FieldContext&) {
        // A linetype id that yields no name is written as Continuous.
        const std::string name = AcDbDatabase::ovRecordName(r.linetype_);
        return Tag::string(6, name.empty() ? "Continuous" : name);
      },
      [](AcDbLayerTableRecord& r, const Tag& v, FieldContext& c) {
        // Without a database no name can be resolved; the tag is accepted and linetype_ stays as
        // it was.
        if (!c.database) return true;
        AcDbObjectId id = c.database->ovRecordId(c.database->linetypeTableId(), v.text);
        if (id.isNull()) {
          // Only a read that repairs references may put Continuous in its place, and it reports
          // that it did; otherwise an unknown name fails.
          if (!c.repairReferences) return c.fail("unknown linetype \"" + v.text + "\"");
          c.problem("layer linetype \"" + v.text + "\" replaced by Continuous");
          id = c.database->continuousLinetype();
        }
        r.linetype_ = id;
        return true;
      });
  t.boolean(290, "plottable", &AcDbLayerTableRecord::plottable_, true, kOptional);
  t.field(
      370, FieldKind::Int16, "lineweight", Tag::int16(370, -3), 0,
      [](const AcDbLayerTableRecord& r, FieldContext&) { return Tag::int16(370, r.lineweight_); },
      [](AcDbLayerTableRecord& r, const Tag& v, FieldContext& c) {
        if (!ov::db::isValidLineWeight(v.n))
          return c.fail("lineweight " + std::to_string(v.n) + " out of range");
        r.lineweight_ = static_cast<AcDb::LineWeight>(v.n);
        return true;
      });
  t.keepUnknown(&AcDbLayerTableRecord::kept_);
}

void AcDbTextStyleTableRecord::describe(ov::db::TableBuilder<AcDbTextStyleTableRecord>& t) {
  using namespace ov::db;
  t.subclass("AcDbTextStyleTableRecord");
  ovNameAndFlags(t);
  t.real(40, "fixed height", &AcDbTextStyleTableRecord::textSize_, 0.0);
  t.real(41, "width factor", &AcDbTextStyleTableRecord::xScale_, 1.0);
  t.angle(50, "oblique", &AcDbTextStyleTableRecord::oblique_, 0.0);
  t.int16(71, "generation", &AcDbTextStyleTableRecord::generation_, 0);
  t.real(42, "last height", &AcDbTextStyleTableRecord::priorSize_, 2.5);
  t.string(3, "font file", &AcDbTextStyleTableRecord::fileName_, "txt");
  t.string(4, "big font file", &AcDbTextStyleTableRecord::bigFontFileName_, "");
  t.keepUnknown(&AcDbTextStyleTableRecord::kept_);
}

void AcDbLinetypeTableRecord::describe(ov::db::TableBuilder<AcDbLinetypeTableRecord>& t) {
  using namespace ov::db;
  t.subclass("AcDbLinetypeTableRecord");
  ovNameAndFlags(t);
  t.string(3, "description", &AcDbLinetypeTableRecord::comments_, "");
  // Written as 65 whatever was read; the reader accepts the tag and drops its value.
  t.field(
      72, FieldKind::Int16, "alignment", Tag::int16(72, 65), kNoCompare,
      [](const AcDbLinetypeTableRecord&, FieldContext&) { return Tag::int16(72, 65); },
      [](AcDbLinetypeTableRecord&, const Tag&, FieldContext&) { return true; });
  t.field(
      73, FieldKind::Int16, "dash count", Tag::int16(73, 0), kReadOnly,
      [](const AcDbLinetypeTableRecord& r, FieldContext&) { return Tag::int16(73, r.numDashes()); }, nullptr);
  t.real(40, "pattern length", &AcDbLinetypeTableRecord::patternLength_, 0.0);
  t.group(
      "dashes", {49, 74}, 0,
      [](const AcDbLinetypeTableRecord& r, FieldContext&, TagList& out) {
        // Each dash is a pair of tags: lengths 0.5 and -0.25 give 49 0.5, 74 0, 49 -0.25, 74 0. On
        // reading, only code 49 adds a dash.
        for (double d : r.dashes_) {
          out.push_back(Tag::real(49, d));
          out.push_back(Tag::int16(74, 0));
        }
      },
      [](AcDbLinetypeTableRecord& r, const Tag& v, ReadState& st, FieldContext&) {
        // Clears the dashes once, at the group's first tag, so that lengths held before do not
        // stay ahead of those read.
        if (st.phase == 0) r.dashes_.clear(), st.phase = 1;
        if (v.code == 49) r.dashes_.push_back(v.asReal());
        return true;
      });
  t.keepUnknown(&AcDbLinetypeTableRecord::kept_);
}

void AcDbRegAppTableRecord::describe(ov::db::TableBuilder<AcDbRegAppTableRecord>& t) {
  t.subclass("AcDbRegAppTableRecord");
  ovNameAndFlags(t);
  t.keepUnknown(&AcDbRegAppTableRecord::kept_);
}

void AcDbUCSTableRecord::describe(ov::db::TableBuilder<AcDbUCSTableRecord>& t) {
  using namespace ov::db;
  t.subclass("AcDbUCSTableRecord");
  ovNameAndFlags(t);
  t.point(10, "origin", &AcDbUCSTableRecord::origin_, {});
  t.vector(11, "x axis", &AcDbUCSTableRecord::xAxis_, {1, 0, 0});
  t.vector(12, "y axis", &AcDbUCSTableRecord::yAxis_, {0, 1, 0});
  t.keepUnknown(&AcDbUCSTableRecord::kept_);
}

void AcDbViewTableRecord::describe(ov::db::TableBuilder<AcDbViewTableRecord>& t) {
  using namespace ov::db;
  t.subclass("AcDbViewTableRecord");
  ovNameAndFlags(t);
  t.real(40, "height", &AcDbViewTableRecord::height_, 1.0);
  t.field(
      10, FieldKind::Point2d, "centre", Tag::point2d(10, 0, 0), 0,
      [](const AcDbViewTableRecord& r, FieldContext&) { return Tag::point2d(10, r.center_.x, r.center_.y); },
      [](AcDbViewTableRecord& r, const Tag& v, FieldContext&) {
        // The tag holds a 2D point; z is set to 0 so that no older value remains.
        r.center_.set(v.x, v.y, 0);
        return true;
      });
  t.real(41, "width", &AcDbViewTableRecord::width_, 1.0);
  t.vector(11, "direction", &AcDbViewTableRecord::direction_, {0, 0, 1});
  t.point(12, "target", &AcDbViewTableRecord::target_, {});
  t.real(42, "lens length", &AcDbViewTableRecord::lensLength_, 50.0);
  t.angle(50, "twist", &AcDbViewTableRecord::twist_, 0.0);
  t.int16(71, "view mode", &AcDbViewTableRecord::viewMode_, 0);
  t.keepUnknown(&AcDbViewTableRecord::kept_);
}

void AcDbViewportTableRecord::describe(ov::db::TableBuilder<AcDbViewportTableRecord>& t) {
  using namespace ov::db;
  t.subclass("AcDbViewportTableRecord");
  ovNameAndFlags(t);
  // Adds a 2D point field for the given member. The inner functions are kept by the table after
  // this call, so they take code and m by value; t is used only while describe runs and can be
  // held by reference.
  auto point2 = [&t](int code, AcGePoint3d AcDbViewportTableRecord::*m, double dx, double dy) {
    t.field(
        code, FieldKind::Point2d, "point", Tag::point2d(code, dx, dy), 0,
        [code, m](const AcDbViewportTableRecord& r, FieldContext&) {
          return Tag::point2d(code, (r.*m).x, (r.*m).y);
        },
        [m](AcDbViewportTableRecord& r, const Tag& v, FieldContext&) {
          (r.*m).set(v.x, v.y, 0);
          return true;
        });
  };
  point2(10, &AcDbViewportTableRecord::lowerLeft_, 0, 0);
  point2(11, &AcDbViewportTableRecord::upperRight_, 1, 1);
  point2(12, &AcDbViewportTableRecord::center_, 0, 0);
  point2(13, &AcDbViewportTableRecord::snapBase_, 0, 0);
  point2(14, &AcDbViewportTableRecord::snapSpacing_, 10, 10);
  point2(15, &AcDbViewportTableRecord::gridSpacing_, 10, 10);
  t.vector(16, "view direction", &AcDbViewportTableRecord::direction_, {0, 0, 1});
  t.point(17, "target", &AcDbViewportTableRecord::target_, {});
  t.real(40, "height", &AcDbViewportTableRecord::height_, 1.0);
  t.real(41, "aspect ratio", &AcDbViewportTableRecord::aspect_, 1.0);
  t.real(42, "lens length", &AcDbViewportTableRecord::lensLength_, 50.0);
  t.angle(50, "snap angle", &AcDbViewportTableRecord::snapAngle_, 0.0);
  t.angle(51, "twist", &AcDbViewportTableRecord::twist_, 0.0);
  t.int16(71, "view mode", &AcDbViewportTableRecord::viewMode_, 0);
  t.int16(72, "circle sides", &AcDbViewportTableRecord::circleSides_, 1000);
  t.keepUnknown(&AcDbViewportTableRecord::kept_);
}

void AcDbDimStyleTableRecord::describe(ov::db::TableBuilder<AcDbDimStyleTableRecord>& t) {
  using namespace ov::db;
  t.subclass("AcDbDimStyleTableRecord");
  ovNameAndFlags(t);
  t.real(40, "DIMSCALE", &AcDbDimStyleTableRecord::dimscale_, 1.0);
  t.real(41, "DIMASZ", &AcDbDimStyleTableRecord::dimasz_, 2.5);
  t.real(42, "DIMEXO", &AcDbDimStyleTableRecord::dimexo_, 0.625);
  t.real(43, "DIMDLI", &AcDbDimStyleTableRecord::dimdli_, 3.75);
  t.real(44, "DIMEXE", &AcDbDimStyleTableRecord::dimexe_, 1.25);
  t.real(140, "DIMTXT", &AcDbDimStyleTableRecord::dimtxt_, 2.5);
  t.real(141, "DIMCEN", &AcDbDimStyleTableRecord::dimcen_, 2.5);
  t.real(147, "DIMGAP", &AcDbDimStyleTableRecord::dimgap_, 0.625);
  t.int16(77, "DIMTAD", &AcDbDimStyleTableRecord::dimtad_, 1);
  t.int16(78, "DIMZIN", &AcDbDimStyleTableRecord::dimzin_, 8);
  t.int16(271, "DIMDEC", &AcDbDimStyleTableRecord::dimdec_, 2);
  t.int16(277, "DIMLUNIT", &AcDbDimStyleTableRecord::dimlunit_, 2);
  // The separator is stored as its character code, 44 for a comma.
  t.int16(278, "DIMDSEP", &AcDbDimStyleTableRecord::dimdsep_, ',');
  t.field(
      340, FieldKind::Ref, "DIMTXSTY", Tag::ref(340, {}), kOptional,
      [](const AcDbDimStyleTableRecord& r, FieldContext&) { return Tag::ref(340, r.textStyle_); },
      [](AcDbDimStyleTableRecord& r, const Tag& v, FieldContext&) {
        r.textStyle_ = v.id;
        return true;
      });
  t.keepUnknown(&AcDbDimStyleTableRecord::kept_);
}
