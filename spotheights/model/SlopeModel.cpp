#include "spotheights/model/SlopeModel.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/ge/LinearEntity3d.h"
#include "spotheights/model/CurvePoints.h"
#include "spotheights/model/DocData.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/PlanArc.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/ThreadLists.h"
#include "spotheights/model/XDataStorage.h"

int g_pickStep = 0;

namespace {

// Takes a point out of every link a connection holds to it.
void unlinkConnection(CSlopeConnection* connection) {
  for (CSlopePoint* point : connection->m_points) removeFirst(point->m_connections, connection);
}

}  // namespace

CSlopeModel* currentModel() { return g_currentDocData ? &g_currentDocData->model : nullptr; }

CSlopePoint* CSlopeModel::findPointByBlockId(AcDbObjectId id) const {
  for (CSlopePoint* point : m_points)
    if (point->blockId() == id) return point;
  return nullptr;
}

int CSlopeModel::indexOfPoint(AcDbObjectId blockId) const {
  for (std::size_t i = 0; i < m_points.size(); ++i)
    if (m_points[i]->blockId() == blockId) return static_cast<int>(i);
  return -1;
}

int CSlopeModel::indexOfConnection(AcDbObjectId arrowId) const {
  for (std::size_t i = 0; i < m_connections.size(); ++i)
    if (m_connections[i]->m_arrowId == arrowId) return static_cast<int>(i);
  return -1;
}

int CSlopeModel::indexOfConnectionByLine(AcDbObjectId curveId) const {
  for (std::size_t i = 0; i < m_connections.size(); ++i)
    if (m_connections[i]->curveId() == curveId) return static_cast<int>(i);
  return -1;
}

int CSlopeModel::findPointByProjection(AcDbObjectId id, std::string& role) const {
  if (id.isNull()) return -1;
  for (std::size_t i = 0; i < m_points.size(); ++i)
    if (m_points[i]->projectionId() == id) {
      role = "PT_PROJ";
      return static_cast<int>(i);
    }
  return -1;
}

int CSlopeModel::findConnectionByEntity(AcDbObjectId id, std::string& role) const {
  if (id.isNull()) return -1;
  for (std::size_t i = 0; i < m_connections.size(); ++i) {
    const CSlopeConnection* c = m_connections[i];
    const std::pair<AcDbObjectId, const char*> parts[] = {
        {c->m_arrowId, "A"},     {c->m_distanceTextId, "D"}, {c->m_lineId, "L"},
        {c->m_slopeTextId, "S"}, {c->m_arcId, "ARC"},        {c->m_projectionId, "CONN_PROJ"}};
    for (const auto& [part, name] : parts)
      if (part == id) {
        role = name;
        return static_cast<int>(i);
      }
  }
  return -1;
}

bool CSlopeModel::clear() {
  for (CSlopePoint* point : m_points) delete point;
  m_points.clear();
  for (CSlopeConnection* connection : m_connections) delete connection;
  m_connections.clear();
  return true;
}

void CSlopeModel::destroyPoint(CSlopePoint* point) {
  const int index = indexOfPoint(point->blockId());
  if (index >= 0 && m_points[static_cast<std::size_t>(index)] == point)
    m_points.erase(m_points.begin() + index);
  else if (!removeFirst(m_points, point))
    return;
  delete point;
}

void CSlopeModel::destroyConnection(CSlopeConnection* connection) {
  if (!removeFirst(m_connections, connection)) return;
  delete connection;
}

void CSlopeModel::removeIncompleteConnections() {
  for (std::size_t i = 0; i < m_connections.size();) {
    CSlopeConnection* c = m_connections[i];
    const bool complete = c->m_points.size() >= 2 && (!c->m_lineId.isNull() || !c->m_arcId.isNull());
    if (complete) {
      ++i;
      continue;
    }
    // Every point the connection names lets go of it, so no point keeps a
    // link to a destroyed record (a copied point block can give a group
    // more than two points).
    unlinkConnection(c);
    m_connections.erase(m_connections.begin() + static_cast<std::ptrdiff_t>(i));
    delete c;
  }
}

CSlopeConnection* findConnectionTo(CSlopePoint* a, CSlopePoint* b) {
  if (!a || !b) return nullptr;
  const AcGeTol& tol = g_settings.pointTolerance;
  for (auto it = a->m_connections.rbegin(); it != a->m_connections.rend(); ++it) {
    CSlopeConnection* c = *it;
    if (c->endPoint(0).isEqualTo(b->position(), tol) || c->endPoint(1).isEqualTo(b->position(), tol))
      return c;
  }
  return nullptr;
}

