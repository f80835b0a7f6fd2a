// The roof-hatch settings in the command's settings file and, mirrored, in
// the drawing entry "Ovax_TileCraft": sections SETTINGS, DISTANCE, SUN and
// OSNAP read at every run and written at its end, TEMP_LAYER written when
// the dialog closes; and the layers of the six roof elements from the
// product's layer system.
#pragma once

#include "roofoptions/TileCraftContext.h"

// The distances the options take (three decimals are kept): hatch lines
// some way apart, and no distance beyond a kilometre in millimetres.
inline constexpr double kMinHatchDistance = 0.001;
inline constexpr double kMaxRoofDistance = 1e6;

// Whether a distance typed or picked for the hatch or the overhang can be taken.
inline bool isRoofDistance(double value, bool hatch) {
  return value >= (hatch ? kMinHatchDistance : 0.0) && value <= kMaxRoofDistance;
}

// The command's key: it names the settings file and the command in the layer system.
inline constexpr const char* kCommandKey = "Ovax_TileCraftOptionsC";

// Reads every key (default, then the INI value, then a non-empty drawing
// value) and sets the working copies to the stored values. A value outside
// its key's range is read as the default; one error box names them all.
void readTileCraftSettings(cTileCraftDocCntx& context);
// Writes the stored values (not the working copies) to the INI and the drawing.
void writeTileCraftSettings(cTileCraftDocCntx& context);
// Reads the six chosen layer names from the drawing's TEMP_LAYER, so that a
// dialog closed unchanged writes them back as they were, and shows each
// element's chosen layer (a plain drawing layer of that name). A name the
// host would not take as a layer name is refused with the error box.
// Called after ensureTileCraftLayers.
void readTileCraftLayerNames(cTileCraftDocCntx& context);
// Writes the six chosen layer names into TEMP_LAYER.
void writeTileCraftLayerNames(cTileCraftDocCntx& context);
// Gives every element its layer from the layer system, except one chosen
// by name only (a layer name without a layer key), which keeps it. No
// layer is created.
void ensureTileCraftLayers(cTileCraftDocCntx& context);
// The layer dialog for one element: a chosen layer becomes its descriptor's
// (a plain drawing layer gives only its colour) and its chosen name, which
// is empty when the user asked to clear it. A plain layer name the host
// would not take is refused with the error box and changes nothing.
void chooseElementLayer(RoofElement& element);
