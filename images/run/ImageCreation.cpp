/*
 * Takes the main dialog's OK from the input to the inserted raster. The questions and checks come
 * first, so that a refusal costs no plot; then the plot window's layers are collected into the
 * state's list, plotted to one file each and assembled by the chosen program, and the raster is
 * inserted. Base name, plot file type and list order tie the steps together, since the file names
 * derive from them. A false from a step ends the run, and errors thrown below surface in
 * runImageCreation(), which drops the Photoshop connection.
 */
#include "images/run/ImageCreation.h"

#include "images/ImageFileNames.h"
#include "images/ImageTexts.h"
#include "images/PictureMakerState.h"
#include "images/dialogs/GimpLocationDialog.h"
#include "images/dialogs/MainDialog.h"
#include "images/gimp/GimpBatch.h"
#include "images/photoshop/ComErrorReport.h"
#include "images/photoshop/PhotoshopWork.h"
#include "images/run/HostPlot.h"
#include "images/run/LayerPlots.h"
#include "images/run/PlotFileNames.h"
#include "images/run/RasterInsertion.h"
#include "platform/base/InteractionDriver.h"
#include "platform/win/Com.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Path.h"

namespace ov::images {

namespace {

// A drive-letter path ("C:\..."), or a rooted path of this system ("/..."),
// not a network path: the plot files must not land wherever the working
// folder happens to be.
bool isFullPath(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':' && path.find(':') == 1) return true;
  // /tmp/plan passes, while //server/plan and a bare plan do not.
  return !path.empty() && path[0] == '/' && path.compare(0, 2, "//") != 0;
}

// Installs Picturemaker.scm into GIMP's scripts folder when it is missing and
// the user agrees; false stops the run.
bool ensureGimpScript(const PictureMakerState& state, HWND owner) {
  // The scripts folder is derived from the configured executable, so gimpExecutable must be set
  // before this is called.
  const ImageTexts& texts = state.texts;
  const std::string script = gimpScriptsFolder(state.settings.gimpExecutable) + "Picturemaker.scm";
  if (fileExists(script)) return true;
  if (texts.plainQuestion(owner,
                          texts.message("ScmFileNotFound",
                                        "The .scm file needed to process the image with Gimp could not be "
                                        "found. Do you want to install it?")) != IDYES)
    return false;
  const std::string source = state.settings.moduleFolder + "Picturemaker.scm";
  if (CopyFile(nativePath(source).c_str(), nativePath(script).c_str(), FALSE)) return true;
  // Without the script GIMP could only fail later.
  texts.plainBox(
      owner, texts.message("ScmFileNotInstalled", "The .scm file could not be installed:") + "\n" + script);
  return false;
}

bool createImage(PictureMakerState& state, CVexODialog& dialog) {
  const HWND owner = dialog.GetSafeHwnd();
  PictureMakerSettings& s = state.settings;
  const ImageTexts& texts = state.texts;
  if (dialog.plotRotation() != 0) {
    const std::string question =
        texts.lookUp(TextSection::GroupImage, "EtInvalidPlotRotation",
                     "You have chosen a wrong drawing alignment.") +
        "\n" + texts.lookUp(TextSection::GroupImage, "QuInvalidPlotRotation", "Will you plot nevertheless?");
    if (texts.yesNoBox(nullptr, question) != IDYES) return false;
  }
  const std::string layer = dialog.layerField();
  if (layer.empty()) {
    texts.plainBox(
        owner, texts.message("LayerNotSpecified",
                             "The operation can not be completed while the layer name is not specified!"));
    return false;
  }
  const std::string configuration = dialog.plotterName();
  std::string base = dialog.plotFileField();
  if (base.empty()) base = drawingBaseName();
  std::string plotType = dialog.plotFileType();
  // base and plotType have to be settled here, because the world file extension, the path check
  // and the file names below build on them.
  stripPlotFileType(configuration, base, plotType);
  const std::string worldExtension = worldFileExtension(plotType);
  if (worldExtension.empty()) {
    // A configuration of none of the four kinds gives no plot file type.
    texts.plainBox(owner,
                   texts.message("PlotterNotSupported",
                                 "The plotter configuration writes no PNG, JPG, TIF or PostScript file:") +
                       "\n" + configuration);
    return false;
  }
  if (!isFullPath(base)) {
    texts.plainBox(owner, texts.message("FullPathNotSpecified",
                                        "The operation can not be completed while the full path to the plot "
                                        "file is not specified!"));
    return false;
  }
  // Corners (10, 5) and (10, 80) share their x, so that window has no width and is refused.
  AcGePoint2d lowerLeft, upperRight;
  // A window without width or height cannot be plotted or placed.
  if (!getPlotWindow(lowerLeft, upperRight) || lowerLeft.x == upperRight.x || lowerLeft.y == upperRight.y) {
    texts.plainBox(owner, texts.message("PlotAreaNotWindow", "Plot Area must be Window!"));
    return false;
  }
  // Asked before anything is plotted, so that a No costs no work.
  const std::string layered = layeredImageFile(base);
  if (fileExists(layered) &&
      texts.plainQuestion(owner, texts.message("PsdFileAlreadyExists",
                                               "The .psd file still exists. Do you want to overwright it?") +
                                     "\n" + layered) != IDYES)
    return false;
  // Converted in place: collecting the layers and placing the raster both work with world
  // coordinates, so this must come before the two.
  displayToWorld(lowerLeft, upperRight);
  collectPlotLayers(state.plotLayers, lowerLeft, upperRight);
  // Only index 1 means GIMP; any other selection, none included, gives Photoshop.
  s.program = dialog.editorSelection() == 1 ? Program::Gimp : Program::Photoshop;
  if (s.program == Program::Gimp) {
    if (s.gimpExecutable.empty()) runGimpLocationDialog(texts, s);
    if (s.gimpExecutable.empty()) return false;
    if (!ensureGimpScript(state, owner)) return false;
  }
  if (!plotLayersAndAssemble(state, static_cast<int>(s.program), base, plotType)) return false;
  // Returns at once for GIMP; with Photoshop the raster must not be taken before the user has
  // finished with the document.
  waitForPhotoshopClose(state, static_cast<int>(s.program), s.companionLibrary);
  const int format = dialog.fileTypeSelection();
  // List positions 0 to 4 become formats 1 to 5: position 2 gives 3. No selection (-1) or a
  // position from 5 up gives 5.
  s.rasterFormat = static_cast<RasterFormat>(format >= 0 && format < 5 ? format + 1 : 5);
  if (!insertRasterImage(state, s.program, base, rasterType(s.rasterFormat), worldExtension, lowerLeft,
                         upperRight, layer, s.background, s.frame, s.transparency))
    return false;
  // Reached only after the insertion, so a stopped run writes no settings. The plot object is
  // given back only here too: after a stop the dialog stays open, and its next OK needs the object
  // again.
  writeImageSettings(s, state.app);
  state.hostPlot.release();
  return true;
}

}  // namespace

