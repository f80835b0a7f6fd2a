// The import of the returned drawing: repeated mesh edges, units, clashing
// block names, every placement, and a failed placement undone.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/base/Services.h"
#include "platform/base/Transcript.h"
#include "platform/cad/db/Transaction.h"
#include "sketchup/ExchangeExport.h"
#include "sketchup/ReturnImport.h"
#include "sketchup/SketchLinkTexts.h"
#include "sketchup/tests/ExchangeFixture.h"

namespace skl::test {
namespace {

using V = std::vector<std::string>;

class ImportTest : public ExchangeFixture {
 protected:
  void SetUp() override {
    ExchangeFixture::SetUp();
    setTextDefaults();
    session_.skp2dwgFileName = path("from_skp.dwg");
  }
  // The returned drawing, saved where the provider writes it.
  void saveReturned(AcDbDatabase& returned) {
    ASSERT_EQ(returned.saveAs(session_.skp2dwgFileName.c_str()), Acad::eOk);
  }
  int importAndPlace() {
    AcDbTransactionManager* tm = db()->transactionManager();
    tm->startTransaction();
    int result = importFromSketchUp(session_, *db());
    if (result == 0) result = placeImportedBlock(session_, *db());
    if (result == 0)
      tm->endTransaction();
    else
      tm->abortTransaction();
    return result;
  }
  ExchangeSession session_;
};

TEST_F(ImportTest, LinesOnVisibleMeshEdgesGoInvisibleOnesStay) {
  AcDbDatabase side(true, true);
  const AcDbObjectId ms = side.modelSpaceId();
  // Face A B C D with the edge C-D invisible.
  addMesh(ms, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{1, 2, -3, 4}});
  addLine(ms, {10, 0, 0}, {0, 0, 0});      // A-B reversed: erased
  addLine(ms, {10, 10, 0}, {0, 10, 0});    // C-D, invisible: kept
  addLine(ms, {0, 10, 0}, {0, 0, 1e-12});  // D-A within tolerance: erased
  addLine(ms, {0, 0, 0}, {10, 10, 0});     // a diagonal: kept
  filterCoincidentLines(entityIdsOf(ms));
  EXPECT_EQ(describe(ms), (V{"AcDbPolyFaceMesh", "line 10,10-0,10", "line 0,0-10,10"}));
}

TEST_F(ImportTest, RepeatedEdgesAreFoundFarFromTheOriginToo) {
  // Models sit at survey coordinates; the cells of the edge grid must not
  // overflow there, nor where a coordinate is beyond every cell.
  for (const double at : {13.0, 12345.0, 1e9, -3e9, 1e15}) {
    AcDbDatabase side(true, true);
    const AcDbObjectId ms = side.modelSpaceId();
    addMesh(ms, {{at, at, 0}, {at + 10, at, 0}, {at + 10, at + 10, 0}, {at, at + 10, 0}}, {{1, 2, -3, 4}});
    addLine(ms, {at + 10, at, 0}, {at, at, 0});            // A-B reversed: erased
    addLine(ms, {at + 10, at + 10, 0}, {at, at + 10, 0});  // C-D, invisible: kept
    addLine(ms, {at, at, 0}, {at + 10, at + 10, 0});       // a diagonal: kept
    filterCoincidentLines(entityIdsOf(ms));
    char cd[160], diagonal[160];
    std::snprintf(cd, sizeof cd, "line %g,%g-%g,%g", at + 10, at + 10, at, at + 10);
    std::snprintf(diagonal, sizeof diagonal, "line %g,%g-%g,%g", at, at, at + 10, at + 10);
    EXPECT_EQ(describe(ms), (V{"AcDbPolyFaceMesh", cd, diagonal})) << at;
  }
}

TEST_F(ImportTest, BlocksNestedThirtyThousandDeepAreScaledOnTheWayOutAndBack) {
  db()->setInsunits(4);  // millimetres, sent in metres
  constexpr int kDepth = 30000;
  const auto name = [](int level) { return "N" + std::to_string(level); };
  std::vector<AcDbObjectId> blocks;
  for (int i = 0; i < kDepth; ++i) blocks.push_back(addBlock(*db(), name(i)));
  // Each level holds one reference of the next, 1000 mm off; the last a line.
  for (int i = 0; i + 1 < kDepth; ++i) append(blocks[i], new AcDbBlockReference({1000, 0, 0}, blocks[i + 1]));
  addLine(blocks.back(), {1000, 2000, 0}, {3000, 4000, 0});
  addReference(*db(), blocks[0], {5000, 0, 0});
  std::filesystem::create_directories(home_ / "temp");
  ov::services().setTempDir(home_ / "temp");
  session_.checkedSource = ExchangeSource::Drawing;
  ASSERT_EQ(writeExchangeDrawing(session_, *db()), 0);

  AcDbDatabase exported(false, true);
  ASSERT_EQ(exported.readDwgFile(session_.dwg2skpFileName.c_str()), Acad::eOk);
  EXPECT_EQ(describe(exported.modelSpaceId()), V{"ref N0@5,0"});
  EXPECT_EQ(describe(blockId(exported, name(0))), V{"ref N1@1,0"});
  EXPECT_EQ(describe(blockId(exported, name(kDepth - 2))), V{"ref " + name(kDepth - 1) + "@1,0"});
  EXPECT_EQ(describe(blockId(exported, name(kDepth - 1))), V{"line 1,2-3,4"});
  // The return is scaled the same way, back into millimetres.
  scaleDatabase(exported, 1000.0);
  EXPECT_EQ(describe(blockId(exported, name(1))), V{"ref N2@1000,0"});
  EXPECT_EQ(describe(blockId(exported, name(kDepth - 1))), V{"line 1000,2000-3000,4000"});
}

// The export drawing is written in the unit it was scaled to: a reader of it
// (the modeller, or the host itself) takes its numbers in that unit. A unit
// the host cannot convert leaves numbers and unit as they were.
TEST_F(ImportTest, TheExportDrawingSaysTheUnitItIsScaledTo) {
  struct Case {
    int units;
    int written;
    double end;  // the line's end, by hand: 1000 drawing units in metres
  } const cases[] = {{4, 6, 1.0}, {6, 6, 1000.0}, {1, 6, 25.4}, {5, 6, 10.0}, {0, 0, 1000.0}};
  std::filesystem::create_directories(home_ / "temp");
  ov::services().setTempDir(home_ / "temp");
  for (const Case& c : cases) {
    db()->setInsunits(c.units);
    for (AcDbObjectId id : entityIdsOf(db()->modelSpaceId())) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) {
        e->erase();
        e->close();
      }
    }
    addLine(db()->modelSpaceId(), {0, 0, 0}, {1000, 0, 0});
    session_.checkedSource = ExchangeSource::Drawing;
    ASSERT_EQ(writeExchangeDrawing(session_, *db()), 0) << c.units;
    AcDbDatabase exported(false, true);
    ASSERT_EQ(exported.readDwgFile(session_.dwg2skpFileName.c_str()), Acad::eOk);
    EXPECT_EQ(exported.insunits(), c.written) << c.units;
    char line[64];
    std::snprintf(line, sizeof line, "line 0,0-%g,0", c.end);
    EXPECT_EQ(describe(exported.modelSpaceId()), V{line}) << c.units;
  }
}