CSlopeConnection* commonConnection(CSlopePoint* a, CSlopePoint* b) {
  if (!a || !b) return nullptr;
  for (auto i = a->m_connections.rbegin(); i != a->m_connections.rend(); ++i)
    for (auto j = b->m_connections.rbegin(); j != b->m_connections.rend(); ++j)
      if (*i == *j) return *i;
  return nullptr;
}

CSlopePoint* previousPickedPoint() {
  CSlopeModel* model = currentModel();
  const int wanted = g_pickStep - 2;
  if (!model || wanted < 0) return nullptr;
  for (CSlopePoint* point : model->m_points)
    if (point->m_pickStep == wanted) return point;
  return nullptr;
}

bool eraseConnection(CSlopeConnection* connection) {
  CSlopeModel* model = currentModel();
  if (!model || !connection) return false;
  if (connection->m_points.size() >= 2) {
    CSlopePoint* a = connection->m_points[0];
    CSlopePoint* b = connection->m_points[1];
    removeFirst(a->m_adjacent, b);
    removeFirst(b->m_adjacent, a);
  }
  const std::vector<CSlopePoint*> points = connection->m_points;
  for (CSlopePoint* point : points) {
    for (auto it = point->m_connections.begin(); it != point->m_connections.end(); ++it)
      if ((*it)->m_arrowId == connection->m_arrowId) {
        point->m_connections.erase(it);
        break;
      }
    if (!point->m_connections.empty() || point->m_pickStep != g_pickStep) continue;
    if (!eraseEntity(point->blockId())) return false;
    if (!point->projectionId().isNull() && !eraseEntity(point->projectionId())) return false;
    removeFirst(connection->m_points, point);
    model->destroyPoint(point);
  }
  for (AcDbObjectId id : {connection->curveId(), connection->m_arrowId, connection->m_slopeTextId,
                          connection->m_distanceTextId})
    if (!eraseEntity(id)) return false;
  eraseEntity(connection->m_projectionId);
  model->destroyConnection(connection);
  return true;
}

bool erasePoint(CSlopePoint* point) {
  CSlopeModel* model = currentModel();
  if (!model || !point) return false;
  if (!point->m_connections.empty()) return true;
  if (!eraseEntity(point->blockId())) return false;
  if (!point->projectionId().isNull() && !eraseEntity(point->projectionId())) return false;
  model->destroyPoint(point);
  return true;
}

bool validatePointPosition(const AcGePoint3d& position, const CSlopePoint* self) {
  CSlopeModel* model = currentModel();
  if (!model) return true;
  const AcGeTol& tol = g_settings.pointTolerance;
  const AcGePoint3d flat = flatPoint(position);
  // Another point at the same place in plan but at another height.
  const auto clashes = [&](const CSlopePoint* point) {
    if (point == self) return false;
    const AcGePoint3d at = point->position();
    if (!mayLieOnSegment(at, at, flat, tol.equalPoint(), true)) return false;
    return flatPoint(at).isEqualTo(flat, tol) && !at.isEqualTo(position, tol);
  };
  if (model->m_points.findFirst(lookupBox(flat, tol.equalPoint()), clashes)) return false;
  // A straight connection (not one of its own) passing there in plan but
  // not at that height.
  const double onTolerance = AcGeContext::gTol.equalPoint();
  const auto crosses = [&](const CSlopeConnection* c) {
    if (c->isArc()) return false;
    if (!mayLieOnSegment(c->startPos(), c->endPos(), flat, onTolerance, true)) return false;
    if (self &&
        std::find(self->m_connections.begin(), self->m_connections.end(), c) != self->m_connections.end())
      return false;
    const AcGeLineSeg3d segment(c->endPoint(0), c->endPoint(1));
    const AcGeLineSeg3d flatSegment(flatPoint(c->endPoint(0)), flatPoint(c->endPoint(1)));
    return flatSegment.isOn(flat, AcGeContext::gTol) && !segment.isOn(position, AcGeContext::gTol);
  };
  return !model->m_connections.findFirst(lookupBox(flat, onTolerance), crosses);
}

// ---- the model's writer and reader: the drawing's extended data -------------------------------

