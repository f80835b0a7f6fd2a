#include "spotheights/model/XDataStorage.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/win/CodePage.h"
#include "platform/win/Guid.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/ThreadLists.h"

namespace {

constexpr const char* kFlagApps[] = {kKeepPosApp,  kKeepNameApp, kKeepHeightApp,
                                     kXYStatusApp, kZStatusApp,  kNumberApp};

void registerApp(const char* app) { acdbRegApp(app); }

}  // namespace

std::vector<XDataApp> readXDataApps(const AcDbObject* object) {
  std::vector<XDataApp> apps;
  ov::ResBufPtr chain(object->xData(nullptr));
  for (const resbuf* rb = chain.get(); rb; rb = rb->rbnext) {
    if (rb->restype == 1001) {
      apps.push_back({rb->resval.rstring ? rb->resval.rstring : "", {}});
    } else if (rb->restype == 1000 && !apps.empty()) {
      apps.back().strings.emplace_back(rb->resval.rstring ? rb->resval.rstring : "");
    }
  }
  return apps;
}

bool hasXDataApp(const std::vector<XDataApp>& apps, const char* app) {
  return std::any_of(apps.begin(), apps.end(), [&](const XDataApp& a) { return a.app == app; });
}

std::string_view NameCopies::keep(std::string_view name) {
  const std::size_t need = name.size() + 1;
  char* at = nullptr;
  if (need > kBlock) {
    large_.push_back(std::make_unique_for_overwrite<char[]>(need));
    at = large_.back().get();
  } else {
    if (need > kBlock - used_) {
      if (inUse_ == blocks_.size()) blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlock));
      ++inUse_;
      used_ = 0;
    }
    at = blocks_[inUse_ - 1].get() + used_;
    used_ += need;
  }
  std::copy(name.begin(), name.end(), at);
  at[name.size()] = '\0';
  return {at, name.size()};
}

void NameCopies::clear() {
  large_.clear();
  inUse_ = 0;
  used_ = kBlock;
}

void NameNumbers::clear() {
  std::fill(slots_.begin(), slots_.end(), Slot{});
  count_ = 0;
  names_.clear();
}

bool NameNumbers::holds(const Slot& slot, std::uint32_t hash, std::string_view name) {
  return slot.hash == hash && std::strncmp(slot.text, name.data(), name.size()) == 0 &&
         slot.text[name.size()] == '\0';
}

std::size_t NameNumbers::numberOf(std::string_view name, bool lasting) {
  if (2 * (count_ + 1) > slots_.size()) grow();
  const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(name));
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (!slot.text) {
      slot = {hash, static_cast<std::uint32_t>(count_), lasting ? name.data() : names_.keep(name).data()};
      return count_++;
    }
    if (holds(slot, hash, name)) return slot.number;
  }
}

std::size_t NameNumbers::find(std::string_view name) const {
  if (slots_.empty()) return kNone;
  const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(name));
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (!slot.text) return kNone;
    if (holds(slot, hash, name)) return slot.number;
  }
}

void NameNumbers::grow() { rehash(std::max<std::size_t>(64, 2 * slots_.size())); }

void NameNumbers::reserve(std::size_t n) {
  // At most half the slots used, as numberOf keeps it.
  if (2 * n > slots_.size()) rehash(std::bit_ceil(std::max<std::size_t>(64, 2 * n)));
}

