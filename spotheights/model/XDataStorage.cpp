#include "spotheights/model/XDataStorage.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/win/Guid.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopeModel.h"
#include "spotheights/model/SlopePoint.h"

namespace {

constexpr const char* kFlagApps[] = {kKeepPosApp,  kKeepNameApp, kKeepHeightApp,
                                     kXYStatusApp, kZStatusApp,  kNumberApp};

// One application's data on an entity: its name and its string items.
struct AppData {
  std::string app;
  std::vector<std::string> strings;
};

// The whole extended data of an object, application by application.
std::vector<AppData> readAll(const AcDbObject* object) {
  std::vector<AppData> apps;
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

bool hasApp(const std::vector<AppData>& apps, const char* app) {
  return std::any_of(apps.begin(), apps.end(), [&](const AppData& a) { return a.app == app; });
}

void registerApp(const char* app) { acdbRegApp(app); }

// The registrations of one write. A group name is registered by the writer
// when it makes the name; a flag application the first time an entity gets
// it. Registering once per write instead of once per entity spares the
// table look-ups that a write of many points would otherwise be made of.
class WriteRegistrations {
 public:
  void groupMade(const std::string& name) { registerApp(name.c_str()); }
  void ensure(const std::string& app) {
    if (isGroupName(app) || std::find(flags_.begin(), flags_.end(), app) != flags_.end()) return;
    registerApp(app.c_str());
    flags_.push_back(app);
  }

 private:
  std::vector<std::string> flags_;
};

// Replaces the module's data on an open entity by the pairs given (each
// (application, strings)), keeping other applications' data. The module's
// data always follows the others' in the pairs' order. `registrations`
// null registers every application of the pairs.
void replaceModuleData(AcDbObject* object, const std::vector<AppData>& pairs,
                       WriteRegistrations* registrations) {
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
  if (data && std::any_of(pairs.begin(), pairs.end(), [&](const AppData& p) { return isPresent(p.app); })) {
    object->setXData(data.get());
    data.reset();
    tail = nullptr;
  }
  // The same application may come more than once: its strings are gathered
  // under its first place.
  for (auto first = pairs.begin(); first != pairs.end(); ++first) {
    const auto same = [&](const AppData& p) { return p.app == first->app; };
    if (std::any_of(pairs.begin(), first, same)) continue;
    if (registrations)
      registrations->ensure(first->app);
    else
      registerApp(first->app.c_str());
    add(acutBuildList(1001, first->app.c_str(), 0));
    for (auto p = first; p != pairs.end(); ++p)
      if (same(*p))
        for (const std::string& text : p->strings) add(acutBuildList(1000, text.c_str(), 0));
  }
  if (data) object->setXData(data.get());
}

// Sets an entity's module data to exactly the pairs.
void writePairs(AcDbObjectId id, const std::vector<AppData>& pairs, WriteRegistrations& registrations) {
  AcDbObject* object = nullptr;
  if (id.isNull() || acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return;
  replaceModuleData(object, pairs, &registrations);
  object->close();
}

}  // namespace

bool isGroupName(std::string_view app) { return app.size() > 9 && app.substr(0, 9) == kGroupPrefix; }

bool isModuleApplication(std::string_view app) {
  if (isGroupName(app)) return true;
  return std::any_of(std::begin(kFlagApps), std::end(kFlagApps),
                     [&](const char* flag) { return app == flag; });
}

bool removeAllXData(AcDbObjectId id) {
  AcDbObject* object = nullptr;
  if (id.isNull() || acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return false;
  const std::vector<AppData> apps = readAll(object);
  const bool any =
      std::any_of(apps.begin(), apps.end(), [](const AppData& a) { return isModuleApplication(a.app); });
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
  for (const AppData& a : readAll(object)) {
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
    std::string guid = text;
    for (char& c : guid) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    name += guid;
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
  const std::vector<AppData> apps = readAll(object);
  object->close();
  if (apps.empty()) return false;
  for (const AppData& a : apps)
    if (isGroupName(a.app)) groups_.push_back(a.app);
  return true;
}

bool CXDataGroupReader::nextGroup() {
  if (!atEnd()) ++at_;
  return !atEnd();
}

void unregisterUnusedGroupNames() {
  AcDbDatabase* db = workingDatabase();
  if (!db) return;
  std::unordered_set<std::string> carried;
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

// ---- the model's writer and reader -------------------------------------------------------------

bool CSlopeModel::writeModelXData() {
  // Each point block is written once, with its connections' pairs in the
  // order of the connection list, then its flags, its group and its number.
  std::unordered_map<const CSlopePoint*, std::vector<AppData>> pointPairs;
  for (CSlopePoint* point : m_points) pointPairs[point];
  WriteRegistrations registrations;
  const auto setPairs = [&](AcDbObjectId id, const std::vector<AppData>& pairs) {
    writePairs(id, pairs, registrations);
  };
  for (CSlopeConnection* c : m_connections) {
    const std::string g = makeGroupName();
    registrations.groupMade(g);
    const auto pair = [&](const char* role) { return std::vector<AppData>{{g, {role}}}; };
    setPairs(c->m_arrowId, pair("A"));
    setPairs(c->m_lineId, pair("L"));
    std::vector<AppData> slope = pair("S");
    if (c->m_keepSlopeTextPos) slope.push_back({kKeepPosApp, {"TRUE"}});
    setPairs(c->m_slopeTextId, slope);
    std::vector<AppData> distance = pair("D");
    if (c->m_keepDistanceTextPos) distance.push_back({kKeepPosApp, {"TRUE"}});
    setPairs(c->m_distanceTextId, distance);
    setPairs(c->m_arcId, pair("ARC"));
    setPairs(c->m_projectionId, pair("CONN_PROJ"));
    if (!c->m_points.empty()) pointPairs[c->m_points[0]].push_back({g, {"PS"}});
    if (c->m_points.size() > 1) pointPairs[c->m_points[1]].push_back({g, {"PE"}});
  }
  for (CSlopePoint* point : m_points) {
    std::vector<AppData>& pairs = pointPairs[point];
    if (point->m_keepNamePos) pairs.push_back({kKeepNameApp, {"TRUE"}});
    if (point->m_keepHeightPos) pairs.push_back({kKeepHeightApp, {"TRUE"}});
    if (point->isXYVariable()) pairs.push_back({kXYStatusApp, {"TRUE"}});
    if (point->isZVariable()) pairs.push_back({kZStatusApp, {"TRUE"}});
    const std::string h = makeGroupName();
    registrations.groupMade(h);
    pairs.push_back({h, {"FOR_PT_PROJ"}});
    pairs.push_back({kNumberApp, {point->m_number}});
    setPairs(point->blockId(), pairs);
    setPairs(point->projectionId(), {{h, {"PT_PROJ"}}});
  }
  unregisterUnusedGroupNames();
  return true;
}

namespace {

// The arc's start, end and middle of an arc curve of a connection.
bool arcCurvePoints(AcDbEntity* entity, AcGePoint3d& start, AcGePoint3d& end, AcGePoint3d& middle) {
  if (auto* arc = AcDbArc::cast(entity)) {
    arc->getStartPoint(start);
    arc->getEndPoint(end);
    double length = 0.0;
    arc->getDistAtPoint(end, length);
    arc->getPointAtDist(length * 0.5, middle);
    return true;
  }
  if (auto* poly = AcDb3dPolyline::cast(entity)) {
    std::vector<AcGePoint3d> vertices;
    if (!collectPolylineVertices(poly, vertices) || vertices.size() < 3) return false;
    start = vertices.front();
    end = vertices.back();
    middle = vertices[vertices.size() / 2];
    return true;
  }
  return false;
}

}  // namespace

bool CSlopeModel::rebuildModel() {
  AcDbDatabase* db = workingDatabase();
  if (!db) return false;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecord* space = nullptr;
  const Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead);
  table->close();
  if (es != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (space->newIterator(it) != Acad::eOk) {
    space->close();
    return false;
  }
  // Group names are numbered as they are first met, so that the linking
  // compares numbers; the names themselves are compared exactly.
  std::unordered_map<std::string, std::size_t> groupNumber;
  const auto numberOf = [&](const std::string& name) {
    return groupNumber.emplace(name, groupNumber.size()).first->second;
  };
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::vector<std::size_t>> pointGroups;  // per point, its groups in data order
  std::vector<std::size_t> connectionGroups;          // per connection, its group
  std::vector<std::size_t> connectionOfGroup;         // per group, its connection or kNone
  std::vector<std::pair<std::size_t, AcDbObjectId>> projections;

  for (; !it->done(); it->step()) {
    AcDbEntity* entity = nullptr;
    if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
    const std::vector<AppData> apps = readAll(entity);
    const AppData* first = nullptr;
    for (const AppData& a : apps)
      if (isGroupName(a.app)) {
        first = &a;
        break;
      }
    if (!first) {
      entity->close();
      continue;
    }
    const std::size_t g = numberOf(first->app);
    const std::string role = first->strings.empty() ? std::string() : first->strings.front();
    const AcDbObjectId id = entity->objectId();
    if (role == "PS" || role == "PE" || role == "FOR_PT_PROJ") {
      auto* point = new CSlopePoint;
      point->setBlockId(id);
      if (auto* reference = AcDbBlockReference::cast(entity)) point->setPosition(reference->position());
      for (int i = 0; i < 2; ++i) {
        std::string text;
        AcGePoint3d at;
        getAttributeText(id, i == 0 ? "height" : "name", text, at);
        point->setAnnotationTextStored(i, text);
        point->setTextPosition(i, at);
      }
      point->m_keepNamePos = hasApp(apps, kKeepNameApp);
      point->m_keepHeightPos = hasApp(apps, kKeepHeightApp);
      point->setXYVariable(hasApp(apps, kXYStatusApp));
      point->setZVariable(hasApp(apps, kZStatusApp));
      std::vector<std::size_t> groups;
      for (const AppData& a : apps)
        if (isGroupName(a.app)) groups.push_back(numberOf(a.app));
      for (const AppData& a : apps)
        if (a.app == kNumberApp && !a.strings.empty()) point->m_number = a.strings.back();
      m_points.push_back(point);
      pointGroups.push_back(std::move(groups));
      if (role == "FOR_PT_PROJ") {
        entity->close();
        continue;
      }
    } else if (role == "PT_PROJ") {
      projections.emplace_back(g, id);
      entity->close();
      continue;
    }
    if (connectionOfGroup.size() <= g) connectionOfGroup.resize(groupNumber.size(), kNone);
    if (connectionOfGroup[g] == kNone) {
      connectionOfGroup[g] = m_connections.size();
      m_connections.push_back(new CSlopeConnection);
      connectionGroups.push_back(g);
    }
    CSlopeConnection* c = m_connections[connectionOfGroup[g]];
    if (role == "L") {
      c->m_lineId = id;
      if (auto* line = AcDbLine::cast(entity)) {
        c->m_startPos = line->startPoint();
        c->m_endPos = line->endPoint();
      }
    } else if (role == "A") {
      c->m_arrowId = id;
    } else if (role == "S") {
      c->m_slopeTextId = id;
      c->m_keepSlopeTextPos = hasApp(apps, kKeepPosApp);
    } else if (role == "D") {
      c->m_distanceTextId = id;
      c->m_keepDistanceTextPos = hasApp(apps, kKeepPosApp);
    } else if (role == "CONN_PROJ") {
      c->m_projectionId = id;
    } else if (role == "ARC") {
      c->m_isArc = true;
      c->m_arcId = id;
      arcCurvePoints(entity, c->m_startPos, c->m_endPos, c->m_arcMidPos);
    }
    entity->close();
  }
  delete it;
  space->close();

  // Linking through indexes by group: the same links, in the same order
  // (model order), as comparing every pair of lists.
  const std::size_t groupCount = groupNumber.size();
  connectionOfGroup.resize(groupCount, kNone);
  std::vector<std::vector<std::size_t>> pointsOfGroup(groupCount);
  for (std::size_t p = 0; p < pointGroups.size(); ++p)
    for (std::size_t g : pointGroups[p]) {
      std::vector<std::size_t>& list = pointsOfGroup[g];
      if (list.empty() || list.back() != p) list.push_back(p);
    }
  std::vector<std::size_t> lastProjection(groupCount, kNone);
  for (std::size_t i = 0; i < projections.size(); ++i) lastProjection[projections[i].first] = i;

  std::vector<std::size_t> adjacent, connections;
  for (std::size_t p = 0; p < m_points.size(); ++p) {
    CSlopePoint* point = m_points[p];
    adjacent.clear();
    connections.clear();
    std::size_t projection = kNone;
    for (std::size_t g : pointGroups[p]) {
      for (std::size_t q : pointsOfGroup[g])
        if (q != p) adjacent.push_back(q);
      if (connectionOfGroup[g] != kNone) connections.push_back(connectionOfGroup[g]);
      if (lastProjection[g] != kNone)
        projection = projection == kNone ? lastProjection[g] : std::max(projection, lastProjection[g]);
    }
    for (std::vector<std::size_t>* list : {&adjacent, &connections}) {
      std::sort(list->begin(), list->end());
      list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    for (std::size_t q : adjacent) point->m_adjacent.push_back(m_points[q]);
    for (std::size_t c : connections) point->m_connections.push_back(m_connections[c]);
    if (projection != kNone) point->setProjectionId(projections[projection].second);
  }
  for (std::size_t c = 0; c < m_connections.size(); ++c)
    for (std::size_t p : pointsOfGroup[connectionGroups[c]])
      m_connections[c]->m_points.push_back(m_points[p]);
  removeIncompleteConnections();
  return true;
}
