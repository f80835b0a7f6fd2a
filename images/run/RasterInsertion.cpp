/*
 * Brings a finished layered image into the drawing. insertRasterImage runs the steps in a fixed
 * order: export the raster, load it as a definition, create the image entity, tie the two with a
 * reactor, scale and move the image, then set its display and write the world file. The steps pass
 * object ids to each other, and each opens the objects it needs and closes them before the next
 * one starts. A new object belongs to the code here until the database takes it: before that a
 * failure deletes it, afterwards it is only closed.
 */
#include "images/run/RasterInsertion.h"

#include <cmath>

#include "images/ImageTexts.h"
#include "images/PictureMakerState.h"
#include "images/gimp/GimpBatch.h"
#include "images/photoshop/PhotoshopWork.h"
#include "images/run/PlotFileNames.h"
#include "images/run/RasterDrawing.h"
#include "images/run/RasterPlacement.h"
#include "images/run/WorldFile.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/RasterImage.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ge/Matrix3d.h"
#include "platform/mfc/Resources.h"

namespace ov::images {

namespace {

AcDbDatabase* workingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

bool exportRaster(PictureMakerState& state, Program program, const std::string& base,
                  const std::string& rasterType) {
  if (program == Program::Gimp) return convertImageWithGimp(state, base, rasterType);
  return saveImageFromPhotoshop(state, base, rasterType);
}

// The name under which the definition goes into the dictionary.
std::string entryName(AcDbDictionary* dictionary, const std::string& name, const std::string& path) {
  // An empty or taken name falls through to the host's suggestion. insertRasterImage passes an
  // empty name, so it gets the suggested one.
  if (!name.empty() && !dictionary->has(name.c_str())) return name;
  char suggested[512] = {};
  AcDbRasterImageDef::suggestName(dictionary, path.c_str(), suggested, sizeof suggested);
  return suggested;
}

}  // namespace

// On success the database owns the entity, but it is still open and the caller closes it. On
// failure it remains the caller's to delete.
bool appendToModelSpace(AcDbEntity* entity, AcDbObjectId& id) {
  AcDbDatabase* db = workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecord* space = nullptr;
  const Acad::ErrorStatus opened = table->getAt("*Model_Space", space, AcDb::kForWrite);
  // The table is needed only to reach the model space record, so it is closed before the result is
  // looked at.
  table->close();
  if (opened != Acad::eOk) return false;
  const bool appended = space->appendAcDbEntity(id, entity) == Acad::eOk;
  space->close();
  return appended;
}

bool createImageDefinition(AcDbObjectId& definitionId, const std::string& name, const std::string& path) {
  AcDbDatabase* db = workingDatabase();
  if (!db) return false;
  auto* def = new AcDbRasterImageDef;
  // Loading comes before the dictionary is touched, so a file that cannot be read leaves no entry
  // behind.
  if (def->setSourceFileName(path.c_str()) != Acad::eOk || def->load() != Acad::eOk) {
    delete def;
    return false;
  }
  AcDbObjectId dictionaryId = AcDbRasterImageDef::imageDictionary(db);
  // A drawing without images may have no image dictionary yet, in which case it is created here.
  if (dictionaryId.isNull() && AcDbRasterImageDef::createImageDictionary(db, dictionaryId) != Acad::eOk) {
    delete def;
    return false;
  }
  AcDbDictionary* dictionary = nullptr;
  if (acdbOpenObject(dictionary, dictionaryId, AcDb::kForWrite) != Acad::eOk) {
    delete def;
    return false;
  }
  const std::string entry = entryName(dictionary, name, path);
  AcDbObjectId id;
  // setAt hands the definition over to the database. Until it succeeds, the definition is deleted
  // on failure; after that it must only be closed.
  const bool added = !entry.empty() && dictionary->setAt(entry.c_str(), def, id) == Acad::eOk;
  dictionary->close();
  if (!added) {
    delete def;
    return false;
  }
  def->close();
  // Set only on success, so a caller's id is not overwritten by a failed attempt.
  definitionId = id;
  return true;
}

bool createRasterImage(AcDbObjectId& imageId, AcDbObjectId definitionId, const std::string& layer) {
  auto* image = new AcDbRasterImage;
  image->setDatabaseDefaults(workingDatabase());
  // Appending comes last: if the definition or the layer is refused, the image is not yet in the
  // database and can be deleted.
  if (image->setImageDefId(definitionId) != Acad::eOk || image->setLayer(layer.c_str(), true) != Acad::eOk ||
      !appendToModelSpace(image, imageId)) {
    delete image;
    return false;
  }
  image->close();
  return true;
}

bool attachImageReactor(AcDbObjectId& reactorId, AcDbObjectId definitionId, AcDbObjectId imageId) {
  // The switch is global to the reactor class. There is no early return below, so the line that
  // turns it on again is reached whether or not the opens succeed.
  AcDbRasterImageDefReactor::setEnable(false);
  bool attached = false;
  AcDbRasterImageDef* def = nullptr;
  AcDbRasterImage* image = nullptr;
  if (acdbOpenObject(def, definitionId, AcDb::kForWrite) == Acad::eOk) {
    if (acdbOpenObject(image, imageId, AcDb::kForWrite) == Acad::eOk) {
      auto* reactor = new AcDbRasterImageDefReactor;
      AcDbObjectId id;
      if (workingDatabase()->addAcDbObject(id, reactor) == Acad::eOk) {
        // The image owns its reactor; the database takes new objects without
        // an owner, so the owner is set once the reactor is in it.
        reactor->setOwnerId(imageId);
        // The tie needs both directions: the image keeps the reactor's id, and the definition
        // lists the reactor as the one to notify.
        image->setReactorId(id);
        def->addPersistentReactor(id);
        reactor->close();
        reactorId = id;
        attached = true;
      } else {
        delete reactor;
      }
      image->close();
    }
    def->close();
  }
  AcDbRasterImageDefReactor::setEnable(true);
  return attached;
}

bool placeImage(AcDbObjectId imageId, const AcGePoint2d& lowerLeft, const AcGePoint2d& upperRight,
                double& scale) {
  AcDbRasterImage* image = nullptr;
  if (acdbOpenObject(image, imageId, AcDb::kForWrite) != Acad::eOk) return false;
  // The size in pixels, which is also the image's size in drawing units before it is scaled.
  const AcGePoint2d pixels = image->imageSize();
  // A window without width or height would scale the image to nothing.
  const auto s = placementScale(std::abs(upperRight.x - lowerLeft.x), std::abs(upperRight.y - lowerLeft.y),
                                pixels.x, pixels.y);
  if (s) {
    // Scaling is about the origin, so it has to come before the move. With scale 0.5 and the
    // corner at (100, 200), the reverse order would put the image at (50, 100).
    image->transformBy(AcGeMatrix3d::scaling(*s, AcGePoint3d(0, 0, 0)));
    image->transformBy(AcGeMatrix3d::translation(AcGeVector3d(lowerLeft.x, lowerLeft.y, 0)));
    scale = *s;
  }
  image->close();
  return s.has_value();
}

void setImageTransparency(AcDbObjectId imageId, bool transparent) {
  AcDbRasterImage* image = nullptr;
  if (acdbOpenObject(image, imageId, AcDb::kForWrite) != Acad::eOk) return;
  image->setDisplayOpt(AcDbRasterImage::kTransparent, transparent);
  image->close();
}

bool sendToBack(AcDbObjectId imageId) {
  ads_name name;
  if (acdbGetAdsName(name, imageId) != Acad::eOk) return false;
  ads_name set;
  if (acedSSAdd(name, nullptr, set) != RTNORM) return false;
  // A call with RTNONE alone cancels any command still running, so that DRAWORDER starts at a free
  // command prompt.
  acedCommand(RTNONE);
  // The empty string ends the object selection, and "_b" then answers the prompt for the order.
  const int done = acedCommand(RTSTR, "_.DRAWORDER", RTENAME, name, RTSTR, "", RTSTR, "_b", RTNONE);
  acedSSFree(set);
  return done == RTNORM;
}

// Only x and y are passed on. The corners are written after the extents are known, so a failure
// leaves them as they were.
bool getEntityExtents(AcDbObjectId entityId, AcGePoint2d& minimum, AcGePoint2d& maximum) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, entityId, AcDb::kForRead) != Acad::eOk) return false;
  AcDbExtents extents;
  const bool known = entity->getGeomExtents(extents) == Acad::eOk;
  entity->close();
  if (!known) return false;
  minimum = AcGePoint2d(extents.minPoint().x, extents.minPoint().y);
  maximum = AcGePoint2d(extents.maxPoint().x, extents.maxPoint().y);
  return true;
}

