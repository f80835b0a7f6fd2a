/*
 * Small helpers that open database objects of the working drawing, read or change one thing and
 * close them again. An object left open would block later opens, so each path after a successful
 * open leads to a close.
 */
#include "images/run/RasterDrawing.h"

#include <cstring>

#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/RasterImage.h"

namespace ov::images {

bool setImageFrameVariable(bool shown) {
  AcDbRasterVariables* vars = AcDbRasterVariables::openRasterVariables(AcDb::kForWrite);
  if (!vars) return false;
  // The frame setting belongs to the drawing, so it changes all its images at once.
  const bool done = vars->setImageFrame(shown ? AcDbRasterVariables::kImageFrameAbove
                                              : AcDbRasterVariables::kImageFrameOff) == Acad::eOk;
  vars->close();
  return done;
}

bool getImageFrameVariable(bool& shown) {
  AcDbRasterVariables* vars = AcDbRasterVariables::openRasterVariables(AcDb::kForRead);
  if (!vars) return false;
  // Any setting other than off counts as shown.
  shown = vars->imageFrame() != AcDbRasterVariables::kImageFrameOff;
  vars->close();
  return true;
}

void redrawEntitiesOfClass(const char* className) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it);
  // The iterator stays null if it could not be made, and the loop is then skipped.
  for (; it && !it->done(); it->step()) {
    AcDbEntity* entity = nullptr;
    // recordGraphicsModified needs the entity open for write. One that cannot be opened so is
    // passed over and the walk goes on.
    if (it->getEntity(entity, AcDb::kForWrite) != Acad::eOk) continue;
    // isA gives the entity's actual class, so entities of derived classes do not match.
    if (std::strcmp(entity->isA()->name(), className) == 0) entity->recordGraphicsModified();
    entity->close();
  }
  delete it;
  space->close();
}

bool getImageSourceFile(const AcDbRasterImage& image, std::string& path) {
  AcDbRasterImageDef* def = nullptr;
  if (acdbOpenObject(def, image.imageDefId(), AcDb::kForRead) != Acad::eOk) return false;
  // The path is taken before the definition is closed, and stays unchanged when it cannot be
  // opened.
  path = def->sourceFileName();
  def->close();
  return true;
}

}  // namespace ov::images
