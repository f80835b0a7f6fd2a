/*
 * Walks a drawing's block table and the entities of its records, and on those walks builds
 * scaling, block listing and the model space check; free names and unit factors come from the
 * table and the host directly. The id lists are gathered first and the table or record is closed
 * before the ids are used, so scaling opens entities for write with no container held open. What
 * cannot be opened is skipped or gives an empty list; only the model space check reports the error
 * status.
 */
#include "sketchup/BlockTools.h"

#include "framework/TextFormat.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/Units.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/ge/Matrix3d.h"
#include "sketchup/SketchUpDiscovery.h"

namespace skl {

std::vector<AcDbObjectId> blockRecordIds(AcDbDatabase& db) {
  std::vector<AcDbObjectId> ids;
  AcDbBlockTable* table = nullptr;
  if (db.getBlockTable(table, AcDb::kForRead) != Acad::eOk) return ids;
  AcDbBlockTableIterator* it = nullptr;
  if (table->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getRecordId(id) == Acad::eOk) ids.push_back(id);
    }
    delete it;
  }
  table->close();
  return ids;
}

namespace {

// The record stays open and remains the caller's to close; the iterator is owned here and deleted.
std::vector<AcDbObjectId> idsIn(const AcDbBlockTableRecord* record) {
  std::vector<AcDbObjectId> ids;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (record->newIterator(it) != Acad::eOk) return ids;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    if (it->getEntityId(id) == Acad::eOk) ids.push_back(id);
  }
  delete it;
  return ids;
}

}  // namespace

// An empty result can mean an empty record or one that did not open.
std::vector<AcDbObjectId> entityIdsOf(AcDbObjectId recordId) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, recordId, AcDb::kForRead) != Acad::eOk) return {};
  std::vector<AcDbObjectId> ids = idsIn(record);
  record->close();
  return ids;
}

void scaleDatabase(AcDbDatabase& db, double factor) {
  // Every record once, in table order: a reference moves by its insertion
  // point only, since its block's own entities are scaled where the walk
  // meets that block. Nesting, however deep, needs no walk of its own.
  const AcGeMatrix3d scaling = AcGeMatrix3d::scaling(factor, AcGePoint3d::kOrigin);
  for (AcDbObjectId recordId : blockRecordIds(db)) {
    for (AcDbObjectId id : entityIdsOf(recordId)) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) continue;
      if (auto* reference = AcDbBlockReference::cast(entity)) {
        // With factor 1000 a reference at (2,3,0) moves to (2000,3000,0) and keeps its own scale.
        // The full matrix would enlarge the reference too, and its block's entities, already
        // scaled, would appear 1000 times too large.
        AcGePoint3d position = reference->position();
        reference->setPosition(position.transformBy(scaling));
      } else {
        entity->transformBy(scaling);
      }
      entity->close();
    }
  }
}

std::vector<std::string> listNamedBlocks(AcDbDatabase& db) {
  std::vector<std::string> names;
  for (AcDbObjectId id : blockRecordIds(db)) {
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) continue;
    std::string name;
    record->getName(name);
    record->close();
    // The asterisk marks layout records such as *Model_Space and anonymous blocks.
    if (!name.empty() && name[0] != '*') names.push_back(name);
  }
  return names;
}

std::string uniqueBlockName(AcDbDatabase& db, const std::string& name) {
  AcDbBlockTable* table = nullptr;
  if (db.getBlockTable(table, AcDb::kForRead) != Acad::eOk) return name;
  std::string candidate = name;
  // The number is always put on the original name: with WALL and WALL$1 taken the result is
  // WALL$2. Nothing is reserved, so the name is free only until another record takes it.
  for (int i = 1; table->has(candidate.c_str()); ++i)
    candidate = ov::fw::formatText("%s$%d", name.c_str(), i);
  table->close();
  return candidate;
}

Acad::ErrorStatus modelSpaceHasEntities(AcDbDatabase& db, bool& has) {
  has = false;
  AcDbBlockTableRecord* space = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead);
  if (es != Acad::eOk) return es;
  has = !idsIn(space).empty();
  space->close();
  return Acad::eOk;
}

std::optional<double> unitConversion(int fromUnits, int toUnits) {
  double factor = 1.0;
  // Converting 1.0 yields the factor itself, such as 1000 from metres to millimetres.
  if (acutCvUnit(1.0, unitName(fromUnits), unitName(toUnits), &factor) != RTNORM) return std::nullopt;
  return factor;
}

double unitFactor(int fromUnits, int toUnits) { return unitConversion(fromUnits, toUnits).value_or(1.0); }

}  // namespace skl