bool insertRasterImage(PictureMakerState& state, Program program, const std::string& base,
                       const std::string& rasterType, const std::string& worldExtension,
                       AcGePoint2d& lowerLeft, AcGePoint2d& upperRight, const std::string& layer,
                       bool background, bool frame, bool transparency) {
  if (!exportRaster(state, program, base, rasterType)) return false;
  AcDbObjectId definitionId, imageId, reactorId;
  // The definition loads the exported file, so the export has to be finished by now.
  if (!createImageDefinition(definitionId, "", withExtension(base, rasterType))) return false;
  if (!createRasterImage(imageId, definitionId, layer)) return false;
  if (!attachImageReactor(reactorId, definitionId, imageId)) return false;
  double scale = 0;
  // Uses the corners as the plot window; from the extents call below on, they hold the image's own
  // extents.
  if (!placeImage(imageId, lowerLeft, upperRight, scale)) return false;
  setImageTransparency(imageId, transparency);
  if (background) {
    const HINSTANCE own = AfxGetResourceHandle();
    // The host command runs with the host's resources current, and the module's own handle is put
    // back right after it.
    AfxSetResourceHandle(state.hostResources());
    sendToBack(imageId);
    AfxSetResourceHandle(own);
  }
  setImageFrameVariable(frame);
  // The image may reach beyond the window: 400 by 100 pixels over a window of 200 by 100 units get
  // scale 1 and cover 400 by 100 units. The world file needs these real edges, so this comes
  // before it.
  getEntityExtents(imageId, lowerLeft, upperRight);
  if (!writeWorldFile(base, worldExtension, lowerLeft.x, upperRight.y, scale)) {
    // The image is in the drawing; only its placement for other programs is missing.
    state.texts.warningBox(
        state.mainDialog, state.texts.message("WorldFileNotWritten", "The world file could not be written:") +
                              "\n" + withExtension(base, worldExtension));
  }
  return true;
}

}  // namespace ov::images
