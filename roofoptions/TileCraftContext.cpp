/*
 * Builds the module context and the list of drawing contexts on first use as function-local
 * statics, so that start, command and settings code reach the same objects.
 */
#include "roofoptions/TileCraftContext.h"

#include <memory>

#include "roofoptions/TileCraftTexts.h"

void cTileCraftContext::Init() {
  InitModulePath();
  loadTileCraftTexts(ModuleFolder() + ModuleTitle() + ".msg");
}

// The keys also name the layer-system objects and the TEMP_LAYER entries, so a renamed key no
// longer finds names stored in drawings.
cTileCraftDocCntx::cTileCraftDocCntx()
    : Elements{{{"RH_Roof", {}, {}},
                {"RH_Sunnyside", {}, {}},
                {"RH_Shadyside", {}, {}},
                {"RH_Ridge", {}, {}},
                {"RH_Hatch", {}, {}},
                {"RH_Edge", {}, {}}}} {}

cTileCraftContext& tileCraftContext() {
  static cTileCraftContext instance;
  return instance;
}

cDocCntxList& tileCraftDocContexts() {
  static cDocCntxList list([] { return std::make_unique<cTileCraftDocCntx>(); });
  return list;
}

cTileCraftDocCntx* currentTileCraftContext() { return tileCraftDocContexts().CurrentAs<cTileCraftDocCntx>(); }
