// A connection between two spot heights (CSlopeConnection): its record, the
// entities that carry its geometry (the curve: a 3D line, or an arc or 3D
// polyline along the plan arc for arc connections; the flat projection; the
// split of an arc curve), the update of its drawing as a whole, its slope
// arrow (straight beside a straight connection, curved beside an arc) and
// its slope and distance texts with their places.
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
#include "platform/cad/ge/Matrix3d.h"
#include "platform/cad/ge/Polyline3d.h"
#include "spotheights/model/CurvePoints.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/PlanArc.h"
#include "spotheights/model/SlopeCalc.h"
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

// At most this many segments replace an arc, whatever the rise on arc says.
constexpr int kMaxArcSegments = 1000;
constexpr double kHeightTolerance = 1e-8;

bool sameHeight(const AcGePoint3d& a, const AcGePoint3d& b) {
  return std::fabs(a.z - b.z) < kHeightTolerance;
}

AcGeTol endTolerance(const AcGePoint3d& s, const AcGePoint3d& e) {
  AcGeTol tol;
  tol.setEqualPoint(1e-8 * s.distanceTo(e));
  return tol;
}

// Sets an arc entity from a plan arc (normal +Z), at the given height.
void setArcFromPlan(AcDbArc* arc, const AcGeCircArc3d& plan, double height) {
  const AcGePoint3d c = plan.center();
  const double refAngle = std::atan2(plan.refVec().y, plan.refVec().x);
  arc->setNormal(AcGeVector3d(0.0, 0.0, 1.0));
  arc->setCenter(AcGePoint3d(c.x, c.y, height));
  arc->setRadius(plan.radius());
  arc->setStartAngle(plan.startAng() + refAngle);
  arc->setEndAngle(plan.endAng() + refAngle);
}

std::string layerOf(const std::unique_ptr<cLayerDesc>& desc) { return CSlopeSettings::layerText(desc); }

// Adds a new entity to model space; the entity is deleted when it cannot be.
template <class T>
T* addEntity(T* entity, AcDbObjectId& id) {
  if (appendEntityToBlock(nullptr, entity, id)) return entity;
  delete entity;
  id = AcDbObjectId();
  return nullptr;
}

// Replaces every vertex of an open 3D polyline by the points.
void setPolylineVertices(AcDb3dPolyline* poly, const std::vector<AcGePoint3d>& points) {
  CSlopeConnection::keepFirstVertex(poly);
  AcDbObjectIterator* it = poly->vertexIterator();
  if (it && !it->done()) {
    AcDb3dPolylineVertex* first = nullptr;
    if (acdbOpenObject(first, it->objectId(), AcDb::kForWrite) == Acad::eOk) {
      first->setPosition(points.front());
      first->close();
    }
  }
  delete it;
  for (std::size_t i = 1; i < points.size(); ++i) {
    auto* vertex = new AcDb3dPolylineVertex(points[i]);
    if (poly->appendVertex(vertex) != Acad::eOk)
      delete vertex;
    else
      vertex->close();
  }
}

double arrowScale() { return g_settings.ArrowScale * g_settings.GblFactor; }

AcGePoint3d to3d(const AcGePoint2d& p) { return AcGePoint3d(p.x, p.y, 0.0); }

void closeAll(std::initializer_list<AcDbObject*> objects) {
  for (AcDbObject* o : objects)
    if (o) o->close();
}

// The counter-clockwise angle about +Z from one plan vector to another.
double ccwAngle(const AcGeVector3d& from, const AcGeVector3d& to) {
  const double a = std::atan2(to.y, to.x) - std::atan2(from.y, from.x);
  return a < 0.0 ? a + 2.0 * M_PI : a;
}

void styleText(AcDbText* text, const std::string& string, double height, const std::string& font) {
  text->setTextString(string.c_str());
  text->setHeight(height);
  AcDbObjectId style;
  if (getTextStyleId(font, style)) text->setTextStyle(style);
  text->setHorizontalMode(AcDb::kTextCenter);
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

void CSlopeConnection::setArc(bool arc) {
  if (arc == m_isArc) return;
  m_isArc = arc;
  m_slot.moved();
}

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
  const auto outside = [&](double p, double u, double v) {
    return p < std::min(u, v) - margin || p > std::max(u, v) + margin;
  };
  if (outside(position.x, a.x, b.x) || outside(position.y, a.y, b.y)) return false;
  return plan || !outside(position.z, a.z, b.z);
}

