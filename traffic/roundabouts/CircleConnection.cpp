/*
 * Connects the left and right edge of a road to a roundabout circle with one fillet arc each. The
 * picks leave object ids in context.sharedIds and radii in the CircleConState;
 * constructCircleConnection reads both and runs connectHalf once for the exit and once for the
 * entry. Each run rates the two ends of its edge in plan, lets chooseEdgeEnd take one and builds
 * the arc from a shifted line and an enlarged circle. Edge ends tied to an arc are collected in
 * one list, so that a No to the keep question undoes both halves together.
 */
#include "traffic/roundabouts/CircleConnection.h"

#include <cmath>
#include <string>
#include <vector>

#include "framework/MsgBox.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "platform/win/MessageBox.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/FieldValues.h"
#include "traffic/GeometryToolkit.h"
#include "traffic/SettingKeys.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"

namespace trf {

namespace {

constexpr std::size_t kSlots = 3;

struct HalfTexts {
  const char* notPossible;
  const char* interval;
  const char* disc;
};

HalfTexts halfTexts(ConnectionHalf half) {
  if (half == ConnectionHalf::Exit)
    return {key::MsgNoExitCircleConnection, key::ErrExitRadiusInterval, key::ErrDiscBesideLeftEdge};
  return {key::MsgNoEntryCircleConnection, key::ErrEntryRadiusInterval, key::ErrDiscBesideRightEdge};
}

// The unit normal of v on the half's fillet side.
AcGeVector3d filletNormal(const AcGeVector3d& v, ConnectionHalf half) {
  // v has to point towards the roundabout, because left and right are taken along it; a reversed
  // vector would put the fillet on the other side of the edge.
  const AcGeVector3d unit = unitPlanVector(v);
  return half == ConnectionHalf::Exit ? perpLeft(unit) : perpRight(unit);
}

double dot(const AcGeVector3d& a, const AcGeVector3d& b) { return a.x * b.x + a.y * b.y; }

// Places the circle's centre beside the edge line. With r = 15, fillet = 20 and B farther from the
// centre than |s|: s = 25 gives -1, s = 18 gives 1, s = 10 or -10 gives 2 and s = -16 gives -2. s
// = 20 meets none of the tests and gives 0.
int sideCode(const EdgeEndRating& e, double r, double fillet) {
  if (e.s > fillet) return e.dB >= e.s ? -1 : -2;
  // dB equals |s| when the foot of the perpendicular falls on B itself, so the edge does not run
  // from B towards the circle.
  if (std::fabs(e.s) >= e.dB) return -2;
  if (e.s < -r) return -2;
  if (r < e.s && e.s < fillet) return 1;
  if (std::fabs(e.s) <= r) return 2;
  return 0;
}

bool usable(const EdgeEndRating& e) { return e.side > 0 && e.reach > 0; }

// Only ever grows the list, so ids already picked survive; the callers index slots 0 to 2 right
// after it.
void ensureSlots(cTrafficDocCntx& context) {
  if (context.sharedIds.size() < kSlots) context.sharedIds.resize(kSlots);
}

// One half of the construction; the arc's id, or null when the half failed
// (its message, if any, shown).
AcDbObjectId connectHalf(ConnectionHalf half, AcDbObjectId edge, double fillet, const AcGePoint3d& centre,
                         double r, bool tie, std::vector<MovedEnd>& moved) {
  const HalfTexts texts = halfTexts(half);
  // An edge that was not picked ends its half without a message, which lets a single edge be
  // connected.
  if (edge.isNull()) return AcDbObjectId();
  AcGePoint3d v0, v1, vn, vn1;
  if (!getEndSegments(v0, v1, vn, vn1, edge)) return AcDbObjectId();
  // Rated and built in plan; the edge's own heights stay with the edge.
  for (AcGePoint3d* p : {&v0, &v1, &vn, &vn1}) p->z = 0.0;
  const EdgeEndRating start = rateEdgeEnd(v0, v1, centre, r, fillet, half);
  const EdgeEndRating last = rateEdgeEnd(vn, vn1, centre, r, fillet, half);
  const int chosen = chooseEdgeEnd(start, last);
  const EdgeEndRating& rating = chosen == 0 ? start : last;
  const std::string notPossible = tx(texts.notPossible);
  if (rating.side < 0 || rating.reach < 0) {
    if (rating.side == -1)
      msgBoxInfo(ov::fw::formatText("%s\n%s %.3f %s %.3f %s", notPossible.c_str(), tx(texts.interval).c_str(),
                                    rating.gap, tx(key::ErrRadiusInterval2).c_str(), rating.dB,
                                    tx(key::ErrRadiusInterval3).c_str()));
    else if (rating.side == -2)
      msgBoxInfo(notPossible + "\n" + tx(texts.disc));
    else
      msgBoxInfo(notPossible);
    return AcDbObjectId();
  }
  const AcGePoint3d& e = chosen == 0 ? v0 : vn;
  const AcGePoint3d& n = chosen == 0 ? v1 : vn1;
  // w points from the edge line to the fillet's centre. An arc touching the line has its centre
  // fillet away from it, and one touching the circle from outside has its centre r + fillet from
  // the circle's centre, so m is where the shifted line meets the enlarged circle. With r = 15 and
  // fillet = 10, m lies 25 from the centre and onCircle 15.
  const AcGeVector3d w = filletNormal(planVector(n, e), half);
  AcGePoint3d m;
  double t = 0.0;
  // A radius of 0 or less (from a settings file) has no arc.
  if (!(fillet > 0.0) || !intersectLineCircle(m, t, n + w * fillet, e + w * fillet, centre, r + fillet)) {
    msgBoxInfo(notPossible);
    return AcDbObjectId();
  }
  // Seen from m, one tangent point lies along u and the other along -w, both at the distance
  // fillet; alpha is the angle between these directions.
  const AcGeVector3d u = unitPlanVector(planVector(m, centre));
  const double alpha = vectorAngle(-w, u);
  const AcGePoint3d onCircle = m + u * fillet;
  const AcGePoint3d onEdge = m - w * fillet;
  double bulge = arcBulge(onCircle, onEdge, alpha, fillet);
  // Both polylines run from the circle to the edge, but the exit is the mirror image of the entry,
  // so its arc bends the other way.
  if (half == ConnectionHalf::Exit) bulge = -bulge;
  AcDbObjectId arc;
  addLwPolyline(arc, {onCircle, onEdge}, {bulge, 0.0}, false);
  if (tie) tieCurveEnd(moved, onEdge, edge, chosen == 1);
  return arc;
}

}  // namespace

// Measures along the line from B towards A: s1 is the position of the foot, s2 that of A, and q1
// and q2 are half the chords cut by the circles of radius fillet + r and r. With r = 15, fillet =
// 10, the line through the centre and s1 = 100, q1 is 25 and q2 is 15: A at 70 gives reach 5, at
// 80 gives 4, at 100 gives 3, at 120 gives 2 and at 130 gives 1.
EdgeEndRating rateEdgeEnd(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& centre, double r,
                          double fillet, ConnectionHalf half) {
  EdgeEndRating e;
  const AcGeVector3d along = unitPlanVector(planVector(b, a));
  e.dB = planDistance(b, centre);
  double t = 0.0;
  projectOnLine(t, e.foot, centre, b, along);
  const double h = planDistance(e.foot, centre);
  e.s = dot(planVector(e.foot, centre), filletNormal(along, half)) >= 0.0 ? h : -h;
  e.gap = std::max(std::fabs(e.s) - r, 0.0);
  // An end of no length has no direction: rated like a disc beside the edge.
  if (along.x == 0.0 && along.y == 0.0) {
    e.side = -2;
    e.reach = -2;
    return e;
  }
  e.side = sideCode(e, r, fillet);
  const double s1 = signedPlanDistance(b, e.foot, along);
  const double s2 = planDistance(a, b);
  const double outer = (fillet + r) * (fillet + r) - h * h;
  const double inner = r * r - h * h;
  // A value of 0 or less means the line misses or just touches that circle, and the half chord
  // becomes 0 instead of the root of a negative number.
  const double q1 = outer > 0.0 ? std::sqrt(outer) : 0.0;
  const double q2 = inner > 0.0 ? std::sqrt(inner) : 0.0;
  if (s1 <= 0.0)
    e.reach = -2;
  else if (s1 <= q1)
    e.reach = -1;
  else if (s1 - q1 >= s2)
    e.reach = 5;
  else if (s1 - q2 >= s2)
    e.reach = 4;
  else if (s1 + q2 >= s2)
    e.reach = 3;
  else if (s1 + q1 >= s2)
    e.reach = 2;
  else
    e.reach = 1;
  // Negative once A lies past the near crossing: 100 - 15 - 90 = -5.
  e.margin = q2 > 0.0 ? s1 - q2 - s2 : 0.0;
  return e;
}

// A usable end beats one that is not. Between two usable ends reach decides, then side, margin and
// |s|, the larger value winning each time; the start end takes a complete tie.
int chooseEdgeEnd(const EdgeEndRating& start, const EdgeEndRating& last) {
  const bool first = usable(start), second = usable(last);
  if (first != second) return first ? 0 : 1;
  if (first) {
    if (start.reach != last.reach) return start.reach > last.reach ? 0 : 1;
    if (start.side != last.side) return start.side > last.side ? 0 : 1;
    if (start.margin != last.margin) return start.margin > last.margin ? 0 : 1;
    if (std::fabs(start.s) != std::fabs(last.s)) return std::fabs(start.s) > std::fabs(last.s) ? 0 : 1;
    return 0;
  }
  // Neither is usable: the choice decides only whose failure is reported.
  if (start.side < 0 && last.side < 0) return last.side > start.side ? 1 : 0;
  // A side code of 0 or less is reported ahead of a mere reach failure. With both sides positive,
  // reach -1 wins over -2.
  if (start.side <= 0) return 0;
  if (last.side <= 0) return 1;
  return last.reach > start.reach ? 1 : 0;
}

// The command's settings keys, in the order a new settings file gets them.
constexpr SettingKey<CircleConState> kCircleConSettingKeys[] = {
    {"CircleConDlgPosX", "30", [](CircleConState& s) -> SettingField { return &s.dialog.x; },
     kScreenPositions},
    {"CircleConDlgPosY", "10", [](CircleConState& s) -> SettingField { return &s.dialog.y; },
     kScreenPositions},
    {"CircleConGatewayIn", "1.0", [](CircleConState& s) -> SettingField { return &s.entryRadius; },
     kPositiveLengths},
    {"CircleConGatewayOut", "1.0", [](CircleConState& s) -> SettingField { return &s.exitRadius; },
     kPositiveLengths},
    {"CircleConBindArch", "1", [](CircleConState& s) -> SettingField { return &s.tieArc; }},
};

// Reading and writing share one key table, so an entry added there takes part in both.
void readCircleConSettings(cTrafficDocCntx& context) {
  CircleConState& s = context.circleCon;
  context.OpenCommandSettings(Command::CirCon);
  readSettingKeys(context, s, kCircleConSettingKeys);
  context.Close();
}

void writeCircleConSettings(cTrafficDocCntx& context) {
  CircleConState& s = context.circleCon;
  context.OpenCommandSettings(Command::CirCon);
  writeSettingKeys(context, s, kCircleConSettingKeys);
  context.Close();
}

bool pickConnectionElement(cTrafficDocCntx& context, int kind) {
  ensureSlots(context);
  if (kind == 2 || kind == 3) {
    acutPrintf("%s\n", tx(key::MsgReferenceLineEdgeIn).c_str());
    AcDbObjectId id;
    if (!selectReferenceLine(id, "Traffic", "kvz_para")) return false;
    context.sharedIds[kind - 1] = id;
    return true;
  }
  acutPrintf("\n%s\n", tx(key::MsgSelectCircleBorder).c_str());
  for (;;) {
    ads_name name;
    ads_point picked;
    const int answer = acedEntSel(tx(key::MsgSelectCircleOrArc).c_str(), name, picked);
    // RTERROR is also the answer to a pick on empty ground, so it leads to another prompt; a
    // cancel leaves the loop.
    if (answer != RTNORM && answer != RTERROR) return false;
    AcDbObjectId id;
    AcDbEntity* entity = nullptr;
    if (answer == RTNORM && acdbGetObjectId(id, name) == Acad::eOk &&
        acdbOpenObject(entity, id, AcDb::kForRead) == Acad::eOk) {
      const bool round = AcDbCircle::cast(entity) || AcDbArc::cast(entity);
      // Closed whatever its type, since an entity left open would block later opens for writing.
      entity->close();
      if (round) {
        context.sharedIds[0] = id;
        return true;
      }
    }
    acutPrintf("%s\n", tx(key::ErrIncorrectElementSelected).c_str());
  }
}

// The flag selects only the prompt. radius is written after the value has passed the range check;
// until then the caller's value stands.
void pickConnectionRadius(double& radius, bool entry) {
  double value = 0.0;
  const char* prompt = entry ? key::MsgRadiusForRoundaboutEntry : key::MsgRadiusForRoundaboutExit;
  if (getDistByPoints(value, tx(prompt).c_str(), "") && value > 0.0) {
    if (checkFieldValue(value, kPositiveLengths)) radius = value;
    return;
  }
  msgBoxInfo(tx(key::MsgNoRadiusDefined));
}

bool constructCircleConnection(cTrafficDocCntx& context) {
  ensureSlots(context);
  const CircleConState& s = context.circleCon;
  AcGePoint3d centre;
  double r = 0.0;
  if (!getCircleOrArc(r, centre, context.sharedIds[0])) return false;
  std::vector<MovedEnd> moved;
  const AcDbObjectId exitArc =
      connectHalf(ConnectionHalf::Exit, context.sharedIds[1], s.exitRadius, centre, r, s.tieArc, moved);
  const AcDbObjectId entryArc =
      connectHalf(ConnectionHalf::Entry, context.sharedIds[2], s.entryRadius, centre, r, s.tieArc, moved);
  acedCommand(RTSTR, "_.regen", RTNONE);
  // One failed half does not stop the other; the question is skipped only when neither produced an
  // arc.
  if (exitArc.isNull() && entryArc.isNull()) return false;
  if (msgBox(tx(key::MsgAcceptConstruction), MB_YESNO) != IDNO) return false;
  eraseEntity(entryArc);
  eraseEntity(exitArc);
  putBackEnds(moved);
  acedCommand(RTSTR, "_.regen", RTNONE);
  return false;
}

}  // namespace trf
