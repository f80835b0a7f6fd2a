// Everything the image module keeps while it is loaded, in one object: the
// application object starts it when the module's library is loaded and ends
// it when the library is freed. The commands hand it on to the dialogs and
// runs; a piece that needs only part of it gets only that part.
#pragma once

#include <chrono>

#include "images/ImageTexts.h"
#include "images/PictureMakerSettings.h"
#include "images/photoshop/PhotoshopConnection.h"
#include "images/photoshop/PhotoshopWork.h"
#include "images/run/HostPlot.h"
#include "images/run/LayerPlots.h"
#include "platform/win/WinTypes.h"

class CWinApp;

namespace ov::images {

struct PictureMakerState {
  explicit PictureMakerState(CWinApp& application) : app(application) {}
  PictureMakerState(const PictureMakerState&) = delete;
  PictureMakerState& operator=(const PictureMakerState&) = delete;

  // The host's resources when OVAX_IMGCREATE started, so that host dialogs
  // and commands run in them; the current ones before.
  HINSTANCE hostResources() const;

  // Its profile functions read and write the user settings.
  CWinApp& app;
  PictureMakerSettings settings;
  ImageTexts texts;
  // The paths and settings the first command reads are read once per load.
  bool prepared = false;
  HINSTANCE keptHostResources = nullptr;
  // The main dialog's window while OVAX_IMGCREATE shows it, else none: the
  // owner of the later boxes.
  HWND mainDialog = nullptr;
  // The host's plot object while the main dialog is open.
  HostPlot hostPlot;
  // The layers of the current creation run.
  PlotLayerList plotLayers;
  PhotoshopConnection photoshop;
  PhotoshopCloseWait closeWait;
  // How long a GIMP batch run may take before it is ended and reported: a
  // script that fails inside GIMP can leave GIMP waiting for ever.
  std::chrono::milliseconds gimpBatchTimeLimit{std::chrono::minutes(10)};
};

}  // namespace ov::images
