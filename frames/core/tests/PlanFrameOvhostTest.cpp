// Plan frames drawn through the console host with the frame test module: a
// template file written here, the insert run from a script, the saved
// drawing read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "frames/core/VeroduduvuData.h"
#include "framework/tests/TestSupport.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"

namespace {

// An A0 sheet with inner border, DIN fold marks, title block and north arrow
// from the library's sample blocks, drawn in model space at 1:500.
CVeroduduvuData a0Template() {
  // Sizes and offsets are in paper millimetres; with the ratio 2 used by the tests they halve in
  // the drawing, so the 1189 x 841 sheet becomes 594.5 x 420.5 units.
  CVeroduduvuData d;
  d.name = "A0";
  d.layoutName = "Model";
  d.scaleText = "1:500";
  d.paperSize.name = "A0";
  d.paperSize.width = 1189;
  d.paperSize.height = 841;
  // A key, not a layer name: the entities end up on the layer "OV-Planrahmen", as the first test
  // checks.
  d.paperSize.layerKey = "OV_PLANRAHMEN";
  d.paperSize.color.byLayer = 1;
  d.offsetInnen.enable = 1;
  d.offsetInnen.left = 20;
  d.offsetInnen.top = d.offsetInnen.right = d.offsetInnen.bottom = 5;
  d.offsetInnen.layerKey = "OV_PLANRAHMEN";
  d.offsetInnen.color.byLayer = 1;
  CFaltMarkenData& f = d.faltMarken;
  f.enable = 1;
  // Along the width the first fold is at 210 and the last four panels are 210 - 20 = 190 wide. The
  // remaining 1189 - 210 - 4 * 190 = 219 is halved, which puts the folds at 210, 319.5, 429, 619,
  // 809 and 999 on paper.
  f.foldedWidth = 210;
  f.foldedHeight = 297;
  f.bindingMargin = 20;
  f.minBindingMargin = 16;
  f.minRestWidth = 40;
  f.minRestHeight = 16;
  f.strokeLength = 10;
  f.layerKey = "OV_FALTMARKEN";
  f.color.code = 1;
  d.plankopf.enable = 1;
  d.plankopf.blockFile = OV_LIBRARY_BLOCKS "/Planstempel.dwg";
  // Both block offsets count from the lower right sheet corner, x to the left and y upwards.
  d.plankopf.offset = {5, 5};
  d.plankopf.color.byLayer = 1;
  d.nordPfeil.enable = 1;
  d.nordPfeil.blockFile = OV_LIBRARY_BLOCKS "/Nordpfeil.dwg";
  d.nordPfeil.offset = {40, 100};
  d.nordPfeil.color.byLayer = 1;
  return d;
}

// Each test writes its templates, runs one script and reads out.dxf back through result. Unlike a
// fixture that keeps the database, this one hands it to the test, which has to hold it for as long
// as it uses entities or groups from it.
class PlanFrameOvhostTest : public ::testing::Test {
 protected:
  void SetUp() override { ov::installDxfDrawingFiles(); }

  // The order has to match readPlanRecord: inch flag, count, records. The count is what lets the
  // reader turn down a record number that is out of range.
  std::string writeTemplates(std::vector<CVeroduduvuData> records) {
    const std::string path = home_ / "plan.pvd";
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    ar << 0 << static_cast<int>(records.size());
    for (CVeroduduvuData& r : records) r.Serialize(ar);
    ar.Close();
    return path;
  }
  ov::test::ProgramRun run(const std::string& script) {
    ov::test::writeBytes(home_ / "run.scr", script);
    return ov::test::runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") +
                                " --load " OV_FRAMETEST_MODULE + " --script " + (home_ / "run.scr") + " -o " +
                                (home_ / "out.dxf") + " " + (home_ / "in.dxf"));
  }
  std::unique_ptr<AcDbDatabase> result() {
    auto db = std::make_unique<AcDbDatabase>(false, true);
    ov::DxfReadReport report;
    // A fatal assertion would not compile here, since those need a function returning void; the
    // test carries on with whatever was read.
    EXPECT_TRUE(ov::readDxf(home_ / "out.dxf", *db, report));
    return db;
  }
  // The model-space entities in drawing order.
  static std::vector<AcDbEntity*> modelSpace(AcDbDatabase& db) {
    std::vector<AcDbEntity*> out;
    AcDbBlockTableRecord* model = nullptr;
    if (acdbOpenObject(model, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
    AcDbBlockTableRecordIterator* it = nullptr;
    model->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) == Acad::eOk) {
        out.push_back(e);
        // Closed but still handed out: the pointers stay usable because the database owns the
        // entities.
        e->close();
      }
    }
    // The iterator came from newIterator as a plain pointer and is the caller's to delete.
    delete it;
    model->close();
    return out;
  }
  static std::vector<AcGePoint2d> vertices(AcDbEntity* e) {
    std::vector<AcGePoint2d> out;
    auto* pline = AcDbPolyline::cast(e);
    // An entity of another kind gives an empty list, so the callers' check for four vertices fails
    // before any vertex is indexed.
    if (!pline) return out;
    for (unsigned i = 0; i < pline->numVerts(); ++i) {
      AcGePoint2d p;
      pline->getPointAt(i, p);
      out.push_back(p);
    }
    return out;
  }
  ov::test::ScratchFolder home_;
};

