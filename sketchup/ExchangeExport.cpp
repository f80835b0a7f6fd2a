/*
 * Turns the content chosen in the session into a separate drawing, saved in the temporary folder
 * for SketchUp to import. The file names are fixed first, then the source is written out to its
 * own database, scaled to the import unit and saved, with the import preferences written just
 * before the save. What was actually exported is recorded in the session along the way, so a call
 * that fails can leave some of those fields already set.
 */
#include "sketchup/ExchangeExport.h"

#include <memory>
#include <optional>

#include "framework/TextFormat.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/win/FileSystem.h"
#include "sketchup/BlockTools.h"

namespace skl {

namespace {

// The block a single selected block reference stands for.
bool singleReferenceBlock(const ExchangeSession& session, AcDbObjectId& blockId) {
  // Checked first, so that the first element is read only when it exists. An object that is not a
  // block reference fails to open as one and also gives false.
  if (session.objects.size() != 1) return false;
  AcDbBlockReference* reference = nullptr;
  if (acdbOpenObject(reference, session.objects[0], AcDb::kForRead) != Acad::eOk) return false;
  blockId = reference->blockTableRecord();
  reference->close();
  return true;
}

std::string blockName(AcDbObjectId blockId) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, blockId, AcDb::kForRead) != Acad::eOk) return {};
  std::string name;
  record->getName(name);
  record->close();
  return name;
}

// The export drawing of the checked source; nullptr on failure.
std::unique_ptr<AcDbDatabase> writeOut(ExchangeSession& session, AcDbDatabase& db) {
  AcDbDatabase* out = nullptr;
  Acad::ErrorStatus es = Acad::eInvalidInput;
  switch (session.checkedSource) {
    case ExchangeSource::Block: {
      if (session.chosenBlock.empty()) return nullptr;
      AcDbBlockTable* table = nullptr;
      AcDbObjectId blockId;
      if (db.getBlockTable(table, AcDb::kForRead) != Acad::eOk) return nullptr;
      es = table->getAt(session.chosenBlock.c_str(), blockId);
      // Closed before the status is looked at, so a name that is not found does not leave the
      // table open.
      table->close();
      if (es != Acad::eOk) return nullptr;
      session.source = ExchangeSource::Block;
      session.sourceBlockName = session.chosenBlock;
      es = db.wblock(out, blockId);
      break;
    }
    case ExchangeSource::Drawing:
      session.source = ExchangeSource::Drawing;
      session.sourceBlockName = "*Model_Space";
      es = db.wblock(out);
      break;
    case ExchangeSource::Objects: {
      AcDbObjectId blockId;
      // One selected reference is exported as its block's content, not as the reference, and is
      // remembered in the session. Several objects, or a single one of another kind, go out as
      // they are.
      if (singleReferenceBlock(session, blockId)) {
        session.source = ExchangeSource::BlockReference;
        session.singleReference = session.objects[0];
        session.sourceBlockName = blockName(blockId);
        es = db.wblock(out, blockId);
      } else {
        session.source = ExchangeSource::Objects;
        session.sourceBlockName.clear();
        AcDbObjectIdArray ids;
        for (AcDbObjectId id : session.objects) ids.push_back(id);
        // The origin as base point keeps the objects at their coordinates.
        es = db.wblock(out, ids, AcGePoint3d::kOrigin);
      }
      break;
    }
    default:
      return nullptr;
  }
  // Ownership is taken before the status check, so a database handed out by a failing call is
  // freed too.
  std::unique_ptr<AcDbDatabase> owned(out);
  if (es != Acad::eOk) return nullptr;
  return owned;
}

}  // namespace

// The folder must end in a separator, since the stem follows it directly. If to_skp.dwg exists and
// cannot be deleted, to_skp1.dwg is tried next; after a successful delete the same name is used.
std::string freeExchangeName(const std::string& folder, const char* stem) {
  std::string name = ov::fw::formatText("%s%s.dwg", folder.c_str(), stem);
  for (int i = 1; GetFileAttributes(name.c_str()) != INVALID_FILE_ATTRIBUTES; ++i) {
    if (DeleteFile(name.c_str())) break;
    name = ov::fw::formatText("%s%s%d.dwg", folder.c_str(), stem, i);
  }
  return name;
}

int writeExchangeDrawing(ExchangeSession& session, AcDbDatabase& db) {
  char buffer[260] = {};
  const DWORD length = GetTempPath(sizeof buffer, buffer);
  // GetTempPath returns 0 on failure and the size it needs when the buffer is too small; in both
  // cases the buffer holds no usable path.
  if (length == 0 || length >= sizeof buffer) return 1;
  std::string folder = buffer;
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  session.dwg2skpFileName = freeExchangeName(folder, "to_skp");
  session.skp2dwgFileName = freeExchangeName(folder, "from_skp");

  std::unique_ptr<AcDbDatabase> out = writeOut(session, db);
  if (!out) return 1;
  session.replaceBlocks = session.replaceBlocksChecked;

  unsigned flags = 0;
  // A nonzero result means the preferences were not read. Fixed values take their place, and both
  // flags are set so that these are written as well.
  if (readSketchUpImportPrefs(session.prefs, session.version) != 0) {
    session.prefs.importDwgUnits = 4;
    session.prefs.dwgImportPreserveOrigin = true;
    flags = kPrefDwgUnits | kPrefPreserveOrigin;
  }
  const int target = sketchUpUnitToHostUnits(session.prefs.importDwgUnits);
  // Scaled, the numbers are in the target unit, and the drawing says so. A
  // unit the host cannot convert leaves the numbers and their unit as they are.
  if (out->insunits() != target) {
    if (const std::optional<double> factor = unitConversion(out->insunits(), target)) {
      // If the drawing is in metres and the target is millimetres, a length of 5 becomes 5000 and
      // the unit code changes with it. Changing only one of the two would alter the real size.
      scaleDatabase(*out, *factor);
      out->setInsunits(target);
    }
  }

  // SketchUp must keep the drawing's origin, or the model comes back moved.
  SketchUpImportPrefs written = session.prefs;
  // Only the copy is changed; the session keeps the origin setting as it was read.
  if (!written.dwgImportPreserveOrigin) {
    written.dwgImportPreserveOrigin = true;
    flags |= kPrefPreserveOrigin;
  }
  writeSketchUpImportPrefs(written, flags, session.version);

  return out->saveAs(session.dwg2skpFileName.c_str()) == Acad::eOk ? 0 : 1;
}

}  // namespace skl