TEST_F(ImportTest, ClashingBlocksAreRenamedAgainstBothDrawings) {
  // The drawing has Door and Door$1, the returned one a Door of its own.
  const AcDbObjectId door = addBlock(*db(), "Door");
  addLine(door, {0, 0, 0}, {1, 0, 0});
  addBlock(*db(), "Door$1");
  const AcDbObjectId oldRef = addReference(*db(), door, {5, 5, 0});
  AcDbDatabase returned(true, true);
  const AcDbObjectId twin = addBlock(returned, "Door");
  addLine(twin, {0, 0, 0}, {2, 0, 0});
  addReference(returned, twin, {5, 5, 0});
  saveReturned(returned);

  session_.source = ExchangeSource::Drawing;
  session_.replaceBlocks = true;
  session_.returnedUnits = db()->insunits();
  session_.objects = {oldRef};
  ASSERT_EQ(importAndPlace(), 0);
  ASSERT_EQ(session_.renames.size(), 1u);
  EXPECT_EQ(session_.renames[0].newName, "Door$2");
  // The returned definition took the name Door and the old references.
  EXPECT_EQ(describe(blockId(*db(), "Door")), V{"line 0,0-2,0"});
  EXPECT_EQ(describe(db()->modelSpaceId()), V{"ref Door@5,5"});
  EXPECT_TRUE(blockId(*db(), "Door$2").isNull());
  EXPECT_TRUE(blockId(*db(), "OVAX_FROMSKP").isNull());
  EXPECT_FALSE(blockId(*db(), "Door$1").isNull());
}

TEST_F(ImportTest, ReturnedUnitsAreScaledToTheDrawings) {
  db()->setInsunits(4);  // millimetres
  addLine(db()->modelSpaceId(), {1, 1, 0}, {2, 2, 0});
  AcDbDatabase returned(true, true);
  addLine(returned.modelSpaceId(), {1, 2, 0}, {3, 4, 0});
  saveReturned(returned);
  session_.source = ExchangeSource::Drawing;
  session_.returnedUnits = 6;  // metres
  ASSERT_EQ(importAndPlace(), 0);
  EXPECT_EQ(describe(db()->modelSpaceId()), V{"line 1000,2000-3000,4000"});
}

