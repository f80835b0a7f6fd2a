/*
 * Draws station marks along a chosen axis, each a line and a label on their own layers, and reads
 * and writes the settings behind them. The three actions work out a distance, make the two layers
 * current in turn, let drawStation place the mark and put its ids into one group. The interval
 * action repeats this until the axis ends, the others draw a single mark. The settings, layers and
 * distances come from the document context's deploy state, the group id lives in its sharedIds,
 * and the layer that was current before is restored once the work is done.
 */
#include "traffic/stationing/Deployment.h"

#include <string>
#include <vector>

#include "framework/MsgBox.h"
#include "framework/OvInvoce.h"
#include "framework/SysVarSave.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/Curve.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/FieldValues.h"
#include "traffic/GeometryToolkit.h"
#include "traffic/SettingKeys.h"
#include "traffic/TextHeight.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficLayers.h"
#include "traffic/TrafficTexts.h"
#include "traffic/stationing/StationAxis.h"
#include "traffic/stationing/StationMarks.h"

namespace trf {

namespace {

constexpr const char* kDeploymentGroupPrefix = "Ovax_TrfDeployment";

// The two layers made (line layer first) and the layer current before.
struct StationLayers {
  AcDbObjectId previous;
  AcDbObjectId line;
  AcDbObjectId label;
  std::vector<AcDbObjectId> list() const { return {line, label}; }
};

// The ids are read from the current layer right after each Make, so this depends on Make leaving
// its layer current. The previous layer has to be read first, and on return the label layer is
// current: callers must set layers.previous again.
StationLayers resolveStationLayers(DeployState& s) {
  StationLayers layers;
  layers.previous = currentLayerId();
  s.lineLayer.Make(true);
  layers.line = currentLayerId();
  s.labelLayer.Make(true);
  layers.label = currentLayerId();
  return layers;
}

// The mark's two ids join the run's group (slot 1), which the first mark makes.
void groupMark(cTrafficDocCntx& context, AcDbObjectId line, AcDbObjectId label) {
  // Slot 1 has to exist before it is read below, also when the list comes in shorter. The group id
  // is written back after the call so that the next mark joins the same group.
  if (context.sharedIds.size() < 2) context.sharedIds.resize(2);
  AcDbObjectId group;
  addToGroup(group, context.sharedIds[1], {line, label}, kDeploymentGroupPrefix);
  context.sharedIds[1] = group;
}

}  // namespace

// The command's settings keys, in the order a new settings file gets them.
constexpr SettingKey<DeployState> kDeploySettingKeys[] = {
    {"DeployDlgPosX", "30", [](DeployState& s) -> SettingField { return &s.dialog.x; }, kScreenPositions,
     true},
    {"DeployDlgPosY", "10", [](DeployState& s) -> SettingField { return &s.dialog.y; }, kScreenPositions,
     true},
    {"DeployTextheight", "0.0", [](DeployState& s) -> SettingField { return &s.labelHeight; },
     kPositiveLengthsOrZero},
    {"DeploySize", "0.0", [](DeployState& s) -> SettingField { return &s.startStation; }, kStations},
    {"DeployStation", "0.0", [](DeployState& s) -> SettingField { return &s.typedStation; }, kStations},
    {"DeployPrefixString", "", [](DeployState& s) -> SettingField { return &s.prefix; }},
    {"DeployPrefix", "0", [](DeployState& s) -> SettingField { return &s.prefixOn; }},
    {"DeploySuffixString", "", [](DeployState& s) -> SettingField { return &s.suffix; }},
    {"DeploySuffix", "0", [](DeployState& s) -> SettingField { return &s.suffixOn; }},
    {"DeployCaptionLeft", "1", [](DeployState& s) -> SettingField { return &s.labelLeft; }},
    {"DeployEndPlacement", "1", [](DeployState& s) -> SettingField { return &s.endPoint; }},
    {"DeployCaption", "0", [](DeployState& s) -> SettingField { return &s.format; }, {0.0, 3.0}, true},
    {"DeployDecimalPlacement",
     "0",
     [](DeployState& s) -> SettingField { return &s.decimals; },
     {0.0, 5.0},
     true},
    {"DeployApply", "0", [](DeployState& s) -> SettingField { return &s.mode; }, {0.0, 2.0}, true},
    {"DeployLeftLength", "0", [](DeployState& s) -> SettingField { return &s.leftLength; }, kLengths},
    {"DeployRightLength", "0", [](DeployState& s) -> SettingField { return &s.rightLength; }, kLengths},
};

void readDeploySettings(cTrafficDocCntx& context) {
  DeployState& s = context.deploy;
  context.OpenCommandSettings(Command::Deployment);
  // Reading and writing go through the same key table, so a setting added there is covered in both
  // directions.
  readSettingKeys(context, s, kDeploySettingKeys);
  context.Close();
}

void writeDeploySettings(cTrafficDocCntx& context) {
  DeployState& s = context.deploy;
  context.OpenCommandSettings(Command::Deployment);
  writeSettingKeys(context, s, kDeploySettingKeys);
  context.Close();
}

void initDeployLayers(cTrafficDocCntx& context) {
  resolveLayer(context.deploy.lineLayer, "DP_Line", Command::Deployment);
  resolveLayer(context.deploy.labelLayer, "DP_Caption", Command::Deployment);
}

void applyStationInterval(cTrafficDocCntx& context) {
  DeployState& s = context.deploy;
  // Stations at a distance of 0 or less would never reach the axis end.
  if (!kPositiveLengths.holds(s.interval)) {
    msgBoxInfo(tx(key::ErrNoStationIntervalDefined));
    return;
  }
  const AcDbObjectId axis = stationAxis(context);
  // The object is not used by name again; it is held until the function returns, so the axis
  // length and the marks are taken while it exists.
  PlanMeasuring plan(axis);
  const StationLayers layers = resolveStationLayers(s);
  std::vector<AcDbObjectId> drawn;
  double length = 0.0;
  const bool measured = axisPlanLength(axis, length);
  // With an axis of 95 and an interval of 10, marks fall at 0, 10 and so on up to 90; the try at
  // 100 lies beyond the end and stops the loop. The start value -1 for lastDrawn cannot equal a
  // length, so it stands for no mark drawn yet.
  double d = 0.0, lastDrawn = -1.0;
  int result = kStationFailed;
  // Marks beyond the bound are no stationing anyone reads; a run that
  // would draw them draws none and says why.
  const auto tooMany = [&] {
    msgBoxInfo(tx(key::MsgTooManyStations) + " " + std::to_string(kMaxStationMarks));
  };
  // This refuses a run that is too long before anything is drawn. The layers have already been
  // made by then, so the former layer is restored and the new ones are handed to the purge.
  if (measured && length / s.interval >= kMaxStationMarks) {
    tooMany();
    setCurrentLayer(layers.previous);
    purgeLayers(layers.list());
    return;
  }
  for (int marks = 0;; ++marks) {
    // When the axis length could not be measured, the test above was skipped and this count is
    // what bounds the loop. The failed result sends the run into the clean-up below.
    if (marks == kMaxStationMarks) {
      tooMany();
      result = kStationFailed;
      break;
    }
    AcDbObjectId line, label;
    result = drawStation(context, line, label, d, layers.line, layers.label, false);
    if (result != kStationDrawn) break;
    groupMark(context, line, label);
    drawn.push_back(line);
    drawn.push_back(label);
    lastDrawn = d;
    d += s.interval;
  }
  // The end is marked once: not again when the last station fell on it.
  if (result == kStationBeyondEnd && s.endPoint && !(measured && lastDrawn == length)) {
    // On an axis of 100 with an interval of 10 the last station is drawn at 100 and equals the
    // length, so no end mark follows. On an axis of 95 the last one is at 90 and the end gets its
    // own mark, asked for by the final argument true.
    AcDbObjectId line, label;
    result = drawStation(context, line, label, d, layers.line, layers.label, true);
    if (result == kStationAtEnd) groupMark(context, line, label);
  }
  // Two results count as success: the stations ran past the end, or the end mark was drawn.
  // Anything else, a failed end mark included, takes the drawn marks back.
  if (result != kStationBeyondEnd && result != kStationAtEnd) {
    eraseEntity(context.sharedIds.size() > 1 ? context.sharedIds[1] : AcDbObjectId());
    // The slot is emptied along with the erased group, otherwise the next mark would try to join a
    // group that is gone.
    if (context.sharedIds.size() > 1) context.sharedIds[1] = AcDbObjectId();
    eraseEntities(drawn);
    purgeLayers(layers.list());
  }
  setCurrentLayer(layers.previous);
  acedCommand(RTSTR, "_.regen", RTNONE);
}

void stationPickedPoint(cTrafficDocCntx& context) {
  DeployState& s = context.deploy;
  cSysVarSave osmode("OSMODE", static_cast<short>(512));
  const AcDbObjectId axis = stationAxis(context);
  PlanMeasuring plan(axis);
  double d = 0.0;
  {
    AcDbCurve* curve = nullptr;
    if (acdbOpenObject(curve, axis, AcDb::kForRead) != Acad::eOk) return;
    // The question is repeated until a pick lies on the axis within kGeomTol in plan. Leaving the
    // prompt ends the action before any layer is made, and the curve has to be closed on that way
    // out too.
    for (;;) {
      ads_point picked;
      if (acedGetPoint(nullptr, tx(key::MsgSelectPointOnPline).c_str(), picked) != RTNORM) {
        curve->close();
        return;
      }
      const AcGePoint3d point(picked[0], picked[1], picked[2]);
      AcGePoint3d nearest;
      // The argument false keeps the nearest point on the curve itself instead of on its extension
      // past the ends.
      if (curve->getClosestPointTo(point, nearest, false) != Acad::eOk) continue;
      if (planDistance(nearest, point) >= kGeomTol) continue;
      // The distance is asked for the nearest point, not the picked one, because the pick may be
      // off the curve by up to the tolerance.
      if (curve->getDistAtPoint(nearest, d) != Acad::eOk) continue;
      break;
    }
    curve->close();
  }
  const StationLayers layers = resolveStationLayers(s);
  AcDbObjectId line, label;
  if (drawStation(context, line, label, d, layers.line, layers.label, false) == kStationDrawn) {
    groupMark(context, line, label);
    acedCommand(RTSTR, "_.regen", RTNONE);
  }
  setCurrentLayer(layers.previous);
}

void stationInputValue(cTrafficDocCntx& context) {
  DeployState& s = context.deploy;
  PlanMeasuring plan(stationAxis(context));
  const StationLayers layers = resolveStationLayers(s);
  AcDbObjectId line, label;
  // The typed station goes to drawStation unchanged, which decides whether it lies on the axis. A
  // station outside the axis is told to the user; other failures end without a message here.
  switch (drawStation(context, line, label, s.typedStation, layers.line, layers.label, false)) {
    case kStationDrawn:
      groupMark(context, line, label);
      acedCommand(RTSTR, "_.regen", RTNONE);
      break;
    case kStationBeforeStart:
      msgBoxInfo(tx(key::MsgPointBeforeAxisStart));
      break;
    case kStationBeyondEnd:
      msgBoxInfo(tx(key::MsgPointAfterAxisEnd));
      break;
    default:
      break;
  }
  setCurrentLayer(layers.previous);
  // This also runs after a mark was drawn, so it relies on purgeLayers sparing layers in use. The
  // former layer is set current first, since the host does not purge the current one.
  purgeLayers(layers.list());
}

bool pickStationInterval(double& interval) {
  acutPrintf("\n%s\n", tx(key::MsgDefineStationIntervall).c_str());
  double value = 0.0;
  // An interval of 0 would never reach the axis end, one that shows as
  // 0.000 only in more marks than a run draws.
  if (getDistByPoints(value, "", "") && value > 0.0 && checkFieldValue(value, kPositiveLengths)) {
    // The caller's interval is written only after all three tests have passed; a cancelled or
    // refused pick leaves the old value in place and shows the message below.
    interval = value;
    return true;
  }
  msgBoxInfo(tx(key::ErrNoStationIntervalDefined));
  return false;
}

// A cancelled pick or a length outside kLengths leaves the caller's value as it was, and unlike
// the interval it gets no further message here.
void pickCrossLineLength(double& length, bool left) {
  double value = 0.0;
  if (getDistByPoints(value, tx(left ? key::MsgLabelAxeDistanceLeft : key::MsgLabelAxeDistanceRight).c_str(),
                      "") &&
      checkFieldValue(value, kLengths))
    length = value;
}

// The dialog loop passes the state's own label height here, so a changed value appears in the
// field when the dialog opens again.
void getDeployTextHeight(double& height, std::uint32_t colour) {
  pickTextHeight(height, Command::Deployment, colour,
                 {"schriftgrad.arx", key::MsgTextHeightNotCallable, false});
}

}  // namespace trf
