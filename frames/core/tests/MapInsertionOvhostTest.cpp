// Maps inserted through the console host with the frame test module: the
// viewport placed by a scripted point, turned and zoomed to the map area,
// the frame around it, everything in one group of OVAX_MAP_DICT.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "frames/core/KartenRahmenData.h"
#include "frames/core/tests/FrameTestSupport.h"
#include "framework/tests/TestSupport.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Tag.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/db/Viewport.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"

namespace {

// Serializes map templates into a scratch folder, has a script feed them to the frametest-map
// command and checks the drawing the host saves. The fixture's helpers depend on that order:
// writeTemplates gives the path that goes into the script, run leaves out.dxf behind, and read
// loads it into db_. After that, sheetOf and mapGroups look up entities and groups in db_. Two
// tests measure an upright and a turned map; the other two check what remains after a cancelled,
// rejected or refused one.
constexpr double kPi = std::numbers::pi;

// The expected counts in the tests hang on these numbers. The area spans x 1050 to 1450 and y 2050
// to 2350, so a raster of 100 gives four columns (1100 to 1400) and three rows (2100 to 2300),
// none of them on an edge.
CKartenRahmenData sampleMap(double angle = 0, double height = 300) {
  CKartenRahmenData m;
  m.designation = "Nord";
  m.layoutName = "Karte";
  m.mapArea.lowerLeft = {1050, 2050};
  m.mapArea.width = 400;
  m.mapArea.height = height;
  m.mapArea.SetAngle(angle);
  m.viewport.factor = 2;
  m.viewport.scaleText = "1:500";
  m.viewport.sheet.width = 420;
  m.viewport.sheet.height = 297;
  m.externBorder.enable = 1;
  m.externBorder.distance = 10;
  m.raster.enable = 1;
  m.raster.bandStrokes = 1;
  m.raster.rasterSize = {100, 100};
  m.raster.crossSize = 5;
  CMapTextData& t = m.texts;
  t.enable = 1;
  t.xBottom = t.xTop = t.xLeft = t.xRight = t.yBottom = t.yTop = t.yLeft = t.yRight = 1;
  t.cornerTexts = 1;
  t.textHeight = 2.5;
  return m;
}

class MapInsertionOvhostTest : public ::testing::Test {
 protected:
  void SetUp() override { ov::installDxfDrawingFiles(); }

