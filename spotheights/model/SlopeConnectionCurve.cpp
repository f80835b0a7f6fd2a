// The curve of a connection: a 3D line, or for an arc an arc entity or a 3D
// polyline of segments along the plan arc when the ends lie at different
// heights; its split at a point; and the connection's flat projection.
#include <algorithm>
#include <cmath>

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/Entity.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/ge/LinearEntity3d.h"
#include "platform/cad/ge/Polyline3d.h"
#include "spotheights/model/CurvePoints.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/PlanArc.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopeConnectionParts.h"
#include "spotheights/model/SlopeSettings.h"

using connectionparts::addEntity;

namespace {

// At most this many segments replace an arc, whatever the rise on arc says.
constexpr int kMaxArcSegments = 1000;
// Ends closer in height than this count as level, which decides between an arc entity and a 3D
// polyline in buildCurve.
constexpr double kHeightTolerance = 1e-8;

bool sameHeight(const AcGePoint3d& a, const AcGePoint3d& b) {
  return std::fabs(a.z - b.z) < kHeightTolerance;
}

// The tolerance grows with the distance of the ends: 1000 units apart, points within 0.00001 are
// the same.
AcGeTol endTolerance(const AcGePoint3d& s, const AcGePoint3d& e) {
  AcGeTol tol;
  tol.setEqualPoint(1e-8 * s.distanceTo(e));
  return tol;
}

// Sets an arc entity from a plan arc (normal +Z), at the given height.
void setArcFromPlan(AcDbArc* arc, const AcGeCircArc3d& plan, double height) {
  const AcGePoint3d c = plan.center();
  // The plan arc measures its angles from its reference vector, the entity from the X axis, so the
  // direction of that vector is added to both. With the vector along +Y, a start angle of 0
  // becomes a quarter turn.
  const double refAngle = std::atan2(plan.refVec().y, plan.refVec().x);
  arc->setNormal(AcGeVector3d(0.0, 0.0, 1.0));
  arc->setCenter(AcGePoint3d(c.x, c.y, height));
  arc->setRadius(plan.radius());
  arc->setStartAngle(plan.startAng() + refAngle);
  arc->setEndAngle(plan.endAng() + refAngle);
}

// Replaces every vertex of an open 3D polyline by the points.
void setPolylineVertices(AcDb3dPolyline* poly, const std::vector<AcGePoint3d>& points) {
  // The first vertex is kept and moved rather than erased, so the entity and its id survive; the
  // remaining points are appended behind it.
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
    // A vertex that was refused still belongs to this function and is deleted; an appended one
    // belongs to the drawing and only has to be closed.
    if (poly->appendVertex(vertex) != Acad::eOk)
      delete vertex;
    else
      vertex->close();
  }
}

}  // namespace

// Turns a plan arc into points for a 3D polyline. They follow the direction of the plan arc, which
// may run from end to start, and their heights go evenly from one end to the other.
bool CSlopeConnection::segmentArc(std::vector<AcGePoint3d>& out, const AcGePoint3d& start,
                                  const AcGePoint3d& end, const AcGeCircArc3d& planArc, double rise) {
  const double r = planArc.radius();
  const double sweep = planArc.endAng() - planArc.startAng();
  int n = 2;
  if (!(rise > 0.0) || !std::isfinite(rise)) {
    // No rise (or none that is a number) asks for the finest segmentation.
    n = kMaxArcSegments;
  } else if (r / 2.0 > rise) {
    // Half the angle of a chord whose rise is the given one, from the half chord sqrt(2*r*rise -
    // rise^2). With r 10 and rise 0.1 it is about 0.1415, so a quarter circle gives 5.55, cut to 5
    // segments.
    const double halfAngle = std::asin(std::sqrt(2.0 * r * rise - rise * rise) / r);
    const double count = std::fabs((sweep / 2.0) / halfAngle);
    // The cap is applied before the cast, so a huge count cannot overflow the int.
    n = std::isfinite(count) ? static_cast<int>(std::min(count, static_cast<double>(kMaxArcSegments))) : 2;
    // Two segments at least leave one point between the ends, without which the bend would be
    // lost.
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
  // The ends are the given points and not the samples, so the curve meets its points exactly and
  // has their heights.
  out.push_back(first);
  double along = 0.0;
  for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
    along += samples[i - 1].distanceTo(samples[i]);
    // The height follows the length covered so far: from 10 to 12 in four equal segments, the
    // inner points get 10.5, 11 and 11.5.
    const double z = total > 0.0 ? first.z + (last.z - first.z) * along / total : first.z;
    out.emplace_back(samples[i].x, samples[i].y, z);
  }
  out.push_back(last);
  return true;
}

