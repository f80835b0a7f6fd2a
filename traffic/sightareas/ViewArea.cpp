/*
 * Constructs the sight areas of a side street that meets a road with a car coming from each side.
 * pickCarsAndEdge places the three cars and the road edge in the document's ViewAreaState, and
 * constructSightAreas then works from that state alone: it intersects the car axes and the edge
 * with the side-street axis, refuses or corrects unsuitable placements, draws the triangles and
 * asks whether to keep them. The cars and the edge line are aids, hidden while the result is drawn
 * and shown again if it is declined. Layers have to be resolved by initViewAreaLayers before
 * anything is constructed.
 */
#include "traffic/sightareas/ViewArea.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "framework/MsgBox.h"
#include "framework/SysVarSave.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"
#include "platform/win/MessageBox.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/GeometryToolkit.h"
#include "traffic/SettingKeys.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficLayers.h"
#include "traffic/TrafficTexts.h"

namespace trf {

namespace {

// Matched by position with the layers of ViewAreaState, so the order here must follow its layer
// indexes.
constexpr const char* kViewAreaLayerObjects[ViewAreaState::kLayerCount] = {
    "VA_HatchApproach", "VA_HatchArrive", "VA_SolidApproach", "VA_SolidArrive", "VA_Car"};
constexpr const char* kViewAreaGroupPrefix = "Ovax_TrfViewArea";

// A vector of length 1, which makes the ray parameters in constructSightAreas plain distances. The
// rotation is in radians.
AcGeVector3d carDirection(const cVisiCar& car) {
  return AcGeVector3d(std::cos(car.carRotation), std::sin(car.carRotation), 0.0);
}

// A car turned by half a circle.
void turn(cVisiCar& car) {
  // Subtracts or adds pi so that an angle from 0 to 2 pi stays in that range: 3/2 pi becomes 1/2
  // pi, and 1/2 pi becomes 3/2 pi.
  car.carRotation = car.carRotation > std::numbers::pi ? car.carRotation - std::numbers::pi
                                                       : car.carRotation + std::numbers::pi;
}

bool askTurn(const char* question) {
  return msgBox(tx(question) + "\n" + tx(key::MsgChangeDirection), MB_YESNO) == IDYES;
}

}  // namespace

// The command's settings keys, in the order a new settings file gets them.
constexpr SettingKey<ViewAreaState> kViewAreaSettingKeys[] = {
    {"VisiDlgPosX", "30", [](ViewAreaState& s) -> SettingField { return &s.dialog.x; }, kScreenPositions,
     true},
    {"VisiDlgPosY", "10", [](ViewAreaState& s) -> SettingField { return &s.dialog.y; }, kScreenPositions,
     true},
    {"VisiGroup", "1", [](ViewAreaState& s) -> SettingField { return &s.group; }},
    {"VisiDrawCars", "1", [](ViewAreaState& s) -> SettingField { return &s.cars; }},
    {"VisiDrawHatch", "1", [](ViewAreaState& s) -> SettingField { return &s.hatch; }},
    {"VisiDrawSolid", "1", [](ViewAreaState& s) -> SettingField { return &s.solid; }},
    {"VisiHatchOnBkg", "1", [](ViewAreaState& s) -> SettingField { return &s.hatchesToBack; }},
    {"VisiShowDetails", "1", [](ViewAreaState& s) -> SettingField { return &s.details; }},
    {"VisiHatchScale", "1", [](ViewAreaState& s) -> SettingField { return &s.hatchScale; }, kFactors},
};

void readViewAreaSettings(cTrafficDocCntx& context) {
  ViewAreaState& s = context.viewArea;
  context.OpenCommandSettings(Command::ViewArea);
  readSettingKeys(context, s, kViewAreaSettingKeys);
  context.Close();
}

void writeViewAreaSettings(cTrafficDocCntx& context) {
  ViewAreaState& s = context.viewArea;
  context.OpenCommandSettings(Command::ViewArea);
  writeSettingKeys(context, s, kViewAreaSettingKeys);
  context.Close();
}

void initViewAreaLayers(cTrafficDocCntx& context) {
  for (int i = 0; i < ViewAreaState::kLayerCount; ++i)
    resolveLayer(context.viewArea.layers[i], kViewAreaLayerObjects[i], Command::ViewArea);
}

// Draws the edge from edgeStart to edgeEnd in red and makes it the current edge line. The previous
// line is erased only once the new one is in the drawing, so a failure leaves the old one in
// place.
void createRoadEdgeLine(cTrafficDocCntx& context) {
  ViewAreaState& s = context.viewArea;
  auto* line = new AcDbLine(s.edgeStart, s.edgeEnd);
  line->setColorIndex(1, true);
  AcDbObjectId id;
  appendToModelSpace(id, line);
  if (id.isNull()) {
    // Without an id the line never reached the database and still belongs to this function. Once
    // appended it belongs to the database and may only be closed.
    delete line;
  } else {
    line->draw();
    line->close();
    eraseEntity(s.edgeLine);
    s.edgeLine = id;
    s.edgeDefined = true;
  }
  acedUpdateDisplay();
}

void showRoadEdge(cTrafficDocCntx& context, bool show) {
  AcDbEntity* line = nullptr;
  // With no edge drawn yet the null id cannot be opened and nothing happens, so callers need not
  // test for one.
  if (acdbOpenObject(line, context.viewArea.edgeLine, AcDb::kForWrite) != Acad::eOk) return;
  line->setVisibility(show ? AcDb::kVisible : AcDb::kInvisible, true);
  line->draw();
  line->close();
}

void eraseRoadEdge(cTrafficDocCntx& context) {
  eraseEntity(context.viewArea.edgeLine);
  // The id is reset so that later calls of showRoadEdge find no line to open.
  context.viewArea.edgeLine = AcDbObjectId();
}

bool pickRoadEdge(cTrafficDocCntx& context, const char* prompt1, const char* prompt2) {
  ViewAreaState& s = context.viewArea;
  // 512 is the Nearest object snap, which lets both points be taken anywhere along an existing
  // line.
  cSysVarSave osmode("OSMODE", static_cast<short>(512));
  // The old edge is hidden so that the new points do not snap to it.
  showRoadEdge(context, false);
  ads_point first, second;
  acutPrintf("\n");
  bool picked = acedGetPoint(nullptr, prompt1, first) == RTNORM;
  if (picked) {
    acutPrintf("\n");
    // The first point is passed as the base, so the host draws a rubber band from it.
    picked = acedGetPoint(first, prompt2, second) == RTNORM;
  }
  if (picked) {
    s.edgeStart = AcGePoint3d(first[0], first[1], 0.0);
    s.edgeEnd = AcGePoint3d(second[0], second[1], 0.0);
    createRoadEdgeLine(context);
  }
  // Reached after a cancelled pick as well: the old edge then comes back, while a completed pick
  // already has its new line in edgeLine.
  showRoadEdge(context, true);
  return picked;
}

bool pickCarsAndEdge(cTrafficDocCntx& context, const char* leftPrompt, const char* rightPrompt,
                     const char* sidePrompt, const char* edgeTitle, const char* edgePrompt1,
                     const char* edgePrompt2) {
  ViewAreaState& s = context.viewArea;
  // Left, right, side car, then the edge; the first cancelled step ends the sequence, and cars
  // already placed stay in the state.
  if (!s.leftCar.InsertCar(leftPrompt)) return false;
  if (!s.rightCar.InsertCar(rightPrompt)) return false;
  if (!s.sideCar.InsertCar(sidePrompt)) return false;
  acutPrintf("\n%s\n", edgeTitle);
  return pickRoadEdge(context, edgePrompt1, edgePrompt2);
}

// Returns true only when the user keeps the drawing. The checks run before anything is drawn, and
// a turned car is written back to the state, so its symbol and the geometry agree.
bool constructSightAreas(cTrafficDocCntx& context, bool) {
  ViewAreaState& s = context.viewArea;
  const AcGePoint3d l = s.leftCar.carPosition, m = s.sideCar.carPosition, r = s.rightCar.carPosition;
  AcGeVector3d dL = carDirection(s.leftCar), dM = carDirection(s.sideCar), dR = carDirection(s.rightCar);
  const double leg = s.legLength;

  // 1. The cars from the sides lie on either side of the side-street axis.
  const bool leftSide = isLeftOf(l, m, dM);
  // Equal answers mean that both cars stand on the same side of the side-street axis, which leaves
  // no junction between them.
  if (leftSide == isLeftOf(r, m, dM))
    return refuse(Refusal::Information,
                  txLines({key::MsgVisiNoConstruction, key::ErrCarsBesideSameAxeSide1,
                           key::ErrCarsBesideSameAxeSide2, key::ErrCarsBesideSameAxeSide3}));

  // 2. Crossings with the side-street axis.
  double tM = 0, tEdge = 0, tL = 0, tML = 0, tR = 0, tMR = 0;
  // tM is the distance from the side car along its axis to the road edge; tML and tMR are those to
  // the axes of the left and right car. tL and tR run from these cars to the same crossings. A
  // negative value lies behind the car, and parallel axes give no crossing.
  if (!intersectRays(tEdge, tM, s.edgeStart, unitPlanVector(s.edgeEnd - s.edgeStart), m, dM))
    return refuse(Refusal::Information, tx(key::MsgVisiNoConstruction) + "\n" + tx(key::ErrVisiEdgeLeads) +
                                            " " + tx(key::ErrParallelToMidCarAxe));
  if (!intersectRays(tL, tML, l, dL, m, dM))
    return refuse(Refusal::Information, txLines({key::MsgVisiNoConstruction, key::ErrVisiLeftCarAxeLeads,
                                                 key::ErrParallelToMidCarAxe}));
  if (!intersectRays(tR, tMR, r, dR, m, dM))
    return refuse(Refusal::Information, txLines({key::MsgVisiNoConstruction, key::ErrVisiRightCarAxeLeads,
                                                 key::ErrParallelToMidCarAxe}));

  // 3. The road edge comes before both lanes along the side-street axis.
  bool sideTurned = false;
  // With tM = 5, tML = 7 and tMR = 10.5 the edge comes first and the placement holds. With tML = 3
  // only the left car's axis lies before the edge, and that car is named in the refusal.
  if (tM >= 0.0) {
    const bool beforeLeft = tM <= tML, beforeRight = tM <= tMR;
    if (beforeLeft && !beforeRight)
      return refuse(Refusal::Information, tx(key::MsgVisiNoConstruction) + "\n" + tx(key::ErrRightCar) + " " +
                                              tx(key::ErrWrongPlacemenOrDirection));
    if (!beforeLeft && beforeRight)
      return refuse(Refusal::Information, tx(key::MsgVisiNoConstruction) + "\n" + tx(key::ErrLeftCar) + " " +
                                              tx(key::ErrWrongPlacemenOrDirection));
    if (!beforeLeft && !beforeRight) return refuse(Refusal::Information, tx(key::MsgVisiNoConstruction));
  } else {
    // The side car has its back to the junction. Values of -5, -7 and -10.5 become 5, 7 and 10.5
    // after a turn, which is a valid order; with tML = -3 a turn would not help, so the user is
    // not asked.
    if (!(tM > tML && tM > tMR)) return refuse(Refusal::Information, tx(key::MsgVisiNoConstruction));
    if (!askTurn(key::MsgMidCarWrongDirection)) return false;
    // Reversing dM only changes the sign of distances along it, so nothing has to be intersected
    // again. tL and tR are measured along the other axes and stay.
    tM = -tM;
    tML = -tML;
    tMR = -tMR;
    dM = -dM;
    turn(s.sideCar);
    // leftSide was found with the old direction, and a turn swaps left and right. Step 6 therefore
    // compares the two flags instead of testing leftSide alone.
    sideTurned = true;
  }
  // 4. and 5. Cars on the main road that point away from the junction.
  bool leftTurned = false;
  if (tL < 0.0) {
    if (!askTurn(key::MsgLeftCarWrongDirection)) {
      // A No must leave the cars as they were, so turns already agreed to are taken back here and
      // in the next step.
      if (sideTurned) turn(s.sideCar);
      return false;
    }
    dL = -dL;
    turn(s.leftCar);
    leftTurned = true;
  }
  if (tR < 0.0) {
    if (!askTurn(key::MsgRightCarWrongDirection)) {
      if (sideTurned) turn(s.sideCar);
      if (leftTurned) turn(s.leftCar);
      return false;
    }
    dR = -dR;
    turn(s.rightCar);
  }
  // 6. A notice only: left and right swapped.
  if (leftSide == sideTurned) acutPrintf("\n%s\n", tx(key::MsgLeftAndRightCarRXchanged).c_str());

  // 7. The points.
  const AcGePoint3d pe = m + dM * tM;
  // Example with m = (0,0), dM = (0,1), tM = 5 and tML = 7: the edge point is (0,5), p3 is (0,2),
  // p10 is (0,-5) and cl is (0,8.75).
  const AcGePoint3d p3 = pe - dM * 3.0, p10 = pe - dM * 10.0;
  const AcGePoint3d cl = m + dM * (tML + 1.75), cr = m + dM * (tMR + 1.75);
  // The far points lie leg back along each car's road. With dL = (1,0) and a leg of 70, fl is
  // (-70,8.75).
  const AcGePoint3d fl = cl - dL * leg, fr = cr - dR * leg;
  const double hatchAngle = vectorAngle(dL, AcGeVector3d(1, 0, 0));

  showRoadEdge(context, false);
  for (cVisiCar* car : {&s.leftCar, &s.sideCar, &s.rightCar}) car->ShowCar(false);
  const AcDbObjectId oldLayer = currentLayerId();
  std::vector<AcDbObjectId> all, outlines, hatches, fills, layers;
  // Collects each layer used, so that a declined construction can purge them. It has to be called
  // before the entities meant for that layer are created.
  const auto makeCurrent = [&](int layer) {
    s.layers[layer].Make(true);
    layers.push_back(currentLayerId());
  };
  const auto outline = [&](const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) {
    AcDbObjectId id;
    addLwPolyline(id, {a, b, c}, {0.0, 0.0, 0.0}, true);
    outlines.push_back(id);
    return id;
  };
  const auto hatch = [&](AcDbObjectId boundary) {
    const AcDbObjectId id = addHatch({{boundary}}, "ansi31", hatchAngle, s.hatchScale, true);
    if (!id.isNull()) hatches.push_back(id);
  };
  const auto fill = [&](AcDbObjectId boundary) {
    const AcDbObjectId id = addHatch({{boundary}}, "SOLID", 0.0, 0.0, true);
    if (!id.isNull()) fills.push_back(id);
  };
  makeCurrent(ViewAreaState::HatchApproach);
  // p10, p3 and cl all lie on the side-street axis, so on each side the approach and arrive
  // triangles meet along the line from the far point to p3 and together form one larger triangle.
  const AcDbObjectId approachLeft = outline(fl, p10, p3), approachRight = outline(fr, p10, p3);
  if (s.hatch) {
    hatch(approachLeft);
    hatch(approachRight);
  }
  makeCurrent(ViewAreaState::HatchArrive);
  const AcDbObjectId arriveRight = outline(fr, cr, p3), arriveLeft = outline(fl, cl, p3);
  if (s.hatch) {
    hatch(arriveRight);
    hatch(arriveLeft);
  }
  if (s.solid) {
    makeCurrent(ViewAreaState::SolidApproach);
    fill(approachLeft);
    fill(approachRight);
    makeCurrent(ViewAreaState::SolidArrive);
    fill(arriveRight);
    fill(arriveLeft);
  }
  if (s.hatch || s.solid) {
    // Only when both kinds exist does their order matter. The outlines are moved last, to the same
    // end as the upper kind, so that neither covers them.
    if (s.hatch && s.solid) {
      moveToEnd(s.hatchesToBack ? hatches : fills, false);
      moveToEnd(s.hatchesToBack ? fills : hatches, true);
    }
    moveToEnd(outlines, true);
  }
  all = outlines;
  if (s.cars) {
    AcDbObjectId block;
    cVisiCar::GetCarBlockId(block);
    makeCurrent(ViewAreaState::Car);
    const auto car = [&](const AcGePoint3d& at, const cVisiCar& which) {
      AcDbObjectId id;
      // Colour 256 is ByLayer, so the car takes the colour of its layer.
      insertBlockRef(id, at, block, 256, which.carRotation);
      if (!id.isNull()) all.push_back(id);
    };
    // The cars are drawn at the ends of the legs, not where the user placed them, and half of the
    // 1.75 offset back towards the side car: (-70,7.875) in the example above.
    car(fl - dM * 0.875, s.leftCar);
    car(fr - dM * 0.875, s.rightCar);
    car(p10, s.sideCar);
  }
  all.insert(all.end(), hatches.begin(), hatches.end());
  all.insert(all.end(), fills.begin(), fills.end());
  if (s.group) {
    AcDbObjectId group;
    createGroup(group, all, kViewAreaGroupPrefix);
    // The group joins the list so that a No erases it along with its members.
    if (!group.isNull()) all.push_back(group);
  }
  setCurrentLayer(oldLayer);
  // Regenerated before the question, so the user judges the finished picture with its draw order.
  acedCommand(RTSTR, "_.regen", RTNONE);
  if (msgBox(tx(key::MsgAcceptConstruction), MB_YESNO) == IDYES) return true;
  eraseEntities(all);
  // Comes after the erasing, because a layer that still holds entities cannot be purged.
  purgeLayers(layers);
  showRoadEdge(context, true);
  for (cVisiCar* car : {&s.leftCar, &s.sideCar, &s.rightCar}) car->ShowCar(true);
  return false;
}

}  // namespace trf