bool connectionContains(const CSlopeConnection* c, const AcGePoint3d& position, double polylineTolerance) {
  if (!c->isArc()) {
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
    on = arcCurvePoints(entity, start, end, middle) &&
         arcThrough(through, c->startPos(), middle, c->endPos()) && through.isOn(position, AcGeContext::gTol);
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

bool CSlopeConnection::createMissingEntities() {
  const double g = g_settings.GblFactor;
  if (m_lineId.isNull() && !m_isArc) {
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
    if (getTextStyleId(*t.font, style)) text->setTextStyle(style);
    if (!addEntity(text, *t.id)) return false;
    text->close();
  }
  return true;
}

bool CSlopeConnection::segmentArc(std::vector<AcGePoint3d>& out, const AcGePoint3d& start,
                                  const AcGePoint3d& end, const AcGeCircArc3d& planArc, double rise) {
  const double r = planArc.radius();
  const double sweep = planArc.endAng() - planArc.startAng();
  int n = 2;
  if (!(rise > 0.0) || !std::isfinite(rise)) {
    // No rise (or none that is a number) asks for the finest segmentation.
    n = kMaxArcSegments;
  } else if (r / 2.0 > rise) {
    const double halfAngle = std::asin(std::sqrt(2.0 * r * rise - rise * rise) / r);
    const double count = std::fabs((sweep / 2.0) / halfAngle);
    n = std::isfinite(count) ? static_cast<int>(std::min(count, static_cast<double>(kMaxArcSegments))) : 2;
    n = std::max(n, 2);
  }
  std::vector<AcGePoint3d> samples;
  for (int i = 0; i <= n; ++i) samples.push_back(planArc.evalPoint(planArc.startAng() + sweep * i / n));
  if (samples.size() < 3) return false;
  const AcGeTol tol = endTolerance(start, end);
  const bool fromStart = flatPoint(start).isEqualTo(flatPoint(samples.front()), tol);
  const AcGePoint3d& first = fromStart ? start : end;
  const AcGePoint3d& last = fromStart ? end : start;
  double total = 0.0;
  for (std::size_t i = 1; i < samples.size(); ++i) total += samples[i - 1].distanceTo(samples[i]);
  out.clear();
  out.push_back(first);
  double along = 0.0;
  for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
    along += samples[i - 1].distanceTo(samples[i]);
    const double z = total > 0.0 ? first.z + (last.z - first.z) * along / total : first.z;
    out.emplace_back(samples[i].x, samples[i].y, z);
  }
  out.push_back(last);
  return true;
}

bool CSlopeConnection::keepFirstVertex(AcDb3dPolyline* polyline) {
  if (!polyline) return false;
  AcDbObjectIterator* it = polyline->vertexIterator();
  bool first = true;
  for (; it && !it->done(); it->step()) {
    if (first) {
      first = false;
      continue;
    }
    eraseEntity(it->objectId());
  }
  delete it;
  return true;
}

bool CSlopeConnection::buildCurve(AcDbObjectId& curveId, AcGePoint3d S, AcGePoint3d E, const AcGePoint3d& P,
                                  double rise) {
  if (flatPoint(S).isEqualTo(flatPoint(E))) return false;
  bool reversed = false;
  AcGeCircArc3d plan;
  AcGePoint3d M;
  AcDbEntity* curve = nullptr;
  if (curveId.isNull()) {
    if (!planArcThrough(plan, flatPoint(S), flatPoint(P), flatPoint(E), &reversed)) return false;
    AcDbEntity* made = nullptr;
    if (sameHeight(S, E))
      made = addEntity(new AcDbArc(AcGePoint3d(), 1.0, 0.0, 1.0), curveId);
    else
      made = addEntity(new AcDb3dPolyline(AcDb::k3dSimplePoly, {S, E}), curveId);
    if (!made) return false;
    curve = made;
    M = plan.evalPoint((plan.startAng() + plan.endAng()) * 0.5);
  } else {
    if (acdbOpenObject(curve, curveId, AcDb::kForWrite) != Acad::eOk) return false;
    AcGePoint3d A, B, C;
    AcGeCircArc3d old;
    if (!arcCurvePoints(curve, A, B, C) || !arcThrough(old, flatPoint(A), flatPoint(C), flatPoint(B))) {
      curve->close();
      return false;
    }
    M = old.evalPoint(old.paramOf(flatPoint(B)) * 0.5 + old.startAng() * 0.5);
    const AcGeTol tol = endTolerance(S, E);
    if (A.isEqualTo(E, tol) || B.isEqualTo(S, tol)) {
      std::swap(S, E);
      reversed = true;
    }
    const AcGePoint3d A2 = flatPoint(A), B2 = flatPoint(B);
    if (A.isEqualTo(S, tol) && B.isEqualTo(E, tol)) {
      if (!planArcThrough(plan, A2, M, B2)) {
        curve->close();
        return false;
      }
    } else {
      const AcGePoint3d K = A2 + (B2 - A2) * 0.5;
      const double turn = (B2 - A2).angleTo(M - A2, AcGeVector3d::kZAxis);
      const double h = turn >= M_PI ? M.distanceTo(K) : -M.distanceTo(K);
      const double oldChord = A2.distanceTo(B2);
      AcGePoint3d from, to;
      if (A.isEqualTo(S, tol)) {
        from = A2;
        to = flatPoint(E);
      } else if (B.isEqualTo(E, tol)) {
        from = flatPoint(S);
        to = B2;
      } else {
        curve->close();
        return false;
      }
      const AcGeVector3d chord = to - from;
      const AcGeVector3d right = chord.crossProduct(AcGeVector3d::kZAxis).normal();
      const AcGePoint3d middle = from + chord * 0.5 + right * (h * chord.length() / oldChord);
      if (!planArcThrough(plan, from, middle, to)) {
        curve->close();
        return false;
      }
      M = middle;
    }
  }
  if (sameHeight(S, E)) {
    auto* arc = AcDbArc::cast(curve);
    if (!arc) {
      curve->erase();
      curve->close();
      arc = addEntity(new AcDbArc(AcGePoint3d(), 1.0, 0.0, 1.0), curveId);
      if (!arc) return false;
      curve = arc;
    }
    setArcFromPlan(arc, plan, S.z);
  } else {
    std::vector<AcGePoint3d> points;
    if (!segmentArc(points, S, E, plan, rise)) {
      curve->close();
      return false;
    }
    auto* poly = AcDb3dPolyline::cast(curve);
    if (!poly) {
      curve->erase();
      curve->close();
      poly = addEntity(new AcDb3dPolyline(AcDb::k3dSimplePoly, points), curveId);
      if (!poly) return false;
      curve = poly;
    } else {
      setPolylineVertices(poly, points);
    }
  }
  const AcGeVector3d chord = flatPoint(E) - flatPoint(S);
  const double d =
      chord.length() > 0.0 ? std::fabs(chord.crossProduct(M - flatPoint(S)).z) / chord.length() : 0.0;
  m_sagitta = reversed ? d : -d;
  m_curveMiddle = flatPoint(M);
  curve->close();
  return true;
}

bool CSlopeConnection::splitCurve(AcDbCurve* curve, AcGePoint3d& X, AcDbObjectId& first, AcDbObjectId& second,
                                  double rise) {
  if (auto* arc = AcDbArc::cast(curve)) {
    AcGePoint3d A, B;
    arc->getStartPoint(A);
    arc->getEndPoint(B);
    if (X.isEqualTo(A) || X.isEqualTo(B)) {
      curve->close();
      return false;
    }
    double dX = 0.0, dB = 0.0, endParam = 0.0;
    if (arc->getDistAtPoint(X, dX) != Acad::eOk) {
      curve->close();
      return false;
    }
    arc->getEndParam(endParam);
    arc->getDistAtParam(endParam, dB);
    AcGePoint3d m1, m2;
    arc->getPointAtDist(dX / 2.0, m1);
    arc->getPointAtDist((dX + dB) / 2.0, m2);
    first = second = AcDbObjectId();
    buildCurve(first, A, X, m1, rise);
    buildCurve(second, X, B, m2, rise);
    curve->erase();
    curve->close();
    return true;
  }
  auto* poly = AcDb3dPolyline::cast(curve);
  if (!poly) {
    curve->close();
    return false;
  }
  AcGePoint3d F, L, C;
  AcGeCircArc3d plan;
  if (!arcCurvePoints(poly, F, L, C) || X.isEqualTo(F) || X.isEqualTo(L) ||
      !arcThrough(plan, flatPoint(F), flatPoint(C), flatPoint(L))) {
    curve->close();
    return false;
  }
  curve->erase();
  curve->close();
  const AcGeTol& tol = g_settings.pointTolerance;
  AcGePoint3d at = plan.closestPointTo(flatPoint(X), tol);
  const double t = plan.paramOf(at, tol) - plan.startAng();
  const double tL = plan.paramOf(flatPoint(L), tol) - plan.startAng();
  at.z = tL != 0.0 ? F.z + (L.z - F.z) * t / tL : F.z;
  const auto shape = [&](double param) { return plan.evalPoint(plan.startAng() + param); };
  auto* one = new AcDb3dPolyline(AcDb::k3dSimplePoly, {F, shape(t / 2.0), at});
  auto* two = new AcDb3dPolyline(AcDb::k3dSimplePoly, {at, shape((t + tL) / 2.0), L});
  if (addEntity(one, first)) one->close();
  if (addEntity(two, second)) two->close();
  X = at;
  return true;
}

bool CSlopeConnection::updateProjection() {
  const AcGePoint3d S = flatPoint(m_startPos), E = flatPoint(m_endPos);
  if (m_isArc) {
    AcGeCircArc3d plan;
    if (!planArcThrough(plan, S, m_curveMiddle, E)) return false;
    AcDbArc* arc = nullptr;
    if (m_projectionId.isNull()) {
      arc = addEntity(new AcDbArc(AcGePoint3d(), 1.0, 0.0, 1.0), m_projectionId);
      if (!arc) return false;
    } else if (acdbOpenObject(arc, m_projectionId, AcDb::kForWrite) != Acad::eOk) {
      return false;
    }
    setArcFromPlan(arc, plan, 0.0);
    arc->close();
    return true;
  }
  AcDbLine* line = nullptr;
  if (m_projectionId.isNull()) {
    line = addEntity(new AcDbLine(S, E), m_projectionId);
    if (!line) return false;
  } else if (acdbOpenObject(line, m_projectionId, AcDb::kForWrite) != Acad::eOk) {
    return false;
  }
  line->setStartPoint(S);
  line->setEndPoint(E);
  line->close();
  return true;
}

bool CSlopeConnection::updateDrawing() {
  createMissingEntities();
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
    m_projectionId = AcDbObjectId();
  }

  AcDbEntity* curve = line;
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

bool CSlopeConnection::updateGeometry(AcDbLine* line, AcDbPolyline* arrow, AcDbText* slopeText,
                                      AcDbText* distanceText, AcDbObjectId& arcId) {
  if (!m_isArc) {
    line->setStartPoint(m_startPos);
    line->setEndPoint(m_endPos);
  } else {
    buildCurve(arcId, m_startPos, m_endPos, m_arcMidPos, g_settings.RiseArc);
  }
  computeArrowPoints();
  if (m_fallDirection == 2) m_arrowVertexCount = 3;
  while (arrow->numVerts() > 0) arrow->removeVertexAt(arrow->numVerts() - 1);
  for (int i = 0; i < m_arrowVertexCount && i < static_cast<int>(m_arrowPoints.size()); ++i)
    arrow->addVertexAt(static_cast<unsigned>(i), m_arrowPoints[static_cast<std::size_t>(i)]);
  if (!m_arrowBulges.empty()) {
    for (unsigned i = 0; i < arrow->numVerts(); ++i) {
      arrow->setPointAt(i, m_arrowPoints[i]);
      if (m_isArc && i < m_arrowBulges.size()) arrow->setBulgeAt(i, m_arrowBulges[i]);
    }
  }
  for (unsigned segment = 0; segment < 2 && segment < arrow->numVerts(); ++segment)
    arrow->setWidthsAt(segment, 0.0, 0.0);
  if (!m_isArc) scaleArrow(arrow);
  if (g_settings.ArrowType == 0 && m_fallDirection != 2 && arrow->numVerts() > 1)
    arrow->setWidthsAt(1, 0.2 * arrowScale(), 0.0);
  updateTexts(slopeText, distanceText);
  return true;
}

bool CSlopeConnection::computeArrowPoints() {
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
    const AcGePoint2d A1 =
        P0 + u * ((L - m_arrowLength) / 2.0 + g_settings.ArrowXDir * g) + n * (g_settings.ArrowYDir * g);
    const AcGePoint2d A2 = A1 + u * m_arrowLength;
    const double h = m_headLength;
    const double span = A1.distanceTo(A2);
    AcGePoint2d tail = A1, tip = A2;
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
      put(4, tip);
      put(5, barb2);
    }
    return true;
  }
  AcGePoint2d high(m_startPos.x, m_startPos.y), low(m_endPos.x, m_endPos.y);
  if (!(m_startPos.z > m_endPos.z)) {
    std::swap(high, low);
    m_sagitta = -m_sagitta;
  }
  AcDbPolyline built;
  const double g = g_settings.GblFactor;
  if (!buildArcArrow(high, low, m_sagitta, g_settings.ArrowXDir * g, g_settings.ArrowYDir * g, built,
                     g_settings.ArrowType))
    return true;  // no arc through the points: the arrow keeps its points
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

