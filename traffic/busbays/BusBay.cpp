/*
 * Reads and writes the bus bay's settings, takes its position from a picked line and draws its
 * outline. The work is done on the BusBayState of the given document context: the pick leaves
 * start and direction there and the line's id in sharedIds[0], and constructBusBay takes them up
 * together with the working parameters. The pick must therefore come before the construction,
 * which returns false without a line. Of the ten parameter sets only set 0 goes to and from the
 * settings file.
 */
#include "traffic/busbays/BusBay.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "framework/MsgBox.h"
#include "framework/OvInvoce.h"
#include "framework/SysVarSave.h"
#include "framework/TextFormat.h"
#include "platform/cad/db/Curve.h"
#include "platform/cad/db/Entity.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Input.h"
#include "platform/win/MessageBox.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/GeometryToolkit.h"
#include "traffic/SettingKeys.h"
#include "traffic/TextHeight.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficLayers.h"
#include "traffic/TrafficTexts.h"

namespace trf {

namespace {

struct BusBayType {
  const char* name;
  BusBayParameters values;
};

constexpr BusBayType kTypes[10] = {
    {"benutzerdefiniert", {30, 12, 40, 3, 8.2028, 30, 30, 40}},
    {"Einzelbus - 30 km/h", {16, 12, 12.5, 2.5, 40, 30, 30, 40}},
    {"Einzelbus - 40 km/h", {16, 12, 12.5, 3, 40, 30, 30, 40}},
    {"Einzelbus - 50 km/h", {25, 12, 15, 3, 80, 60, 20, 40}},
    {"2 Einzelbusse - 30 km/h", {16, 25, 12.5, 2.5, 40, 30, 30, 40}},
    {"2 Einzelbusse - 40 km/h", {16, 25, 12.5, 3, 40, 30, 30, 40}},
    {"2 Einzelbusse - 50 km/h", {25, 25, 15, 3, 80, 60, 20, 40}},
    {"Gelenkbus - 30 km/h", {16, 18, 12.5, 2.5, 40, 30, 30, 40}},
    {"Gelenkbus - 40 km/h", {16, 18, 12.5, 3, 40, 30, 30, 40}},
    {"Gelenkbus - 50 km/h", {25, 18, 15.5, 3, 80, 60, 20, 40}},
};

// The settings keys of set 0 and the member each names.
struct ParameterKey {
  // Appended to BusBayParm_0_, so the depth t is stored as BusBayParm_0_LT.
  const char* suffix;
  double BusBayParameters::*member;
};
constexpr ParameterKey kParameterKeys[8] = {
    {"LA", &BusBayParameters::a},  {"LL", &BusBayParameters::l},  {"LB", &BusBayParameters::b},
    {"LT", &BusBayParameters::t},  {"R1", &BusBayParameters::r1}, {"R2", &BusBayParameters::r2},
    {"R3", &BusBayParameters::r3}, {"R4", &BusBayParameters::r4},
};

std::string parameterKey(const ParameterKey& key) { return std::string("BusBayParm_0_") + key.suffix; }

// An arc's bulge on its chord; a radius of 0 is a sharp corner.
double cornerBulge(const AcGePoint3d& p, const AcGePoint3d& q, double alpha, double radius) {
  // With radius 0 the tangent lengths are 0 and both arc ends fall on the corner; such a chord has
  // no length to take a bulge from.
  if (planDistance(p, q) == 0.0) return 0.0;
  return arcBulge(p, q, alpha, radius);
}

// Values no outline can be built from: negative, not a number, or no depth
// (all four arcs would shrink to a point and the tapers lose their angle).
bool undefined(const BusBayParameters& p) {
  // Written as a negated comparison so that NaN is caught along with negative values; isfinite
  // then rejects infinity.
  for (double v : {p.a, p.l, p.b, p.t, p.r1, p.r2, p.r3, p.r4})
    if (!(v >= 0.0) || !std::isfinite(v)) return true;
  return !(p.t > 0.0);
}

}  // namespace

void initBusBayDefaults(BusBayState& s) {
  s.dialog = {100, 50};
  s.type = 0;
  s.layerMode = 0;
  s.dim = false;
  s.dimTextHeight = 0.9;
  s.chosenDimLayerName.clear();
  for (int i = 0; i < 10; ++i) s.sets[i] = kTypes[i].values;
}

const char* busBayTypeName(int type) { return kTypes[std::clamp(type, 0, 9)].name; }

// Index 3 (t) is the last length and 4 (R1) the first radius. The dialog passes the index of its
// kMembers, so both must keep one order.
ValueRange busBayValueRange(int i) { return i < 4 ? kPositiveLengths : kPositiveLengthsOrZero; }

// The command's settings keys, in the order a new settings file gets them.
constexpr SettingKey<BusBayState> kBusBaySettingKeys[] = {
    {"BusBayDlgPosX", "50", [](BusBayState& s) -> SettingField { return &s.dialog.x; }, kScreenPositions},
    {"BusBayDlgPosY", "10", [](BusBayState& s) -> SettingField { return &s.dialog.y; }, kScreenPositions},
    {"BusBayType", "0", [](BusBayState& s) -> SettingField { return &s.type; }, {0.0, 9.0}},
    {"BusBayRadLayerMode", "0", [](BusBayState& s) -> SettingField { return &s.layerMode; }, {0.0, 1.0}},
    {"BusBayDoDim", "0", [](BusBayState& s) -> SettingField { return &s.dim; }},
    {"BusBayDimTextHeight", "1", [](BusBayState& s) -> SettingField { return &s.dimTextHeight; },
     kPositiveLengths},
};

void readBusBaySettings(cTrafficDocCntx& context) {
  BusBayState& s = context.busBay;
  context.OpenCommandSettings(Command::BusBay);
  readSettingKeys(context, s, kBusBaySettingKeys);
  // A user set never stored is all zeros: 0 is read as it is, a value the
  // dialog would not take is not.
  for (const ParameterKey& key : kParameterKeys)
    readSetting(context, parameterKey(key).c_str(), "0", &(s.sets[0].*key.member), kPositiveLengthsOrZero,
                false);
  // Negative positions are pulled to 0, and the type is held to 0 to 9 because it indexes the sets
  // and the type list.
  s.dialog.x = std::max(s.dialog.x, 0);
  s.dialog.y = std::max(s.dialog.y, 0);
  s.type = std::clamp(s.type, 0, 9);
  context.Close();
}

void writeBusBaySettings(cTrafficDocCntx& context) {
  BusBayState& s = context.busBay;
  context.OpenCommandSettings(Command::BusBay);
  writeSettingKeys(context, s, kBusBaySettingKeys);
  for (const ParameterKey& key : kParameterKeys)
    context.WriteDouble(parameterKey(key).c_str(), s.sets[0].*key.member, true);
  context.Close();
}

void initBusBayLayers(cTrafficDocCntx& context) {
  resolveLayer(context.busBay.dimLayer, "BB_Dim", Command::BusBay);
}

bool pickBusBayReference(cTrafficDocCntx& context) {
  BusBayState& s = context.busBay;
  AcDbObjectId id;
  if (!selectReferenceLine(id, "Traffic", "bus_para")) return false;
  AcDbCurve* curve = nullptr;
  if (acdbOpenObject(curve, id, AcDb::kForRead) != Acad::eOk) return false;
  // Lives until the function returns, so the object snap setting covers both point picks.
  cSysVarSave osmode("OSMODE", static_cast<short>(512));
  // From here on the curve is open and each failing exit has to close it; the two returns above
  // come before that.
  const auto fail = [&] {
    curve->close();
    msgBoxInfo(tx(key::MsgNoObjectSelected));
    return false;
  };
  ads_point picked;
  const std::string startPrompt = "\n" + tx(key::MsgBusBaySelectStartPoint) + "\n";
  if (acedGetPoint(nullptr, startPrompt.c_str(), picked) != RTNORM) return fail();
  AcGePoint3d start;
  AcGeVector3d direction;
  // The picked point need not lie on the curve: the closest curve point becomes the start, and the
  // tangent is taken there.
  if (curve->getClosestPointTo(AcGePoint3d(picked[0], picked[1], picked[2]), start, false) != Acad::eOk ||
      curve->getFirstDeriv(start, direction) != Acad::eOk)
    return fail();
  const ads_point base = {start.x, start.y, start.z};
  const std::string directionPrompt = tx(key::MsgBusBaySelectDirectionPoint) + "\n";
  ads_point second;
  if (acedGetPoint(base, directionPrompt.c_str(), second) != RTNORM) return fail();
  const AcGeVector3d towards = planVector(start, AcGePoint3d(second[0], second[1], second[2]));
  // The curve may run either way. A tangent more than 90 degrees off the second pick is reversed,
  // so one that is 170 degrees off ends up 10 degrees off.
  if (vectorAngle(direction, towards) > std::numbers::pi / 2.0) direction = -direction;
  // Stored only after both picks have succeeded, so a pick that is broken off leaves the former
  // start, direction and line in place.
  s.start = start;
  s.direction = direction;
  if (context.sharedIds.empty()) context.sharedIds.resize(1);
  context.sharedIds[0] = id;
  curve->close();
  return true;
}

void askBusBayTextHeight(double& height, std::uint32_t colour) {
  pickTextHeight(height, Command::BusBay, colour, {"", key::MsgTextHeightNotCallable, true});
}

// Checks the values before it touches the drawing, draws, and then asks; on No it erases what it
// drew. The preview relies on false to return to the dialog.
bool constructBusBay(cTrafficDocCntx& context) {
  BusBayState& s = context.busBay;
  const BusBayParameters& p = s.working;
  if (undefined(p))
    return refuse(Refusal::Warning, txLines({key::MsgEntryLengthTooShort1, key::MsgEntryLengthTooShort2,
                                             key::MsgEntryLengthTooShort3, key::MsgEntryLengthTooShort4}));
  const AcGeVector3d u = unitPlanVector(s.direction);
  const AcGeVector3d n = unitPlanVector(perpRight(s.direction));
  // The taper angles against the road edge. An arc of radius r takes r * tan(alpha / 2) from each
  // side of its corner: with a = 25, t = 3, r1 = 80 and r2 = 60, alpha1 is about 6.84 degrees, t1
  // about 4.78 and t2 about 3.59. A taper length of 0 gives an infinite quotient and so a right
  // angle.
  const double alpha1 = std::atan(p.t / p.a);
  const double alpha2 = std::atan(p.t / p.b);
  const double t1 = p.r1 * std::tan(alpha1 / 2.0), t2 = p.r2 * std::tan(alpha1 / 2.0);
  const double t3 = p.r3 * std::tan(alpha2 / 2.0), t4 = p.r4 * std::tan(alpha2 / 2.0);
  const double entryLength = std::hypot(p.a, p.t), exitLength = std::hypot(p.b, p.t);
  // Two arcs on one straight may meet but not overlap: in the example 4.78 + 3.59 = 8.37 fits on a
  // taper of 25.18. The negated comparisons refuse NaN as well.
  if (!(t1 + t2 <= entryLength))
    return refuse(Refusal::Warning, txLines({key::MsgEntryLengthTooShort1, key::MsgEntryLengthTooShort2,
                                             key::MsgEntryLengthTooShort3, key::MsgEntryLengthTooShort4}));
  if (!(t2 + t3 <= p.l))
    return refuse(Refusal::Warning, txLines({key::MsgMiddleLengthTooShort1, key::MsgMiddleLengthTooShort2,
                                             key::MsgMiddleLengthTooShort3, key::MsgMiddleLengthTooShort4}));
  if (!(t3 + t4 <= exitLength))
    return refuse(Refusal::Warning, txLines({key::MsgEndLengthTooShort1, key::MsgEndLengthTooShort2,
                                             key::MsgEndLengthTooShort3, key::MsgEndLengthTooShort4}));
  if (context.sharedIds.empty() || context.sharedIds[0].isNull()) return false;
  const AcDbObjectId reference = context.sharedIds[0];

  // Kept because the outline and the texts may need other current layers.
  const AcDbObjectId oldLayer = currentLayerId();
  // Mode 0 puts the outline on the reference line's layer; in mode 1, or when the line cannot be
  // opened, it goes on the current one.
  if (s.layerMode == 0) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, reference, AcDb::kForRead) == Acad::eOk) {
      const AcDbObjectId layer = entity->layerId();
      entity->close();
      setCurrentLayer(layer);
    }
  }
  const AcGePoint3d& start = s.start;
  const AcGeVector3d e1 = unitPlanVector(u * p.a + n * p.t);
  const AcGeVector3d e2 = unitPlanVector(u * p.b - n * p.t);
  const AcGePoint3d c1 = start + u * p.a + n * p.t;
  const AcGePoint3d c2 = c1 + u * p.l;
  const AcGePoint3d c3 = start + u * (p.a + p.l + p.b);
  // Each corner is replaced by the two ends of its arc, so arcs and straights alternate. The
  // outline begins t1 before the start point and ends t4 beyond c3, both on the line of the road
  // edge.
  const std::vector<AcGePoint3d> points = {start - u * t1, start + e1 * t1, c1 - e1 * t2, c1 + u * t2,
                                           c2 - u * t3,    c2 + e2 * t3,    c3 - e2 * t4, c3 + u * t4};
  // A bulge belongs to the segment that starts at its point. The outer arcs turn the opposite way
  // to the inner ones, hence the minus signs.
  const std::vector<double> bulges = {-cornerBulge(points[0], points[1], alpha1, p.r1), 0.0,
                                      cornerBulge(points[2], points[3], alpha1, p.r2),  0.0,
                                      cornerBulge(points[4], points[5], alpha2, p.r3),  0.0,
                                      -cornerBulge(points[6], points[7], alpha2, p.r4), 0.0};
  std::vector<AcDbObjectId> created;
  std::vector<AcDbObjectId> layers;
  AcDbObjectId outline;
  addLwPolyline(outline, points, bulges, false);
  created.push_back(outline);
  if (s.dim) {
    s.dimLayer.Make(true);
    // The layer that is current after Make is noted, so that it can be purged when the bay is
    // rejected.
    layers.push_back(currentLayerId());
    const auto label = [&](const char* format, double value, const AcGePoint3d& from, const AcGePoint3d& to,
                           int vertical) {
      AcDbObjectId id;
      addTextAlongLine(id, from, to, s.dimTextHeight, ov::fw::formatText(format, value), vertical, true);
      created.push_back(id);
    };
    const AcGePoint3d m = start + u * ((p.a + p.l + p.b) / 2.0);
    label("r=%.2f", p.r1, points[0], points[1], 3);
    label("r=%.2f", p.r2, points[2], points[3], 1);
    label("r=%.2f", p.r3, points[4], points[5], 1);
    label("r=%.2f", p.r4, points[6], points[7], 3);
    label("a=%.2f", p.a, start, start + u * p.a, 1);
    label("l=%.2f", p.l, start + u * p.a, start + u * (p.a + p.l), 1);
    label("b=%.2f", p.b, start + u * (p.a + p.l), c3, 1);
    label("t=%.2f", p.t, m, m + n * p.t, 2);
  }
  // The former layer is current again before the question, whatever the answer; a current layer
  // could not be purged either.
  setCurrentLayer(oldLayer);
  acedCommand(RTSTR, "_.regen", RTNONE);
  if (msgBox(tx(key::MsgAcceptConstruction), MB_YESNO) != IDNO) return true;
  // An id is still null when its element was not made, and then there is nothing to erase.
  for (AcDbObjectId id : created)
    if (!id.isNull()) eraseEntity(id);
  // Comes after the erasing, since a layer still in use cannot be purged.
  if (s.dim) purgeLayers(layers);
  acedCommand(RTSTR, "_.regen", RTNONE);
  return false;
}

}  // namespace trf