void NameNumbers::rehash(std::size_t slots) {
  std::vector<Slot> old(slots);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (!slot.text) continue;
    std::size_t at = slot.hash & mask;
    while (slots_[at].text) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

const char* XDataWrite::groupMade(std::string name) {
  const char* kept = made_.keep(name).data();
  registerApp(kept);
  return kept;
}

void XDataWrite::ensure(const char* app) {
  if (isGroupName(app) || std::find(flags_.begin(), flags_.end(), app) != flags_.end()) return;
  registerApp(app);
  flags_.emplace_back(app);
}

void XDataWrite::written(AcDbObjectId id, std::span<const XDataPair> pairs) {
  written_.push_back(id);
  for (const XDataPair& pair : pairs) {
    const std::string_view app(pair.app);
    // The entities of one group are written one after the other.
    if (isGroupName(app) && (carried_.empty() || carried_.back() != app)) carried_.push_back(app);
  }
}

namespace {

// Result buffers that point at texts where they stand, kept from call to
// call: the lists a write hands to setXData (which copies what it keeps),
// where a buffer and a copy of its text were made and freed per item.
class BorrowedList {
 public:
  void clear() { items_.clear(); }
  bool empty() const { return items_.empty(); }
  void add(short code, const char* text) {
    resbuf& rb = items_.emplace_back();
    rb.restype = code;
    rb.resval.rstring = const_cast<char*>(text ? text : "");
  }
  // The items linked in order (valid until the next add or clear).
  const resbuf* chain() {
    for (std::size_t i = 0; i < items_.size(); ++i)
      items_[i].rbnext = i + 1 < items_.size() ? &items_[i + 1] : nullptr;
    return items_.empty() ? nullptr : items_.data();
  }

 private:
  std::vector<resbuf> items_;
};

// Replaces the module's data on an open entity by the pairs given, keeping
// other applications' data. The module's data always follows the others'
// in the pairs' order. `write` null registers every application of the
// pairs. False when the entity refused a change.
bool replaceModuleData(AcDbObject* object, std::span<const XDataPair> pairs, XDataWrite* write) {
  // The module's applications the entity carries, named in its data as
  // read, which the first change replaces.
  thread_local std::vector<const char*> present;
  thread_local BorrowedList list;
  const ov::ResBufPtr chain(object->xData(nullptr));
  present.clear();
  for (const resbuf* rb = chain.get(); rb; rb = rb->rbnext)
    if (rb->restype == 1001 && rb->resval.rstring && isModuleApplication(rb->resval.rstring))
      present.push_back(rb->resval.rstring);
  const auto isPresent = [&](const char* app) {
    return std::any_of(present.begin(), present.end(),
                       [&](const char* name) { return std::strcmp(name, app) == 0; });
  };
  // Each present application is emptied. When one of them comes again, it
  // must first leave its place to be appended after the others: that takes
  // a call of its own.
  list.clear();
  for (const char* name : present) list.add(1001, name);
  bool changed = true;
  if (!list.empty() &&
      std::any_of(pairs.begin(), pairs.end(), [&](const XDataPair& p) { return isPresent(p.app); })) {
    changed = object->setXData(list.chain()) == Acad::eOk;
    list.clear();
  }
  // The same application may come more than once: its strings are gathered
  // under its first place.
  for (auto first = pairs.begin(); first != pairs.end(); ++first) {
    const auto same = [&](const XDataPair& p) { return std::strcmp(p.app, first->app) == 0; };
    if (std::any_of(pairs.begin(), first, same)) continue;
    if (write)
      write->ensure(first->app);
    else
      registerApp(first->app);
    list.add(1001, first->app);
    for (auto p = first; p != pairs.end(); ++p)
      if (same(*p)) list.add(1000, p->text);
  }
  if (!list.empty() && object->setXData(list.chain()) != Acad::eOk) changed = false;
  return changed;
}

}  // namespace

void writeModuleXData(AcDbObjectId id, std::span<const XDataPair> pairs, XDataWrite& write) {
  AcDbObject* object = nullptr;
  if (id.isNull() || acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return;
  if (replaceModuleData(object, pairs, &write)) write.written(id, pairs);
  object->close();
}

bool isGroupName(std::string_view app) { return app.size() > 9 && app.substr(0, 9) == kGroupPrefix; }

bool isModuleApplication(std::string_view app) {
  if (isGroupName(app)) return true;
  return std::any_of(std::begin(kFlagApps), std::end(kFlagApps),
                     [&](const char* flag) { return app == flag; });
}

bool removeAllXData(AcDbObjectId id) {
  AcDbObject* object = nullptr;
  if (id.isNull() || acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return false;
  const std::vector<XDataApp> apps = readXDataApps(object);
  const bool any =
      std::any_of(apps.begin(), apps.end(), [](const XDataApp& a) { return isModuleApplication(a.app); });
  if (any) replaceModuleData(object, {}, nullptr);
  object->close();
  return any;
}

bool appendXDataString(AcDbObjectId id, const char* application, const char* text) {
  AcDbObject* object = nullptr;
  if (id.isNull() || acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return false;
  ov::ResBufPtr own(object->xData(application));
  ov::ResBufPtr chain;
  resbuf* tail = nullptr;
  if (!own) {
    registerApp(application);
    chain.reset(acutBuildList(1001, application, 0));
    tail = chain.get();
  } else {
    chain = std::move(own);
    for (tail = chain.get(); tail->rbnext; tail = tail->rbnext) {
    }
  }
  tail->rbnext = acutBuildList(1000, text ? text : "", 0);
  object->setXData(chain.get());
  object->close();
  return true;
}

bool readXDataString(const AcDbObject* object, const char* application, std::string& text) {
  ov::ResBufPtr own(object->xData(application));
  if (!own) return false;
  for (const resbuf* rb = own.get(); rb; rb = rb->rbnext)
    if (rb->restype == 1000 && rb->resval.rstring) text = rb->resval.rstring;
  return true;
}

bool findFirstGroup(const AcDbObject* object, std::string& name, std::string& role) {
  for (const XDataApp& a : readXDataApps(object)) {
    if (!isGroupName(a.app)) continue;
    name = a.app;
    role = a.strings.empty() ? std::string() : a.strings.front();
    return true;
  }
  return false;
}

std::string makeGroupName() {
  UUID uuid{};
  UuidCreate(&uuid);
  char* text = nullptr;
  std::string name = kGroupPrefix;
  if (UuidToString(&uuid, &text) == RPC_S_OK && text) {
    name += ov::utf8Lower(text);
    RpcStringFree(&text);
  }
  return name;
}

bool findFirstCommonName(const std::vector<std::string>& a, const std::vector<std::string>& b,
                         std::string& out) {
  for (const std::string& name : a)
    if (std::find(b.begin(), b.end(), name) != b.end()) {
      out = name;
      return true;
    }
  return false;
}

bool CXDataGroupReader::openAndRead() {
  groups_.clear();
  at_ = 0;
  AcDbObject* object = nullptr;
  if (id_.isNull() || acdbOpenObject(object, id_, AcDb::kForRead) != Acad::eOk) return false;
  const std::vector<XDataApp> apps = readXDataApps(object);
  object->close();
  if (apps.empty()) return false;
  for (const XDataApp& a : apps)
    if (isGroupName(a.app)) groups_.push_back(a.app);
  return true;
}

bool CXDataGroupReader::nextGroup() {
  if (!atEnd()) ++at_;
  return !atEnd();
}

namespace {

// The tables of the check for unused names (see unregisterUnusedGroupNames).
struct UnusedCheckLists {
  std::vector<AcDbObjectId> known;
  NameNumbers carried;
};

}  // namespace

void XDataWrite::unregisterUnusedGroupNames() {
  AcDbDatabase* db = workingDatabase();
  if (!db) return;
  // The entities written once carry what the write gave them; every other
  // entity is read. One written twice may have lost the names of its first
  // pairs, so then every entity is read.
  // The ids written, in an open table by their hashes: the walk below asks
  // for every entity of the drawing, in an order the ids' places in memory
  // do not follow, and a probe of the table reads one slot where a search
  // of a sorted list read a dozen.
  // Both tables are kept from one write to the next on the thread, emptied:
  // made anew, thousands of entities' worth of memory was touched for the
  // first time by every write.
  ThreadLists<UnusedCheckLists> borrowed;
  UnusedCheckLists& lists = *borrowed;
  std::vector<AcDbObjectId>& known = lists.known;
  known.assign(std::bit_ceil(2 * written_.size() + 2), AcDbObjectId());
  const int shift = 64 - std::countr_zero(known.size());
  const auto slotOf = [&](AcDbObjectId id) {
    // The ids' hashes are addresses: their high bits after a multiplication
    // spread them over the table.
    std::size_t at = static_cast<std::size_t>(
        (static_cast<std::uint64_t>(std::hash<AcDbObjectId>{}(id)) * 0x9E3779B97F4A7C15ull) >> shift);
    while (!known[at].isNull() && known[at] != id) at = (at + 1) & (known.size() - 1);
    return at;
  };
  bool writtenTwice = false;
  for (AcDbObjectId id : written_) {
    if (id.isNull()) continue;
    AcDbObjectId& slot = known[slotOf(id)];
    if (slot.isNull())
      slot = id;
    else
      writtenTwice = true;
  }
  const auto isKnown = [&](AcDbObjectId id) {
    return !writtenTwice && !id.isNull() && !known[slotOf(id)].isNull();
  };
  // The names carried: the written entities' names where they stand (they
  // live as long as this write), the others' copied out of their data.
  NameNumbers& carried = lists.carried;
  carried.clear();
  // Room for the names at once: about half of those noted are repeats (a
  // point carries its connections' groups again).
  carried.reserve(carried_.size() / 2);
  if (!writtenTwice)
    for (std::string_view name : carried_) carried.numberOf(name, true);
  carried_.clear();
  written_.clear();
  AcDbBlockTable* blocks = nullptr;
  if (db->getBlockTable(blocks, AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableIterator* bit = nullptr;
  if (blocks->newIterator(bit) == Acad::eOk) {
    for (; !bit->done(); bit->step()) {
      AcDbBlockTableRecord* block = nullptr;
      if (bit->getRecord(block, AcDb::kForRead) != Acad::eOk) continue;
      AcDbBlockTableRecordIterator* it = nullptr;
      if (block->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
          AcDbObjectId id;
          if (it->getEntityId(id) == Acad::eOk && isKnown(id)) continue;
          AcDbEntity* entity = nullptr;
          if (it->getEntity(entity, AcDb::kForRead, true) != Acad::eOk) continue;
          const ov::ResBufPtr chain(entity->xData(nullptr));
          for (const resbuf* rb = chain.get(); rb; rb = rb->rbnext)
            if (rb->restype == 1001 && rb->resval.rstring && isGroupName(rb->resval.rstring))
              carried.numberOf(rb->resval.rstring);
          entity->close();
        }
        delete it;
      }
      block->close();
    }
    delete bit;
  }
  blocks->close();
  AcDbRegAppTable* apps = nullptr;
  if (db->getRegAppTable(apps, AcDb::kForRead) != Acad::eOk) return;
  std::vector<AcDbObjectId> unused;
  AcDbRegAppTableIterator* ait = nullptr;
  if (apps->newIterator(ait) == Acad::eOk) {
    for (; !ait->done(); ait->step()) {
      AcDbRegAppTableRecord* record = nullptr;
      if (ait->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
      const char* name = nullptr;
      if (record->getName(name) == Acad::eOk && name && isGroupName(name) &&
          carried.find(name) == NameNumbers::kNone)
        unused.push_back(record->objectId());
      record->close();
    }
    delete ait;
  }
  apps->close();
  made_ = NameCopies();
  for (AcDbObjectId id : unused) eraseEntity(id);
}
