// A current drawing with small builders for the exchange's tests: blocks,
// references, lines and polyface meshes, and drawings saved where the
// provider would write them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/tests/DrawingFixture.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SimpleEntities.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/dxf/DxfFile.h"
#include "sketchup/BlockTools.h"

namespace skl::test {

// Builds small drawings through the open and close protocol of ObjectARX and turns their contents
// into short strings that tests can compare. The builders return object ids, not pointers, and
// close what they open, because an object left open for write blocks later opens. A block has to
// be added before its id can be used for entities or references. The fixture at the end adds
// DXF-based drawing files to the base fixture.
inline AcDbObjectId append(AcDbObjectId recordId, AcDbEntity* entity) {
  AcDbBlockTableRecord* record = nullptr;
  EXPECT_EQ(acdbOpenObject(record, recordId, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(record->appendAcDbEntity(id, entity), Acad::eOk);
  // After the append the database owns the entity, but it is still open for write; the caller must
  // not use its pointer again.
  entity->close();
  record->close();
  return id;
}

inline AcDbObjectId addLine(AcDbObjectId recordId, AcGePoint3d a, AcGePoint3d b) {
  return append(recordId, new AcDbLine(a, b));
}

inline AcDbObjectId addBlock(AcDbDatabase& db, const std::string& name) {
  AcDbBlockTable* table = nullptr;
  EXPECT_EQ(db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* record = new AcDbBlockTableRecord;
  // The name is set before the add, since the table files the record under it.
  record->setName(name.c_str());
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, record), Acad::eOk);
  record->close();
  table->close();
  return id;
}

inline AcDbObjectId addReference(AcDbDatabase& db, AcDbObjectId blockId, AcGePoint3d at = {0, 0, 0}) {
  return append(db.modelSpaceId(), new AcDbBlockReference(at, blockId));
}

// A mesh of the vertices and face records (vertex numbers as the file keeps them).
inline AcDbObjectId addMesh(AcDbObjectId recordId, const std::vector<AcGePoint3d>& vertices,
                            const std::vector<std::array<short, 4>>& faces) {
  auto* mesh = new AcDbPolyFaceMesh;
  // The mesh is not in a database yet, so its vertices need no closing. Faces refer to them by
  // number from 1, and a negative number hides the edge starting there: 1, 2, -3, 4 hides the edge
  // from vertex 3 to 4.
  for (const AcGePoint3d& p : vertices) mesh->appendVertex(new AcDbPolyFaceMeshVertex(p));
  for (const auto& f : faces) mesh->appendFaceRecord(new AcDbFaceRecord(f[0], f[1], f[2], f[3]));
  return append(recordId, mesh);
}

// "name@x,y" of each entity of a record: lines by their start, references by block and position.
inline std::vector<std::string> describe(AcDbObjectId recordId) {
  std::vector<std::string> out;
  for (AcDbObjectId id : entityIdsOf(recordId)) {
    AcDbEntity* e = nullptr;
    // An entity that can't be opened is left out, so the result may be shorter than the record.
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    char text[160];
    if (auto* line = AcDbLine::cast(e)) {
      // Z is not printed and %g keeps six significant digits, so a line ending at 0,0,1e-12 reads
      // as ending at 0,0.
      std::snprintf(text, sizeof text, "line %g,%g-%g,%g", line->startPoint().x, line->startPoint().y,
                    line->endPoint().x, line->endPoint().y);
    } else if (auto* ref = AcDbBlockReference::cast(e)) {
      AcDbBlockTableRecord* block = nullptr;
      std::string name = "?";
      if (acdbOpenObject(block, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
        block->getName(name);
        block->close();
      }
      std::snprintf(text, sizeof text, "ref %s@%g,%g", name.c_str(), ref->position().x, ref->position().y);
    } else if (auto* point = AcDbPoint::cast(e)) {
      std::snprintf(text, sizeof text, "point %g,%g", point->position().x, point->position().y);
    } else {
      // Other entities show only their class name, such as AcDbPolyFaceMesh.
      std::snprintf(text, sizeof text, "%s", e->isA()->name());
    }
    // The cast pointers all refer to this one object, so it is closed only after the text is
    // written.
    e->close();
    out.push_back(text);
  }
  return out;
}

inline AcDbObjectId blockId(AcDbDatabase& db, const std::string& name) {
  AcDbBlockTable* table = nullptr;
  AcDbObjectId id;
  if (db.getBlockTable(table, AcDb::kForRead) != Acad::eOk) return id;
  // For an unknown name the id stays null, which the tests use to check that a block is gone.
  table->getAt(name.c_str(), id);
  table->close();
  return id;
}

class ExchangeFixture : public ov::test::DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    // ImportTest later calls DrawingFixture::SetUp alone for a fresh drawing and still saves
    // files, so this installation must outlast a single drawing.
    ov::installDxfDrawingFiles();
  }
  std::string path(const std::string& name) const { return home_ / name; }
};

}  // namespace skl::test
