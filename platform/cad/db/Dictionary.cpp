#include "platform/cad/db/Dictionary.h"

#include <algorithm>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/ImageFileSize.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/Viewport.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Path.h"

OV_RX_DEFINE(AcDbDictionary, AcDbObject, "DICTIONARY")
OV_RX_DEFINE(AcDbXrecord, AcDbObject, "XRECORD")
OV_RX_DEFINE(AcDbGroup, AcDbObject, "GROUP")
OV_RX_DEFINE(AcDbLayout, AcDbObject, "LAYOUT")
OV_RX_DEFINE(AcDbSortentsTable, AcDbObject, "SORTENTSTABLE")
OV_RX_DEFINE(AcDbRasterImageDef, AcDbObject, "IMAGEDEF")
OV_RX_DEFINE(AcDbRasterImageDefReactor, AcDbObject, "IMAGEDEF_REACTOR")
OV_RX_DEFINE(AcDbPlaceHolder, AcDbObject, "ACDBPLACEHOLDER")
OV_RX_DEFINE(AcDbRasterVariables, AcDbObject, "RASTERVARIABLES")

using ov::db::peek;
using ov::db::Tag;
using ov::db::TagKind;
using ov::db::TagList;

// ---- dictionary -----------------------------------------------------------------

namespace {

// How far past the entry last found a look-up walks before it asks the
// index: callers also skip some (every other row taken out, every other one
// read), and gaps are at most every other entry.
constexpr std::size_t kWalkSteps = 4;

}  // namespace

int AcDbDictionary::findKey(std::string_view key, KeyProbe* probe) const {
  if (probe) probe->compared = probe->beyond = false;
  if (entries_.size() < ov::db::kIndexedFrom) {
    if (probe) probe->hash = ov::db::nameHash(key);
    // A gap's empty key matches no name.
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (ov::db::sameName(entries_[i].key, key)) return static_cast<int>(i);
    return -1;
  }
  if (!indexed_) {
    index_.clear();
    index_.reserve(entries_.size());
    keyTwice_ = false;
    keys_.reset();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (e.key.empty()) continue;
      const std::uint64_t h = ov::db::nameHash(e.key);
      // The run the look-up walks is the one the insertion walks next: no
      // further visit to memory.
      const bool beyond = i >= ov::db::kBoundFrom && keys_.beyond(e.key);
      if (!keyTwice_ && !beyond && index_.mayHold(h) && index_.find(h, [&](std::uint32_t j) {
            return ov::db::sameName(entries_[j].key, e.key);
          }) != ov::db::PositionIndex::kNone)
        keyTwice_ = true;
      if (entries_.size() >= ov::db::kBoundFrom) keys_.note(e.key);
      index_.insert(h, static_cast<std::uint32_t>(i));
    }
    indexed_ = true;
    indexedTo_ = static_cast<std::uint32_t>(entries_.size());
    keysOnce_ = !keyTwice_;
  }
  // A key new to a large dictionary (the usual case of a set) is mostly
  // known new without visiting the index's table. A key about to be added
  // is compared with the greatest first, without looking at the entries
  // after the one found last; a key looked up or taken out (mostly held,
  // often the one after the last found) last.
  const bool bounded = entries_.size() >= ov::db::kBoundFrom;
  if (probe && probe->adding && bounded) {
    probe->compared = true;
    if (keys_.beyond(key)) {
      probe->hash = ov::db::nameHash(key);
      probe->beyond = true;
      return -1;
    }
  }
  if (const int next = probe && !probe->mayBeNext ? -1 : findAfterLast(key); next >= 0) {
    if (probe) probe->hash = ov::db::nameHash(key);
    return next;
  }
  const std::uint64_t h = ov::db::nameHash(key);
  if (probe) probe->hash = h;
  const bool adding = probe && probe->adding;
  indexPending(entries_.size());
  // A key looked up is mostly held: its slot is asked for while the key is
  // compared with the greatest and the filter is asked.
  if (!adding) index_.prefetch(h);
  if (!adding && bounded && keys_.beyond(key)) return -1;
  if (!index_.mayHold(h)) return -1;
  // A file may hold a key twice: the first entry of it wins, and taking it
  // out uncovers the next. The object of an entry is asked for next (erased
  // or not): it is asked for as soon as the entry is read.
  const auto found = index_.find(h, [&](std::uint32_t i) {
    const Entry& e = entries_[i];
    __builtin_prefetch(e.id.stub());
    return ov::db::sameName(e.key, key);
  });
  if (found != ov::db::PositionIndex::kNone) {
    // Found where the walk looks: the look-ups come in order (again).
    walkPays_ = found >= afterFound_ && found < std::int64_t{afterFound_} + std::int64_t{kWalkSteps};
    afterFound_ = static_cast<std::uint32_t>(found + 1);
  }
  return static_cast<int>(found);
}

int AcDbDictionary::findAfterLast(std::string_view key) const {
  // Of a key held twice the entry after the last found need not be the
  // first; only the index knows.
  if (keyTwice_ || !walkPays_) return -1;
  int compared = 0;
  for (std::size_t i = afterFound_; i < entries_.size() && i < std::size_t{afterFound_} + kWalkSteps; ++i) {
    const std::string& held = entries_[i].key;
    if (held.empty()) continue;
    // Two entries at most: a look-up at random pays for no more.
    if (++compared > 2) break;
    // Equal names have equal lengths under the case rules; a length that
    // differs rules the entry out before the comparison (a name the
    // comparison would still accept is found through the index).
    if (held.size() != key.size() || !ov::db::sameName(held, key)) continue;
    afterFound_ = static_cast<std::uint32_t>(i + 1);
    return static_cast<int>(i);
  }
  return -1;
}

int AcDbDictionary::findId(AcDbObjectId id) const {
  if (id.isNull()) return -1;
  if (entries_.size() < ov::db::kIndexedFrom) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].id == id && !entries_[i].key.empty()) return static_cast<int>(i);
    return -1;
  }
  // The entry found last and the few after it, before the index: objects
  // are asked for in the order they were added (a group's name asked of
  // every group, every group taken out), and a dictionary that is only
  // asked so never makes its index by object. Until the index is made,
  // idTwice_ is set wherever an entry may name an object held already (an
  // object that was resident set, a file read, a visit), so that the first
  // entry of an object is never missed. A walk that has come to its end
  // starts again at the first entry (every group taken out after each was
  // asked its name).
  if (!idTwice_) {
    // Gaps are at most every other entry.
    constexpr std::size_t kSteps = 4;
    const auto walk = [&](std::size_t from) {
      for (std::size_t i = from; i < entries_.size() && i <= from + kSteps; ++i) {
        if (entries_[i].id != id || entries_[i].key.empty()) continue;
        lastFoundId_ = static_cast<std::uint32_t>(i);
        return static_cast<int>(i);
      }
      return -1;
    };
    if (const int found = walk(lastFoundId_); found >= 0) return found;
    if (lastFoundId_ > kSteps)
      if (const int found = walk(0); found >= 0) return found;
  }
  if (!idsIndexed_) {
    byId_.clear();
    byId_.reserve(entries_.size());
    idTwice_ = false;
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (!entries_[i].key.empty()) indexId(i);
    idsIndexed_ = true;
  }
  const auto found = byId_.find(ov::db::idHash(id), [&](std::uint32_t i) { return entries_[i].id == id; });
  if (found != ov::db::PositionIndex::kNone) lastFoundId_ = static_cast<std::uint32_t>(found);
  return static_cast<int>(found);
}

void AcDbDictionary::indexId(std::size_t i) const {
  const AcDbObjectId id = entries_[i].id;
  const std::uint64_t h = ov::db::idHash(id);
  // Mostly answered by the filter of a large index, without a visit to its
  // table.
  if (!idTwice_ && byId_.mayHold(h) &&
      byId_.find(h, [&](std::uint32_t j) { return entries_[j].id == id; }) != ov::db::PositionIndex::kNone)
    idTwice_ = true;
  byId_.insert(h, static_cast<std::uint32_t>(i));
}