  // The records are taken by value because Serialize needs objects it may modify. No count is
  // written: readMapRecord checks the tag, takes the inch flag and then reads records until the
  // file ends.
  std::string writeTemplates(std::vector<CKartenRahmenData> records) {
    const std::string path = home_ / "maps.mvd";
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    ar << CString("MapDef v.1.0") << 0;
    for (CKartenRahmenData& r : records) r.Serialize(ar);
    // Closing flushes the archive's buffer into the file, which has to be complete before the host
    // opens it.
    ar.Close();
    return path;
  }
  ov::test::ProgramRun run(const std::string& script) {
    // A drawing whose lengths show without decimals.
    AcDbDatabase drawing;
    // With zero decimals the refusal messages show rounded raster sizes, 1.5 as 2 and 0.005 as 0;
    // the reasons expected in the refusal test rely on it.
    drawing.ovSetHeaderVar("$LUPREC", ov::db::Tag::int16(70, 0));
    EXPECT_TRUE(ov::writeDxf(drawing, home_ / "in.dxf"));
    ov::test::writeBytes(home_ / "run.scr", script);
    return ov::test::runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") +
                                " --load " OV_FRAMETEST_MODULE " --script " + (home_ / "run.scr") + " -o " +
                                (home_ / "out.dxf") + " " + (home_ / "in.dxf"));
  }
  // Replaces db_, so entity and group pointers taken from an earlier read must not be used
  // afterwards. A failed assertion here ends this helper but not the test that called it.
  void read() {
    db_ = std::make_unique<AcDbDatabase>(false, true);
    ov::DxfReadReport report;
    ASSERT_TRUE(ov::readDxf(home_ / "out.dxf", *db_, report));
  }
  // The entities of a layout's sheet, in drawing order.
  std::vector<AcDbEntity*> sheetOf(const char* layoutName) {
    std::vector<AcDbEntity*> out;
    AcDbDictionary* layouts = nullptr;
    if (db_->getLayoutDictionary(layouts, AcDb::kForRead) != Acad::eOk) return out;
    AcDbObjectId layoutId;
    const bool has = layouts->getAt(layoutName, layoutId) == Acad::eOk;
    // Closed before the result is checked, so that the early return for a missing layout leaves
    // nothing open.
    layouts->close();
    if (!has) return out;
    AcDbLayout* layout = nullptr;
    acdbOpenObject(layout, layoutId, AcDb::kForRead);
    const AcDbObjectId blockId = layout->getBlockTableRecordId();
    layout->close();
    AcDbBlockTableRecord* block = nullptr;
    acdbOpenObject(block, blockId, AcDb::kForRead);
    for (AcDbObjectId id : block->ovEntities()) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
      out.push_back(e);
      // The callers go on using the pointer after this close; the entity belongs to db_ and lives
      // as long as that database.
      e->close();
    }
    block->close();
    return out;
  }
  // The groups of OVAX_MAP_DICT (none when it is missing).
  std::vector<AcDbGroup*> mapGroups() {
    std::vector<AcDbGroup*> out;
    AcDbDictionary* nod = nullptr;
    db_->getNamedObjectsDictionary(nod, AcDb::kForRead);
    AcDbObject* found = nullptr;
    // This form of getAt also opens the entry it finds, which is why maps is closed below although
    // nothing here opens it by id.
    const bool has = nod->getAt("OVAX_MAP_DICT", found, AcDb::kForRead) == Acad::eOk;
    nod->close();
    if (!has) return out;
    auto* maps = AcDbDictionary::cast(found);
    std::unique_ptr<AcDbDictionaryIterator> it(maps->newIterator());
    maps->close();
    for (; !it->done(); it->next()) {
      AcDbObject* o = nullptr;
      if (it->getObject(o, AcDb::kForRead) != Acad::eOk) continue;
      if (auto* g = AcDbGroup::cast(o)) out.push_back(g);
      o->close();
    }
    return out;
  }
  ov::test::ScratchFolder home_;
  std::unique_ptr<AcDbDatabase> db_;
};