bool CSlopeModel::writeModelXData() {
  // Each point block is written once, with its connections' pairs in the
  // order of the connection list, then its flags, its group and its number.
  // A point's place in the list is noted on the point, which the connection
  // holds anyway (a search of the list sorted by address read a dozen
  // places per end, most past the caches for thousands of points); the
  // connections' pairs are gathered per point in one list.
  constexpr std::uint32_t kNoPoint = static_cast<std::uint32_t>(-1);
  for (std::size_t i = 0; i < m_points.size(); ++i) m_points[i]->m_listPlace = static_cast<std::uint32_t>(i);
  const auto placeOf = [&](const CSlopePoint* point) {
    const std::uint32_t place = point->m_listPlace;
    return place < m_points.size() && m_points[place] == point ? place : kNoPoint;
  };
  struct Member {
    std::uint32_t point;
    const char* group;
    const char* role;
  };
  std::vector<Member> members;
  members.reserve(2 * m_connections.size());
  XDataWrite write;
  // One entity's pairs: its group and role, and the flag that may follow.
  // An entity the connection or point does not have gets nothing (the
  // writer skips a null id).
  const auto setPair = [&](AcDbObjectId id, const char* group, const char* role, const char* flag = nullptr) {
    if (id.isNull()) return;
    const XDataPair pairs[] = {{group, role}, {flag, "TRUE"}};
    writeModuleXData(id, std::span<const XDataPair>(pairs, flag ? 2 : 1), write);
  };
  for (CSlopeConnection* c : m_connections) {
    const char* g = write.groupMade(makeGroupName());
    setPair(c->m_arrowId, g, "A");
    setPair(c->m_lineId, g, "L");
    setPair(c->m_slopeTextId, g, "S", c->m_keepSlopeTextPos ? kKeepPosApp : nullptr);
    setPair(c->m_distanceTextId, g, "D", c->m_keepDistanceTextPos ? kKeepPosApp : nullptr);
    setPair(c->m_arcId, g, "ARC");
    setPair(c->m_projectionId, g, "CONN_PROJ");
    for (std::size_t end = 0; end < 2 && end < c->m_points.size(); ++end)
      if (const std::uint32_t place = placeOf(c->m_points[end]); place != kNoPoint)
        members.push_back({place, g, end == 0 ? "PS" : "PE"});
  }
  // The members by point, each point's in the order they came.
  std::vector<std::uint32_t> first(m_points.size() + 1, 0);
  for (const Member& m : members) ++first[m.point + 1];
  for (std::size_t i = 1; i < first.size(); ++i) first[i] += first[i - 1];
  std::vector<const Member*> byPoint(members.size());
  {
    std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
    for (const Member& m : members) byPoint[next[m.point]++] = &m;
  }
  std::vector<XDataPair> own;
  for (std::size_t i = 0; i < m_points.size(); ++i) {
    CSlopePoint* point = m_points[i];
    own.clear();
    for (std::uint32_t k = first[i]; k < first[i + 1]; ++k)
      own.push_back({byPoint[k]->group, byPoint[k]->role});
    if (point->m_keepNamePos) own.push_back({kKeepNameApp, "TRUE"});
    if (point->m_keepHeightPos) own.push_back({kKeepHeightApp, "TRUE"});
    if (point->isXYVariable()) own.push_back({kXYStatusApp, "TRUE"});
    if (point->isZVariable()) own.push_back({kZStatusApp, "TRUE"});
    const char* h = write.groupMade(makeGroupName());
    own.push_back({h, "FOR_PT_PROJ"});
    own.push_back({kNumberApp, point->m_number.c_str()});
    writeModuleXData(point->blockId(), own, write);
    setPair(point->projectionId(), h, "PT_PROJ");
  }
  write.unregisterUnusedGroupNames();
  return true;
}

namespace {

// What the reader needs of one entity's extended data, read in one walk of
// its chain: the names and texts stay in the chain, which lives as long as
// this record (the reader looks at thousands of entities, and a copy of
// every application's name and strings per entity was most of its cost).
struct EntityXData {
  ov::ResBufPtr chain;
  std::vector<std::string_view>& groups;  // group names in data order (the caller's list, emptied)
  std::string_view role;                  // the first string under the first group
  bool keepName = false, keepHeight = false, xyStatus = false, zStatus = false, keepPos = false;
  bool hasNumber = false;
  std::string_view number;  // the last string of the last number data that has one