TEST_F(PlanFrameOvhostTest, A0FrameAt1To500InModelSpaceIsMovedAndGrouped) {
  const std::string pvd = writeTemplates({a0Template()});
  // Record 0, plot-scale ratio 2, no preview; the second line is the point where the sheet's lower
  // left corner ends up.
  const ov::test::ProgramRun host = run("(frametest-plan \"" + pvd + "\" 0 2 0)\n1000,2000\n");
  ASSERT_EQ(host.status, 0) << host.output;
  auto db = result();
  const std::vector<AcDbEntity*> entities = modelSpace(*db);
  // Sheet, inner border, north arrow, title block, 12 width and 4 height strokes.
  ASSERT_EQ(entities.size(), 20u) << host.output;

  const double f = 0.5;  // 1:500 in metres: 1 unit is 2 mm of paper
  const double x0 = 1000, y0 = 2000, W = 1189 * f, H = 841 * f;
  // The test addresses entities by their place in the drawing order: 0 sheet, 1 inner border, 2
  // north arrow, 3 title block, 4 to 15 width strokes, 16 to 19 height strokes. A change in the
  // order of creation shifts all these indices.
  const std::vector<AcGePoint2d> sheet = vertices(entities[0]);
  ASSERT_EQ(sheet.size(), 4u);
  // The outline runs clockwise from the lower left, so vertex 2 is the upper right corner here and
  // in the inner border.
  const AcGePoint2d sheetCorners[4] = {{x0, y0}, {x0, y0 + H}, {x0 + W, y0 + H}, {x0 + W, y0}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(sheet[i].isEqualTo(sheetCorners[i])) << i;
  EXPECT_EQ(entities[0]->layer(), "OV-Planrahmen");
  const std::vector<AcGePoint2d> inner = vertices(entities[1]);
  ASSERT_EQ(inner.size(), 4u);
  // The wider left margin shows: 20 * 0.5 = 10 on that side, against 5 * 0.5 = 2.5 at the bottom.
  EXPECT_TRUE(inner[0].isEqualTo(AcGePoint2d(x0 + 10, y0 + 2.5)));
  EXPECT_TRUE(inner[2].isEqualTo(AcGePoint2d(x0 + W - 2.5, y0 + H - 2.5)));

  auto* arrow = AcDbBlockReference::cast(entities[2]);
  auto* title = AcDbBlockReference::cast(entities[3]);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->position().isEqualTo(AcGePoint3d(x0 + W - 2.5, y0 + 2.5, 0)));
  // The template's offset of 40 and 100, halved and taken from the lower right corner.
  EXPECT_TRUE(arrow->position().isEqualTo(AcGePoint3d(x0 + W - 20, y0 + 50, 0)));
  EXPECT_DOUBLE_EQ(title->scaleFactors().sx, f);
  // The blocks came from the sample drawings and draw in the reference's colour.
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(acdbOpenObject(block, title->blockTableRecord(), AcDb::kForRead), Acad::eOk);
  std::string blockName;
  block->getName(blockName);
  AcDbBlockTableRecordIterator* it = nullptr;
  block->newIterator(it);
  int byBlock = 0, inBlock = 0;
  for (; !it->done(); it->step(), ++inBlock) {
    AcDbEntity* e = nullptr;
    it->getEntity(e, AcDb::kForRead);
    // Colour index 0 is ByBlock, which makes an entity take the colour of the reference that shows
    // it.
    byBlock += e->colorIndex() == 0 ? 1 : 0;
    e->close();
  }
  delete it;
  block->close();
  EXPECT_EQ(blockName, "Planstempel");
  EXPECT_EQ(inBlock, 6);
  EXPECT_EQ(byBlock, 6);

  // Fold strokes: width marks at 105, 159.75, 214.5, 309.5, 404.5, 499.5
  // (bottom stroke up, top stroke down), height marks at 148.5 and 297.
  const double widthMarks[6] = {105, 159.75, 214.5, 309.5, 404.5, 499.5};
  const double L = 10 * f;
  for (int i = 0; i < 6; ++i) {
    // Strokes come in pairs, bottom before top, so mark i sits at 4 + 2i and 5 + 2i; the last pair
    // is 14 and 15.
    auto* bottom = AcDbLine::cast(entities[4 + 2 * i]);
    auto* top = AcDbLine::cast(entities[5 + 2 * i]);
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(bottom->startPoint().isEqualTo(AcGePoint3d(x0 + widthMarks[i], y0, 0))) << i;
    EXPECT_TRUE(bottom->endPoint().isEqualTo(AcGePoint3d(x0 + widthMarks[i], y0 + L, 0))) << i;
    EXPECT_TRUE(top->startPoint().isEqualTo(AcGePoint3d(x0 + widthMarks[i], y0 + H, 0))) << i;
    EXPECT_TRUE(top->endPoint().isEqualTo(AcGePoint3d(x0 + widthMarks[i], y0 + H - L, 0))) << i;
    EXPECT_EQ(bottom->layer(), "OV-Faltmarken");
    EXPECT_EQ(bottom->colorIndex(), 1);
  }
  // The folded height of 297 at half size gives 148.5, and the second fold is at twice that.
  const double heightMarks[2] = {148.5, 297};
  for (int i = 0; i < 2; ++i) {
    // The left stroke comes first in each pair, and both run from the sheet edge inwards.
    auto* left = AcDbLine::cast(entities[16 + 2 * i]);
    auto* right = AcDbLine::cast(entities[17 + 2 * i]);
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->startPoint().isEqualTo(AcGePoint3d(x0, y0 + heightMarks[i], 0)));
    EXPECT_TRUE(left->endPoint().isEqualTo(AcGePoint3d(x0 + L, y0 + heightMarks[i], 0)));
    EXPECT_TRUE(right->startPoint().isEqualTo(AcGePoint3d(x0 + W, y0 + heightMarks[i], 0)));
    EXPECT_TRUE(right->endPoint().isEqualTo(AcGePoint3d(x0 + W - L, y0 + heightMarks[i], 0)));
  }

  // One anonymous, unselectable group with every entity in creation order.
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(db->getGroupDictionary(groups, AcDb::kForRead), Acad::eOk);
  std::unique_ptr<AcDbDictionaryIterator> git(groups->newIterator());
  groups->close();
  std::vector<AcDbGroup*> found;
  for (; !git->done(); git->next()) {
    AcDbObject* o = nullptr;
    if (git->getObject(o, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* g = AcDbGroup::cast(o)) found.push_back(g);
    o->close();
  }
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0]->isAnonymous());
  EXPECT_FALSE(found[0]->isSelectable());
  const std::span<const AcDbObjectId> members = found[0]->ovMembers();
  ASSERT_EQ(static_cast<int>(members.size()), 20);
  // Comparing ids position by position checks the order of the members as well as their presence.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(members[i], entities[i]->objectId()) << i;
  // The command echo is back where it was.
  EXPECT_EQ(host.output.find("Command: _.move"), std::string::npos) << host.output;
}

