// GIMP as the image module's graphics program: batch runs of the Script-Fu
// procedures of "Picturemaker.scm" that assemble the per-layer plots into the
// layered image and convert it into a raster, and the interactive start for
// editing an image.
#pragma once

#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

namespace ov::images {

struct PictureMakerState;

// "<folder>..\share\gimp\<version>\scripts\" of a GIMP executable: the
// version is the executable's title after its last "-" (gimp-2.2.exe gives
// 2.2); when that folder is missing, the first folder under share\gimp
// names the version.
std::string gimpScriptsFolder(const std::string& executable);

// The command line of a batch run: the executable quoted, the option (when
// given), then "--batch" and each command, every command its own batch
// argument. Empty when the executable's path holds a double quote, which
// would change what runs.
std::string gimpBatchCommandLine(const std::string& executable, const std::vector<std::string>& commands,
                                 const std::string& option);

struct GimpProcess {
  HANDLE process = nullptr;
  HANDLE thread = nullptr;
};
// Starts a batch run in the executable's folder; false when the process
// cannot be created.
bool startGimpBatch(const std::string& executable, const std::vector<std::string>& commands,
                    const std::string& option, GimpProcess& started);

// The runs below take the GIMP executable and the resolution from the
// state's settings, end a batch run after the state's time limit, and show
// their boxes over its main dialog.

// Assembles "<base>(Layer<i>).<type>" into "<base>.psd" with one layer per
// name. Boxes for every failure; false then.
bool assembleLayersInGimp(const PictureMakerState& state, const std::string& base,
                          const std::string& plotType, const std::vector<std::string>& layerNames);
// Writes "<base>.<rasterType>" from "<base>.psd".
bool convertImageWithGimp(const PictureMakerState& state, const std::string& base,
                          const std::string& rasterType);
// Opens "<base>.psd" (else the raster) in GIMP, waits until the user ends
// GIMP, and converts the layered image into the raster when it was there.
bool editImageWithGimp(const PictureMakerState& state, const std::string& base,
                       const std::string& rasterType);

}  // namespace ov::images
