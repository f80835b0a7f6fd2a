// The roof-hatch contexts: the module context (where the module lies and
// the command's settings file) and one document context per drawing with
// the roof-hatch settings, the dialog's working copies, the six roof
// elements' layers and whether the roof-hatching library was found.
#pragma once

#include <array>
#include <string>

#include "framework/Context.h"
#include "framework/DocContext.h"
#include "framework/LayerDesc.h"

// The values the options dialog edits through working copies.
struct TileCraftValues {
  int group = 2;       // 1 "als Gruppe", 2 "als Block"
  int shadow = 1;      // background fill
  int overhang = 0;    // roof overhang on
  int triFirst = 1;    // a single point as ridge (triangles)
  int shadowSync = 1;  // hatch synchronisation (side areas)
  double hatchDistance = 1.0;
  double overhangDistance = 0.5;
  int ask4Sun = 1;
  double sunAngle = 0.0;  // degrees
};

// Everything the settings file and the drawing keep.
struct TileCraftSettings {
  int dlgPosX = 30;
  int dlgPosY = 10;
  TileCraftValues stored;
  TileCraftValues working;  // what the dialog shows; OK commits it
  int osnapFirst = 32;      // OSMODE bits for the ridge
  int osnapLines = 1;       // for lines
  int osnapDormer = 512;    // for dormers
};

// One roof element: its key, the layer the layer system gives it and the
// name the user chose for it (empty: none).
struct RoofElement {
  const char* key;
  cLayerDesc layer;
  std::string chosenName;
};

inline constexpr std::size_t kRoofElementCount = 6;

class cTileCraftContext : public cContext {
 public:
  // Module path and texts (TileCraft.msg beside the module).
  void Init();
  std::string IniFile;    // the command's settings file
  std::string IniFolder;  // its folder
};

class cTileCraftDocCntx : public cDocCntx {
 public:
  cTileCraftDocCntx();
  TileCraftSettings Settings;
  std::array<RoofElement, kRoofElementCount> Elements;
  bool LibraryReady = false;  // the library answered once in this drawing
};

cTileCraftContext& tileCraftContext();
cDocCntxList& tileCraftDocContexts();
// The current drawing's context; nullptr before any drawing was activated.
cTileCraftDocCntx* currentTileCraftContext();
