/*
 * Lets the user choose a symbol in a LISP chooser and inserts it into the drawing on the layer the
 * chooser names. The chooser is loaded on demand and returns the symbol file and layer name, from
 * which a layer key is looked up and the layer made current. After the insert command the former
 * layer is current again and the layer made for the symbol is offered for purging.
 */
#include "traffic/symbols/EaeSymbols.h"

#include <vector>

#include "framework/LayerDesc.h"
#include "framework/LispCall.h"
#include "framework/MsgBox.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/ed/HostCommands.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficTexts.h"

namespace trf {

namespace {

constexpr const char* kChooser = "OVAX_Zibo";
constexpr const char* kEaeSymbolsKey = "Ovax_TrfEaeSymbols";

// State 2 counts as loaded and skips the load; any other state or a failed query tries to load,
// which must answer T.
bool chooserLoaded() {
  ov::fw::LispCall loaded("OVAX_xLoaded");
  loaded.text(kChooser);
  short state = 0;
  if (loaded.invoke() == RTNORM && loaded.nextShort(state) && state == 2) return true;
  ov::fw::LispCall load("OVAX_xLoad");
  load.text(kChooser);
  return load.invoke() == RTNORM && load.nextT();
}

}  // namespace

bool chooseEaeSymbol(std::string& file, std::string& layerName, const std::string& settingsPath) {
  if (!chooserLoaded()) {
    msgBoxError(tx(key::TxLoadingZiboFailed));
    return false;
  }
  ov::fw::LispCall chooser("C:OVAX_ZIBO");
  chooser.text(settingsPath);
  if (chooser.invoke() != RTNORM) {
    msgBoxError(tx(key::TxStartingZiboFailed));
    return false;
  }
  // The file comes first in the reply, then the layer name. Without a file the function returns
  // false with no message.
  if (!chooser.nextText(file)) return false;
  chooser.nextText(layerName);
  return true;
}

void insertEaeSymbol(cTrafficDocCntx&) {
  std::string file, layerName;
  if (!chooseEaeSymbol(file, layerName, trafficContext().Settings(Command::EaeSymbols).path)) return;
  if (!acdbHostApplicationServices()->workingDatabase()) return;
  // Must be read before Make changes the current layer.
  const AcDbObjectId oldLayer = currentLayerId();
  std::string layerKey;
  ov::fw::LispCall keyCall("ovax_getlayerkey");
  keyCall.text(kEaeSymbolsKey).text(layerName);
  if (keyCall.invoke() == RTNORM) keyCall.nextText(layerKey);
  cLayerDesc layer;
  layer.SetCommand(kEaeSymbolsKey);
  layer.Record().layerKey = layerKey;
  layer.Record().layerName = layerName;
  std::vector<AcDbObjectId> layers;
  // Only a layer the layer system made current may be purged afterwards.
  if (layer.Make(true)) layers.push_back(currentLayerId());
  // The first pause takes the insertion point, the second the rotation; both scales are fixed at
  // 1.
  acedCommand(RTSTR, "_.insert", RTSTR, file.c_str(), RTSTR, PAUSE, RTREAL, 1.0, RTREAL, 1.0, RTSTR, PAUSE,
              RTNONE);
  // Restore the old layer before purging, since the current layer cannot be purged.
  setCurrentLayer(oldLayer);
  purgeLayers(layers);
}

}  // namespace trf
