// The ids of model space's entities of one class, in drawing order, for
// checking what a construction left in the drawing.
#pragma once

#include <vector>

#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/SymbolTables.h"

namespace trf::test {

template <class T>
std::vector<AcDbObjectId> modelSpaceIds(AcDbDatabase* db) {
  std::vector<AcDbObjectId> out;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return out;
  AcDbBlockTableRecord* space = nullptr;
  const Acad::ErrorStatus es = table->getAt("*Model_Space", space, AcDb::kForRead);
  table->close();
  if (es != Acad::eOk) return out;
  AcDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (T::cast(e)) out.push_back(e->objectId());
    e->close();
  }
  delete it;
  space->close();
  return out;
}

}  // namespace trf::test