TEST_F(MapInsertionOvhostTest, MapAt1To500GetsItsViewportFrameAndGroup) {
  const std::string mvd = writeTemplates({sampleMap()});
  // The arguments are the file, record 0 and no preview; the next script line answers the
  // placement prompt. The point 20,30 becomes the lower left corner of the outer border, not of
  // the viewport.
  const ov::test::ProgramRun host = run("(frametest-map \"" + mvd + "\" 0 0)\n20,30\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find("Positionieren Sie die Karte :"), std::string::npos) << host.output;
  // ezdxf, where installed, finds nothing to mend in the saved drawing.
  EXPECT_LE(ov::test::ezdxfAuditErrors(home_ / "out.dxf"), 0);
  read();
  const std::vector<AcDbEntity*> sheet = sheetOf("Karte");
  AcDbViewport* vp = nullptr;
  AcDbPolyline* border = nullptr;
  int lines = 0, texts = 0;
  for (AcDbEntity* e : sheet) {
    // Number 1 is the paper space viewport that belongs to the layout itself, so it is passed over
    // to find the one showing the map.
    if (auto* v = AcDbViewport::cast(e); v && v->number() != 1) vp = v;
    if (auto* p = AcDbPolyline::cast(e)) border = p;
    lines += AcDbLine::cast(e) ? 1 : 0;
    texts += AcDbText::cast(e) ? 1 : 0;
  }
  ASSERT_NE(vp, nullptr) << host.output;
  // The area of 400 x 300 times the viewport factor 2.
  EXPECT_EQ(vp->width(), 800);
  EXPECT_EQ(vp->height(), 600);
  // The viewport stands inside the border by its distance of 10, so its centre is 10 + 800 / 2 =
  // 410 and 10 + 600 / 2 = 310 from the picked point.
  EXPECT_TRUE(vp->centerPoint().isEqualTo(AcGePoint3d(20 + 410, 30 + 310, 0)));
  EXPECT_TRUE(vp->isLocked());
  // The view height is the unscaled height of the map area, and the view centre is the middle of
  // it: 1050 + 200 and 2050 + 150.
  EXPECT_NEAR(vp->viewHeight(), 300, 1e-9);
  EXPECT_NEAR(vp->viewCenter().x, 1250, 1e-9);
  EXPECT_NEAR(vp->viewCenter().y, 2200, 1e-9);
  // The viewport carries the template's scale text under this application name. Both lists are
  // turned into strings, since comparing result buffers directly would compare pointers.
  ov::ResBufPtr xdata(vp->xData("OVAX_VERODUDUVU_VPORT"));
  ASSERT_NE(xdata, nullptr);
  EXPECT_EQ(
      ov::rbToString(xdata.get()),
      ov::rbToString(ov::ResBufPtr(acutBuildList(1001, "OVAX_VERODUDUVU_VPORT", 1000, "1:500", 0)).get()));
  ASSERT_NE(border, nullptr);
  AcGePoint2d corner;
  // Vertex 2 is the corner diagonally opposite the picked point: 800 + 2 * 10 and 600 + 2 * 10
  // away from it.
  border->getPointAt(2, corner);
  EXPECT_TRUE(corner.isEqualTo(AcGePoint2d(20 + 820, 30 + 620)));
  // Four columns and three rows cross 12 times, two lines for each cross make 24, and the strokes
  // in the band add 2 * 4 + 2 * 3 = 14.
  EXPECT_EQ(lines, 38);
  // One text for each of the 14 strokes and two for each of the four corners.
  EXPECT_EQ(texts, 22);

  const std::vector<AcDbGroup*> groups = mapGroups();
  ASSERT_EQ(groups.size(), 1u);
  // The viewport, the border, 38 lines and 22 texts.
  EXPECT_EQ(groups[0]->numEntities(), 62u);
  EXPECT_FALSE(groups[0]->isSelectable());
  EXPECT_EQ(groups[0]->ovMembers()[0], vp->objectId());
}

TEST_F(MapInsertionOvhostTest, TurnedMapAreaIsShownUnturned) {
  const std::string mvd = writeTemplates({sampleMap(kPi / 6, 310)});
  const ov::test::ProgramRun host = run("(frametest-map \"" + mvd + "\" 0 0)\n0,0\n");
  ASSERT_EQ(host.status, 0) << host.output;
  read();
  AcDbViewport* vp = nullptr;
  int lines = 0;
  for (AcDbEntity* e : sheetOf("Karte")) {
    if (auto* v = AcDbViewport::cast(e); v && v->number() != 1) vp = v;
    if (auto* l = AcDbLine::cast(e)) {
      ++lines;
      // Adding a full turn makes the angle positive, and the remainder by a quarter turn folds
      // both grid directions, drawn either way round, into one value: -30° becomes 330°, and 330
      // mod 90 = 60°, the expected kPi / 3.
      const double a = std::fmod(
          std::atan2(l->endPoint().y - l->startPoint().y, l->endPoint().x - l->startPoint().x) + 2 * kPi,
          kPi / 2);
      EXPECT_NEAR(a, kPi / 3, 1e-9);  // the grid runs at −30° on the sheet
    }
  }
  ASSERT_NE(vp, nullptr);
  EXPECT_GT(lines, 0);
  // The view is twisted against the area's turn of 30°, and the angle is kept positive: 360° - 30°
  // = 330°.
  EXPECT_NEAR(vp->twistAngle(), 2 * kPi - kPi / 6, 1e-9);
  EXPECT_NEAR(vp->viewHeight(), 310, 1e-9);
  EXPECT_NEAR(vp->width(), 800, 1e-9);
  EXPECT_NEAR(vp->height(), 620, 1e-9);
}

TEST_F(MapInsertionOvhostTest, EscapeInTheJigAndPreviewAnsweredNoLeaveNothing) {
  const std::string mvd = writeTemplates({sampleMap()});
  // Both maps run in one host session on the same drawing. The first is cancelled at the placement
  // prompt; the second asks for a preview (last argument 1), is placed at 20,30 and then rejected.
  const ov::test::ProgramRun host =
      run("(frametest-map \"" + mvd + "\" 0 0)\n^C\n(frametest-map \"" + mvd + "\" 0 1)\n20,30\nNein\n");
  ASSERT_EQ(host.status, 0) << host.output;
  read();
  for (AcDbEntity* e : sheetOf("Karte")) {
    auto* v = AcDbViewport::cast(e);
    EXPECT_TRUE(v && v->number() == 1) << e->isA()->name();
  }
  // The cancelled map's group stays, empty; the rejected preview's is gone.
  const std::vector<AcDbGroup*> groups = mapGroups();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->numEntities(), 0u);
}

