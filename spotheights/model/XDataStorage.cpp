#include "spotheights/model/XDataStorage.h"

#include <algorithm>
#include <unordered_set>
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

void XDataWrite::groupMade(const std::string& name) { registerApp(name.c_str()); }

void XDataWrite::ensure(const std::string& app) {
  if (isGroupName(app) || std::find(flags_.begin(), flags_.end(), app) != flags_.end()) return;
  registerApp(app.c_str());
  flags_.push_back(app);
}

void XDataWrite::written(AcDbObjectId id, const std::vector<XDataApp>& pairs) {
  written_.push_back(id);
  for (const XDataApp& pair : pairs)
    if (isGroupName(pair.app)) carried_.insert(pair.app);
}

namespace {

// Replaces the module's data on an open entity by the pairs given (each
// (application, strings)), keeping other applications' data. The module's
// data always follows the others' in the pairs' order. `write`
// null registers every application of the pairs. False when the entity
// refused a change.
bool replaceModuleData(AcDbObject* object, const std::vector<XDataApp>& pairs, XDataWrite* write) {
  ov::ResBufPtr chain(object->xData(nullptr));
  ov::ResBufPtr data;
  resbuf* tail = nullptr;
  std::vector<std::string_view> present;  // the module's applications on the entity
  for (const resbuf* rb = chain.get(); rb; rb = rb->rbnext)
    if (rb->restype == 1001 && rb->resval.rstring && isModuleApplication(rb->resval.rstring))
      present.emplace_back(rb->resval.rstring);
  const auto isPresent = [&](const std::string& app) {
    return std::find(present.begin(), present.end(), app) != present.end();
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
  for (std::string_view app : present) add(acutBuildList(1001, std::string(app).c_str(), 0));
  bool changed = true;
  if (data && std::any_of(pairs.begin(), pairs.end(), [&](const XDataApp& p) { return isPresent(p.app); })) {
    changed = object->setXData(data.get()) == Acad::eOk;
    data.reset();
    tail = nullptr;
  }
  // The same application may come more than once: its strings are gathered
  // under its first place.
  for (auto first = pairs.begin(); first != pairs.end(); ++first) {
    const auto same = [&](const XDataApp& p) { return p.app == first->app; };
    if (std::any_of(pairs.begin(), first, same)) continue;
    if (write)
      write->ensure(first->app);
    else
      registerApp(first->app.c_str());
    add(acutBuildList(1001, first->app.c_str(), 0));
    for (auto p = first; p != pairs.end(); ++p)
      if (same(*p))
        for (const std::string& text : p->strings) add(acutBuildList(1000, text.c_str(), 0));
  }
  if (data && object->setXData(data.get()) != Acad::eOk) changed = false;
  return changed;
}

}  // namespace

void writeModuleXData(AcDbObjectId id, const std::vector<XDataApp>& pairs, XDataWrite& write) {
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
  // Ordered by their hashes, ties by the ids themselves: the ids' own order
  // looks into each object, and this one only at the ids.
  using Keyed = std::pair<std::size_t, AcDbObjectId>;
  std::vector<Keyed> known;
  known.reserve(written_.size());
  for (AcDbObjectId id : written_) known.emplace_back(std::hash<AcDbObjectId>{}(id), id);
  const auto keyLess = [](const Keyed& a, const Keyed& b) { return a.first < b.first; };
  std::sort(known.begin(), known.end(), keyLess);
  const auto isKnown = [&](AcDbObjectId id) {
    const Keyed key{std::hash<AcDbObjectId>{}(id), id};
    auto [from, to] = std::equal_range(known.begin(), known.end(), key, keyLess);
    return std::any_of(from, to, [&](const Keyed& k) { return k.second == id; });
  };
  const bool writtenTwice = [&] {
    for (auto at = known.begin(); at != known.end();) {
      auto next = std::find_if(at, known.end(), [&](const Keyed& k) { return k.first != at->first; });
      for (auto a = at; a != next; ++a)
        if (std::any_of(a + 1, next, [&](const Keyed& k) { return k.second == a->second; })) return true;
      at = next;
    }
    return false;
  }();
  std::unordered_set<std::string> carried;
  if (!writtenTwice) {
    carried = std::move(carried_);
  } else {
    known.clear();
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
              carried.insert(rb->resval.rstring);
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
      AcDbObjectId id;
      if (ait->getRecordId(id) != Acad::eOk) continue;
      const std::string name = AcDbDatabase::ovRecordName(id);
      if (isGroupName(name) && !carried.count(name)) unused.push_back(id);
    }
    delete ait;
  }
  apps->close();
  for (AcDbObjectId id : unused) eraseEntity(id);
}
