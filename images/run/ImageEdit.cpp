/*
 * Edits the source file of a raster image the user picks. The definition is unloaded while GIMP or
 * Photoshop works on the file and loaded again afterwards, from the edited file on success and
 * from the previous one on failure or when the script stops the run. The picked image is handed on
 * open: selectImageAndEdit() closes it where it gives up itself, and editImageSource() closes it
 * otherwise. Image frames are switched on for the pick when they were off.
 */
#include "images/run/ImageEdit.h"

#include <cstring>

#include "images/ImageFileNames.h"
#include "images/ImageTexts.h"
#include "images/PictureMakerState.h"
#include "images/dialogs/GimpLocationDialog.h"
#include "images/dialogs/SourceFileDialog.h"
#include "images/gimp/GimpBatch.h"
#include "images/photoshop/ComErrorReport.h"
#include "images/photoshop/PhotoshopWork.h"
#include "images/run/RasterDrawing.h"
#include "platform/base/InteractionDriver.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/RasterImage.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "platform/win/CodePage.h"
#include "platform/win/Com.h"

namespace ov::images {

namespace {

// Picks one entity ("_:S"); null when the pick was cancelled.
AcDbEntity* pickEntity() {
  ads_name set;
  if (acedSSGet("_:S", nullptr, nullptr, nullptr, set) != RTNORM) return nullptr;
  ads_name first;
  AcDbEntity* entity = nullptr;
  AcDbObjectId id;
  if (acedSSName(set, 0, first) == RTNORM && acdbGetObjectId(id, first) == Acad::eOk) {
    acdbOpenObject(entity, id, AcDb::kForRead);
  }
  // The set is freed whether or not the entity could be opened; the entity comes back open for
  // reading and is the caller's to close.
  acedSSFree(set);
  return entity;
}

// Points the definition at the file and loads it.
bool repointDefinition(AcDbObjectId defId, const std::string& file) {
  AcDbRasterImageDef* def = nullptr;
  if (acdbOpenObject(def, defId, AcDb::kForWrite) != Acad::eOk) return false;
  // Both names are set, the stored source and the file in use; they stay set even if the load then
  // fails.
  def->setSourceFileName(file.c_str());
  def->setActiveFileName(file.c_str());
  const bool loaded = def->load() == Acad::eOk;
  def->close();
  return loaded;
}

bool runEditor(PictureMakerState& state, Program program, const std::string& base, const std::string& type) {
  if (program == Program::Gimp) return editImageWithGimp(state, base, type);
  return editImageInPhotoshop(state, base, type);
}

}  // namespace

bool editImageSource(PictureMakerState& state, Program program, AcDbRasterImage* image,
                     const std::string& chosenBase) {
  // Read before the close, since the image cannot be used after it. The image is closed here
  // whatever follows, so the caller must not close it again.
  const AcDbObjectId defId = image->imageDefId();
  image->close();
  AcDbRasterImageDef* def = nullptr;
  if (acdbOpenObject(def, defId, AcDb::kForWrite) != Acad::eOk) return false;
  const std::string previous = def->sourceFileName();
  // From C:\pics\plan.tif come the base C:\pics\plan and the type tif. A chosen base that differs
  // only in case leaves the stored spelling; the type stays that of the old file.
  std::string base = folderOf(previous) + titleOf(previous);
  const std::string type = extensionOf(previous);
  if (!utf8EqualNoCase(chosenBase, base)) base = chosenBase;
  def->unload(true);
  // Closed before the editor starts, because repointDefinition() opens it for writing again and
  // that fails while it is still open.
  def->close();

  bool edited = false;
  try {
    edited = runEditor(state, program, base, type);
  } catch (const _com_error& error) {
    reportComError(state.texts, error);
    state.photoshop.abandon();
  } catch (const ov::NoAnswerError&) {
    // The script's stop reaches the host; the image keeps the file it had.
    state.photoshop.abandon();
    repointDefinition(defId, previous);
    throw;
  } catch (...) {
    reportUnknownException(state.texts);
    state.photoshop.abandon();
  }
  if (!edited) {
    // The image stays in view: its definition is loaded again from the
    // file it had.
    repointDefinition(defId, previous);
    return false;
  }
  return repointDefinition(defId, base + "." + type);
}

void selectImageAndEdit(PictureMakerState& state) {
  PictureMakerSettings& settings = state.settings;
  if (settings.program == Program::Gimp && settings.gimpExecutable.empty()) {
    runGimpLocationDialog(state.texts, settings);
    if (settings.gimpExecutable.empty()) return;
  }
  // Stays true when the variable cannot be read, and then the frames are left alone.
  bool framesShown = true;
  getImageFrameVariable(framesShown);
  const bool framesWereOff = !framesShown;
  // An image without its frame cannot be picked, so the frames are shown for the time of the pick.
  if (framesWereOff) {
    setImageFrameVariable(true);
    redrawEntitiesOfClass("AcDbRasterImage");
  }

  if (AcDbEntity* entity = pickEntity()) {
    // The exact class name is compared, so the cast below holds; objects of a derived class are
    // refused.
    if (std::strcmp(entity->isA()->name(), "AcDbRasterImage") != 0) {
      entity->close();
      acutPrintf(
          "%s", state.texts.message("EntityNotRasterImage", "Selected entity is not a raster image").c_str());
    } else {
      auto* image = static_cast<AcDbRasterImage*>(entity);
      std::string source;
      if (!getImageSourceFile(*image, source)) {
        image->close();
      } else {
        std::string sourceType = extensionOf(source);
        std::string sourceBase = folderOf(source) + titleOf(source);
        CVexOCISFDialog dialog(state.texts, settings, sourceBase, sourceType);
        dialog.DoModal();
        if (sourceBase.empty()) {
          image->close();
        } else {
          editImageSource(state, settings.program, image, sourceBase);
        }
      }
    }
  }

  if (framesWereOff) {
    setImageFrameVariable(false);
    redrawEntitiesOfClass("AcDbRasterImage");
  }
}

}  // namespace ov::images
