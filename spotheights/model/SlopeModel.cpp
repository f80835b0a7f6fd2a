#include "spotheights/model/SlopeModel.h"

#include "platform/cad/ge/LinearEntity3d.h"
#include "spotheights/model/DocData.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"

int g_pickStep = 0;

namespace {

AcGePoint3d plan(const AcGePoint3d& p) { return AcGePoint3d(p.x, p.y, 0.0); }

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
  const CSlopeModel* model = currentModel();
  if (!model) return true;
  const AcGeTol& tol = g_settings.pointTolerance;
  const AcGePoint3d flat = plan(position);
  for (const CSlopePoint* point : model->m_points) {
    if (point == self) continue;
    if (plan(point->position()).isEqualTo(flat, tol) && !point->position().isEqualTo(position, tol))
      return false;
  }
  for (const CSlopeConnection* c : model->m_connections) {
    if (c->m_isArc) continue;
    if (self &&
        std::find(self->m_connections.begin(), self->m_connections.end(), c) != self->m_connections.end())
      continue;
    const AcGeLineSeg3d segment(c->endPoint(0), c->endPoint(1));
    const AcGeLineSeg3d flatSegment(plan(c->endPoint(0)), plan(c->endPoint(1)));
    if (flatSegment.isOn(flat, AcGeContext::gTol) && !segment.isOn(position, AcGeContext::gTol)) return false;
  }
  return true;
}