// Erases every vertex but the first, which setPolylineVertices then moves; only a null polyline
// gives false.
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

// Makes the curve when curveId is null, with P giving the bend, or else refits the existing one,
// which keeps its own bend and ignores P. The entity kind follows the heights of the ends, so
// curveId may change. Success also sets m_sagitta and m_curveMiddle, which the arrow, the texts
// and the projection rely on.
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
    // The entity is only a start: its real geometry is set at the end of the function, in the same
    // steps that serve an existing curve.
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
    // The stored curve may run against the caller's direction; S and E are swapped to match it,
    // and the swap is remembered for the sign of the sagitta.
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
      // The distance of the arc's middle from the chord, positive when the middle lies to the
      // right of A to B.
      const double h = turn >= M_PI ? M.distanceTo(K) : -M.distanceTo(K);
      const double oldChord = A2.distanceTo(B2);
      AcGePoint3d from, to;
      // One end has moved, in plan or in height; the other must still be in place to tell which.
      // If neither is, the refit fails.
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
      // The sagitta grows with the chord, so the arc keeps its shape: a chord of 10 with a rise of
      // 2, stretched to 15, gets a rise of 3.
      const AcGePoint3d middle = from + chord * 0.5 + right * (h * chord.length() / oldChord);
      if (!planArcThrough(plan, from, middle, to)) {
        curve->close();
        return false;
      }
      M = middle;
    }
  }
  if (sameHeight(S, E)) {
    // A change between level and sloping ends needs the other kind of entity: the old one is
    // erased and curveId takes the new id, or null if the new one cannot be added.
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
  // The cross product over the chord length is the distance of M from the chord. Its sign is
  // relative to the caller's order of the ends, not to the swapped one.
  const double d =
      chord.length() > 0.0 ? std::fabs(chord.crossProduct(M - flatPoint(S)).z) / chord.length() : 0.0;
  m_sagitta = reversed ? d : -d;
  m_curveMiddle = flatPoint(M);
  curve->close();
  return true;
}

// Replaces the curve by two that meet at X. The curve must be open for write and is closed on
// every path, so the caller must not close it again; on failure it is not erased.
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
    // The middle of each half, measured along the arc: for length 10 split at 4, they lie at 2 and
    // 7.
    arc->getPointAtDist(dX / 2.0, m1);
    arc->getPointAtDist((dX + dB) / 2.0, m2);
    first = second = AcDbObjectId();
    // The null ids make buildCurve create new entities. Each success overwrites m_sagitta and
    // m_curveMiddle, so afterwards they describe a half and not the whole.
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
  // X is moved onto the plan arc, and its height is taken from the share of the angle passed: a
  // quarter of the way from 10 to 14 gives 11.
  AcGePoint3d at = plan.closestPointTo(flatPoint(X), tol);
  const double t = plan.paramOf(at, tol) - plan.startAng();
  const double tL = plan.paramOf(flatPoint(L), tol) - plan.startAng();
  at.z = tL != 0.0 ? F.z + (L.z - F.z) * t / tL : F.z;
  const auto shape = [&](double param) { return plan.evalPoint(plan.startAng() + param); };
  // Three points are enough to fix the arc of a half, so rise plays no part here.
  auto* one = new AcDb3dPolyline(AcDb::k3dSimplePoly, {F, shape(t / 2.0), at});
  auto* two = new AcDb3dPolyline(AcDb::k3dSimplePoly, {at, shape((t + tL) / 2.0), L});
  if (addEntity(one, first)) one->close();
  if (addEntity(two, second)) two->close();
  // The caller gets back the point where the halves really meet, which may differ from the one it
  // passed.
  X = at;
  return true;
}

// Draws the connection at height 0, creating the entity on the first call and changing it in place
// later, so its id stays. For an arc, buildCurve must have set m_curveMiddle first.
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
