/*
 * Converts slopes between the unit chosen by g_settings.SlopeType and a plain ratio of height to
 * length, and works out lengths, slopes and heights from pairs of points. The slope and height
 * methods take their length from lengthForSlope, which tries pathLength for an arc, falls back to
 * the straight distance and lets m_fixedLength replace either. Ratios pass between the calls free
 * of units: parseSlope and slopeFromDisplay make them, slopeToDisplay and formatSlope turn them
 * back. Where a bool function here returns false, its output keeps the value it had.
 */
#include "spotheights/model/SlopeCalc.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/Polyline2d.h"
#include "spotheights/model/CurvePoints.h"
#include "spotheights/model/PlanArc.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopeModel.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"

namespace {

// Measures a ratio against the global point tolerance, so that 1/r is not taken of a slope small
// enough to count as level.
bool tinyRatio(double r) { return std::fabs(r) < AcGeContext::gTol.equalPoint(); }

}  // namespace

// With DistanceType 0 the heights are dropped: (0,0,0) to (3,4,12) gives 5, otherwise 13. The
// points are copies, so the caller's heights stay.
bool CSlopeCalc::distance(AcGePoint3d p1, AcGePoint3d p2, double& out) const {
  if (g_settings.DistanceType == 0) p1.z = p2.z = 0.0;
  out = p1.distanceTo(p2);
  if (m_fixedLength != 0.0) out = m_fixedLength;
  return true;
}

double CSlopeCalc::planDistance(const AcGePoint3d& p1, const AcGePoint3d& p2) const {
  if (m_fixedLength != 0.0) return m_fixedLength;
  return flatPoint(p1).distanceTo(flatPoint(p2));
}

bool CSlopeCalc::parseDouble(const std::string& text, double& out) {
  if (text.empty()) {
    out = 0.0;
    return true;
  }
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "12.5 m" fails on what is left. The
  // finite test turns away "nan" and an overflow such as 1e999.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// Empty text passes parseDouble as 0 and so reads as level. A typed 5 becomes 0.05 for type 0 and
// 0.005 for type 1; a typed 20 becomes 0.05 for type 2.
bool CSlopeCalc::parseSlope(const std::string& text, double& ratio) {
  double v = 0.0;
  if (!parseDouble(text, v)) return false;
  switch (g_settings.SlopeType) {
    case 0:
      ratio = v * 0.01;
      return true;
    case 1:
      ratio = v * 0.001;
      return true;
    case 2:
      // 1:0 has no ratio; it reads as slopeFromDisplay reads it, level.
      ratio = v == 0.0 ? 0.0 : 1.0 / v;
      return true;
    case 3:
      ratio = v;
      return true;
    default:
      return false;
  }
}

bool slopeFromDisplay(double value, double& ratio) {
  switch (g_settings.SlopeType) {
    case 0:
      ratio = value * 0.01;
      return true;
    case 1:
      ratio = value * 0.001;
      return true;
    case 2:
      // Only 1:0 has no ratio; 1:-20 falls as steeply as 1:20 rises.
      ratio = std::fabs(value) <= 1e-10 ? 0.0 : 1.0 / value;
      return true;
    case 3:
      ratio = value;
      return true;
    default:
      return false;
  }
}

// The ratio 0.05 shows as 5, 50, 20 or 0.05 for types 0 to 3. Another type leaves value as the
// caller set it.
void slopeToDisplay(double ratio, double& value) {
  switch (g_settings.SlopeType) {
    case 0:
      value = 100.0 * ratio;
      break;
    case 1:
      value = 1000.0 * ratio;
      break;
    case 2:
      value = tinyRatio(ratio) ? 0.0 : 1.0 / ratio;
      break;
    case 3:
      value = ratio;
      break;
    default:
      break;
  }
}

// Measures along an arc shaped like the curve's, even when the points are not the curve's own
// ends. On false, lengthForSlope uses the straight distance instead.
bool CSlopeCalc::pathLength(AcDbObjectId curveId, const AcGePoint3d& p1, const AcGePoint3d& p2,
                            double& out) const {
  if (curveId.isNull()) return false;
  const AcGePoint3d P1 = flatPoint(p1), P2 = flatPoint(p2);
  // Points that coincide in plan give no chord direction for the arc built below.
  if (P1.isEqualTo(P2)) return false;
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, curveId, AcDb::kForRead) != Acad::eOk) return false;
  AcGePoint3d S, E, M;
  const bool isArcCurve = arcCurvePoints(entity, S, E, M);
  // Closed before the result is tested, so that none of the returns below leaves the entity open.
  entity->close();
  if (!isArcCurve) return false;
  const AcGePoint3d Sf = flatPoint(S), Ef = flatPoint(E), Mf = flatPoint(M);
  AcGeCircArc3d a0;
  if (!arcThrough(a0, Sf, Mf, Ef)) return false;
  const AcGePoint3d middle = a0.evalPoint(a0.paramOf(Ef) * 0.5);
  const AcGePoint3d chordMiddle = Sf + (Ef - Sf) * 0.5;
  const double h = middle.distanceTo(chordMiddle);
  const double chord = Sf.distanceTo(Ef);
  if (chord == 0.0) return false;
  // The bulge grows with the chord: a curve with chord 10 and bulge 2 gives k = 0.5 and a bulge of
  // 1 between points 5 apart. Which side it lies on does not change the length.
  const double k = P1.distanceTo(P2) / chord;
  const AcGeVector3d u = (P2 - P1).crossProduct(AcGeVector3d::kZAxis).normal();
  const AcGePoint3d M3 = P1 + (P2 - P1) * 0.5 + u * (h * k);
  AcGeCircArc3d arc;
  if (!arcThrough(arc, P1, M3, P2)) return false;
  // Only a sloping arc measured in 3D needs segments; its length is then the sum of the straight
  // pieces that segmentArc returns.
  if (std::fabs(p1.z - p2.z) >= 1e-8 && g_settings.DistanceType != 0) {
    std::vector<AcGePoint3d> points;
    if (!CSlopeConnection::segmentArc(points, p1, p2, arc, g_settings.RiseArc) || points.size() < 2)
      return false;
    double sum = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) sum += points[i - 1].distanceTo(points[i]);
    if (sum == 0.0) return false;
    out = sum;
    return true;
  }
  out = arc.length(arc.paramOf(arc.startPoint()), arc.paramOf(arc.endPoint()));
  return true;
}

