// A connection between two spot heights (CSlopeConnection): its record, its
// place in plan, the entities it is missing and the update of its drawing as
// a whole. The curve and projection, the slope arrow and the texts each have
// a file of their own (SlopeConnectionCurve.cpp, SlopeConnectionArrow.cpp,
// SlopeConnectionTexts.cpp).
#include "spotheights/model/SlopeConnection.h"

#include <algorithm>
#include <cmath>

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/Entity.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/ge/LinearEntity3d.h"
#include "platform/cad/ge/Polyline3d.h"
#include "spotheights/model/CurvePoints.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/PlanArc.h"
#include "spotheights/model/SlopeConnectionParts.h"
#include "spotheights/model/SlopeSettings.h"

using connectionparts::addEntity;
using connectionparts::arrowScale;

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

// Entities that are null or cannot be opened are skipped, so a partly drawn connection still
// highlights what it has. The flat projection is not among them.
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

std::string layerOf(const std::unique_ptr<cLayerDesc>& desc) { return CSlopeSettings::layerText(desc); }

// Accepts null entries, so updateDrawing can hand over its pointers after only some of them were
// opened.
void closeAll(std::initializer_list<AcDbObject*> objects) {
  for (AcDbObject* o : objects)
    if (o) o->close();
}

}  // namespace

int arrowVertexCount(std::uint32_t arrowType, int fallback) { return vertexCountOf(arrowType, fallback); }

// An unknown arrow type starts with three vertices. The point list is sized to match, so that
// createMissingEntities has vertices to add before computeArrowPoints has run.
CSlopeConnection::CSlopeConnection() {
  m_arrowVertexCount = vertexCountOf(g_settings.ArrowType, 3);
  m_arrowPoints.assign(static_cast<std::size_t>(m_arrowVertexCount), AcGePoint2d());
}

// Moving an end tells the index slot, because planBoxOf depends on the ends. The arc's middle does
// not: an arc's box is everywhere wherever its middle lies.
void CSlopeConnection::setPoint(int index, const AcGePoint3d& p) {
  switch (index) {
    case 0:
      m_startPos = p;
      m_slot.moved();
      break;
    case 1:
      m_endPos = p;
      m_slot.moved();
      break;
    case 2:
      m_arcMidPos = p;
      break;
    default:
      break;
  }
}

// Switching the flag changes the box between that of the ends and everywhere, so the slot must
// hear of it; setting the same value again changes nothing.
void CSlopeConnection::setArc(bool arc) {
  if (arc == m_isArc) return;
  m_isArc = arc;
  m_slot.moved();
}

// An arc can leave the box of its ends: a half circle from (0,0) to (10,0) reaches 5 to the side,
// while that box has no height at all.
PlanBox planBoxOf(const CSlopeConnection& c) {
  if (c.isArc()) {
    PlanBox box;
    box.everywhere = true;
    return box;
  }
  return planBoxOf(c.startPos(), c.endPos());
}

bool CSlopeConnection::highlight() { return highlightEach(*this, true); }
bool CSlopeConnection::unhighlight() { return highlightEach(*this, false); }

bool mayLieOnSegment(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& position,
                     double tolerance, bool plan) {
  // The segment's nearest point is computed in floating point and may stand
  // a rounding outside the box: the margin allows far more than that for
  // every segment that comes that near (its coordinates are then about the
  // position's).
  const double margin = segmentBoxMargin(position, tolerance);
  // Takes the two ends in either order. With ends 0 and 10 and a margin of 0.1, 10.05 stays in and
  // 10.2 is outside.
  const auto outside = [&](double p, double u, double v) {
    return p < std::min(u, v) - margin || p > std::max(u, v) + margin;
  };
  if (outside(position.x, a.x, b.x) || outside(position.y, a.y, b.y)) return false;
  return plan || !outside(position.z, a.z, b.z);
}