void AcDbDictionary::indexLastEntry(const KeyProbe* probe) {
  const auto last = static_cast<std::uint32_t>(entries_.size() - 1);
  if (indexed_) {
    // The greatest key is kept from the size on where it is asked: there
    // every key held is noted once, then each one added.
    if (entries_.size() == ov::db::kBoundFrom) {
      for (const Entry& e : entries_)
        if (!e.key.empty()) keys_.note(e.key);
    } else if (entries_.size() > ov::db::kBoundFrom) {
      // A key set in order was compared with the greatest by the look-up.
      if (probe && probe->beyond)
        keys_.noteBeyond(entries_.back().key);
      else if (probe && probe->compared)
        keys_.noteNotBeyond(entries_.back().key);
      else
        keys_.note(entries_.back().key);
    }
    // A key beyond the greatest waits (see indexedTo_); any other is put in
    // at once, after those waiting, so that the index holds every entry
    // before indexedTo_.
    if (!(probe && probe->beyond)) {
      indexPending(last);
      index_.insert(probe ? probe->hash : ov::db::nameHash(entries_.back().key), last);
      indexedTo_ = last + 1;
    }
  }
  if (idsIndexed_) indexId(last);
  sorted_ = false;
}

void AcDbDictionary::placePending(std::size_t end) const {
  index_.reserve(end - gaps_);
  for (std::size_t i = indexedTo_; i < end; ++i)
    if (!entries_[i].key.empty())
      index_.insert(ov::db::nameHash(entries_[i].key), static_cast<std::uint32_t>(i));
  indexedTo_ = static_cast<std::uint32_t>(end);
}

void AcDbDictionary::takeOut(std::size_t i) {
  if (entries_.size() < ov::db::kIndexedFrom) {
    entries_.eraseAt(i);
    forgetIndex();
    return;
  }
  // The indexes keep the entry's position: it becomes a gap, which no key
  // and no object matches, and a position is not used again before the
  // gaps are closed and the indexes given up. Taking an entry out then
  // visits neither index's table, which in a large dictionary lies outside
  // the cache.
  Entry& e = entries_[i];
  sorted_ = false;
  e.key.clear();
  e.key.shrink_to_fit();
  e.id = AcDbObjectId();
  ++gaps_;
  if (gaps_ * 2 > entries_.size()) closeGaps();
}

void AcDbDictionary::closeGaps() const {
  if (gaps_ == 0) return;
  entries_.eraseIf([](const Entry& e) { return e.key.empty(); });
  gaps_ = 0;
  forgetIndex();
  // The entries moved up: a walk in order starts again at the first.
  afterFound_ = 0;
  lastFoundId_ = 0;
}

const AcDbDictionary::EntryList& AcDbDictionary::ovEntries() const {
  closeGaps();
  return entries_;
}

void AcDbDictionary::forgetIndex() const {
  index_.clear();
  indexed_ = false;
  indexedTo_ = 0;
  byId_.clear();
  idsIndexed_ = false;
  sorted_ = false;
}

Acad::ErrorStatus AcDbDictionary::getAt(const char* key, AcDbObjectId& id) const {
  id = AcDbObjectId();
  if (!key) return Acad::eInvalidKey;
  const int i = findKey(key);
  if (i < 0 || entries_[static_cast<std::size_t>(i)].id.isErased()) return Acad::eKeyNotFound;
  id = entries_[static_cast<std::size_t>(i)].id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::getAt(const char* key, AcDbObject*& obj, AcDb::OpenMode mode) const {
  obj = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(key, id);
  if (es != Acad::eOk) return es;
  return acdbOpenObject(obj, id, mode);
}

bool AcDbDictionary::has(const char* key) const {
  AcDbObjectId id;
  return getAt(key, id) == Acad::eOk;
}

bool AcDbDictionary::has(AcDbObjectId id) const { return findId(id) >= 0 && !id.isErased(); }

Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, std::string& key) const {
  const int i = findId(id);
  if (i < 0) return Acad::eKeyNotFound;
  key = entries_[static_cast<std::size_t>(i)].key;
  return Acad::eOk;
}

namespace {

bool validKey(std::string_view key) {
  if (key.empty() || key.size() > 255) return false;
  for (unsigned char c : key)
    if (c < 32) return false;
  return true;
}

}  // namespace

bool AcDbDictionary::ovIsValidKey(std::string_view key) { return validKey(key); }

