// The creation run behind the main dialog's OK: the checks of the input,
// the layer plots, their assembly into the layered image, the export and
// insertion of the raster, and the settings written back.
#pragma once

#include <string>

namespace ov::images {

class CVexODialog;
struct PictureMakerState;

// Runs OK of the main dialog; true when the dialog may end with OK. Every
// stop leaves the input in the dialog.
bool runImageCreation(PictureMakerState& state, CVexODialog& dialog);
// Plots the state's listed layers and assembles them with the program;
// false (after its message) when nothing is listed or a step fails.
bool plotLayersAndAssemble(PictureMakerState& state, int program, const std::string& base,
                           const std::string& plotFileType);

}  // namespace ov::images