bool connectionContains(const CSlopeConnection* c, const AcGePoint3d& position, double polylineTolerance) {
  if (!c->isArc()) {
    // The cheap box test comes first, heights included; passing it proves nothing yet, so the
    // segment itself decides.
    if (!mayLieOnSegment(c->startPos(), c->endPos(), position, AcGeContext::gTol.equalPoint(), false))
      return false;
    const AcGeLineSeg3d segment(c->startPos(), c->endPos());
    return segment.isOn(position, AcGeContext::gTol);
  }
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, c->m_arcId, AcDb::kForRead) != Acad::eOk) return false;
  bool on = false;
  if (AcDbArc::cast(entity)) {
    AcGePoint3d start, end, middle;
    AcGeCircArc3d through;
    // The order matters: the circle is tested only after arcCurvePoints has given the middle and
    // arcThrough has built it. It runs through the record's ends, with only the middle taken from
    // the drawing.
    on = arcCurvePoints(entity, start, end, middle) &&
         arcThrough(through, c->startPos(), middle, c->endPos()) && through.isOn(position, AcGeContext::gTol);
  } else if (auto* poly = AcDb3dPolyline::cast(entity)) {
    std::vector<AcGePoint3d> vertices;
    if (collectPolylineVertices(poly, vertices) && vertices.size() >= 2) {
      // Only the point tolerance is replaced, and only in this local copy, so the global tolerance
      // stays as it is.
      AcGeTol tol;
      tol.setEqualPoint(polylineTolerance);
      on = AcGePolyline3d(vertices).isOn(position, tol);
    }
  }
  entity->close();
  return on;
}

// Adds only entities whose id is null, so it can be called repeatedly. After a failure the ids
// already set remain, and the next call goes on from there.
bool CSlopeConnection::createMissingEntities() {
  const double g = g_settings.GblFactor;
  // An arc connection gets no line here; its curve comes from buildCurve during updateGeometry.
  if (m_lineId.isNull() && !m_isArc) {
    // The line starts with no length; updateGeometry gives it its ends.
    AcDbLine* line = addEntity(new AcDbLine(AcGePoint3d(), AcGePoint3d()), m_lineId);
    if (!line) return false;
    applyLayerRule(line, layerOf(g_settings.LineLayer));
    line->close();
  }
  if (m_arrowId.isNull()) {
    auto* arrow = new AcDbPolyline;
    for (int i = 0; i < m_arrowVertexCount && i < static_cast<int>(m_arrowPoints.size()); ++i)
      arrow->addVertexAt(static_cast<unsigned>(i), m_arrowPoints[static_cast<std::size_t>(i)]);
    if (!addEntity(arrow, m_arrowId)) return false;
    arrow->close();
  }
  const struct {
    AcDbObjectId* id;
    double height;
    const std::string* font;
  } texts[] = {{&m_slopeTextId, g_settings.SlopeHeight, &g_settings.SlopeFont},
               {&m_distanceTextId, g_settings.DistanceHeight, &g_settings.DistanceFont}};
  for (const auto& t : texts) {
    if (!t.id->isNull()) continue;
    auto* text = new AcDbText(AcGePoint3d(), "");
    text->setHeight(t.height * g);
    text->setRotation(0.0);
    AcDbObjectId style;
    // When no style is found for the font, the text is still added, with the style it was created
    // with.
    if (getTextStyleId(*t.font, style)) text->setTextStyle(style);
    if (!addEntity(text, *t.id)) return false;
    text->close();
  }
  return true;
}

