// The slope arrow of a connection: straight beside a straight connection,
// curved beside an arc, in the shape and at the scale the settings give.
#include <algorithm>
#include <cmath>

#include "platform/cad/db/Polyline.h"
#include "platform/cad/ge/LinearEntity3d.h"
#include "platform/cad/ge/Matrix3d.h"
#include "spotheights/model/PlanArc.h"
#include "spotheights/model/SlopeCalc.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopeConnectionParts.h"
#include "spotheights/model/SlopeSettings.h"

using connectionparts::arrowScale;

namespace {

AcGePoint3d to3d(const AcGePoint2d& p) { return AcGePoint3d(p.x, p.y, 0.0); }

}  // namespace

// Stores the tail, the base of the head and the tip, then any barbs; the tip lies towards the
// lower end. The straight branch works with the unscaled m_arrowLength, while buildArcArrow
// applies arrowScale itself. The result is true even where the points stay as they were.
bool CSlopeConnection::computeArrowPoints() {
  // Appending puts a point at its index only because the indices come in rising order from 0.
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
    // The base of the head lies h from the tip. With span 10 and h 2, r is 4 and the base is 8
    // from A1; with the tip at A1, r is 0.25 and the base is 2 from A1.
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
    // The swap turns the chord's perpendicular round, so the sagitta changes sign to keep the arc
    // on its side. The member itself changes: placeText reads the new sign, and a second call
    // without a buildCurve in between could turn it back.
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

// Lays the arrow on an arc concentric with the one from H to W of sagitta q, with b added to the
// radius and the middle shifted by a along it. Every failure comes before the first vertex is
// added.
bool CSlopeConnection::buildArcArrow(const AcGePoint2d& H, const AcGePoint2d& W, double q, double a, double b,
                                     AcDbPolyline& polyline, std::uint32_t type) {
  if (type > 2) return false;
  const AcGeVector2d d = W - H;
  if (d.length() == 0.0) return false;
  const AcGeVector2d m = d.perpVector().normal();
  const AcGePoint2d M = H + d / 2.0 + m * q;
  AcGeCircArc3d arc;
  if (!arcThrough(arc, to3d(H), to3d(M), to3d(W))) return false;
  // The sign of a bulge gives the turning direction seen from +Z, so an arc whose normal points
  // down needs the opposite sign.
  const double sigma = arc.normal().z < 0.0 ? -1.0 : 1.0;
  const double R = arc.radius() + b;
  // A negative b as large as the radius leaves no arc; the negated test also stops a NaN.
  if (!(R > 0.0)) return false;
  const double s = arrowScale();
  // Dividing by R turns lengths into angles: with R 10, an a of 1 shifts the middle by 0.1 radian
  // and an s of 2 spans 0.2.
  const double middle = (arc.startAng() + arc.endAng()) / 2.0 + a / R;
  AcGeCircArc3d arrow(arc.center(), arc.normal(), arc.refVec(), R, middle - s / (2.0 * R),
                      middle + s / (2.0 * R));
  const double delta = arrow.endAng() - arrow.startAng();
  // A bulge is the tangent of a quarter of the segment's angle: the shaft takes 0.7 of delta,
  // hence 0.175, and the head 0.3, hence 0.075.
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
    // A vertex holds the bulge of the segment that follows it. The way back from the tip to a barb
    // runs against the arc, hence the minus.
    vertex(tip2, -headBulge);
    vertex(base2 + u * (0.1 * s), headBulge);
    if (type == 1) {
      vertex(tip2, -headBulge);
      vertex(base2 - u * (0.1 * s), 0.0);
    }
  }
  return true;
}

// Scales the entity about the midpoint of tail and tip, so the arrow stays centred; m_arrowPoints
// keep their unscaled values.
void CSlopeConnection::scaleArrow(AcDbPolyline* arrow) {
  if (m_arrowPoints.size() < 3) return;
  const AcGePoint3d centre((m_arrowPoints[0].x + m_arrowPoints[2].x) / 2.0,
                           (m_arrowPoints[0].y + m_arrowPoints[2].y) / 2.0, 0.0);
  const double s = arrowScale();
  if (s == 1.0) return;
  arrow->transformBy(AcGeMatrix3d::scaling(s, centre));
}