  EntityXData(const AcDbObject* object, std::vector<std::string_view>& groupList)
      : chain(object->xData(nullptr)), groups(groupList) {
    groups.clear();
    std::string_view app;
    bool firstString = false;  // the next string is the first of the current application
    for (const resbuf* rb = chain.get(); rb; rb = rb->rbnext) {
      if (rb->restype == 1001) {
        app = rb->resval.rstring ? rb->resval.rstring : "";
        firstString = true;
        if (isGroupName(app)) {
          groups.push_back(app);
        } else {
          keepName = keepName || app == kKeepNameApp;
          keepHeight = keepHeight || app == kKeepHeightApp;
          xyStatus = xyStatus || app == kXYStatusApp;
          zStatus = zStatus || app == kZStatusApp;
          keepPos = keepPos || app == kKeepPosApp;
        }
        continue;
      }
      if (rb->restype != 1000 || app.data() == nullptr) continue;
      const std::string_view text = rb->resval.rstring ? rb->resval.rstring : "";
      if (firstString && groups.size() == 1 && app.data() == groups.front().data()) role = text;
      firstString = false;
      if (app == kNumberApp) {
        hasNumber = true;
        number = text;
      }
    }
  }
};

// The lists a rebuild works with (see rebuildModel).
struct RebuildLists {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  NameNumbers groupNumber;
  std::vector<std::size_t> pointGroups, pointFirst, connectionGroups, connectionOfGroup;
  std::vector<std::string_view> entityGroups;
  std::vector<std::pair<std::size_t, AcDbObjectId>> projections;
  std::vector<std::size_t> groupFirst, lastPoint, groupPoints, next, lastProjection, adjacent, connections;

  void clear() {
    groupNumber.clear();
    for (std::vector<std::size_t>* list :
         {&pointGroups, &pointFirst, &connectionGroups, &connectionOfGroup, &groupFirst, &lastPoint,
          &groupPoints, &next, &lastProjection, &adjacent, &connections})
      list->clear();
    entityGroups.clear();
    projections.clear();
  }
};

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
  // The lists of the rebuild, kept from one rebuild to the next on the
  // thread: a rebuild of thousands of points filled them in memory touched
  // for the first time, and its name table through every size up to its
  // last. The lists are emptied, their memory stays.
  ThreadLists<RebuildLists> borrowed;
  RebuildLists& lists = *borrowed;
  lists.clear();
  // Group names are numbered as they are first met, so that the linking
  // compares numbers; the names themselves are compared exactly.
  NameNumbers& groupNumber = lists.groupNumber;
  const auto numberOf = [&](std::string_view name) { return groupNumber.numberOf(name); };
  constexpr std::size_t kNone = RebuildLists::kNone;
  // Per point, its groups in data order: point p's are those from
  // pointFirst[p] to pointFirst[p + 1].
  std::vector<std::size_t>& pointGroups = lists.pointGroups;
  std::vector<std::size_t>& pointFirst = lists.pointFirst;
  pointFirst.push_back(0);
  std::vector<std::string_view>& entityGroups = lists.entityGroups;
  // Per connection, its group; per group, its connection or kNone.
  std::vector<std::size_t>& connectionGroups = lists.connectionGroups;
  std::vector<std::size_t>& connectionOfGroup = lists.connectionOfGroup;
  std::vector<std::pair<std::size_t, AcDbObjectId>>& projections = lists.projections;