TEST_F(ImportTest, EmptyOrUnreadableReturnsAreReported) {
  ov::test::ScopedRecordingDriver boxes;
  boxes->box(ov::kIdOk).box(ov::kIdOk);
  AcDbDatabase returned(true, true);
  addLine(returned.paperSpaceId(), {0, 0, 0}, {1, 1, 0});
  saveReturned(returned);
  addLine(db()->modelSpaceId(), {1, 1, 0}, {2, 2, 0});
  session_.source = ExchangeSource::Drawing;
  EXPECT_EQ(importAndPlace(), 1);
  std::filesystem::remove(session_.skp2dwgFileName);
  EXPECT_EQ(importAndPlace(), 1);
  ASSERT_EQ(boxes->boxes.size(), 2u);
  EXPECT_EQ(boxes->boxes[0].text,
            "The drawing imported from SketchUp contains no entities!\n\nImport aborted.");
  EXPECT_EQ(boxes->boxes[1].text, "Read drawing from SketchUp failed");
  EXPECT_EQ(describe(db()->modelSpaceId()), V{"line 1,1-2,2"});
}

// Every row of the placement: what model space and the block Tree hold after.
TEST_F(ImportTest, EachSourceAndChoicePutsTheResultInItsPlace) {
  struct Row {
    const char* name;
    ExchangeSource source;
    bool replaceBlocks;
    V modelSpace;
    V tree;
  };
  const std::vector<Row> rows = {
      {"block",
       ExchangeSource::Block,
       true,
       {"line 0,0-1,0", "ref Tree@0,0", "ref Tree@9,9"},
       {"line 7,7-8,8"}},
      {"drawing, references", ExchangeSource::Drawing, false, {"line 7,7-8,8"}, {"point 0,0"}},
      {"drawing, blocks", ExchangeSource::Drawing, true, {"line 7,7-8,8"}, {"point 0,0"}},
      {"objects, references",
       ExchangeSource::Objects,
       false,
       {"ref Tree@0,0", "ref Tree@9,9", "line 7,7-8,8"},
       {"point 0,0"}},
      {"objects, blocks",
       ExchangeSource::Objects,
       true,
       {"ref Tree@0,0", "ref Tree@9,9", "line 7,7-8,8"},
       {"point 0,0"}},
      {"reference, blocks",
       ExchangeSource::BlockReference,
       true,
       {"line 0,0-1,0", "ref Tree@0,0", "ref Tree@9,9"},
       {"line 7,7-8,8"}},
      {"reference, references",
       ExchangeSource::BlockReference,
       false,
       {"line 0,0-1,0", "ref Tree$1@0,0", "ref Tree@9,9"},
       {"point 0,0"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    acDocManager->ovCloseAll();
    DrawingFixture::SetUp();
    session_ = ExchangeSession{};
    session_.skp2dwgFileName = path("from_skp.dwg");
    const AcDbObjectId line = addLine(db()->modelSpaceId(), {0, 0, 0}, {1, 0, 0});
    const AcDbObjectId tree = addBlock(*db(), "Tree");
    append(tree, new AcDbPoint({0, 0, 0}));
    const AcDbObjectId first = addReference(*db(), tree, {0, 0, 0});
    addReference(*db(), tree, {9, 9, 0});
    AcDbDatabase returned(true, true);
    addLine(returned.modelSpaceId(), {7, 7, 0}, {8, 8, 0});
    saveReturned(returned);

    session_.source = row.source;
    session_.replaceBlocks = row.replaceBlocks;
    session_.returnedUnits = db()->insunits();
    session_.sourceBlockName = row.source == ExchangeSource::Drawing ? "*Model_Space" : "Tree";
    if (row.source == ExchangeSource::Objects) {
      session_.sourceBlockName.clear();
      session_.objects = {line};
    }
    session_.singleReference = first;
    ASSERT_EQ(importAndPlace(), 0);
    EXPECT_EQ(describe(db()->modelSpaceId()), row.modelSpace);
    EXPECT_EQ(describe(blockId(*db(), "Tree")), row.tree);
    if (row.source == ExchangeSource::BlockReference && !row.replaceBlocks)
      EXPECT_EQ(describe(blockId(*db(), "Tree$1")), V{"line 7,7-8,8"});
    else
      EXPECT_TRUE(blockId(*db(), "OVAX_FROMSKP").isNull());
  }
}

TEST_F(ImportTest, AFailedPlacementLeavesTheDrawingAsItWas) {
  addLine(db()->modelSpaceId(), {1, 1, 0}, {2, 2, 0});
  AcDbDatabase returned(true, true);
  addLine(returned.modelSpaceId(), {7, 7, 0}, {8, 8, 0});
  addBlock(returned, "Bench");
  saveReturned(returned);
  session_.source = ExchangeSource::None;
  EXPECT_EQ(importAndPlace(), -5001);
  EXPECT_EQ(describe(db()->modelSpaceId()), V{"line 1,1-2,2"});
  EXPECT_TRUE(blockId(*db(), "OVAX_FROMSKP").isNull());
  EXPECT_TRUE(blockId(*db(), "Bench").isNull());
}

}  // namespace
}  // namespace skl::test