bool CSlopeConnection::buildArcArrow(const AcGePoint2d& H, const AcGePoint2d& W, double q, double a, double b,
                                     AcDbPolyline& polyline, std::uint32_t type) {
  if (type > 2) return false;
  const AcGeVector2d d = W - H;
  if (d.length() == 0.0) return false;
  const AcGeVector2d m = d.perpVector().normal();
  const AcGePoint2d M = H + d / 2.0 + m * q;
  AcGeCircArc3d arc;
  if (!arcThrough(arc, to3d(H), to3d(M), to3d(W))) return false;
  const double sigma = arc.normal().z < 0.0 ? -1.0 : 1.0;
  const double R = arc.radius() + b;
  if (!(R > 0.0)) return false;
  const double s = arrowScale();
  const double middle = (arc.startAng() + arc.endAng()) / 2.0 + a / R;
  AcGeCircArc3d arrow(arc.center(), arc.normal(), arc.refVec(), R, middle - s / (2.0 * R),
                      middle + s / (2.0 * R));
  const double delta = arrow.endAng() - arrow.startAng();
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
    vertex(tip2, -headBulge);
    vertex(base2 + u * (0.1 * s), headBulge);
    if (type == 1) {
      vertex(tip2, -headBulge);
      vertex(base2 - u * (0.1 * s), 0.0);
    }
  }
  return true;
}

