// What the central layer system does in the working drawing: creating a
// catalogue layer with its colour, line type, line weight, plot flag and
// state, and making a layer current.
#pragma once

#include <string_view>

#include "platform/core/CoreConfig.h"

namespace ov::core {

// Whether the working drawing has a layer of that name.
bool drawingLayerExists(std::string_view name);
// Creates the entry's drawing layer when it is missing (created tells
// whether it was). False when there is no working drawing or the layer
// cannot be added.
bool createDrawingLayer(const CoreConfig& config, const LayerEntry& entry, bool& created);
// Makes the drawing layer current; false when it does not exist.
bool setCurrentLayer(std::string_view name);

}  // namespace ov::core