Acad::ErrorStatus AcDbDictionary::setAt(const char* keyText, AcDbObject* obj, AcDbObjectId& id) {
  id = AcDbObjectId();
  if (!obj) return Acad::eNullObjectPointer;
  if (!keyText) return Acad::eInvalidKey;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcDbDatabase* db = database();
  if (!db) return Acad::eNoDatabase;
  std::string key = keyText;
  if (key == "*") {
    if (obj->isKindOf(AcDbGroup::desc())) static_cast<AcDbGroup*>(obj)->setAnonymous();
    key = db->ovNextAnonymousName("*A", objectId());
  }
  if (!validKey(key)) return Acad::eInvalidKey;
  if (obj->ovStub()) {
    if (obj->database() != db) return Acad::eWrongDatabase;
    if (!obj->ownerId().isNull() && obj->ownerId() != objectId()) return Acad::eIllegalReplacement;
    id = obj->objectId();
  }
  KeyProbe probe{.adding = true};
  const int existing = findKey(key, &probe);
  if (existing >= 0) {
    Entry& e = entries_[static_cast<std::size_t>(existing)];
    if (e.id == obj->objectId() && !e.id.isNull()) return Acad::eOk;
    // The replaced entry is erased.
    if (AcDbObject* old = peek<AcDbObject>(e.id)) {
      if (!e.id.isErased()) {
        ov::db::touch(old);
        old->ovStub()->erased = true;
        db->ovNotifyErased(old, true);
      }
    }
  }
  if (!obj->ovStub()) {
    Acad::ErrorStatus es = db->ovAdd(id, obj, objectId());
    if (id.isNull()) return es;
  } else {
    obj->setOwnerId(objectId());
    // It may be an entry already: without the index that is not known.
    if (!idsIndexed_) idTwice_ = true;
  }
  obj->addPersistentReactor(objectId());
  if (existing >= 0) {
    replaceEntry(static_cast<std::size_t>(existing), Entry{key, id});
  } else {
    entries_.push_back(Entry{key, id});
    indexLastEntry(&probe);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::ovSetAtExisting(const std::string& key, AcDbObjectId id) {
  if (!validKey(key)) return Acad::eInvalidKey;
  ov::db::touch(this);
  if (!idsIndexed_) idTwice_ = true;
  KeyProbe probe{.adding = true};
  const int existing = findKey(key, &probe);
  if (existing >= 0) {
    replaceEntry(static_cast<std::size_t>(existing), Entry{key, id});
  } else {
    entries_.push_back(Entry{key, id});
    indexLastEntry(&probe);
  }
  if (AcDbObject* o = peek<AcDbObject>(id)) {
    if (o->ownerId().isNull()) o->setOwnerId(objectId());
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const char* key, AcDbObjectId& id) {
  id = AcDbObjectId();
  if (!key) return Acad::eInvalidKey;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  const int i = findKey(key);
  if (i < 0) return Acad::eKeyNotFound;
  id = entries_[static_cast<std::size_t>(i)].id;
  removeAt(static_cast<std::size_t>(i));
  return Acad::eOk;
}

void AcDbDictionary::removeAt(std::size_t i) {
  const AcDbObjectId id = entries_[i].id;
  takeOut(i);
  if (AcDbObject* o = peek<AcDbObject>(id)) {
    ov::db::touch(o);
    o->setOwnerId(AcDbObjectId());
    while (o->removePersistentReactor(objectId()) == Acad::eOk) {
    }
  }
}

void AcDbDictionary::ovDropEntriesWithoutObject() {
  entries_.eraseIf([](const Entry& e) { return e.id.isNull(); });  // gaps too
  gaps_ = 0;
  forgetIndex();
}

Acad::ErrorStatus AcDbDictionary::remove(const char* key) {
  AcDbObjectId id;
  return remove(key, id);
}

Acad::ErrorStatus AcDbDictionary::remove(AcDbObjectId id) {
  const int i = findId(id);
  if (i < 0) return Acad::eKeyNotFound;
  // With no key held twice the entry of id is the one of its key: taken
  // out where it is, without asking the key index for it again (nor making
  // it again after the gaps were closed).
  if (keysOnce_) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    removeAt(static_cast<std::size_t>(i));
    return Acad::eOk;
  }
  const std::string key = entries_[static_cast<std::size_t>(i)].key;
  AcDbObjectId removed;
  return remove(key.c_str(), removed);
}

Acad::ErrorStatus AcDbDictionary::setName(const char* oldKey, const char* newKey) {
  if (!oldKey || !newKey || !validKey(newKey)) return Acad::eInvalidKey;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  KeyProbe oldProbe, newProbe{.adding = true, .mayBeNext = false};
  const int i = findKey(oldKey, &oldProbe);
  if (i < 0) return Acad::eKeyNotFound;
  const int j = findKey(newKey, &newProbe);
  if (j >= 0 && j != i) return Acad::eDuplicateKey;
  Entry& e = entries_[static_cast<std::size_t>(i)];
  // The same key in other letters keeps its place in the index (and among
  // the entries of a key a file holds twice).
  if (indexed_ && !ov::db::sameName(e.key, newKey)) {
    // An entry waiting to be indexed is indexed later under its new key.
    const auto position = static_cast<std::uint32_t>(i);
    if (position < indexedTo_) index_.eraseLater(oldProbe.hash, position);
    if (newProbe.beyond)
      keys_.noteBeyond(newKey);
    else if (newProbe.compared)
      keys_.noteNotBeyond(newKey);
    else if (entries_.size() >= ov::db::kBoundFrom)
      keys_.note(newKey);
    if (position < indexedTo_) index_.insert(newProbe.hash, position);
  }
  e.key = newKey;
  sorted_ = false;
  return Acad::eOk;
}

void AcDbDictionary::replaceEntry(std::size_t i, Entry entry) {
  Entry& e = entries_[i];
  if (idsIndexed_ && e.id != entry.id) {
    byId_.eraseLater(ov::db::idHash(e.id), static_cast<std::uint32_t>(i));
    e.id = entry.id;
    indexId(i);
  }
  // The key is the same without regard to case: the index holds.
  e = std::move(entry);
  sorted_ = false;
}

const std::vector<std::uint32_t>& AcDbDictionary::sortedPositions() const {
  if (!sorted_) {
    sortedPositions_.clear();
    sortedPositions_.reserve(entries_.size() - gaps_);
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (!entries_[i].key.empty()) sortedPositions_.push_back(static_cast<std::uint32_t>(i));
    std::stable_sort(sortedPositions_.begin(), sortedPositions_.end(),
                     [this](std::uint32_t a, std::uint32_t b) {
                       return ov::utf8CompareNoCase(entries_[a].key, entries_[b].key) < 0;
                     });
    sorted_ = true;
  }
  return sortedPositions_;
}

std::vector<AcDbDictionary::Entry> AcDbDictionary::ovSortedEntries() const {
  std::vector<Entry> sorted;
  sorted.reserve(entries_.size());
  for (const std::uint32_t i : sortedPositions()) sorted.push_back(entries_[i]);
  return sorted;
}

const AcDbDictionary::Entry* AcDbDictionary::ovNextSorted(std::string_view after, bool fromStart) const {
  const std::vector<std::uint32_t>& order = sortedPositions();
  auto at = order.begin();
  if (!fromStart)
    at = std::upper_bound(order.begin(), order.end(), after, [this](std::string_view key, std::uint32_t i) {
      return ov::utf8CompareNoCase(key, entries_[i].key) < 0;
    });
  for (; at != order.end(); ++at)
    if (!entries_[*at].id.isErased()) return &entries_[*at];
  return nullptr;
}

AcDbDictionaryIterator* AcDbDictionary::newIterator(bool sorted) const {
  std::vector<Entry> list;
  if (sorted) {
    list = ovSortedEntries();
  } else {
    const EntryList& stored = ovEntries();
    list.assign(stored.begin(), stored.end());
  }
  list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.id.isErased(); }),
             list.end());
  return new AcDbDictionaryIterator(std::move(list));
}

Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& obj, AcDb::OpenMode mode) const {
  obj = nullptr;
  if (done()) return Acad::eInvalidIndex;
  return acdbOpenObject(obj, entries_[pos_].id, mode);
}

void AcDbDictionary::ovOwnedObjects(AcDbObjectIdArray& ids) const {
  AcDbObject::ovOwnedObjects(ids);
  for (const Entry& e : ovEntries()) ids.push_back(e.id);
}

void AcDbDictionary::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbObject::ovVisitReferences(visit);
  closeGaps();
  for (Entry& e : entries_) visit(e.id, hardOwner_ ? ov::db::RefKind::HardOwner : ov::db::RefKind::SoftOwner);
  // A visitor may put other objects in the entries' places (cloning).
  byId_.clear();
  idsIndexed_ = false;
  idTwice_ = true;
}

bool AcDbDictionary::ovMayBeErased() const {
  AcDbDatabase* db = database();
  if (!db) return true;
  const AcDbObjectId self = objectId();
  return self != db->namedObjectsDictionaryId() && self != db->groupDictionaryId() &&
         self != db->layoutDictionaryId();
}

Acad::ErrorStatus ovNamedDictionary(AcDbDatabase* db, const char* key, AcDbObjectId& id, bool create) {
  id = AcDbObjectId();
  if (!db) return Acad::eNoDatabase;
  auto* nod = peek<AcDbDictionary>(db->namedObjectsDictionaryId());
  if (!nod) return Acad::eNoDatabase;
  if (nod->getAt(key, id) == Acad::eOk) return Acad::eOk;
  if (!create) return Acad::eKeyNotFound;
  auto* dict = new AcDbDictionary();
  Acad::ErrorStatus es = db->ovAdd(id, dict, db->namedObjectsDictionaryId());
  if (id.isNull()) return es;
  dict->addPersistentReactor(db->namedObjectsDictionaryId());
  dict->close();
  return nod->ovSetAtExisting(key, id);
}

// ---- Xrecord ----------------------------------------------------------------------

bool AcDbXrecord::ovIsAllowedCode(int code) {
  if (code < 1 || code > 1071) return false;
  if (code == 5 || code == 100 || code == 101 || code == 102 || code == 105) return false;
  if (code >= 1000) return false;  // extended-data codes
  return rbValueKind(code) != RbValue::None;
}

void AcDbXrecord::keep(const TagList& data) {
  if (std::any_of(data.begin(), data.end(), [](const Tag& t) { return t.kind == TagKind::Ref; })) {
    packed_.clear();
    withReferences_ = data;
    return;
  }
  TagList().swap(withReferences_);
  if (data.empty()) {
    packed_.clear();
    return;
  }
  packed_ =
      ov::db::XDataStore(std::vector<ov::db::XDataItems>{{std::string_view(), data.data(), data.size()}});
}

void AcDbXrecord::ovAppendData(TagList& out) const {
  if (!withReferences_.empty()) {
    out.insert(out.end(), withReferences_.begin(), withReferences_.end());
    return;
  }
  if (packed_.empty()) return;
  // The block holds one unnamed application: its (1001 . "") marker is no
  // part of the data.
  const auto marker = static_cast<std::ptrdiff_t>(out.size());
  packed_.appendTags(out, [](std::string_view) { return true; });
  out.erase(out.begin() + marker);
}