void CSlopeConnection::scaleArrow(AcDbPolyline* arrow) {
  if (m_arrowPoints.size() < 3) return;
  const AcGePoint3d centre((m_arrowPoints[0].x + m_arrowPoints[2].x) / 2.0,
                           (m_arrowPoints[0].y + m_arrowPoints[2].y) / 2.0, 0.0);
  const double s = arrowScale();
  if (s == 1.0) return;
  arrow->transformBy(AcGeMatrix3d::scaling(s, centre));
}

std::string CSlopeConnection::annotationText(int which) const {
  const CSlopeCalc calc;
  std::string value;
  if (which == 0) {
    double slope = 0.0;
    if (calc.slopeOf(m_startPos, m_endPos, slope, m_isArc ? m_arcId : AcDbObjectId()))
      formatSlope(slope, value, static_cast<int>(g_settings.SlopeDecimals));
    return g_settings.SlopePrefix + value + g_settings.SlopeSuffix;
  }
  if (which == 1) {
    double length = 0.0;
    if (!(m_isArc && calc.pathLength(m_arcId, m_startPos, m_endPos, length)))
      calc.distance(m_startPos, m_endPos, length);
    formatDistance(length, value);
    return g_settings.DistancePrefix + value + g_settings.DistanceSuffix;
  }
  return {};
}

