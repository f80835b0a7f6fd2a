/*
 * Asks the layer system for the layer of an element kind unless the descriptor already names one
 * without a key; the command's settings folder must have been built before.
 */
#include "traffic/TrafficLayers.h"

namespace trf {

void resolveLayer(cLayerDesc& layer, const char* object, Command command) {
  const cLayerData& record = layer.Record();
  if (!record.layerName.empty() && record.layerKey.empty()) return;
  const cTrafficContext& module = trafficContext();
  layer.InitByObject(object, module.CommandClass(command), module.Settings(command).folder,
                     commandInfo(command).moduleKey, false);
  if (module.LayerTrace()) layer.Dump(object);
}

}  // namespace trf
