// The update of a connection's drawing as a whole, and its slope arrow: a
// lightweight polyline beside the connection that points downhill, straight
// beside a straight connection and curved beside an arc.
#include <cmath>

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/ge/Matrix3d.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/PlanArc.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopeSettings.h"

namespace {

std::string layerOf(const std::unique_ptr<cLayerDesc>& desc) { return CSlopeSettings::layerText(desc); }

// Applies to the arrow's size only; its offsets ArrowXDir and ArrowYDir are multiplied by
// GblFactor alone.
double arrowScale() { return g_settings.ArrowScale * g_settings.GblFactor; }

AcGePoint3d to3d(const AcGePoint2d& p) { return AcGePoint3d(p.x, p.y, 0.0); }

// Null entries are skipped, so a caller may pass every pointer it has, opened or not.
void closeAll(std::initializer_list<AcDbObject*> objects) {
  for (AcDbObject* o : objects)
    if (o) o->close();
}

}  // namespace

// Missing entities are created first, as the ids opened below must exist. The fall direction and
// vertex count are set next, because updateGeometry draws from them. False means that something
// could not be opened; whatever was open is closed by then.
bool CSlopeConnection::updateDrawing() {
  createMissingEntities();
  // 0 means the end is higher, 1 the start is higher and 2 both are level. Level is an exact
  // comparison, without tolerance.
  if (m_startPos.z < m_endPos.z)
    m_fallDirection = 0;
  else if (m_startPos.z == m_endPos.z)
    m_fallDirection = 2;
  else
    m_fallDirection = 1;
  m_arrowVertexCount = arrowVertexCount(g_settings.ArrowType, m_arrowVertexCount);

  AcDbPolyline* arrow = nullptr;
  AcDbText* slopeText = nullptr;
  AcDbText* distanceText = nullptr;
  AcDbLine* line = nullptr;
  // Each open runs only if the one before succeeded, so after a failure the remaining pointers are
  // still null and closeAll passes over them. The arrow alone is opened even when erased.
  bool opened = acdbOpenObject(arrow, m_arrowId, AcDb::kForWrite, true) == Acad::eOk;
  opened = opened && acdbOpenObject(slopeText, m_slopeTextId, AcDb::kForWrite) == Acad::eOk;
  opened = opened && acdbOpenObject(distanceText, m_distanceTextId, AcDb::kForWrite) == Acad::eOk;
  if (opened && !m_isArc) opened = acdbOpenObject(line, m_lineId, AcDb::kForWrite) == Acad::eOk;
  if (!opened) {
    closeAll({arrow, slopeText, distanceText, line});
    return false;
  }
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
    // Cleared only when the erase succeeded; otherwise the id stays and the next update tries
    // again.
    m_projectionId = AcDbObjectId();
  }

  // A straight connection uses the line already open. An arc is opened only now, after
  // updateGeometry, since buildCurve receives m_arcId by reference and works on the arc through
  // it.
  AcDbEntity* curve = line;
  if (m_isArc && acdbOpenObject(curve, m_arcId, AcDb::kForWrite) != Acad::eOk) {
    closeAll({arrow, slopeText, distanceText});
    return false;
  }
  applyLayerRule(curve, layerOf(g_settings.LineLayer));
  applyLayerRule(arrow, layerOf(g_settings.SlopeSymbolLayer));
  applyLayerRule(slopeText, layerOf(g_settings.SlopeLayer));
  applyLayerRule(distanceText, layerOf(g_settings.DistanceLayer));
  // Marks the entities as changed so that they are redrawn even if only their layer was touched.
  for (AcDbEntity* e : std::initializer_list<AcDbEntity*>{curve, arrow, slopeText, distanceText})
    e->recordGraphicsModified();
  closeAll({curve, arrow, slopeText, distanceText});
  return true;
}