bool CSlopeConnection::placeText(AcGePoint3d& position, double& rotation, int which, double offset) const {
  if (m_arrowPoints.size() < 3) return false;
  const bool rising = m_startPos.z < m_endPos.z;
  const AcGePoint2d E = rising ? m_arrowPoints[2] : m_arrowPoints[0];
  const AcGePoint2d F = rising ? m_arrowPoints[0] : m_arrowPoints[2];
  const double dx = F.x - E.x, dy = F.y - E.y;
  if (dx == 0.0) {
    rotation = E.y < F.y ? M_PI / 2.0 : 3.0 * M_PI / 2.0;
  } else {
    rotation = std::atan(std::fabs(dy) / dx);
    if (E.y > F.y) rotation = 2.0 * M_PI - rotation;
  }
  AcGeVector2d v = (rising && m_sagitta != 0.0) ? E - F : F - E;
  const double g = g_settings.GblFactor;
  if (which == 0) {
    offset += g_settings.SlopeHeight * g;
    if (m_sagitta < 0.0) v = -v;
  } else if (which == 1) {
    offset -= g_settings.DistanceHeight * g;
    if (m_sagitta >= 0.0) v = -v;
  }
  AcGePoint2d base((E.x + F.x) / 2.0, (E.y + F.y) / 2.0);
  AcGeCircArc3d arc;
  const auto p3 = [](const AcGePoint2d& p) { return AcGePoint3d(p.x, p.y, 0.0); };
  if (m_sagitta != 0.0 && arcThrough(arc, p3(m_arrowPoints[0]), p3(m_arrowPoints[1]), p3(m_arrowPoints[2]))) {
    const AcGePoint3d middle = arc.evalPoint(arc.paramOf(p3(m_arrowPoints[2])) * 0.5);
    base = AcGePoint2d(middle.x, middle.y);
  }
  if (v.length() == 0.0) return false;
  const AcGePoint2d at = base + v.perpVector().normal() * offset;
  position.x = at.x;
  position.y = at.y;
  return true;
}