  for (; !it->done(); it->step()) {
    AcDbEntity* entity = nullptr;
    if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
    const EntityXData data(entity, entityGroups);
    if (data.groups.empty()) {
      entity->close();
      continue;
    }
    const std::size_t g = numberOf(data.groups.front());
    const std::string_view role = data.role;
    const AcDbObjectId id = entity->objectId();
    if (role == "PS" || role == "PE" || role == "FOR_PT_PROJ") {
      auto* point = new CSlopePoint;
      point->setBlockId(id);
      // The height and the name text, read from the open reference in one
      // walk of its attributes.
      static constexpr std::string_view kTags[2] = {"height", "name"};
      std::string texts[2];
      AcGePoint3d at[2];
      double rotations[2] = {0.0, 0.0}, heights[2] = {0.0, 0.0};
      if (auto* reference = AcDbBlockReference::cast(entity)) {
        point->setPosition(reference->position());
        readAttributeTexts(reference, kTags, texts, at, rotations, heights);
      }
      // Where the texts stand, turned and sized as the drawing has them:
      // texts placed by hand keep all of it when the point moves.
      for (int i = 0; i < 2; ++i) {
        point->setAnnotationTextStored(i, texts[i]);
        point->setTextPosition(i, at[i]);
        point->setTextRotation(i, rotations[i]);
        point->setTextHeight(i, heights[i]);
      }
      point->m_keepNamePos = data.keepName;
      point->m_keepHeightPos = data.keepHeight;
      point->setXYVariable(data.xyStatus);
      point->setZVariable(data.zStatus);
      for (std::string_view name : data.groups) pointGroups.push_back(numberOf(name));
      pointFirst.push_back(pointGroups.size());
      if (data.hasNumber) point->m_number = std::string(data.number);
      m_points.push_back(point);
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
        c->setPoint(0, line->startPoint());
        c->setPoint(1, line->endPoint());
      }
    } else if (role == "A") {
      c->m_arrowId = id;
    } else if (role == "S") {
      c->m_slopeTextId = id;
      c->m_keepSlopeTextPos = data.keepPos;
    } else if (role == "D") {
      c->m_distanceTextId = id;
      c->m_keepDistanceTextPos = data.keepPos;
    } else if (role == "CONN_PROJ") {
      c->m_projectionId = id;
    } else if (role == "ARC") {
      c->setArc(true);
      c->m_arcId = id;
      AcGePoint3d start = c->startPos(), end = c->endPos();
      arcCurvePoints(entity, start, end, c->m_arcMidPos);
      c->setPoint(0, start);
      c->setPoint(1, end);
    }
    entity->close();
  }
  delete it;
  space->close();

  // Linking through indexes by group: the same links, in the same order
  // (model order), as comparing every pair of lists.
  const std::size_t groupCount = groupNumber.size();
  connectionOfGroup.resize(groupCount, kNone);
  // Per group, its points in model order, each once: group g's are those
  // from groupFirst[g] to groupFirst[g + 1] of groupPoints.
  const std::size_t pointCount = pointFirst.size() - 1;
  std::vector<std::size_t>& groupFirst = lists.groupFirst;
  std::vector<std::size_t>& lastPoint = lists.lastPoint;
  groupFirst.assign(groupCount + 1, 0);
  lastPoint.assign(groupCount, kNone);
  for (std::size_t p = 0; p < pointCount; ++p)
    for (std::size_t k = pointFirst[p]; k < pointFirst[p + 1]; ++k)
      if (const std::size_t g = pointGroups[k]; lastPoint[g] != p) {
        lastPoint[g] = p;
        ++groupFirst[g + 1];
      }
  for (std::size_t g = 0; g < groupCount; ++g) groupFirst[g + 1] += groupFirst[g];
  std::vector<std::size_t>& groupPoints = lists.groupPoints;
  groupPoints.resize(groupFirst[groupCount]);
  {
    std::vector<std::size_t>& next = lists.next;
    next.assign(groupFirst.begin(), groupFirst.end() - 1);
    std::fill(lastPoint.begin(), lastPoint.end(), kNone);
    for (std::size_t p = 0; p < pointCount; ++p)
      for (std::size_t k = pointFirst[p]; k < pointFirst[p + 1]; ++k)
        if (const std::size_t g = pointGroups[k]; lastPoint[g] != p) {
          lastPoint[g] = p;
          groupPoints[next[g]++] = p;
        }
  }
  const auto pointsOfGroup = [&](std::size_t g) {
    return std::span<const std::size_t>(groupPoints.data() + groupFirst[g],
                                        groupFirst[g + 1] - groupFirst[g]);
  };
  std::vector<std::size_t>& lastProjection = lists.lastProjection;
  lastProjection.assign(groupCount, kNone);
  for (std::size_t i = 0; i < projections.size(); ++i) lastProjection[projections[i].first] = i;

  std::vector<std::size_t>& adjacent = lists.adjacent;
  std::vector<std::size_t>& connections = lists.connections;
  for (std::size_t p = 0; p < m_points.size(); ++p) {
    CSlopePoint* point = m_points[p];
    adjacent.clear();
    connections.clear();
    std::size_t projection = kNone;
    for (std::size_t k = pointFirst[p]; k < pointFirst[p + 1]; ++k) {
      const std::size_t g = pointGroups[k];
      for (std::size_t q : pointsOfGroup(g))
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
    for (std::size_t p : pointsOfGroup(connectionGroups[c]))
      m_connections[c]->m_points.push_back(m_points[p]);
  removeIncompleteConnections();
  return true;
}