// Expects the arrow and both texts open for write, and the line too unless the connection is an
// arc, when line is null and not touched. The arrow is emptied and refilled from m_arrowPoints
// instead of being edited vertex by vertex.
bool CSlopeConnection::updateGeometry(AcDbLine* line, AcDbPolyline* arrow, AcDbText* slopeText,
                                      AcDbText* distanceText, AcDbObjectId& arcId) {
  if (!m_isArc) {
    line->setStartPoint(m_startPos);
    line->setEndPoint(m_endPos);
  } else {
    buildCurve(arcId, m_startPos, m_endPos, m_arcMidPos, g_settings.RiseArc);
  }
  computeArrowPoints();
  // The first three points are tail, base and tip, so a level connection gets a plain shaft
  // without barbs.
  if (m_fallDirection == 2) m_arrowVertexCount = 3;
  while (arrow->numVerts() > 0) arrow->removeVertexAt(arrow->numVerts() - 1);
  // Bounded by both numbers, since m_arrowPoints can hold more points than the present arrow type
  // draws.
  for (int i = 0; i < m_arrowVertexCount && i < static_cast<int>(m_arrowPoints.size()); ++i)
    arrow->addVertexAt(static_cast<unsigned>(i), m_arrowPoints[static_cast<std::size_t>(i)]);
  if (!m_arrowBulges.empty()) {
    for (unsigned i = 0; i < arrow->numVerts(); ++i) {
      arrow->setPointAt(i, m_arrowPoints[i]);
      // Bulges go to arcs only; a straight arrow keeps its segments straight even if m_arrowBulges
      // is not empty.
      if (m_isArc && i < m_arrowBulges.size()) arrow->setBulgeAt(i, m_arrowBulges[i]);
    }
  }
  for (unsigned segment = 0; segment < 2 && segment < arrow->numVerts(); ++segment)
    arrow->setWidthsAt(segment, 0.0, 0.0);
  // Only the straight arrow is scaled here, as buildArcArrow already works with arrowScale().
  if (!m_isArc) scaleArrow(arrow);
  // The filled head is the second segment, base to tip, tapering to zero at the tip. Its width is
  // set after scaleArrow because it already contains the scale.
  if (g_settings.ArrowType == 0 && m_fallDirection != 2 && arrow->numVerts() > 1)
    arrow->setWidthsAt(1, 0.2 * arrowScale(), 0.0);
  updateTexts(slopeText, distanceText);
  return true;
}

// Fills m_arrowPoints in the order tail, base, tip, then the barbs, which updateGeometry relies on
// when it cuts the list short. Returns true even when no arrow can be computed; the former points
// then remain.
bool CSlopeConnection::computeArrowPoints() {
  // Overwrites or appends but never shortens the list, so indices must be put in rising order
  // without gaps.
  const auto put = [&](std::size_t index, const AcGePoint2d& p) {
    if (index < m_arrowPoints.size())
      m_arrowPoints[index] = p;
    else
      m_arrowPoints.push_back(p);
  };
  if (!m_isArc) {
    const AcGePoint2d P0(m_startPos.x, m_startPos.y), P1(m_endPos.x, m_endPos.y);
    const double L = P0.distanceTo(P1);
    if (L == 0.0) return true;  // no direction: the arrow keeps its points
    const AcGeVector2d u = (P1 - P0) / L;
    const AcGeVector2d n = u.perpVector();
    const double g = g_settings.GblFactor;
    // The arrow is centred on the connection and then shifted along and across it. With L = 10,
    // m_arrowLength = 1 and no shift, A1 lies at 4.5 and A2 at 5.5.
    const AcGePoint2d A1 =
        P0 + u * ((L - m_arrowLength) / 2.0 + g_settings.ArrowXDir * g) + n * (g_settings.ArrowYDir * g);
    const AcGePoint2d A2 = A1 + u * m_arrowLength;
    const double h = m_headLength;
    const double span = A1.distanceTo(A2);
    AcGePoint2d tail = A1, tip = A2;
    // r divides A1 to A2 so that the base lies one head length before the tip. With span 1 and h
    // 0.3, a start that is higher gives r = 0.7 / 0.3 and a base 0.7 from A1; otherwise r = 0.3 /
    // 0.7 puts it 0.3 from A1, which is then the tip.
    double r = (span - h) / h;
    if (!(m_startPos.z >= m_endPos.z)) {
      tail = A2;
      tip = A1;
      r = h / (span - h);
    }
    const AcGePoint2d base((A2.x * r + A1.x) / (r + 1.0), (A2.y * r + A1.y) / (r + 1.0));
    const AcGeVector2d axis = (A2 - A1).normal();
    const AcGePoint2d barb1 = base + axis.perpVector() * m_headHalfWidth;
    const AcGePoint2d barb2 = base - axis.perpVector() * m_headHalfWidth;
    put(0, tail);
    put(1, base);
    put(2, tip);
    if (g_settings.ArrowType == 1 || g_settings.ArrowType == 2) put(3, barb1);
    if (g_settings.ArrowType == 1) {
      // The tip is repeated so that one continuous polyline can draw both barbs.
      put(4, tip);
      put(5, barb2);
    }
    return true;
  }
  AcGePoint2d high(m_startPos.x, m_startPos.y), low(m_endPos.x, m_endPos.y);
  if (!(m_startPos.z > m_endPos.z)) {
    // Swapping the ends turns the chord round, and with it the perpendicular along which
    // buildArcArrow measures the sagitta; the sign changes too, so the arc stays on the same side.
    std::swap(high, low);
    m_sagitta = -m_sagitta;
  }
  AcDbPolyline built;
  const double g = g_settings.GblFactor;
  if (!buildArcArrow(high, low, m_sagitta, g_settings.ArrowXDir * g, g_settings.ArrowYDir * g, built,
                     g_settings.ArrowType))
    return true;  // no arc through the points: the arrow keeps its points
  // Cleared only once a new arrow exists, so the kept points also keep their bulges. Widths are
  // not copied from built; updateGeometry sets them.
  m_arrowBulges.clear();
  for (unsigned i = 0; i < built.numVerts(); ++i) {
    AcGePoint2d p;
    double bulge = 0.0;
    built.getPointAt(i, p);
    built.getBulgeAt(i, bulge);
    put(i, p);
    m_arrowBulges.push_back(bulge);
  }
  return true;
}

