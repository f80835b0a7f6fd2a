/*
 * Draws a roundabout as concentric circles with solid fills between them, and offers the picks for
 * its centre, radius and track widths. The picks write to their reference arguments only after the
 * range checks, so a cancelled or rejected pick keeps the old values. drawRoundAbout works inwards
 * from the outer radius and then adds the cycle track outside it, setting the current layer before
 * each piece. It collects the circles, fills, group and layers on the way, so that a No to the
 * final question can take them back.
 */
#include "traffic/roundabouts/RoundAbout.h"

#include <vector>

#include "framework/MsgBox.h"
#include "framework/SysVarSave.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Hatch.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"
#include "platform/win/MessageBox.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/FieldValues.h"
#include "traffic/GeometryToolkit.h"
#include "traffic/SettingKeys.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficLayers.h"
#include "traffic/TrafficTexts.h"
#include "traffic/crosssections/CrossSection.h"

namespace trf {

namespace {

// The position is the index into the state's layers array, as initRoundAboutLayers uses it;
// changing the order here alone would give the tracks each other's layers.
constexpr const char* kRoundAboutLayerObjects[RoundAboutState::kLayerCount] = {
    "RA_MainTrack", "RA_SecondTrack", "RA_CycleTrack", "RA_TrackLimit", "RA_InnerCircle"};

// Gives a null id for a radius of 0, a negative one or NaN. drawRoundAbout relies on this when the
// tracks fill the whole radius.
AcDbObjectId addCircle(double radius, double x, double y) {
  if (!(radius > 0.0)) return AcDbObjectId();
  auto* circle = new AcDbCircle(AcGePoint3d(x, y, 0.0), AcGeVector3d(0, 0, 1), radius);
  AcDbObjectId id;
  appendToModelSpace(id, circle);
  // Once appended, the circle belongs to the database and is only closed; after a failed append it
  // is still owned here and must be deleted.
  if (id.isNull())
    delete circle;
  else
    circle->close();
  return id;
}

}  // namespace

// The command's settings keys, in the order a new settings file gets them.
constexpr SettingKey<RoundAboutState> kRoundAboutSettingKeys[] = {
    {"RoundDlgPosX", "30", [](RoundAboutState& s) -> SettingField { return &s.dialog.x; }, kScreenPositions},
    {"RoundDlgPosY", "10", [](RoundAboutState& s) -> SettingField { return &s.dialog.y; }, kScreenPositions},
    {"RoundCenterX", "0.0", [](RoundAboutState& s) -> SettingField { return &s.centerX; }, kCoordinates},
    {"RoundCenterY", "0.0", [](RoundAboutState& s) -> SettingField { return &s.centerY; }, kCoordinates},
    {"RoundRadius", "15.0", [](RoundAboutState& s) -> SettingField { return &s.radius; }, kPositiveLengths},
    {"RoundMainTrackWidth", "4.0", [](RoundAboutState& s) -> SettingField { return &s.mainWidth; },
     kPositiveLengths},
    {"RoundSecTrackWidth", "4.0", [](RoundAboutState& s) -> SettingField { return &s.secondWidth; },
     kPositiveLengths},
    {"RoundCycleTrackWidth", "1.5", [](RoundAboutState& s) -> SettingField { return &s.cycleWidth; },
     kPositiveLengths},
    {"RoundGroup", "1", [](RoundAboutState& s) -> SettingField { return &s.group; }},
    {"RoundSecTrack", "1", [](RoundAboutState& s) -> SettingField { return &s.secondShown; }},
    {"RoundCycleTrack", "1", [](RoundAboutState& s) -> SettingField { return &s.cycleShown; }},
    {"RoundAdequateSecTrack", "1", [](RoundAboutState& s) -> SettingField { return &s.secondFull; }},
    {"RoundDetails", "0", [](RoundAboutState& s) -> SettingField { return &s.details; }},
};

void readRoundAboutSettings(cTrafficDocCntx& context) {
  RoundAboutState& s = context.roundAbout;
  context.OpenCommandSettings(Command::RoundAbout);
  readSettingKeys(context, s, kRoundAboutSettingKeys);
  context.Close();
}

void writeRoundAboutSettings(cTrafficDocCntx& context) {
  RoundAboutState& s = context.roundAbout;
  context.OpenCommandSettings(Command::RoundAbout);
  writeSettingKeys(context, s, kRoundAboutSettingKeys);
  context.Close();
}

void initRoundAboutLayers(cTrafficDocCntx& context) {
  for (int i = 0; i < RoundAboutState::kLayerCount; ++i)
    resolveLayer(context.roundAbout.layers[i], kRoundAboutLayerObjects[i], Command::RoundAbout);
}

bool pickRoundAboutCenter(double& x, double& y) {
  ads_point p;
  if (acedGetPoint(nullptr, tx(key::MsgCircleCenter).c_str(), p) != RTNORM) {
    msgBoxInfo(tx(key::MsgNoPointDefined));
    return false;
  }
  // Both coordinates are checked before either is stored, so a rejected y cannot leave a new x
  // beside an old y.
  if (!checkFieldValue(p[0], kCoordinates) || !checkFieldValue(p[1], kCoordinates)) return false;
  x = p[0];
  y = p[1];
  return true;
}

// The distance is measured from (x, y), so the centre has to be settled first.
bool pickRoundAboutRadius(double& radius, double x, double y) {
  double value = 0.0;
  if (!getDistFromPoint(value, AcGePoint3d(x, y, 0.0), tx(key::MsgOuterRadius).c_str())) {
    msgBoxInfo(tx(key::MsgNoRadiusDefined));
    return false;
  }
  // Only negative values stop here; a 0 goes on to the range check below.
  if (value < 0.0) {
    msgBoxInfo(tx(key::ErrInvalidRadius));
    return false;
  }
  if (!checkFieldValue(value, kPositiveLengths)) return false;
  radius = value;
  return true;
}

// The kind, 1 for the main track, 2 for the second and any other for the cycle track, selects only
// the prompt; the caller passes the width that belongs to it.
bool pickRoundAboutWidth(double& width, int kind) {
  const char* prompt = kind == 1   ? key::MsgMainWayWidth
                       : kind == 2 ? key::Msg2ndWayWidth
                                   : key::MsgBikeWayWidth;
  double value = 0.0;
  if (!getDistByPoints(value, tx(prompt).c_str(), "")) {
    msgBoxInfo(tx(key::MsgNoPitchDefined));
    return false;
  }
  if (!(value > 0.0)) {
    msgBoxInfo(tx(key::ErrInvalidPitch));
    msgBoxInfo(tx(key::MsgNoPitchDefined));
    return false;
  }
  if (!checkFieldValue(value, kPositiveLengths)) return false;
  width = value;
  return true;
}

// Leaves the geometry to the host's CIRCLE command: two points are asked for here, PAUSE lets the
// user give the third inside the command, and the new circle is read and erased. If the command
// draws nothing, the last entity is unchanged and the function fails.
bool defineRoundAboutBy3Points(double& x, double& y, double& radius) {
  const auto fail = [] {
    msgBoxInfo(tx(key::MsgNoCircleDefined));
    return false;
  };
  ads_point first, second;
  acutPrintf("\n");
  if (acedGetPoint(nullptr, tx(key::MsgPickPoint1).c_str(), first) != RTNORM) return fail();
  acutPrintf("\n");
  if (acedGetPoint(first, tx(key::MsgPickPoint2).c_str(), second) != RTNORM) return fail();
  acutPrintf("\n%s", tx(key::MsgPickPoint3).c_str());
  // The last entity before the command: only a newer one is its circle.
  const AcDbObjectId before = lastEntity();
  if (acedCommand(RTSTR, "_CIRCLE", RTSTR, "_3P", RTPOINT, first, RTPOINT, second, RTSTR, PAUSE, RTNONE) !=
      RTNORM)
    return fail();
  const AcDbObjectId after = lastEntity();
  if (after.isNull() || after == before) return fail();
  AcDbCircle* circle = nullptr;
  if (acdbOpenObject(circle, after, AcDb::kForWrite) != Acad::eOk) return fail();
  const AcGePoint3d centre = circle->center();
  const double picked = circle->radius();
  // Erased before the range checks, so the helper circle does not stay in the drawing when its
  // values are rejected.
  circle->erase();
  circle->close();
  if (!checkFieldValue(centre.x, kCoordinates) || !checkFieldValue(centre.y, kCoordinates) ||
      !checkFieldValue(picked, kPositiveLengths))
    return false;
  x = centre.x;
  y = centre.y;
  radius = picked;
  return true;
}

bool drawRoundAbout(cTrafficDocCntx& context) {
  cSysVarSave cmdecho("CMDECHO", static_cast<short>(0));
  RoundAboutState& s = context.roundAbout;
  if (!acdbHostApplicationServices()->workingDatabase()) return false;
  // A second track that is switched off counts as width 0. The widths may add up to exactly the
  // radius: 4 + 4 in a radius of 8 passes and leaves no inner circle.
  const double w1 = s.mainWidth, w2 = s.secondShown ? s.secondWidth : 0.0;
  if (w1 + w2 > s.radius) {
    msgBoxInfo(tx(key::MsgNoConstructWithParameter));
    return false;
  }
  const AcDbObjectId oldLayer = currentLayerId();
  std::vector<AcDbObjectId> layerIds;
  // Notes each layer id once, even when two track kinds share a layer; the list is for purgeLayers
  // after a No.
  const auto makeCurrent = [&](int layer) {
    s.layers[layer].Make(true);
    const AcDbObjectId id = currentLayerId();
    if (std::find(layerIds.begin(), layerIds.end(), id) == layerIds.end()) layerIds.push_back(id);
  };
  std::vector<AcDbObjectId> circles, fills;
  const auto circle = [&](double r) {
    const AcDbObjectId id = addCircle(r, s.centerX, s.centerY);
    if (!id.isNull()) circles.push_back(id);
    return id;
  };
  // A fill with the outer circle as first loop and the inner one (if any) as second.
  const auto fill = [&](AcDbObjectId inner, AcDbObjectId outer) {
    // Without an outer circle there is nothing to fill, as with a central island of radius 0.
    if (outer.isNull()) return;
    std::vector<std::vector<AcDbObjectId>> loops{{outer}};
    if (!inner.isNull()) loops.push_back({inner});
    const AcDbObjectId id = addSolidHatch(loops);
    if (!id.isNull()) fills.push_back(id);
  };

  // With radius 15, widths 4 and 4 and a cycle track of 1.5, the circles get the radii 15, 11, 7
  // and 16.5. The fills are the rings 11 to 15 and 7 to 11, the disc of 7 and the ring 15 to 16.5.
  makeCurrent(RoundAboutState::TrackLimit);
  const AcDbObjectId boundaryLayer = currentLayerId();
  const AcDbObjectId outer = circle(s.radius);
  const AcDbObjectId mainInner = circle(s.radius - w1);
  makeCurrent(RoundAboutState::MainTrack);
  const AcDbObjectId mainLayer = currentLayerId();
  fill(mainInner, outer);
  AcDbObjectId innermost = mainInner;
  if (s.secondShown) {
    setCurrentLayer(boundaryLayer);
    const AcDbObjectId secondInner = circle(s.radius - w1 - w2);
    // Decides only the layer: the second ring gets its own or shares that of the main track. Its
    // boundary circle is on the limit layer either way.
    if (s.secondFull)
      makeCurrent(RoundAboutState::SecondTrack);
    else
      setCurrentLayer(mainLayer);
    // A ring whose inner circle would have radius 0 is the whole disc.
    if (!mainInner.isNull()) fill(secondInner, mainInner);
    innermost = secondInner;
  }
  makeCurrent(RoundAboutState::InnerCircle);
  fill(AcDbObjectId(), innermost);
  if (s.cycleShown) {
    setCurrentLayer(boundaryLayer);
    // Lies outside the radius, which is why the width check above leaves it out.
    const AcDbObjectId cycleOuter = circle(s.radius + s.cycleWidth);
    makeCurrent(RoundAboutState::CycleTrack);
    fill(outer, cycleOuter);
  }
  // Waits for the last fill, so that one call covers them all.
  moveInDrawOrder(fills, outer, false);
  AcDbObjectId group;
  if (s.group) {
    std::vector<AcDbObjectId> members = circles;
    members.insert(members.end(), fills.begin(), fills.end());
    createGroup(group, members, "Ovax_TrfRoundAbout");
  }
  // Restored before the question, so both answers leave the user's layer current; a layer that is
  // still current could not be purged either.
  setCurrentLayer(oldLayer);
  acedCommand(RTSTR, "_.regen", RTNONE);
  if (msgBox(tx(key::MsgAcceptConstruction), MB_YESNO) != IDNO) return true;
  eraseEntity(group);
  eraseEntities(fills);
  eraseEntities(circles);
  // Comes after the erasing because a layer that still holds entities cannot be purged.
  purgeLayers(layerIds);
  acedCommand(RTSTR, "_.regen", RTNONE);
  return false;
}

}  // namespace trf
