// What the image module does in Photoshop through its connection: the
// layered image assembled from the per-layer plots, the raster exported
// from it, the wait until the user has closed the document there, and the
// editing of an inserted image's source.
#pragma once

#include <string>

#include "platform/win/Module.h"
#include "platform/win/WinTypes.h"
#include "platform/win/Window.h"

namespace ov::images {

struct PictureMakerState;

// The wait for the user to close the document in the program: the companion
// library's hook in the program's thread reports the close to a hidden
// window of the module.
struct PhotoshopCloseWait {
  FARPROC hookProcedure = nullptr;
  HWND programWindow = nullptr;
  DWORD programThread = 0;
  HWND messageWindow = nullptr;
  HHOOK hook = nullptr;
};

// The functions below work through the state's connection, with its
// settings, texts and close wait; the boxes are owned by its main dialog.

// Opens every "<base>(Layer<i>).<ext>" (PostScript at the resolution when
// ext is "eps") of the state's layer list and copies its layer, named
// "ACAD_<drawing layer>", into "<base>.psd" on a white background; the
// document stays open and the program connected. False only when Photoshop
// cannot be reached (a box says so).
bool assembleLayersInPhotoshop(PictureMakerState& state, const std::string& base, const std::string& ext);

// Saves the current document, writes "<base>.<ext>" from "<base>.psd"
// (tif, bmp, jpg, png or tga, any case), tells the program's window and
// disconnects. Another extension keeps the existing raster, says so and
// answers false.
bool saveImageFromPhotoshop(PictureMakerState& state, const std::string& base, const std::string& ext);

// For Photoshop (program 1): waits until the companion library's hook
// reports that the user closed the document, or the program's window is
// gone; false after a box when the wait cannot be set up. Any other program:
// true at once.
bool waitForPhotoshopClose(PictureMakerState& state, int program, HMODULE companionLibrary);
// Sends 0x5FE to the program's window of the last wait.
void notifyPhotoshopWindow(const PhotoshopCloseWait& wait);
// Edits "<base>.<ext>" through its layered source "<base>.psd" when there
// is one; false when Photoshop cannot be reached or the raster could not be
// written again.
bool editImageInPhotoshop(PictureMakerState& state, const std::string& base, const std::string& ext);

}  // namespace ov::images
