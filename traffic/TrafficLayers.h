// Resolving the layer of one drawn element kind of a command.
#pragma once

#include "framework/LayerDesc.h"
#include "traffic/TrafficContext.h"

namespace trf {

// A descriptor with a drawing layer but no layer key stays as it is;
// otherwise it asks the layer system for the object's layer in the class
// "<title>_<short name>" and the command's settings folder, without
// creating the layer.
void resolveLayer(cLayerDesc& layer, const char* object, Command command);

}  // namespace trf