bool plotLayersAndAssemble(PictureMakerState& state, int program, const std::string& base,
                           const std::string& plotFileType) {
  PlotLayerList& list = state.plotLayers;
  if (list.ids.empty()) {
    state.texts.plainBox(state.mainDialog, state.texts.message("EntitiesNotFound",
                                                               "The operation cannot be completed because "
                                                               "nothing was selected"));
    return false;
  }
  if (!plotLayerToFile(list, state.hostPlot, base, plotFileType)) return false;
  bool assembled = false;
  if (program == static_cast<int>(Program::Gimp)) {
    assembled = assembleLayersInGimp(state, base, plotFileType, list.names);
  } else {
    assembled = assembleLayersInPhotoshop(state, base, plotFileType);
  }
  if (!assembled) return false;
  // The plots are deleted only after a successful assembly, under names built from the same base,
  // index and type. The list must still be filled here, as it gives the count.
  for (std::size_t i = 0; i < list.ids.size(); ++i)
    DeleteFile(nativePath(layerPlotFile(base, static_cast<int>(i), plotFileType)).c_str());
  list.clear();
  return true;
}

bool runImageCreation(PictureMakerState& state, CVexODialog& dialog) {
  try {
    return createImage(state, dialog);
  } catch (const _com_error& error) {
    reportComError(state.texts, error);
    // abandon() only forgets the pointers: releasing them would mean more calls to a program that
    // has just failed. The run then falls through to false.
    state.photoshop.abandon();
  } catch (const ov::NoAnswerError&) {
    // The script driving the run has no fitting answer: the host stops the
    // script and says why; the run must not pass it off as its own failure.
    state.photoshop.abandon();
    throw;
  } catch (...) {
    reportUnknownException(state.texts);
    state.photoshop.abandon();
  }
  return false;
}

}  // namespace ov::images