void CSlopeConnection::placeKeptText(AcDbText* text) const {
  if (m_prevStart.isEqualTo(m_prevEnd)) return;
  AcGePoint3d A = flatPoint(m_prevStart), B = flatPoint(m_prevEnd);
  const AcGePoint3d C = flatPoint(m_prevMiddle);
  AcGePoint3d P0 = flatPoint(m_startPos), P1 = flatPoint(m_endPos);
  const AcGePoint3d Q = m_curveMiddle;
  if (m_isArc) {
    if ((B - A).crossProduct(B - C).z < 0.0) std::swap(A, B);
    if ((P1 - P0).crossProduct(P1 - Q).z < 0.0) std::swap(P0, P1);
  }
  const AcGePoint3d R = m_isArc ? C : A + (B - A) * 0.5;
  const AcGeVector3d d = flatPoint(text->alignmentPoint()) - R;
  const double alpha = ccwAngle(B - A, d);
  const double lambda = d.length();
  const AcGePoint3d R2 = m_isArc ? Q : P0 + (P1 - P0) * 0.5;
  AcGeVector3d d2 = (P1 - P0).normal();
  d2.rotateBy(alpha, AcGeVector3d::kZAxis);
  d2 *= lambda;
  const double beta = ccwAngle(B - A, P1 - P0);
  text->setRotation(text->rotation() + beta);
  text->setAlignmentPoint(R2 + d2);
  text->setPosition(R2 + d2);
}

void CSlopeConnection::updateTexts(AcDbText* slopeText, AcDbText* distanceText) {
  const double g = g_settings.GblFactor;
  styleText(slopeText, annotationText(0), g_settings.SlopeHeight * g, g_settings.SlopeFont);
  styleText(distanceText, annotationText(1), g_settings.DistanceHeight * g, g_settings.DistanceFont);
  const bool keep = g_settings.KeepTextPos != 0;
  if (keep && m_keepSlopeTextPos) {
    placeKeptText(slopeText);
  } else if (placeText(m_slopeTextPosition, m_slopeTextRotation, 0, g_settings.SlopeYDir * g)) {
    slopeText->setPosition(m_slopeTextPosition);
    slopeText->setRotation(m_slopeTextRotation);
    slopeText->setAlignmentPoint(m_slopeTextPosition);
  }
  const double distanceOffset = (g_settings.ArrowYDir + g_settings.SlopeYDir + g_settings.DistanceHeight) * g;
  if (keep && m_keepDistanceTextPos) {
    placeKeptText(distanceText);
  } else if (placeText(m_distanceTextPosition, m_distanceTextRotation, 1, distanceOffset)) {
    distanceText->setPosition(m_distanceTextPosition);
    distanceText->setRotation(m_distanceTextRotation);
    distanceText->setAlignmentPoint(m_distanceTextPosition);
  }
}