// Callers pass flattened points, so both heights are equal and pathLength returns the plan length
// of the arc, whatever DistanceType says.
double CSlopeCalc::lengthForSlope(const AcGePoint3d& P1, const AcGePoint3d& P2, AcDbObjectId curveId) const {
  double length = 0.0;
  if (!pathLength(curveId, P1, P2, length)) length = P1.distanceTo(P2);
  if (m_fixedLength != 0.0) length = m_fixedLength;
  return length;
}

// The slope has no sign: 2 of height over a length of 50 gives 0.04 in either direction. A length
// below the tolerance is refused before the division.
bool CSlopeCalc::slopeOf(const AcGePoint3d& p1, const AcGePoint3d& p2, double& out,
                         AcDbObjectId curveId) const {
  const double dz = std::fabs(p1.z - p2.z);
  const double length = lengthForSlope(flatPoint(p1), flatPoint(p2), curveId);
  if (std::fabs(length) < AcGeContext::gTol.equalPoint()) return false;
  out = dz / length;
  return true;
}

// Signed counterpart of slopeOf: with upward set the result is positive when p1 is the higher
// point, and without it when p2 is.
bool CSlopeCalc::partOfRise(const AcGePoint3d& p1, const AcGePoint3d& p2, bool upward, double& out,
                            AcDbObjectId curveId) const {
  const double dz = p1.z - p2.z;
  const double length = lengthForSlope(flatPoint(p1), flatPoint(p2), curveId);
  if (std::fabs(length) < AcGeContext::gTol.equalPoint()) return false;
  out = (upward ? 1.0 : -1.0) * dz / length;
  return true;
}

