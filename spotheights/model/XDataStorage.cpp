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
  if (name.size() + 1 > kBlock - used_) {
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(std::max(kBlock, name.size() + 1)));
    used_ = 0;
  }
  char* at = blocks_.back().get() + used_;
  std::copy(name.begin(), name.end(), at);
  at[name.size()] = '\0';
  used_ += name.size() + 1;
  return {at, name.size()};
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

// The module's application named at rb, or null.
const char* moduleApplication(const resbuf* rb) {
  if (rb->restype != 1001 || !rb->resval.rstring || !isModuleApplication(rb->resval.rstring)) return nullptr;
  return rb->resval.rstring;
}

// Replaces the module's data on an open entity by the pairs given, keeping
// other applications' data. The module's data always follows the others'
// in the pairs' order. `write` null registers every application of the
// pairs. False when the entity refused a change.
bool replaceModuleData(AcDbObject* object, std::span<const XDataPair> pairs, XDataWrite* write) {
  ov::ResBufPtr chain(object->xData(nullptr));
  ov::ResBufPtr data;
  resbuf* tail = nullptr;
  const auto isPresent = [&](const char* app) {
    for (const resbuf* rb = chain.get(); rb; rb = rb->rbnext)
      if (const char* present = moduleApplication(rb); present && std::strcmp(present, app) == 0) return true;
    return false;
  };
  const auto add = [&](resbuf* rb) {
    if (tail)
      tail->rbnext = rb;
    else
      data.reset(rb);
    tail = rb;
  };
  // Each present application is emptied. When one of them comes again, it
  // must first leave its place to be appended after the others: that takes
  // a call of its own.
  for (const resbuf* rb = chain.get(); rb; rb = rb->rbnext)
    if (const char* present = moduleApplication(rb)) add(acutBuildList(1001, present, 0));
  bool changed = true;
  if (data && std::any_of(pairs.begin(), pairs.end(), [&](const XDataPair& p) { return isPresent(p.app); })) {
    changed = object->setXData(data.get()) == Acad::eOk;
    data.reset();
    tail = nullptr;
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
    add(acutBuildList(1001, first->app, 0));
    for (auto p = first; p != pairs.end(); ++p)
      if (same(*p)) add(acutBuildList(1000, p->text, 0));
  }
  if (data && object->setXData(data.get()) != Acad::eOk) changed = false;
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
  std::vector<AcDbObjectId> known(std::bit_ceil(2 * written_.size() + 2));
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
  // The names carried, by their hashes: the written entities' names where
  // they stand, the others' copied out of their data.
  using Name = std::pair<std::size_t, std::string_view>;
  std::vector<Name> carried;
  NameCopies readBack;
  const auto carry = [&](std::string_view name) {
    carried.emplace_back(std::hash<std::string_view>{}(name), name);
  };
  if (!writtenTwice) {
    carried.reserve(carried_.size());
    for (std::string_view name : carried_) carry(name);
  }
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
          ov::ResBufPtr chain(entity->xData(nullptr));
          for (const resbuf* rb = chain.get(); rb; rb = rb->rbnext)
            if (rb->restype == 1001 && rb->resval.rstring && isGroupName(rb->resval.rstring))
              carry(readBack.keep(rb->resval.rstring));
          entity->close();
        }
        delete it;
      }
      block->close();
    }
    delete bit;
  }
  blocks->close();
  const auto nameLess = [](const Name& a, const Name& b) { return a.first < b.first; };
  std::sort(carried.begin(), carried.end(), nameLess);
  const auto isCarried = [&](std::string_view name) {
    const Name key{std::hash<std::string_view>{}(name), name};
    auto [from, to] = std::equal_range(carried.begin(), carried.end(), key, nameLess);
    return std::any_of(from, to, [&](const Name& n) { return n.second == name; });
  };
  AcDbRegAppTable* apps = nullptr;
  if (db->getRegAppTable(apps, AcDb::kForRead) != Acad::eOk) return;
  std::vector<AcDbObjectId> unused;
  AcDbRegAppTableIterator* ait = nullptr;
  if (apps->newIterator(ait) == Acad::eOk) {
    for (; !ait->done(); ait->step()) {
      AcDbRegAppTableRecord* record = nullptr;
      if (ait->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
      const char* name = nullptr;
      if (record->getName(name) == Acad::eOk && name && isGroupName(name) && !isCarried(name))
        unused.push_back(record->objectId());
      record->close();
    }
    delete ait;
  }
  apps->close();
  made_ = NameCopies();
  for (AcDbObjectId id : unused) eraseEntity(id);
}
