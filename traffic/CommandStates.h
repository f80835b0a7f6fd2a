// The state each command keeps in a drawing's context, with the initial
// values a new context gives it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/LayerDesc.h"
#include "platform/cad/db/ObjectId.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Vector3d.h"
#include "traffic/crosssections/CrossSectionCatalog.h"
#include "traffic/sightareas/VisiCar.h"

namespace trf {

struct DialogPosition {
  int x = 0;
  int y = 0;
};

// Sight triangles: the values a new drawing starts with.
struct ViewAreaState {
  static constexpr int kLayerCount = 5;
  // The descriptors in their fixed order.
  enum Layer { HatchApproach, HatchArrive, SolidApproach, SolidArrive, Car };

  DialogPosition dialog{300, 100};
  cVisiCar leftCar;
  cVisiCar sideCar;
  cVisiCar rightCar;
  bool group = true;
  int classification = 0;
  int speed = 0;
  int legLength = 30;  // whole metres
  bool details = true;
  bool hatch = true;
  bool solid = true;
  bool cars = true;
  bool hatchesToBack = true;
  bool edgeDefined = false;
  double hatchScale = 1.0;
  AcGePoint3d edgeStart;
  AcGePoint3d edgeEnd;
  AcDbObjectId edgeLine;  // the temporary red line along the road edge
  std::array<cLayerDesc, kLayerCount> layers;
  std::array<std::string, kLayerCount> layerTexts;
};

// One parameter set of a bus bay: lengths a, l, b, depth t, radii R1 to R4.
struct BusBayParameters {
  double a = 30.0;
  double l = 12.0;
  double b = 40.0;
  double t = 3.0;
  double r1 = 8.2028;
  double r2 = 30.0;
  double r3 = 30.0;
  double r4 = 40.0;
};

struct BusBayState {
  DialogPosition dialog{100, 50};
  int type = 0;       // the parameter set 0 to 9
  int layerMode = 0;  // 0: the reference line's layer, 1: the current layer
  bool dim = false;
  double dimTextHeight = 0.9;
  cLayerDesc dimLayer;  // "BB_Dim"
  std::string chosenDimLayerName;
  std::array<BusBayParameters, 10> sets;
  BusBayParameters working;  // the fields' values when Apply or Preview was pressed
  AcGePoint3d start;
  AcGeVector3d direction;
};

// One road edge of the compound curve: its entity, the segment the pick
// lay on (-1: none) and its vertices (z = 0) in entity order.
struct CurveEdge {
  int segment = -1;
  std::vector<AcGePoint3d> vertices;
};

struct ElCurveState {
  // Settings (Traffic_ElCurve.ini).
  DialogPosition dialog{30, 10};
  int kind = 1;
  bool tieEdges = true;
  bool dim = true;
  bool group = false;
  bool currentLayer = false;
  double textHeight = 1.0;
  double radius1 = 1.0;
  double radius2 = 1.0;
  double ratio2_1 = 1.0;
  double ratio2_2 = 2.0;
  double ratio3_1 = 2.0;
  double ratio3_3 = 3.0;
  CurveEdge entry;
  CurveEdge exit;
  cLayerDesc dimLayer;  // "EC_Dim"
};

// Roundabouts.
struct RoundAboutState {
  static constexpr int kLayerCount = 5;
  // The descriptors in their fixed order.
  enum Layer { MainTrack, SecondTrack, CycleTrack, TrackLimit, InnerCircle };

  DialogPosition dialog{30, 10};
  double centerX = 0.0;
  double centerY = 0.0;
  double radius = 15.0;
  double mainWidth = 4.0;
  double secondWidth = 4.0;
  double cycleWidth = 1.5;
  bool secondShown = true;
  bool secondFull = true;
  bool cycleShown = true;
  bool group = true;
  bool details = false;
  std::array<cLayerDesc, kLayerCount> layers;
  std::array<std::string, kLayerCount> chosenNames;
};

// Connection of road edges to a roundabout: the fillet radii of the exit
// (left edge) and the entry (right edge) and the tie-in option.
struct CircleConState {
  DialogPosition dialog{30, 10};
  double entryRadius = 1.0;
  double exitRadius = 1.0;
  bool tieArc = true;
};

// Stationing.
struct DeployState {
  DialogPosition dialog{30, 10};
  int decimals = 0;  // 0 to 5
  int format = 0;    // label format 0 to 3
  int mode = 0;      // 0 interval, 1 point on the axis, 2 typed station
  std::string prefix;
  std::string suffix;
  bool prefixOn = false;
  bool suffixOn = false;
  bool labelLeft = true;
  bool endPoint = true;
  double axisLength = 0.0;
  double startStation = 0.0;
  double interval = 10.0;
  double typedStation = 0.0;
  double labelHeight = 0.0;
  double leftLength = 0.0;
  double rightLength = 0.0;
  std::vector<AcDbObjectId> previewIds;  // the direction arrow's lines
  cLayerDesc lineLayer;                  // "DP_Line"
  cLayerDesc labelLayer;                 // "DP_Caption"
  std::string lineLayerChoice;
  std::string labelLayerChoice;
};

// Standard cross-sections.
struct CrossSectionState {
  static constexpr int kLayerCount = 8;
  // The descriptors in their fixed order.
  enum Layer { Track, Parking, Greenstrip, Strip, Cyclepath, FootPath, StdSection, Border };

  DialogPosition dialog{200, 100};
  int area = 0;
  int road = 0;
  std::string slidePath;
  int leftOuter = 0;
  int rightOuter = 0;
  // w0..w3 left strips 4..1, w4 the whole carriageway, w5..w8 right strips 1..4.
  std::array<double, 9> widths{};
  bool fillArea = false;
  bool axisChosen = false;
  std::string fromText;
  std::string toText;
  double fromStation = 0.0;
  double toStation = 0.0;
  cCrSectCatalog catalog;
  std::unique_ptr<AcDbPolyline> axis;  // never in the drawing
  DialogPosition optionsDialog{220, 110};
  std::array<cLayerDesc, kLayerCount> layers;
  std::array<std::string, kLayerCount> shownLayerNames;
  std::string libraryPath;
};

}  // namespace trf
