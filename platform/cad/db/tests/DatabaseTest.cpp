#include "platform/cad/db/Database.h"

#include <gtest/gtest.h>

#include "platform/base/Transcript.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/HostRelease.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/SymbolTables.h"

#include <string>
#include <vector>

TEST(Database, DefaultDrawingHasModelSpace) {
  AcDbDatabase db;
  EXPECT_FALSE(db.modelSpaceId().isNull());
}

TEST(Database, HighlightingIsRecordedForTheEntity) {
  AcDbDatabase db;
  ov::transcript().clear();
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  ASSERT_EQ(space->appendAcDbEntity(line), Acad::eOk);
  space->close();
  const std::string handle = line->objectId().handle().text();
  EXPECT_EQ(line->highlight(), Acad::eOk);
  EXPECT_EQ(line->unhighlight(), Acad::eOk);
  line->close();
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Graphics, "highlight " + handle));
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Graphics, "unhighlight " + handle));
}

// A group highlights its members that are still there, and nothing else.
TEST(Database, GroupHighlightsItsLiveMembers) {
  AcDbDatabase db;
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  std::vector<AcDbObjectId> lines;
  for (int i = 0; i < 3; ++i) {
    auto* line = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
    AcDbObjectId id;
    ASSERT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
    line->close();
    lines.push_back(id);
  }
  space->close();
  AcDbGroup group;
  ASSERT_EQ(group.append(AcDbObjectIdArray(lines.begin(), lines.end())), Acad::eOk);
  AcDbEntity* erased = nullptr;
  ASSERT_EQ(acdbOpenObject(erased, lines[2], AcDb::kForWrite), Acad::eOk);
  erased->erase();
  erased->close();
  ov::transcript().clear();
  EXPECT_EQ(group.setHighlight(true), Acad::eOk);
  EXPECT_EQ(group.setHighlight(false), Acad::eOk);
  const std::vector<std::string> expected = {
      "highlight " + lines[0].handle().text(), "highlight " + lines[1].handle().text(),
      "unhighlight " + lines[0].handle().text(), "unhighlight " + lines[1].handle().text()};
  EXPECT_EQ(ov::transcript().texts(ov::TranscriptKind::Graphics), expected);
}

TEST(Database, HostServicesReportTheHostRelease) {
  EXPECT_EQ(acdbHostApplicationServices()->releaseMajorVersion(), 17);
  EXPECT_EQ(acdbHostApplicationServices()->releaseMinorVersion(), 0);
  ov::setHostRelease({18, 2});
  AcDbHostApplicationServices replacement;  // a host's own services report the same release
  ov::db::setHostApplicationServices(&replacement);
  EXPECT_EQ(acdbHostApplicationServices()->releaseMajorVersion(), 18);
  EXPECT_EQ(acdbHostApplicationServices()->releaseMinorVersion(), 2);
  ov::db::setHostApplicationServices(nullptr);
  ov::setHostRelease({});
}

// Look-ups by name go through an index; renames, erasures and many records
// must still answer as a scan would.
TEST(Database, RecordLookUpsFollowRenamesAndErasures) {
  AcDbDatabase db;
  for (int i = 0; i < 2000; ++i) ASSERT_FALSE(db.ovEnsureLayer("L" + std::to_string(i)).isNull());
  const AcDbObjectId l7 = db.ovRecordId(db.layerTableId(), "l7");
  ASSERT_FALSE(l7.isNull());
  EXPECT_EQ(db.ovRecordId(db.layerTableId(), "L1999"), db.ovEnsureLayer("l1999"));

  AcDbLayerTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, l7, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(rec->setName("Gelände"), Acad::eOk);
  rec->close();
  EXPECT_TRUE(db.ovRecordId(db.layerTableId(), "L7").isNull());
  EXPECT_EQ(db.ovRecordId(db.layerTableId(), "GELÄNDE"), l7);

  ASSERT_EQ(acdbOpenObject(rec, l7, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(rec->erase(), Acad::eOk);
  rec->close();
  EXPECT_TRUE(db.ovRecordId(db.layerTableId(), "Gelände").isNull());
  const AcDbObjectId again = db.ovEnsureLayer("Gelände");
  EXPECT_FALSE(again.isNull());
  EXPECT_NE(again, l7);
  EXPECT_EQ(db.ovRecordId(db.layerTableId(), "gelände"), again);
}

TEST(Database, ModelSpaceDrawOrderTableThroughItsBlock) {
  AcDbDatabase db;
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db.getBlockTable(table, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(table->getAt("*Model_Space", space, AcDb::kForWrite), Acad::eOk);
  table->close();
  AcDbObjectId first, second;
  auto* a = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  auto* b = new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0));
  space->appendAcDbEntity(first, a);
  space->appendAcDbEntity(second, b);
  a->close();
  b->close();
  AcDbSortentsTable* order = nullptr;
  EXPECT_NE(space->getSortentsTable(order, AcDb::kForWrite, false), Acad::eOk);  // none yet
  ASSERT_EQ(space->getSortentsTable(order, AcDb::kForWrite, true), Acad::eOk);
  ASSERT_EQ(order->moveAbove(AcDbObjectIdArray{first}, second), Acad::eOk);
  EXPECT_TRUE(order->firstEntityIsDrawnBeforeSecond(second, first));
  order->close();
  space->close();
}

TEST(Database, BackupNamesReplaceTheExtension) {
  struct Case {
    const char* path;
    const char* backup;
  } cases[] = {
      {"plan.dxf", "plan.bak"},
      {"/a/b.c/plan.DXF", "/a/b.c/plan.bak"},
      {"/a/b.c/plan", "/a/b.c/plan.bak"},
      {"notes.bak", "notes.bak.bak"},
      {"C:\\Pläne\\Hang.dwg", "C:\\Pläne\\Hang.bak"},
  };
  for (const Case& c : cases) EXPECT_EQ(ov::db::backupFileName(c.path), c.backup) << c.path;
}
