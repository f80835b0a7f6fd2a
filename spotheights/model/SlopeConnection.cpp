#include "spotheights/model/SlopeConnection.h"

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/Entity.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/ge/LinearEntity3d.h"
#include "platform/cad/ge/Polyline3d.h"
#include "spotheights/model/PlanArc.h"
#include "spotheights/model/SlopeSettings.h"

namespace {

int vertexCountOf(std::uint32_t arrowType, int fallback) {
  switch (arrowType) {
    case 0:
      return 3;
    case 1:
      return 6;
    case 2:
      return 4;
    default:
      return fallback;
  }
}

bool highlightEach(const CSlopeConnection& c, bool on) {
  for (AcDbObjectId id : {c.curveId(), c.m_arrowId, c.m_slopeTextId, c.m_distanceTextId}) {
    AcDbEntity* entity = nullptr;
    if (id.isNull() || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    if (on)
      entity->highlight();
    else
      entity->unhighlight();
    entity->close();
  }
  return true;
}

}  // namespace

int arrowVertexCount(std::uint32_t arrowType, int fallback) { return vertexCountOf(arrowType, fallback); }

CSlopeConnection::CSlopeConnection() {
  m_arrowVertexCount = vertexCountOf(g_settings.ArrowType, 3);
  m_arrowPoints.assign(static_cast<std::size_t>(m_arrowVertexCount), AcGePoint2d());
}

void CSlopeConnection::setPoint(int index, const AcGePoint3d& p) {
  switch (index) {
    case 0:
      m_startPos = p;
      break;
    case 1:
      m_endPos = p;
      break;
    case 2:
      m_arcMidPos = p;
      break;
    default:
      break;
  }
}

bool CSlopeConnection::highlight() { return highlightEach(*this, true); }
bool CSlopeConnection::unhighlight() { return highlightEach(*this, false); }

bool collectPolylineVertices(const AcDb3dPolyline* polyline, std::vector<AcGePoint3d>& out) {
  if (!polyline) return false;
  AcDbObjectIterator* it = polyline->vertexIterator();
  for (; it && !it->done(); it->step()) {
    AcDb3dPolylineVertex* vertex = nullptr;
    if (acdbOpenObject(vertex, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    if (vertex->vertexType() != AcDb::k3dControlVertex) out.push_back(vertex->position());
    vertex->close();
  }
  delete it;
  return !out.empty();
}

bool connectionContains(const CSlopeConnection* c, const AcGePoint3d& position, double polylineTolerance) {
  if (!c->m_isArc) {
    const AcGeLineSeg3d segment(c->m_startPos, c->m_endPos);
    return segment.isOn(position, AcGeContext::gTol);
  }
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, c->m_arcId, AcDb::kForRead) != Acad::eOk) return false;
  bool on = false;
  if (auto* arc = AcDbArc::cast(entity)) {
    AcGePoint3d middle;
    double length = 0.0, endParam = 0.0;
    arc->getEndParam(endParam);
    arc->getDistAtParam(endParam, length);
    arc->getPointAtDist(length * 0.5, middle);
    AcGeCircArc3d through;
    on = arcThrough(through, c->m_startPos, middle, c->m_endPos) && through.isOn(position, AcGeContext::gTol);
  } else if (auto* poly = AcDb3dPolyline::cast(entity)) {
    std::vector<AcGePoint3d> vertices;
    if (collectPolylineVertices(poly, vertices) && vertices.size() >= 2) {
      AcGeTol tol;
      tol.setEqualPoint(polylineTolerance);
      on = AcGePolyline3d(vertices).isOn(position, tol);
    }
  }
  entity->close();
  return on;
}
