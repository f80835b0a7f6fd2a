// The ids of model space's entities of one class, in drawing order, and
// the heights of a 3D polyline, for checking what a command left in the
// drawing.
#pragma once

#include <vector>

#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Polyline2d.h"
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

// The heights of a 3D polyline's vertices in order.
inline std::vector<double> vertexHeights(const AcDb3dPolyline& polyline) {
  std::vector<double> out;
  AcDbObjectIterator* it = polyline.vertexIterator();
  for (it->start(); !it->done(); it->step()) {
    AcDb3dPolylineVertex* v = nullptr;
    if (acdbOpenObject(v, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    out.push_back(v->position().z);
    v->close();
  }
  delete it;
  return out;
}

}  // namespace trf::test