TEST_F(PlanFrameOvhostTest, PreviewAnsweredNoLeavesNothing) {
  const std::string pvd = writeTemplates({a0Template()});
  // The last argument turns the preview on, so the script needs a further line to answer the
  // question whether to keep it.
  const ov::test::ProgramRun host = run("(frametest-plan \"" + pvd + "\" 0 2 1)\n1000,2000\nNein\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find("Vorschau behalten  [Ja/Nein]:<Nein> "), std::string::npos) << host.output;
  auto db = result();
  EXPECT_TRUE(modelSpace(*db).empty());
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(db->getGroupDictionary(groups, AcDb::kForRead), Acad::eOk);
  // Not even an empty group may remain after the rejected preview.
  EXPECT_EQ(groups->numEntries(), 0u);
  groups->close();
}

TEST_F(PlanFrameOvhostTest, PreviewAnsweredYesKeepsTheFrame) {
  CVeroduduvuData plain = a0Template();
  // With each optional part switched off, the sheet outline is the one entity left to draw.
  plain.plankopf.enable = plain.nordPfeil.enable = plain.faltMarken.enable = plain.offsetInnen.enable = 0;
  const std::string pvd = writeTemplates({a0Template(), plain});
  // Record 1 is the plain one. Records carry no index, so the reader has to get through the full
  // A0 record first, and a wrong record would show as 20 entities instead of one.
  const ov::test::ProgramRun host = run("(frametest-plan \"" + pvd + "\" 1 2 1)\n0,0\nJa\n");
  ASSERT_EQ(host.status, 0) << host.output;
  auto db = result();
  EXPECT_EQ(modelSpace(*db).size(), 1u);
}

TEST_F(PlanFrameOvhostTest, PickedTitleBlockOffsetComesBackInPaperUnits) {
  CVeroduduvuData d = a0Template();
  d.nordPfeil.enable = 0;
  const std::string pvd = writeTemplates({d});
  // The corner system has its origin at the lower right sheet corner and x
  // to the left: the block moved from its offset (2.5,2.5) to (30,10) there
  // stands 60 and 20 paper units from the corner.
  const ov::test::ProgramRun host = run("(frametest-pick \"" + pvd + "\" 0 2 \"title\")\n30,10\n");
  ASSERT_EQ(host.status, 0) << host.output;
  // The list is built by fnPick: the result of Insert, the offset and the north arrow's angle. The
  // point 30,10 divided by the factor 0.5 gives 60 and 20, and the angle stays 0 because a title
  // block pick does not turn the arrow.
  EXPECT_NE(host.output.find("(1 60.0 20.0 0.0)"), std::string::npos) << host.output;
  auto db = result();
  EXPECT_TRUE(modelSpace(*db).empty());  // the temporary frame is erased
}

}  // namespace