// A template without a map area (as a fresh one) or with a raster so fine
// that its crosses would fill the drawing: refused with the reason before
// anything is drawn, no layout made, no group kept.
TEST_F(MapInsertionOvhostTest, MapsThatCannotBeDrawnAreRefusedBeforeAnythingIsDrawn) {
  struct Case {
    const char* name;
    CKartenRahmenData map;
    const char* reason;
  };
  CKartenRahmenData noArea = sampleMap();
  noArea.mapArea = CMapCornerData();
  CKartenRahmenData fineRaster = sampleMap();
  // 273 * 207 = 56511, just above the limit of 50000 named in the message.
  fineRaster.raster.rasterSize = {1.5, 1.5};  // 273 x 207 crosses
  CKartenRahmenData fineColumns = sampleMap();
  fineColumns.raster.enable = 0;  // texts alone still follow every line
  // A width of 400 at steps of 0.005 means about 80000 columns, so the columns alone pass the
  // limit.
  fineColumns.raster.rasterSize = {0.005, 100};
  CKartenRahmenData outOfRange = sampleMap();
  // Far from the origin the raster lines get huge indices: 1e12 / 1e-3 = 1e15 does not fit a
  // 32-bit integer, so this case also covers the counting itself.
  outOfRange.mapArea.SetBasePoint({1e12, 0});
  outOfRange.raster.rasterSize = {1e-3, 1e-3};
  const Case cases[] = {
      {"no area", noArea, "Es wurde keine Kartengebietsbegrenzung gewählt !"},
      {"fine raster", fineRaster, "Rasterweite X,Y = 2 ; 2 (> 50000)"},
      {"fine columns", fineColumns, "Rasterweite X,Y = 0 ; 100 (> 50000)"},
      {"out of range", outOfRange, "Rasterweite X,Y = 0 ; 0 (> 50000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string mvd = writeTemplates({c.map});
    // No point is scripted, because the run is expected to end in a message instead of the
    // placement prompt.
    const ov::test::ProgramRun host = run("(frametest-map \"" + mvd + "\" 0 0)\n@box OK\n");
    // fnMap answers T whatever InsertMap did, so the refusal has to be read from the output and
    // the saved drawing.
    ASSERT_EQ(host.status, 0) << host.output;
    EXPECT_NE(host.output.find(std::string("Die Karte kann nicht erstellt werden.\n") + c.reason),
              std::string::npos)
        << host.output;
    EXPECT_EQ(host.output.find("Positionieren Sie die Karte"), std::string::npos) << host.output;
    read();
    // sheetOf gives an empty list for a layout that does not exist.
    EXPECT_TRUE(sheetOf("Karte").empty());
    EXPECT_TRUE(mapGroups().empty());
  }
}

}  // namespace