TagList AcDbXrecord::ovData() const {
  TagList data;
  ovAppendData(data);
  return data;
}

Acad::ErrorStatus AcDbXrecord::ovSetData(TagList data) {
  for (const Tag& t : data)
    if (!ovIsAllowedCode(t.code)) return Acad::eInvalidInput;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  keep(data);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXrecord::rbChain(resbuf** chain, AcDbDatabase*) const {
  if (!chain) return Acad::eInvalidInput;
  if (withReferences_.empty()) {
    // Straight from the packed bytes, without a tag per item (a table's
    // rows are read this way by the hundred thousand): the same buffers,
    // less the (1001 . "") marker of the block's one unnamed application.
    resbuf* marker = packed_.toResbuf([](std::string_view) { return true; });
    *chain = marker ? marker->rbnext : nullptr;
    if (marker) {
      marker->rbnext = nullptr;
      acutRelRb(marker);
    }
    return Acad::eOk;
  }
  ov::db::ScratchTagList data;
  ovAppendData(*data);
  *chain = ov::db::tagsToResbuf(*data);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXrecord::setFromRbChain(const resbuf* chain, AcDbDatabase*) {
  return ovSetData(ov::db::tagsFromResbuf(chain));
}

void AcDbXrecord::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbObject::ovVisitReferences(visit);
  for (Tag& t : withReferences_) {
    if (t.kind != TagKind::Ref) continue;
    // 330-339 soft pointer, 340-349 hard pointer, 350-359 soft owner, 360-369 hard owner.
    ov::db::RefKind kind = ov::db::RefKind::SoftPointer;
    if (t.code >= 340 && t.code < 350) kind = ov::db::RefKind::HardPointer;
    if (t.code >= 350 && t.code < 360) kind = ov::db::RefKind::SoftOwner;
    if (t.code >= 360 && t.code < 370) kind = ov::db::RefKind::HardOwner;
    visit(t.id, kind);
  }
}

// ---- group --------------------------------------------------------------------------

// Drawings hold groups by the hundred thousand (one per entity), most with
// one member and no description.
static_assert(sizeof(AcDbGroup) <= 88, "keep a group of one member without a description small");

AcDbGroup::Apart& AcDbGroup::Apart::operator=(const Apart& other) {
  if (this == &other) return *this;
  block_.reset();
  if (!other.block_) return *this;
  block_ = std::make_unique<Block>();
  block_->description = other.block_->description;
  if (other.block_->positions)
    block_->positions = std::make_unique<ov::db::PositionIndex>(*other.block_->positions);
  return *this;
}

const std::string& AcDbGroup::Apart::description() const {
  static const std::string kNone;
  return block_ ? block_->description : kNone;
}

void AcDbGroup::Apart::setDescription(std::string_view text) {
  if (!block_ && text.empty()) return;
  if (!block_) block_ = std::make_unique<Block>();
  block_->description.assign(text);
  dropWhenEmpty();
}

ov::db::PositionIndex& AcDbGroup::Apart::positions() {
  if (!block_) block_ = std::make_unique<Block>();
  if (!block_->positions) block_->positions = std::make_unique<ov::db::PositionIndex>();
  return *block_->positions;
}

void AcDbGroup::Apart::clearPositions() {
  if (!block_) return;
  block_->positions.reset();
  dropWhenEmpty();
}

void AcDbGroup::Apart::dropWhenEmpty() {
  if (block_->description.empty() && !block_->positions) block_.reset();
}

AcDbGroup::AcDbGroup(const char* description, bool selectable) : selectable_(selectable) {
  setDescription(description);
}

Acad::ErrorStatus AcDbGroup::setDescription(const char* text) {
  apart_.setDescription(text ? text : "");
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::setSelectable(bool selectable) {
  selectable_ = selectable;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::getName(std::string& name) const {
  name.clear();
  auto* dict = peek<AcDbDictionary>(ownerId());
  if (!dict) return Acad::eNotInDatabase;
  return dict->nameAt(objectId(), name);
}

Acad::ErrorStatus AcDbGroup::setAnonymous() {
  anonymous_ = true;
  return Acad::eOk;
}

namespace {

// The mark a member taken out leaves in a large group's list: the address
// of no slot, so that no object's id equals it.
alignas(ov::db::ObjectStub) const unsigned char kTakenOutPlace = 0;
AcDbObjectId takenOutMark() {
  return AcDbObjectId(reinterpret_cast<ov::db::ObjectStub*>(const_cast<unsigned char*>(&kTakenOutPlace)));
}
bool isTakenOut(AcDbObjectId id) { return id == takenOutMark(); }

// When an object was made in its database: its slot's place in the list of
// slots, which never changes.
std::uint32_t madeAt(AcDbObjectId id) { return id.stub()->index; }

// Places a walk from the member last found looks at before it asks the
// index: enough for members taken out between (at most every other one
// until the gaps are closed), few enough that a look-up at random pays
// little for it.
constexpr std::size_t kOrderSteps = 8;

// The place of the last member of a list that holds one, a few gaps back at
// most; the list's size when there is none there.
std::size_t lastHeld(const ov::db::IdList& members) {
  for (std::size_t i = members.size(), step = 0; i > 0 && step < kOrderSteps; --i, ++step)
    if (!isTakenOut(members[i - 1])) return i - 1;
  return members.size();
}

}  // namespace

bool AcDbGroup::inOrder() const {
  if (order_ != Order::kUnknown) return order_ == Order::kMade;
  order_ = Order::kMade;
  const AcDbObjectId* before = nullptr;
  for (const AcDbObjectId& id : members_) {
    if (isTakenOut(id)) continue;
    if (id.isNull() || (before && madeAt(*before) >= madeAt(id))) {
      order_ = Order::kMixed;
      break;
    }
    before = &id;
  }
  return order_ == Order::kMade;
}

std::int64_t AcDbGroup::findInOrder(AcDbObjectId id) const {
  constexpr std::int64_t kCannotTell = -2;
  if (members_.empty()) return -1;
  if (!inOrder()) return kCannotTell;
  const std::uint32_t wanted = madeAt(id);
  // Beyond the last member (one appended in order): not held.
  const std::size_t last = lastHeld(members_);
  if (last == members_.size()) return kCannotTell;
  if (members_[last] == id) return static_cast<std::int64_t>(last);
  if (madeAt(members_[last]) < wanted) return -1;
  // From the member last found when id comes after it, else from the first:
  // every member before the walk's start was made before id.
  std::size_t from = 0;
  std::size_t at = std::min<std::size_t>(lastFound_, last);
  for (std::size_t step = 0; step < kOrderSteps && at > 0 && isTakenOut(members_[at]); ++step) --at;
  if (!isTakenOut(members_[at])) {
    if (members_[at] == id) return static_cast<std::int64_t>(at);
    if (madeAt(members_[at]) < wanted) from = at + 1;
  }
  for (std::size_t i = from; i <= last && i < from + kOrderSteps; ++i) {
    const AcDbObjectId held = members_[i];
    if (isTakenOut(held)) continue;
    if (held == id) {
      lastFound_ = static_cast<std::uint32_t>(i);
      return static_cast<std::int64_t>(i);
    }
    // Passed the place id would have: not held. The walk goes on from the
    // member before it, so that a run of members not held is walked too.
    if (madeAt(held) > wanted) return -1;
    lastFound_ = static_cast<std::uint32_t>(i);
  }
  return kCannotTell;
}

Acad::ErrorStatus AcDbGroup::append(AcDbObjectId id) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcDbEntity* ent = peek<AcDbEntity>(id);
  if (!ent) return Acad::eNotAnEntity;
  if (database() && id.database() != database()) return Acad::eWrongDatabase;
  if (findMember(id) >= 0) return Acad::eAlreadyInDb;
  if (order_ == Order::kMade && !members_.empty()) {
    // The member before it, a few gaps back at most (else the order is
    // learnt again once the gaps are closed).
    const std::size_t last = lastHeld(members_);
    if (last == members_.size() || madeAt(members_[last]) >= madeAt(id)) order_ = Order::kMixed;
  }
  members_.push_back(id);
  if (indexed_)
    apart_.positions().insert(ov::db::idHash(id), static_cast<std::uint32_t>(members_.size() - 1));
  // The member knows its group (persistent reactor).
  if (!objectId().isNull()) {
    ov::db::touch(ent);
    ent->addPersistentReactor(objectId());
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::append(const AcDbObjectIdArray& ids) {
  for (AcDbObjectId id : ids) {
    Acad::ErrorStatus es = append(id);
    if (es != Acad::eOk) return es;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::remove(AcDbObjectId id) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (id.isNull()) return Acad::eKeyNotFound;
  const std::int64_t at = findMember(id);
  if (at < 0) return Acad::eKeyNotFound;
  const auto i = static_cast<std::size_t>(at);
  if (indexed_ || members_.size() >= ov::db::kIndexedFrom) {
    if (indexed_) apart_.positions().eraseLater(ov::db::idHash(id), static_cast<std::uint32_t>(i));
    members_[i] = takenOutMark();
    if (++takenOut_ * 2 > members_.size()) dropTakenOut();
  } else {
    members_.eraseAt(i);
  }
  if (AcDbObject* o = peek<AcDbObject>(id)) {
    ov::db::touch(o);
    o->removePersistentReactor(objectId());
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::clear() {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  dropTakenOut();
  for (AcDbObjectId id : members_) {
    if (AcDbObject* o = peek<AcDbObject>(id)) {
      ov::db::touch(o);
      o->removePersistentReactor(objectId());
    }
  }
  members_.clear();
  apart_.clearPositions();
  indexed_ = false;
  order_ = Order::kMade;
  lastFound_ = 0;
  return Acad::eOk;
}

void AcDbGroup::dropTakenOut() const {
  if (takenOut_ == 0) return;
  members_.eraseAll(takenOutMark());
  takenOut_ = 0;
  // The positions moved up.
  apart_.clearPositions();
  indexed_ = false;
  lastFound_ = 0;
  if (order_ == Order::kMixed) order_ = Order::kUnknown;
}

std::span<const AcDbObjectId> AcDbGroup::ovMembers() const {
  dropTakenOut();
  return members_.span();
}

std::int64_t AcDbGroup::findMember(AcDbObjectId id) const {
  if (!indexed_ && takenOut_ == 0 && members_.size() < ov::db::kIndexedFrom) {
    const auto found = std::find(members_.begin(), members_.end(), id);
    return found == members_.end() ? -1 : found - members_.begin();
  }
  if (id.isNull()) return -1;
  if (const std::int64_t found = findInOrder(id); found >= -1) return found;
  if (!indexed_) {
    apart_.clearPositions();
    apart_.positions().reserve(members_.size() - takenOut_);
    for (std::size_t i = 0; i < members_.size(); ++i)
      if (!isTakenOut(members_[i]))
        apart_.positions().insert(ov::db::idHash(members_[i]), static_cast<std::uint32_t>(i));
    indexed_ = true;
  }
  const std::int64_t found =
      apart_.positions().find(ov::db::idHash(id), [&](std::uint32_t i) { return members_[i] == id; });
  if (found >= 0) lastFound_ = static_cast<std::uint32_t>(found);
  return found;
}

bool AcDbGroup::has(const AcDbEntity* entity) const { return entity && has(entity->objectId()); }

bool AcDbGroup::has(AcDbObjectId id) const { return !id.isNull() && findMember(id) >= 0; }

std::uint32_t AcDbGroup::numEntities() const {
  dropTakenOut();
  return static_cast<std::uint32_t>(std::count_if(
      members_.begin(), members_.end(), [](AcDbObjectId id) { return id.isValid() && !id.isErased(); }));
}

std::uint32_t AcDbGroup::allEntityIds(AcDbObjectIdArray& ids) const {
  ids.clear();
  dropTakenOut();
  for (AcDbObjectId id : members_)
    if (id.isValid() && !id.isErased()) ids.push_back(id);
  return static_cast<std::uint32_t>(ids.size());
}

Acad::ErrorStatus AcDbGroup::setHighlight(bool on) {
  dropTakenOut();
  for (AcDbObjectId id : members_) {
    if (!id.isValid() || id.isErased()) continue;
    if (const AcDbEntity* entity = peek<AcDbEntity>(id)) on ? entity->highlight() : entity->unhighlight();
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::erase(bool erasing) {
  Acad::ErrorStatus es = AcDbObject::erase(erasing);
  if (es != Acad::eOk || !erasing) return es;
  // An erased group no longer marks its members.
  dropTakenOut();
  for (AcDbObjectId id : members_) {
    if (AcDbObject* o = peek<AcDbObject>(id)) {
      ov::db::touch(o);
      o->removePersistentReactor(objectId());
    }
  }
  return Acad::eOk;
}

void AcDbGroup::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbObject::ovVisitReferences(visit);
  dropTakenOut();
  for (AcDbObjectId& id : members_) visit(id, ov::db::RefKind::HardPointer);
  // A visitor may put other objects in the members' places (cloning).
  apart_.clearPositions();
  indexed_ = false;
  order_ = Order::kUnknown;
  lastFound_ = 0;
}

// ---- layout -------------------------------------------------------------------------

Acad::ErrorStatus AcDbLayout::getLayoutName(std::string& name) const {
  name = name_;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::setLayoutName(const char* name) {
  if (!name || !*name) return Acad::eInvalidInput;
  name_ = name;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::getPlotCfgName(const char*& name) const {
  name = printerName_.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::getCanonicalMediaName(const char*& name) const {
  name = paperSize_.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::getPlotWindowArea(double& xmin, double& ymin, double& xmax,
                                                double& ymax) const {
  xmin = window_[0], ymin = window_[1], xmax = window_[2], ymax = window_[3];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::setBlockTableRecordId(AcDbObjectId id) {
  block_ = id;
  return Acad::eOk;
}

AcDbObjectIdArray AcDbLayout::getViewportArray() const {
  AcDbObjectIdArray out;
  auto* btr = peek<AcDbBlockTableRecord>(block_);
  if (!btr) return out;
  for (AcDbObjectId id : btr->ovEntities())
    if (!id.isErased() && peek<AcDbViewport>(id)) out.push_back(id);
  return out;
}

void AcDbLayout::getLimits(AcGePoint2d& minPoint, AcGePoint2d& maxPoint) const {
  minPoint.set(limMin_.x, limMin_.y);
  maxPoint.set(limMax_.x, limMax_.y);
}

bool AcDbLayout::ovIsModel() const {
  auto* btr = peek<AcDbBlockTableRecord>(block_);
  return btr ? btr->ovIsModelSpace() : name_ == "Model";
}

void AcDbLayout::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbObject::ovVisitReferences(visit);
  visit(block_, ov::db::RefKind::SoftPointer);
  visit(lastViewport_, ov::db::RefKind::SoftPointer);
  ov::db::visitKeptReferences(plotSettingsKept_, visit);
  ov::db::visitKeptReferences(layoutKept_, visit);
}

// ---- draw order ----------------------------------------------------------------------

AcDbObjectIdArray AcDbSortentsTable::order() const {
  AcDbObjectIdArray blockOrder;
  if (auto* btr = peek<AcDbBlockTableRecord>(block_)) blockOrder = btr->ovEntities();
  // Each entity sorts by its sort handle, or by its own handle when unlisted.
  std::vector<std::pair<std::uint64_t, std::size_t>> keys;
  std::vector<AcDbObjectId> ids;
  for (AcDbObjectId id : blockOrder) {
    std::uint64_t key = id.handle().value();
    for (const Entry& e : entries_)
      if (e.entity == id) key = e.sortHandle.value();
    keys.emplace_back(key, ids.size());
    ids.push_back(id);
  }
  std::stable_sort(keys.begin(), keys.end());
  AcDbObjectIdArray out;
  for (const auto& k : keys) out.push_back(ids[k.second]);
  return out;
}

void AcDbSortentsTable::setOrder(const AcDbObjectIdArray& ordered) {
  // The sort handles of the listed positions are the entities' own handles
  // in ascending order, handed out along the new order.
  std::vector<std::uint64_t> handles;
  for (AcDbObjectId id : ordered) handles.push_back(id.handle().value());
  std::sort(handles.begin(), handles.end());
  entries_.clear();
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    if (ordered[i].handle().value() != handles[i])
      entries_.push_back(Entry{ordered[i], AcDbHandle(handles[i])});
  }
}

namespace {

bool contains(const AcDbObjectIdArray& ids, AcDbObjectId id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

Acad::ErrorStatus AcDbSortentsTable::moveToBottom(const AcDbObjectIdArray& ids) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcDbObjectIdArray cur = order(), out;
  for (AcDbObjectId id : cur)
    if (contains(ids, id)) out.push_back(id);
  for (AcDbObjectId id : cur)
    if (!contains(ids, id)) out.push_back(id);
  setOrder(out);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::moveToTop(const AcDbObjectIdArray& ids) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcDbObjectIdArray cur = order(), out;
  for (AcDbObjectId id : cur)
    if (!contains(ids, id)) out.push_back(id);
  for (AcDbObjectId id : cur)
    if (contains(ids, id)) out.push_back(id);
  setOrder(out);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::moveBelow(const AcDbObjectIdArray& ids, AcDbObjectId target) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcDbObjectIdArray cur = order();
  if (!contains(cur, target) || contains(ids, target)) return Acad::eInvalidInput;
  for (AcDbObjectId id : ids)
    if (!contains(cur, id)) return Acad::eInvalidInput;
  AcDbObjectIdArray out;
  for (AcDbObjectId id : cur) {
    if (contains(ids, id)) continue;
    if (id == target)
      for (AcDbObjectId m : cur)
        if (contains(ids, m)) out.push_back(m);
    out.push_back(id);
  }
  setOrder(out);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::moveAbove(const AcDbObjectIdArray& ids, AcDbObjectId target) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcDbObjectIdArray cur = order();
  if (!contains(cur, target) || contains(ids, target)) return Acad::eInvalidInput;
  for (AcDbObjectId id : ids)
    if (!contains(cur, id)) return Acad::eInvalidInput;
  AcDbObjectIdArray out;
  for (AcDbObjectId id : cur) {
    if (contains(ids, id)) continue;
    out.push_back(id);
    if (id == target)
      for (AcDbObjectId m : cur)
        if (contains(ids, m)) out.push_back(m);
  }
  setOrder(out);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::swapOrder(AcDbObjectId a, AcDbObjectId b) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcDbObjectIdArray cur = order();
  auto ia = std::find(cur.begin(), cur.end(), a), ib = std::find(cur.begin(), cur.end(), b);
  if (ia == cur.end() || ib == cur.end()) return Acad::eInvalidInput;
  std::iter_swap(ia, ib);
  setOrder(cur);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::getFullDrawOrder(AcDbObjectIdArray& ids) const {
  ids.clear();
  for (AcDbObjectId id : order())
    if (!id.isErased()) ids.push_back(id);
  return Acad::eOk;
}

bool AcDbSortentsTable::firstEntityIsDrawnBeforeSecond(AcDbObjectId a, AcDbObjectId b) const {
  AcDbObjectIdArray cur = order();
  auto ia = std::find(cur.begin(), cur.end(), a), ib = std::find(cur.begin(), cur.end(), b);
  return ia < ib;
}

void AcDbSortentsTable::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbObject::ovVisitReferences(visit);
  visit(block_, ov::db::RefKind::SoftPointer);
  for (Entry& e : entries_) visit(e.entity, ov::db::RefKind::SoftPointer);
}

Acad::ErrorStatus ovGetSortentsTable(AcDbObjectId blockId, AcDbSortentsTable*& table, AcDb::OpenMode mode,
                                     bool createIfNecessary) {
  table = nullptr;
  auto* btr = peek<AcDbBlockTableRecord>(blockId);
  if (!btr) return Acad::eInvalidInput;
  AcDbDatabase* db = blockId.database();
  AcDbObjectId xdictId = btr->extensionDictionary();
  if (xdictId.isNull() || xdictId.isErased()) {
    if (!createIfNecessary) return Acad::eKeyNotFound;
    auto* dict = new AcDbDictionary();
    dict->setTreatElementsAsHard(true);
    db->ovAdd(xdictId, dict, blockId);
    dict->addPersistentReactor(blockId);
    dict->close();
    ov::db::touch(btr);
    btr->ovSetExtensionDictionary(xdictId);
  }
  auto* xdict = peek<AcDbDictionary>(xdictId);
  AcDbObjectId sortId;
  if (xdict->getAt("ACAD_SORTENTS", sortId) != Acad::eOk) {
    if (!createIfNecessary) return Acad::eKeyNotFound;
    auto* sort = new AcDbSortentsTable();
    sort->setBlockId(blockId);
    db->ovAdd(sortId, sort, xdictId);
    sort->addPersistentReactor(xdictId);
    sort->close();
    xdict->ovSetAtExisting("ACAD_SORTENTS", sortId);
  }
  return acdbOpenObject(table, sortId, mode);
}

// ---- group codes ------------------------------------------------------------------

using ov::db::FieldContext;
using ov::db::FieldKind;
using ov::db::ReadState;

void AcDbDictionary::describe(ov::db::TableBuilder<AcDbDictionary>& t) {
  using namespace ov::db;
  t.subclass("AcDbDictionary");
  t.boolean(280, "hard owner", &AcDbDictionary::hardOwner_, false, kOptional);
  t.field(
      281, FieldKind::Int16, "merge style", Tag::int16(281, 1), kOptional,
      [](const AcDbDictionary& d, FieldContext&) { return Tag::int16(281, d.mergeStyle_); },
      [](AcDbDictionary& d, const Tag& v, FieldContext& c) {
        if (v.n < AcDb::kDrcNotApplicable || v.n > AcDb::kDrcUnmangleName)
          return c.fail("merge style " + std::to_string(v.n) + " out of range");
        d.mergeStyle_ = static_cast<AcDb::DuplicateRecordCloning>(v.n);
        return true;
      });
  t.streamedGroup(
      "entries", {3, 350, 360}, 0,
      [](const AcDbDictionary& d, FieldContext&, GroupSink& out) {
        for (const std::uint32_t i : d.sortedPositions()) {
          const Entry& e = d.entries_[i];
          if (e.id.isErased()) continue;
          out.string(3, e.key);
          out.ref(d.hardOwner_ ? 360 : 350, e.id);
        }
      },
      [](AcDbDictionary& d, const Tag& v, ReadState& st, FieldContext& c) {
        if (st.phase == 0) {
          // Entries come as the file has them, a key perhaps twice.
          d.entries_.clear();
          d.gaps_ = 0;
          d.forgetIndex();
          d.idTwice_ = true;
          d.keysOnce_ = false;
          st.phase = 1;
        }
        if (v.code == 3) {
          if (v.text.empty()) return c.fail("dictionary entry without key");
          d.entries_.push_back(Entry{v.text, AcDbObjectId()});
          return true;
        }
        if (d.entries_.empty() || !d.entries_.back().id.isNull() || v.kind != TagKind::Ref) return false;
        d.entries_.back().id = v.id;
        return true;
      },
      [](AcDbDictionary& d, ReadState&, FieldContext& c) {
        const std::size_t dropped = d.entries_.eraseIf([](const Entry& e) { return e.id.isNull(); });
        d.gaps_ = 0;
        d.forgetIndex();
        if (dropped != 0) c.problem("dictionary entries without object dropped");
        return true;
      });
}

namespace {

// An Xrecord's groups while they are read, before they are packed: one list
// for every read on the thread, so a drawing of many rows grows no list per
// row.
TagList& xrecordReadData() {
  thread_local TagList data;
  return data;
}

}  // namespace

void AcDbXrecord::describe(ov::db::TableBuilder<AcDbXrecord>& t) {
  using namespace ov::db;
  t.subclass("AcDbXrecord");
  t.group(
      "data", {}, kAnyCode,
      [](const AcDbXrecord& x, FieldContext&, TagList& out) {
        out.push_back(Tag::int16(280, x.mergeStyle_));
        x.ovAppendData(out);
      },
      [](AcDbXrecord& x, const Tag& v, ReadState& st, FieldContext& c) {
        // The data read so far; packed once the object's groups are read.
        TagList& data = xrecordReadData();
        if (st.phase == 0) {
          data.clear();
          st.phase = 1;
          // The cloning flag comes first; what follows is data.
          if (v.code == 280) {
            if (v.n < AcDb::kDrcNotApplicable || v.n > AcDb::kDrcUnmangleName)
              return c.fail("cloning flag " + std::to_string(v.n) + " out of range");
            x.mergeStyle_ = static_cast<AcDb::DuplicateRecordCloning>(v.n);
            return true;
          }
        }
        if (!ovIsAllowedCode(v.code))
          return c.fail("group " + std::to_string(v.code) + " is not allowed in an Xrecord");
        data.push_back(v);
        return true;
      },
      [](AcDbXrecord& x, ReadState& st, FieldContext&) {
        // Without a group of its own the data stays as it was.
        if (st.phase != 0) x.keep(xrecordReadData());
        return true;
      });
}

void AcDbGroup::describe(ov::db::TableBuilder<AcDbGroup>& t) {
  using namespace ov::db;
  t.subclass("AcDbGroup");
  t.field(
       300, FieldKind::String, "description", Tag::string(300, ""), 0,
       [](const AcDbGroup& g, FieldContext&) { return Tag::string(300, g.apart_.description()); },
       [](AcDbGroup& g, const Tag& v, FieldContext&) {
         g.apart_.setDescription(v.text);
         return true;
       })
      .withPut([](const AcDbGroup& g, GroupSink& s, bool skipDefault) {
        const std::string& v = g.apart_.description();
        if (!(skipDefault && v.empty())) s.string(300, v);
      });
  t.boolean(70, "unnamed", &AcDbGroup::anonymous_, false);
  t.boolean(71, "selectable", &AcDbGroup::selectable_, true);
  t.group(
      "members", {340}, 0,
      [](const AcDbGroup& g, FieldContext&, TagList& out) {
        for (AcDbObjectId id : g.ovMembers()) out.push_back(Tag::ref(340, id));
      },
      [](AcDbGroup& g, const Tag& v, ReadState& st, FieldContext&) {
        if (st.phase == 0) {
          g.members_.clear();
          g.takenOut_ = 0;
          g.apart_.clearPositions();
          g.indexed_ = false;
          g.order_ = Order::kUnknown;
          g.lastFound_ = 0;
          st.phase = 1;
        }
        if (v.kind != TagKind::Ref) return false;
        if (!v.id.isNull()) g.members_.push_back(v.id);
        return true;
      });
}

void AcDbLayout::describe(ov::db::TableBuilder<AcDbLayout>& t) {
  using namespace ov::db;
  t.subclass("AcDbPlotSettings");
  t.string(1, "page setup name", &AcDbLayout::pageSetupName_);
  t.string(2, "printer", &AcDbLayout::printerName_, "none_device");
  t.string(4, "paper size", &AcDbLayout::paperSize_);
  t.string(6, "plot view", &AcDbLayout::plotViewName_);
  for (int i = 0; i < 4; ++i)
    t.field(
        40 + i, FieldKind::Real, "margin", Tag::real(40 + i, 0.0), 0,
        [i](const AcDbLayout& l, FieldContext&) { return Tag::real(40 + i, l.margins_[i]); },
        [i](AcDbLayout& l, const Tag& v, FieldContext&) {
          l.margins_[i] = v.x;
          return true;
        });
  t.real(44, "paper width", &AcDbLayout::paperWidth_, 0.0);
  t.real(45, "paper height", &AcDbLayout::paperHeight_, 0.0);
  const int windowCodes[4] = {48, 49, 140, 141};
  for (int i = 0; i < 4; ++i)
    t.field(
        windowCodes[i], FieldKind::Real, "plot window", Tag::real(windowCodes[i], 0.0), kOptional,
        [i, code = windowCodes[i]](const AcDbLayout& l, FieldContext&) {
          return Tag::real(code, l.window_[i]);
        },
        [i](AcDbLayout& l, const Tag& v, FieldContext&) {
          l.window_[i] = v.x;
          return true;
        });
  t.int16(70, "plot flags", &AcDbLayout::plotFlags_, 688);
  t.int16(72, "paper units", &AcDbLayout::paperUnits_, 1);
  t.int16(73, "plot rotation", &AcDbLayout::plotRotation_, 0);
  t.int16(74, "plot type", &AcDbLayout::plotType_, 5);
  t.string(7, "style sheet", &AcDbLayout::styleSheet_);
  t.keepUnknown(&AcDbLayout::plotSettingsKept_);
  t.subclass("AcDbLayout");
  t.string(1, "name", &AcDbLayout::name_);
  t.int16(70, "layout flags", &AcDbLayout::layoutFlags_, 1);
  t.int16(71, "tab order", &AcDbLayout::tabOrder_, 0);
  auto point2 = [&t](int code, AcGePoint3d AcDbLayout::*m) {
    t.field(
        code, FieldKind::Point2d, "limit", Tag::point2d(code, 0, 0), 0,
        [code, m](const AcDbLayout& l, FieldContext&) { return Tag::point2d(code, (l.*m).x, (l.*m).y); },
        [m](AcDbLayout& l, const Tag& v, FieldContext&) {
          (l.*m).set(v.x, v.y, 0);
          return true;
        });
  };
  point2(10, &AcDbLayout::limMin_);
  point2(11, &AcDbLayout::limMax_);
  t.point(12, "insertion base", &AcDbLayout::insBase_);
  t.point(14, "extents min", &AcDbLayout::extMin_, {1e20, 1e20, 1e20});
  t.point(15, "extents max", &AcDbLayout::extMax_, {-1e20, -1e20, -1e20});
  t.real(146, "elevation", &AcDbLayout::elevation_, 0.0);
  t.point(13, "UCS origin", &AcDbLayout::ucsOrigin_);
  t.vector(16, "UCS x axis", &AcDbLayout::ucsX_, {1, 0, 0});
  t.vector(17, "UCS y axis", &AcDbLayout::ucsY_, {0, 1, 0});
  t.int16(76, "UCS type", &AcDbLayout::ucsType_, 1);
  t.ref(330, "paper space block", &AcDbLayout::block_);
  t.field(
      331, FieldKind::Ref, "last active viewport", Tag::ref(331, {}), kOptional,
      [](const AcDbLayout& l, FieldContext&) { return Tag::ref(331, l.lastViewport_); },
      [](AcDbLayout& l, const Tag& v, FieldContext&) {
        l.lastViewport_ = v.id;
        return true;
      });
  t.keepUnknown(&AcDbLayout::layoutKept_);
}

void AcDbSortentsTable::describe(ov::db::TableBuilder<AcDbSortentsTable>& t) {
  using namespace ov::db;
  t.subclass("AcDbSortentsTable");
  t.ref(330, "block", &AcDbSortentsTable::block_);
  t.group(
      "order", {331, 5}, 0,
      [](const AcDbSortentsTable& s, FieldContext&, TagList& out) {
        for (const Entry& e : s.entries_) {
          out.push_back(Tag::ref(331, e.entity));
          out.push_back(Tag::handle(5, e.sortHandle.value()));
        }
      },
      [](AcDbSortentsTable& s, const Tag& v, ReadState& st, FieldContext&) {
        if (st.phase == 0) s.entries_.clear(), st.phase = 1;
        if (v.code == 331) {
          if (v.kind != TagKind::Ref) return false;
          s.entries_.push_back(Entry{v.id, AcDbHandle()});
          return true;
        }
        if (s.entries_.empty()) return false;
        s.entries_.back().sortHandle = v.kind == TagKind::Handle ? AcDbHandle(static_cast<std::uint64_t>(v.n))
                                                                 : AcDbHandle(v.text.c_str());
        return true;
      });
}

// ---- raster image definitions -------------------------------------------------

namespace {

bool definitionReactorsEnabled = true;

}  // namespace

Acad::ErrorStatus AcDbRasterImageDef::setActiveFileName(const char* path) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  active_ = path ? path : "";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImageDef::load() {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  const std::string file = activeFileName();
  if (file.empty() || !ov::isRegularFile(ov::nativePath(file))) return Acad::eFileNotFound;
  ov::db::ImagePixelSize pixels;
  if (!ov::db::readImagePixelSize(file, pixels)) return Acad::eInvalidInput;
  sizeX_ = pixels.width;
  sizeY_ = pixels.height;
  loaded_ = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImageDef::unload(bool) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  loaded_ = false;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImageDef::createImageDictionary(AcDbDatabase* db, AcDbObjectId& dictionaryId) {
  if (!db) return Acad::eNullObjectPointer;
  return ovNamedDictionary(db, "ACAD_IMAGE_DICT", dictionaryId, true);
}

AcDbObjectId AcDbRasterImageDef::imageDictionary(AcDbDatabase* db) {
  AcDbObjectId id;
  if (!db || ovNamedDictionary(db, "ACAD_IMAGE_DICT", id, false) != Acad::eOk) return AcDbObjectId();
  return id;
}

int AcDbRasterImageDef::suggestName(AcDbDictionary* dictionary, const char* path, char* name,
                                    std::size_t size) {
  const std::string title = ov::splitPath(path ? path : "").fname;
  std::string candidate = title.empty() ? "image" : title;
  for (int n = 2; dictionary && dictionary->has(candidate.c_str()); ++n)
    candidate = (title.empty() ? "image" : title) + "(" + std::to_string(n) + ")";
  if (!name || candidate.size() + 1 > size) return 0;
  std::copy(candidate.begin(), candidate.end(), name);
  name[candidate.size()] = '\0';
  return static_cast<int>(candidate.size());
}

AcDbRasterVariables* AcDbRasterVariables::openRasterVariables(AcDb::OpenMode mode, AcDbDatabase* db) {
  if (!db) db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return nullptr;
  AcDbObjectId dictId;
  if (ovNamedDictionary(db, "ACAD_IMAGE_VARS", dictId, false) == Acad::eOk) {
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, dictId, mode) != Acad::eOk) return nullptr;
    if (auto* vars = AcDbRasterVariables::cast(obj)) return vars;
    obj->close();
    return nullptr;
  }
  AcDbDictionary* named = nullptr;
  if (db->getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk) return nullptr;
  auto* vars = new AcDbRasterVariables;
  AcDbObjectId id;
  const Acad::ErrorStatus es = named->setAt("ACAD_IMAGE_VARS", vars, id);
  named->close();
  if (es != Acad::eOk) {
    delete vars;
    return nullptr;
  }
  if (mode == AcDb::kForRead) vars->downgradeOpen();
  return vars;
}

Acad::ErrorStatus AcDbRasterVariables::setImageFrame(FrameSettings frame) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (frame < kImageFrameOff || frame > kImageFrameBelow) return Acad::eInvalidInput;
  frame_ = frame;
  return Acad::eOk;
}

void AcDbRasterVariables::describe(ov::db::TableBuilder<AcDbRasterVariables>& t) {
  using namespace ov::db;
  t.subclass("AcDbRasterVariables");
  t.field(
      90, FieldKind::Int32, "class version", Tag::int32(90, 0), kNoCompare,
      [](const AcDbRasterVariables&, FieldContext&) { return Tag::int32(90, 0); },
      [](AcDbRasterVariables&, const Tag&, FieldContext&) { return true; });
  t.int16(70, "image frame", &AcDbRasterVariables::frame_, 1);
  t.int16(71, "image quality", &AcDbRasterVariables::quality_, 1);
  t.int16(72, "units", &AcDbRasterVariables::units_, 0);
}

void AcDbRasterImageDefReactor::setEnable(bool enable) { definitionReactorsEnabled = enable; }

bool AcDbRasterImageDefReactor::isEnabled() { return definitionReactorsEnabled; }

void AcDbRasterImageDef::describe(ov::db::TableBuilder<AcDbRasterImageDef>& t) {
  using namespace ov::db;
  t.subclass("AcDbRasterImageDef");
  t.field(
      90, FieldKind::Int32, "class version", Tag::int32(90, 0), kNoCompare,
      [](const AcDbRasterImageDef&, FieldContext&) { return Tag::int32(90, 0); },
      [](AcDbRasterImageDef&, const Tag&, FieldContext&) { return true; });
  t.string(1, "file", &AcDbRasterImageDef::path_);
  t.field(
      10, FieldKind::Point2d, "size", Tag::point2d(10, 1, 1), 0,
      [](const AcDbRasterImageDef& d, FieldContext&) { return Tag::point2d(10, d.sizeX_, d.sizeY_); },
      [](AcDbRasterImageDef& d, const Tag& v, FieldContext&) {
        d.sizeX_ = v.x, d.sizeY_ = v.y;
        return true;
      });
  t.field(
      11, FieldKind::Point2d, "pixel size", Tag::point2d(11, 1, 1), 0,
      [](const AcDbRasterImageDef& d, FieldContext&) { return Tag::point2d(11, d.pixelX_, d.pixelY_); },
      [](AcDbRasterImageDef& d, const Tag& v, FieldContext&) {
        d.pixelX_ = v.x, d.pixelY_ = v.y;
        return true;
      });
  t.boolean(280, "loaded", &AcDbRasterImageDef::loaded_, true);
  t.int16(281, "resolution units", &AcDbRasterImageDef::units_, 0);
}

void AcDbRasterImageDefReactor::describe(ov::db::TableBuilder<AcDbRasterImageDefReactor>& t) {
  using namespace ov::db;
  t.subclass("AcDbRasterImageDefReactor");
  t.field(
      90, FieldKind::Int32, "class version", Tag::int32(90, 2), kNoCompare,
      [](const AcDbRasterImageDefReactor&, FieldContext&) { return Tag::int32(90, 2); },
      [](AcDbRasterImageDefReactor&, const Tag&, FieldContext&) { return true; });
  // The image the reactor serves is its owner: written again here, and on
  // reading the owner read before it stands.
  t.field(
      330, FieldKind::Ref, "image", Tag::ref(330, AcDbObjectId()), kNoCompare,
      [](const AcDbRasterImageDefReactor& r, FieldContext&) { return Tag::ref(330, r.ownerId()); },
      [](AcDbRasterImageDefReactor&, const Tag&, FieldContext&) { return true; });
}

void AcDbPlaceHolder::describe(ov::db::TableBuilder<AcDbPlaceHolder>&) {}
