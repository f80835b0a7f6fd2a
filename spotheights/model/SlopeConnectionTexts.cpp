// The slope and distance texts of a connection: what they say and where
// they stand beside the connection, or kept where the user moved them.
#include <algorithm>
#include <cmath>

#include "platform/cad/db/Text.h"
#include "platform/cad/ge/LinearEntity3d.h"
#include "spotheights/model/CurvePoints.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/PlanArc.h"
#include "spotheights/model/SlopeCalc.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopeSettings.h"

namespace {

// The counter-clockwise angle about +Z from one plan vector to another.
double ccwAngle(const AcGeVector3d& from, const AcGeVector3d& to) {
  // The difference of two atan2 values may be negative; a full turn brings it into 0 to 2 pi. From
  // 170 to -170 degrees gives -340, which becomes 20.
  const double a = std::atan2(to.y, to.x) - std::atan2(from.y, from.x);
  return a < 0.0 ? a + 2.0 * M_PI : a;
}

void styleText(AcDbText* text, const std::string& string, double height, const std::string& font) {
  text->setTextString(string.c_str());
  text->setHeight(height);
  AcDbObjectId style;
  if (getTextStyleId(font, style)) text->setTextStyle(style);
  // A centred text is placed by its alignment point, which is why the placing code sets that point
  // as well as the position.
  text->setHorizontalMode(AcDb::kTextCenter);
}

}  // namespace

// Gives the slope text for 0, the distance text for 1 and an empty string otherwise. When no slope
// can be found, only the prefix and suffix remain.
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
    // An arc is measured along its path; a straight connection, or an arc whose path length fails,
    // gets the distance between its ends.
    if (!(m_isArc && calc.pathLength(m_arcId, m_startPos, m_endPos, length)))
      calc.distance(m_startPos, m_endPos, length);
    formatDistance(length, value);
    return g_settings.DistancePrefix + value + g_settings.DistanceSuffix;
  }
  return {};
}

// Places a text from the arrow's points and the sagitta, so computeArrowPoints must have run. The
// slope text goes to the outer side of a curved connection and the distance text to the inner; on
// a straight one they take opposite sides. The height of position is left alone.
bool CSlopeConnection::placeText(AcGePoint3d& position, double& rotation, int which, double offset) const {
  if (m_arrowPoints.size() < 3) return false;
  const bool rising = m_startPos.z < m_endPos.z;
  // Where the ends differ in height, E to F runs from start to end, whichever way the arrow
  // points.
  const AcGePoint2d E = rising ? m_arrowPoints[2] : m_arrowPoints[0];
  const AcGePoint2d F = rising ? m_arrowPoints[0] : m_arrowPoints[2];
  const double dx = F.x - E.x, dy = F.y - E.y;
  if (dx == 0.0) {
    rotation = E.y < F.y ? M_PI / 2.0 : 3.0 * M_PI / 2.0;
  } else {
    // Dividing by the signed dx keeps the text from standing on its head: a direction of 135
    // degrees gives -45, and one of 225 gives 405, the same as 45.
    rotation = std::atan(std::fabs(dy) / dx);
    if (E.y > F.y) rotation = 2.0 * M_PI - rotation;
  }
  // On a curve, v runs from tail to tip, the direction to which the sign of m_sagitta refers after
  // computeArrowPoints.
  AcGeVector2d v = (rising && m_sagitta != 0.0) ? E - F : F - E;
  const double g = g_settings.GblFactor;
  if (which == 0) {
    offset += g_settings.SlopeHeight * g;
    if (m_sagitta < 0.0) v = -v;
  } else if (which == 1) {
    // Takes off the text height that updateTexts had added to the offset, leaving the arrow and
    // slope offsets.
    offset -= g_settings.DistanceHeight * g;
    if (m_sagitta >= 0.0) v = -v;
  }
  AcGePoint2d base((E.x + F.x) / 2.0, (E.y + F.y) / 2.0);
  AcGeCircArc3d arc;
  const auto p3 = [](const AcGePoint2d& p) { return AcGePoint3d(p.x, p.y, 0.0); };
  // On a curve the text is set off from the arrow's own arc, since the middle of the chord would
  // lie beside it.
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

// Carries a moved text along: its distance from the middle of the connection and its angle to the
// chord stay as they were before the change. If the chord turns by 30 degrees, the text moves
// round with it and turns by 30 too.
void CSlopeConnection::placeKeptText(AcDbText* text) const {
  if (m_prevStart.isEqualTo(m_prevEnd)) return;
  AcGePoint3d A = flatPoint(m_prevStart), B = flatPoint(m_prevEnd);
  const AcGePoint3d C = flatPoint(m_prevMiddle);
  AcGePoint3d P0 = flatPoint(m_startPos), P1 = flatPoint(m_endPos);
  const AcGePoint3d Q = m_curveMiddle;
  if (m_isArc) {
    // Both chords are ordered so that the middle lies to their right; otherwise exchanged ends
    // would throw the text to the other side of the arc.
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
  // The distance is not scaled, so a longer connection does not push the text away.
  d2 *= lambda;
  const double beta = ccwAngle(B - A, P1 - P0);
  text->setRotation(text->rotation() + beta);
  text->setAlignmentPoint(R2 + d2);
  text->setPosition(R2 + d2);
}

// Writes, styles and places both texts, which the caller has opened and must close. A text keeps
// its place only if the setting and its own flag both ask for it; if placeText fails, the text
// stays where it stands.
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