// Order matters here: missing entities first, then the fall direction and vertex count that the
// geometry step reads, then the geometry, and layers last. False can also come after the geometry
// was written, when the arc cannot be opened.
bool CSlopeConnection::updateDrawing() {
  createMissingEntities();
  // 0 means the end is higher, 1 the start is higher, 2 level. Level needs exactly equal heights;
  // no tolerance applies.
  if (m_startPos.z < m_endPos.z)
    m_fallDirection = 0;
  else if (m_startPos.z == m_endPos.z)
    m_fallDirection = 2;
  else
    m_fallDirection = 1;
  // Taken from the setting again on each update, because updateGeometry cuts the count to 3 for a
  // level connection and would otherwise leave it there.
  m_arrowVertexCount = arrowVertexCount(g_settings.ArrowType, m_arrowVertexCount);

  AcDbPolyline* arrow = nullptr;
  AcDbText* slopeText = nullptr;
  AcDbText* distanceText = nullptr;
  AcDbLine* line = nullptr;
  bool opened = acdbOpenObject(arrow, m_arrowId, AcDb::kForWrite, true) == Acad::eOk;
  // Once one opening fails, the rest are not tried, and closeAll releases those that succeeded.
  opened = opened && acdbOpenObject(slopeText, m_slopeTextId, AcDb::kForWrite) == Acad::eOk;
  opened = opened && acdbOpenObject(distanceText, m_distanceTextId, AcDb::kForWrite) == Acad::eOk;
  if (opened && !m_isArc) opened = acdbOpenObject(line, m_lineId, AcDb::kForWrite) == Acad::eOk;
  if (!opened) {
    closeAll({arrow, slopeText, distanceText, line});
    return false;
  }
  // Passes m_arcId by reference to buildCurve, which can therefore set it. That is why the arc is
  // opened only further down, by the id that then holds.
  updateGeometry(line, arrow, slopeText, distanceText, m_arcId);

  if (g_settings.Objects3D2D != 0) {
    updateProjection();
    AcDbEntity* projection = nullptr;
    if (acdbOpenObject(projection, m_projectionId, AcDb::kForWrite) == Acad::eOk) {
      applyLayerRule(projection, layerOf(g_settings.LineLayer2D));
      projection->recordGraphicsModified();
      projection->close();
    }
  } else if (eraseEntity(m_projectionId)) {
    m_projectionId = AcDbObjectId();
  }

  AcDbEntity* curve = line;
  // For an arc connection line is still null, so curve gets its entity here, and the failure path
  // has no line to close.
  if (m_isArc && acdbOpenObject(curve, m_arcId, AcDb::kForWrite) != Acad::eOk) {
    closeAll({arrow, slopeText, distanceText});
    return false;
  }
  applyLayerRule(curve, layerOf(g_settings.LineLayer));
  applyLayerRule(arrow, layerOf(g_settings.SlopeSymbolLayer));
  applyLayerRule(slopeText, layerOf(g_settings.SlopeLayer));
  applyLayerRule(distanceText, layerOf(g_settings.DistanceLayer));
  for (AcDbEntity* e : std::initializer_list<AcDbEntity*>{curve, arrow, slopeText, distanceText})
    e->recordGraphicsModified();
  closeAll({curve, arrow, slopeText, distanceText});
  return true;
}

// Expects entities open for writing; line may be null only for an arc connection. The curve is
// placed first, then the arrow is rebuilt, and the texts follow.
bool CSlopeConnection::updateGeometry(AcDbLine* line, AcDbPolyline* arrow, AcDbText* slopeText,
                                      AcDbText* distanceText, AcDbObjectId& arcId) {
  if (!m_isArc) {
    line->setStartPoint(m_startPos);
    line->setEndPoint(m_endPos);
  } else {
    buildCurve(arcId, m_startPos, m_endPos, m_arcMidPos, g_settings.RiseArc);
  }
  computeArrowPoints();
  // A level connection is drawn with three vertices at most, whatever the arrow type.
  if (m_fallDirection == 2) m_arrowVertexCount = 3;
  while (arrow->numVerts() > 0) arrow->removeVertexAt(arrow->numVerts() - 1);
  // Bounded by the count and by the list, since the two can differ after the count was cut.
  for (int i = 0; i < m_arrowVertexCount && i < static_cast<int>(m_arrowPoints.size()); ++i)
    arrow->addVertexAt(static_cast<unsigned>(i), m_arrowPoints[static_cast<std::size_t>(i)]);
  if (!m_arrowBulges.empty()) {
    for (unsigned i = 0; i < arrow->numVerts(); ++i) {
      arrow->setPointAt(i, m_arrowPoints[i]);
      // Bulges apply to arc connections only, and only as far as their list reaches; later
      // vertices keep what they have.
      if (m_isArc && i < m_arrowBulges.size()) arrow->setBulgeAt(i, m_arrowBulges[i]);
    }
  }
  for (unsigned segment = 0; segment < 2 && segment < arrow->numVerts(); ++segment)
    arrow->setWidthsAt(segment, 0.0, 0.0);
  if (!m_isArc) scaleArrow(arrow);
  // The second segment of a type 0 arrow tapers to a point and so draws a filled head: at a scale
  // of 5 it starts 1.0 wide and ends at 0. This must follow the loop that sets both widths to 0.
  if (g_settings.ArrowType == 0 && m_fallDirection != 2 && arrow->numVerts() > 1)
    arrow->setWidthsAt(1, 0.2 * arrowScale(), 0.0);
  updateTexts(slopeText, distanceText);
  return true;
}
