#include "spotheights/model/XDataStorage.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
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

// Replaces the module's data on an open entity by the pairs given (each
// (application, strings)), keeping other applications' data.
void replaceModuleData(AcDbObject* object, const std::vector<AppData>& pairs) {
  ov::ResBufPtr chain(object->xData(nullptr));
  ov::ResBufPtr removal;
  resbuf* tail = nullptr;
  const auto add = [&](resbuf* rb) {
    if (tail)
      tail->rbnext = rb;
    else
      removal.reset(rb);
    tail = rb;
  };
  for (const resbuf* rb = chain.get(); rb; rb = rb->rbnext)
    if (rb->restype == 1001 && rb->resval.rstring && isModuleApplication(rb->resval.rstring))
      add(acutBuildList(1001, rb->resval.rstring, 0));
  if (removal) object->setXData(removal.get());
  if (pairs.empty()) return;
  // The same application may come more than once: gather its strings.
  std::vector<AppData> merged;
  for (const AppData& p : pairs) {
    auto it = std::find_if(merged.begin(), merged.end(), [&](const AppData& m) { return m.app == p.app; });
    if (it == merged.end())
      merged.push_back(p);
    else
      it->strings.insert(it->strings.end(), p.strings.begin(), p.strings.end());
  }
  ov::ResBufPtr data;
  tail = nullptr;
  const auto append = [&](resbuf* rb) {
    if (tail)
      tail->rbnext = rb;
    else
      data.reset(rb);
    tail = rb;
  };
  for (const AppData& m : merged) {
    registerApp(m.app.c_str());
    append(acutBuildList(1001, m.app.c_str(), 0));
    for (const std::string& s : m.strings) append(acutBuildList(1000, s.c_str(), 0));
  }
  object->setXData(data.get());
}

// Sets an entity's module data to exactly the pairs.
void setPairs(AcDbObjectId id, const std::vector<AppData>& pairs) {
  AcDbObject* object = nullptr;
  if (id.isNull() || acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return;
  replaceModuleData(object, pairs);
  object->close();
}

}  // namespace

bool isGroupName(const std::string& app) { return app.size() > 9 && app.compare(0, 9, kGroupPrefix) == 0; }

bool isModuleApplication(const std::string& app) {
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
  if (any) replaceModuleData(object, {});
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
          for (const AppData& a : readAll(entity))
            if (isGroupName(a.app)) carried.insert(a.app);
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
  for (CSlopeConnection* c : m_connections) {
    const std::string g = makeGroupName();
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
  std::vector<std::vector<std::string>> pointGroups;
  std::vector<std::string> connectionNames;
  std::unordered_map<std::string, std::size_t> connectionIndex;
  std::vector<std::pair<std::string, AcDbObjectId>> projections;

  for (; !it->done(); it->step()) {
    AcDbEntity* entity = nullptr;
    if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
    const std::vector<AppData> apps = readAll(entity);
    std::string g, role;
    for (const AppData& a : apps)
      if (isGroupName(a.app)) {
        g = a.app;
        role = a.strings.empty() ? std::string() : a.strings.front();
        break;
      }
    if (g.empty()) {
      entity->close();
      continue;
    }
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
      std::vector<std::string> groups;
      for (const AppData& a : apps)
        if (isGroupName(a.app)) groups.push_back(a.app);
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
    auto found = connectionIndex.find(g);
    if (found == connectionIndex.end()) {
      found = connectionIndex.emplace(g, m_connections.size()).first;
      m_connections.push_back(new CSlopeConnection);
      connectionNames.push_back(g);
    }
    CSlopeConnection* c = m_connections[found->second];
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

  // Linking through indexes by group name: the same links, in the same
  // order, as comparing every pair of lists.
  std::unordered_map<std::string, std::vector<std::size_t>> pointsOfGroup;
  for (std::size_t p = 0; p < pointGroups.size(); ++p)
    for (const std::string& name : pointGroups[p]) {
      std::vector<std::size_t>& list = pointsOfGroup[name];
      if (list.empty() || list.back() != p) list.push_back(p);
    }
  std::unordered_map<std::string, std::size_t> lastProjection;
  for (std::size_t i = 0; i < projections.size(); ++i) lastProjection[projections[i].first] = i;

  for (std::size_t p = 0; p < m_points.size(); ++p) {
    CSlopePoint* point = m_points[p];
    std::set<std::size_t> adjacent, connections;
    std::size_t projection = projections.size();
    for (const std::string& name : pointGroups[p]) {
      if (auto found = pointsOfGroup.find(name); found != pointsOfGroup.end())
        for (std::size_t q : found->second)
          if (q != p) adjacent.insert(q);
      if (auto found = connectionIndex.find(name); found != connectionIndex.end())
        connections.insert(found->second);
      if (auto found = lastProjection.find(name); found != lastProjection.end())
        projection = projection == projections.size() ? found->second : std::max(projection, found->second);
    }
    for (std::size_t q : adjacent) point->m_adjacent.push_back(m_points[q]);
    for (std::size_t c : connections) point->m_connections.push_back(m_connections[c]);
    if (projection < projections.size()) point->setProjectionId(projections[projection].second);
  }
  for (std::size_t c = 0; c < m_connections.size(); ++c)
    if (auto found = pointsOfGroup.find(connectionNames[c]); found != pointsOfGroup.end())
      for (std::size_t p : found->second) m_connections[c]->m_points.push_back(m_points[p]);
  removeIncompleteConnections();
  return true;
}