// The height p2 comes in with is ignored and overwritten. From height 100, a slope of 0.02 over 50
// gives 99 when falling and 101 when not.
double CSlopeCalc::heightAtLength(AcGePoint3d p1, AcGePoint3d& p2, double slope, bool falling,
                                  AcDbObjectId curveId) const {
  const double z1 = p1.z;
  p1.z = 0.0;
  p2.z = 0.0;
  const double length = lengthForSlope(p1, p2, curveId);
  p2.z = z1 + (falling ? -1.0 : 1.0) * slope * length;
  return p2.z;
}

// The height p2 already has picks the direction, so it must be set before the call. From 10
// towards 12, a slope of 0.05 over 20 gives 11; equal heights count as falling and give 9.
double CSlopeCalc::heightAtLengthDir(AcGePoint3d p1, AcGePoint3d& p2, double slope,
                                     AcDbObjectId curveId) const {
  const double z1 = p1.z, z2 = p2.z;
  const double length = lengthForSlope(flatPoint(p1), flatPoint(p2), curveId);
  p2.z = z1 < z2 ? z1 + slope * length : z1 - slope * length;
  return p2.z;
}

// Both points must exist. Without a common connection the null id makes slopeOf measure straight.
bool CSlopeCalc::slopeBetweenPoints(CSlopePoint* a, CSlopePoint* b, double& out) const {
  const CSlopeConnection* c = commonConnection(a, b);
  return slopeOf(a->position(), b->position(), out, c ? c->m_arcId : AcDbObjectId());
}

bool heightDifference(const CSlopePoint& a, const CSlopePoint& b, double& out) {
  out = std::fabs(a.position().z - b.position().z);
  return true;
}

bool deltaH(const AcGePoint3d& p1, const AcGePoint3d& p2, double& out) {
  out = p1.z - p2.z;
  return true;
}

bool fitYToSlope(const AcGePoint3d& a, AcGePoint3d& b, double slope) {
  // B keeps its place on the line from A through B in plan: it only moves
  // along it, to the plan distance at which its height difference to A
  // makes the slope. Moving B across that line would bend a common line.
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double d = std::hypot(dx, dy);
  const double tolerance = g_settings.pointTolerance.equalPoint();
  // Written as a negated comparison so that a NaN distance is refused too.
  if (!(d > tolerance) || slope == 0.0 || !std::isfinite(slope)) return false;
  const double length = std::fabs(b.z - a.z) / std::fabs(slope);
  // A level pair fits no slope but at A itself, where B would merge with it.
  if (!std::isfinite(length) || !(length > tolerance)) return false;
  // With a at (0,0,10), b at (10,0,12) and slope 0.1, the length is 20 and d is 10, so b moves to
  // x = 20.
  b.x = a.x + dx * (length / d);
  b.y = a.y + dy * (length / d);
  return true;
}

// The largest double has 309 digits before the point, which leaves room for decimals in the
// buffer; snprintf cuts off anything longer.
void formatNumber(double value, std::string& out, int decimals, char) {
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  out = text;
}

void formatDistance(double value, std::string& out) {
  formatNumber(value, out, static_cast<int>(g_settings.DistanceDecimals));
}

void formatSlope(double ratio, std::string& out, int decimals) {
  switch (g_settings.SlopeType) {
    case 0:
      formatNumber(100.0 * ratio, out, decimals);
      break;
    case 1:
      formatNumber(1000.0 * ratio, out, decimals);
      break;
    case 2:
      // A level line has no n: it is written 1:0, which reads back as level
      // wherever a slope is typed.
      formatNumber(tinyRatio(ratio) ? 0.0 : 1.0 / ratio, out, decimals);
      break;
    case 3:
      formatNumber(ratio, out, decimals);
      break;
    default:
      break;
  }
}

// The unit comes from the caller, not from g_settings.SlopeType, so a label can be made for a unit
// that is not the current one.
void slopeUnitLabel(std::string& out, unsigned unit) {
  switch (unit) {
    case 0:
      out = "[%]";
      break;
    case 1:
      out = "[\xE2\x80\xB0]";  // the per-mille sign
      break;
    case 2:
      out = "[1:n]";
      break;
    case 3:
      out = "[n:1]";
      break;
    default:
      out.clear();
  }
}
