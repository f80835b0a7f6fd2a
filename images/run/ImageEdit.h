// OVAX_IMGEDIT and the main dialog's Edit button: pick an inserted raster
// image, edit its layered source in the graphics program, write the raster
// anew and reload the image.
#pragma once

#include <string>

#include "images/PictureMakerSettings.h"

class AcDbRasterImage;

namespace ov::images {

struct PictureMakerState;

// With the state's program (and its GIMP executable, asked for when none is
// known).
void selectImageAndEdit(PictureMakerState& state);
// Edits one picked image (open for reading; closed here) from the chosen
// source base; false when the definition cannot be opened or the editor
// fails (the definition is then loaded again from its previous file).
bool editImageSource(PictureMakerState& state, Program program, AcDbRasterImage* image,
                     const std::string& chosenBase);

}  // namespace ov::images