// Runs an arc through H, W and a point q off the middle of the chord, then lays the arrow on a
// concentric arc, b further out and moved by the length a along it. False is returned for a type
// above 2, coinciding ends, no arc through the points or a radius that b brings to zero or below.
bool CSlopeConnection::buildArcArrow(const AcGePoint2d& H, const AcGePoint2d& W, double q, double a, double b,
                                     AcDbPolyline& polyline, std::uint32_t type) {
  if (type > 2) return false;
  const AcGeVector2d d = W - H;
  if (d.length() == 0.0) return false;
  const AcGeVector2d m = d.perpVector().normal();
  const AcGePoint2d M = H + d / 2.0 + m * q;
  AcGeCircArc3d arc;
  if (!arcThrough(arc, to3d(H), to3d(M), to3d(W))) return false;
  // A positive bulge turns counter-clockwise seen from above, so an arc whose normal points down
  // needs the opposite sign.
  const double sigma = arc.normal().z < 0.0 ? -1.0 : 1.0;
  const double R = arc.radius() + b;
  if (!(R > 0.0)) return false;
  const double s = arrowScale();
  const double middle = (arc.startAng() + arc.endAng()) / 2.0 + a / R;
  // The angle is length over radius, so the arrow is s long measured along its arc: s = 1 and R =
  // 10 give 0.1 radian, half on each side of the middle.
  AcGeCircArc3d arrow(arc.center(), arc.normal(), arc.refVec(), R, middle - s / (2.0 * R),
                      middle + s / (2.0 * R));
  const double delta = arrow.endAng() - arrow.startAng();
  // A bulge is the tangent of a quarter of the segment's angle. The shaft takes 0.7 of delta,
  // hence 0.175, and the head the other 0.3, hence 0.075.
  const double shaftBulge = sigma * std::tan(0.175 * delta);
  const double headBulge = sigma * std::tan(0.075 * delta);
  const AcGePoint3d tail = arrow.startPoint(), tip = arrow.endPoint();
  const AcGePoint3d base = arrow.evalPoint(arrow.startAng() + 0.7 * delta);
  const AcGeVector3d u3 = (base - arrow.center()).normal();
  const AcGeVector2d u(u3.x, u3.y);
  const AcGePoint2d base2(base.x, base.y), tip2(tip.x, tip.y);
  unsigned i = 0;
  const auto vertex = [&](const AcGePoint2d& p, double bulge, double startWidth = -1.0,
                          double endWidth = -1.0) {
    polyline.addVertexAt(i++, p, bulge, startWidth, endWidth);
  };
  vertex(AcGePoint2d(tail.x, tail.y), shaftBulge);
  if (type == 0) {
    vertex(base2, headBulge, 0.2 * s, 0.0);
    vertex(tip2, -headBulge);
  } else {
    vertex(base2, headBulge);
    // From here the path runs back from the tip to a barb, against the arrow's direction, so the
    // bulge changes sign.
    vertex(tip2, -headBulge);
    vertex(base2 + u * (0.1 * s), headBulge);
    if (type == 1) {
      vertex(tip2, -headBulge);
      vertex(base2 - u * (0.1 * s), 0.0);
    }
  }
  return true;
}

// Scales about the middle between tail and tip, so the arrow grows in place: at scale 2 an arrow
// from 4.5 to 5.5 becomes one from 4 to 6. Needs at least three points, as the tip is read from
// index 2.
void CSlopeConnection::scaleArrow(AcDbPolyline* arrow) {
  if (m_arrowPoints.size() < 3) return;
  const AcGePoint3d centre((m_arrowPoints[0].x + m_arrowPoints[2].x) / 2.0,
                           (m_arrowPoints[0].y + m_arrowPoints[2].y) / 2.0, 0.0);
  const double s = arrowScale();
  if (s == 1.0) return;
  arrow->transformBy(AcGeMatrix3d::scaling(s, centre));
}
