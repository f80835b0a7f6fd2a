// The frame module through the console host: the example script drives the
// main dialog, the saved drawing holds the frame, the settings file and the
// drawing hold the dialog's values, and a second run starts from them.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include "frames/core/VeroduduvuData.h"
#include "frames/core/tests/FrameTestSupport.h"
#include "frames/dialogs/MapTemplates.h"
#include "frames/dialogs/PlanTemplateFile.h"
#include "framework/tests/TestSupport.h"

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Tag.h"
#include "platform/cad/db/Viewport.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/win/Profile.h"

namespace {

// Every model-space entity, open for reading, in drawing order.
template <typename Visit>
void eachModelSpaceEntity(AcDbDatabase& db, Visit visit) {
  AcDbBlockTableRecord* model = nullptr;
  if (acdbOpenObject(model, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableRecordIterator* it = nullptr;
  model->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    visit(e);
    e->close();
  }
  delete it;
  model->close();
}

// Every entity of a layout's sheet, open for reading, in drawing order.
template <typename Visit>
void eachSheetEntity(AcDbDatabase& db, const char* layoutName, Visit visit) {
  AcDbDictionary* layouts = nullptr;
  if (db.getLayoutDictionary(layouts, AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectId layoutId;
  const bool has = layouts->getAt(layoutName, layoutId) == Acad::eOk;
  layouts->close();
  AcDbLayout* layout = nullptr;
  if (!has || acdbOpenObject(layout, layoutId, AcDb::kForRead) != Acad::eOk) return;
  const AcDbObjectId blockId = layout->getBlockTableRecordId();
  layout->close();
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return;
  for (AcDbObjectId id : block->ovEntities()) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    visit(e);
    e->close();
  }
  block->close();
}

class FrameDialogHostTest : public ::testing::Test {
 protected:
  void SetUp() override { ov::installDxfDrawingFiles(); }

  ov::test::ProgramRun run(const std::string& script, const std::string& in, const std::string& out,
                           const std::string& options = "") {
    ov::test::writeBytes(home_ / "run.scr", script);
    return ov::test::runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") + options +
                                " --load Veroduduvu --script " + (home_ / "run.scr") + " -o " +
                                (home_ / out) + " " + (home_ / in));
  }
  std::unique_ptr<AcDbDatabase> drawing(const std::string& name) {
    auto db = std::make_unique<AcDbDatabase>(false, true);
    ov::DxfReadReport report;
    EXPECT_TRUE(ov::readDxf(home_ / name, *db, report));
    return db;
  }
  // The polylines of model space, each as its vertices; lines counted, the
  // handle of the first polyline kept.
  static std::vector<std::vector<AcGePoint2d>> polylines(AcDbDatabase& db, int* lines = nullptr,
                                                         std::string* firstHandle = nullptr,
                                                         std::vector<std::string>* layers = nullptr) {
    std::vector<std::vector<AcGePoint2d>> out;
    eachModelSpaceEntity(db, [&](AcDbEntity* e) {
      if (lines && AcDbLine::cast(e)) ++*lines;
      if (auto* pline = AcDbPolyline::cast(e)) {
        if (firstHandle && out.empty()) {
          char hex[32];
          pline->objectId().handle().getIntoAsciiBuffer(hex);
          *firstHandle = hex;
        }
        if (layers) layers->push_back(pline->layer());
        std::vector<AcGePoint2d> points(pline->numVerts());
        for (unsigned i = 0; i < pline->numVerts(); ++i) pline->getPointAt(i, points[i]);
        out.push_back(points);
      }
    });
    return out;
  }
  static std::string example(const std::string& name) {
    return ov::test::readBytes(std::string(OV_EXAMPLES) + "/frames/" + name);
  }

  ov::test::ScratchFolder home_;
};

TEST_F(FrameDialogHostTest, PlanFrameFromTheDialogAndItsSettingsForTheNextRun) {
  const ov::test::ProgramRun first = run(example("plan-frame.scr"), "new.dxf", "first.dxf");
  ASSERT_EQ(first.status, 0) << first.output;
  auto db = drawing("first.dxf");
  // A0 at 1:500 (1 unit = 2 mm of paper) moved to (1000, 2000): the sheet
  // and the inner border 20/5/5/5 mm.
  const double f = 0.5, x0 = 1000, y0 = 2000, W = 1189 * f, H = 841 * f;
  int strokes = 0;
  std::vector<std::string> layers;
  std::vector<std::vector<AcGePoint2d>> frames = polylines(*db, &strokes, nullptr, &layers);
  ASSERT_EQ(frames.size(), 2u) << first.output;
  EXPECT_EQ(strokes, 16);  // the DIN fold marks: 12 along the width, 4 along the height
  // Sheet and inner border on the layers the layer system gives their objects.
  const std::vector<std::string> expectedLayers = {"OV-Planrahmen", "OV-Planrahmen"};
  EXPECT_EQ(layers, expectedLayers);
  // No colour was chosen: sheet, inner border and fold marks alike take their layer's.
  int coloured = 0;
  eachModelSpaceEntity(*db, [&](AcDbEntity* e) { coloured += e->colorIndex() != 256 ? 1 : 0; });
  EXPECT_EQ(coloured, 0);
  ASSERT_EQ(frames[0].size(), 4u);
  const AcGePoint2d sheet[4] = {{x0, y0}, {x0, y0 + H}, {x0 + W, y0 + H}, {x0 + W, y0}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(frames[0][i].isEqualTo(sheet[i])) << i;
  ASSERT_EQ(frames[1].size(), 4u);
  EXPECT_TRUE(frames[1][0].isEqualTo(AcGePoint2d(x0 + 10, y0 + 2.5)));
  EXPECT_TRUE(frames[1][2].isEqualTo(AcGePoint2d(x0 + W - 2.5, y0 + H - 2.5)));

  // The dialog's values went to Veroduduvu.ini and to the drawing.
  const std::string ini = ov::test::readBytes(home_ / "host/user/Veroduduvu.ini");
  for (const char* line : {"SCALE=1:500", "SCHALTERLEISTE=1", "SIZE=A0(1189 x 841 mm)", "ENABLE=1", "AKTIV=1",
                           "LAYER=OV_PLANRAHMEN", "FORMAT=DIN 824(210;297;20;16;40;16;10)"})
    EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
  EXPECT_LE(ov::test::ezdxfAuditErrors(home_ / "first.dxf"), 0);  // where ezdxf is installed
  const std::string dxf = ov::test::readBytes(home_ / "first.dxf");
  EXPECT_NE(dxf.find("OVAX_VERODUDUVUVERODUDUVU"), std::string::npos);
  EXPECT_NE(dxf.find("A0(1189 x 841 mm)"), std::string::npos);

  // A second run shows the same values: the buttons are there and insert
  // the same frame at once.
  const ov::test::ProgramRun second =
      run("OVAX_PLANBORDER\n@click 200\n3000,2000\n@click 231\n", "first.dxf", "second.dxf");
  ASSERT_EQ(second.status, 0) << second.output;
  auto again = drawing("second.dxf");
  strokes = 0;
  std::string firstSheet;
  frames = polylines(*again, &strokes, &firstSheet);
  ASSERT_EQ(frames.size(), 4u) << second.output;
  EXPECT_EQ(strokes, 32);
  EXPECT_TRUE(frames[2][0].isEqualTo(AcGePoint2d(3000, y0)));
  EXPECT_TRUE(frames[2][2].isEqualTo(AcGePoint2d(3000 + W, y0 + H)));
  EXPECT_TRUE(frames[3][0].isEqualTo(AcGePoint2d(3000 + 10, y0 + 2.5)));

  // Deleting the first frame: its sheet picked, the question answered Ja;
  // the whole group goes, the second frame stays.
  const ov::test::ProgramRun third =
      run("OVAX_VERODUDUVU\n@click 32791\n#" + firstSheet + "\nJa\n@click 231\n", "second.dxf", "third.dxf");
  ASSERT_EQ(third.status, 0) << third.output;
  auto after = drawing("third.dxf");
  strokes = 0;
  frames = polylines(*after, &strokes);
  ASSERT_EQ(frames.size(), 2u) << third.output;
  EXPECT_EQ(strokes, 16);
  EXPECT_TRUE(frames[0][0].isEqualTo(AcGePoint2d(3000, y0)));
}

// The inner border typed in the dialog is drawn, kept in Veroduduvu.ini and
// in the drawing as typed, and drawn the same by a second session that
// types nothing: in an inch drawing ($LUNITS 4, an ANSI A sheet at 1:1, the
// distances in inches) and in millimetres (A0 at 1:500, half a millimetre),
// with the decimals the unit's form shows and with more.
TEST_F(FrameDialogHostTest, TheInnerBorderComesBackAsTypedInTheNextSession) {
  // A new drawing, then one in architectural units (feet and inches).
  ASSERT_EQ(run("", "new.dxf", "metric.dxf").status, 0);
  std::string dxf = ov::test::readBytes(home_ / "metric.dxf");
  const std::size_t units = dxf.find("$LUNITS\n 70\n     2\n");
  ASSERT_NE(units, std::string::npos);
  dxf.replace(units, 20, "$LUNITS\n 70\n     4\n");
  ov::test::writeBytes(home_ / "inch.dxf", dxf);
  const struct {
    const char* drawing;
    const char* sheet;
    const char* scale;
    const char* typed;
    const char* section;
    const char* stored;
    double f;  // drawing units per paper unit
    double left, top, width, height;
  } cases[] = {
      {"inch.dxf", "ANSI A(11.00 x 8.50 inch)", "1:1", "1;0.5;0.5;0.5", "[INSIDEBORDER_ZOLL]",
       "SIZE=1.00;0.50;0.50;0.50", 1.0, 1.0, 0.5, 11.0, 8.5},
      {"metric.dxf", "A0(1189 x 841 mm)", "1:500", "20.5 ; 5 ; 5 ; 5", "[INSIDEBORDER]",
       "SIZE=20.5 ; 5 ; 5 ; 5", 0.5, 20.5, 5.0, 1189.0, 841.0},
      // More decimals than the unit's usual form: an eighth of an inch, a
      // thousandth of a millimetre.
      {"inch.dxf", "ANSI A(11.00 x 8.50 inch)", "1:1", "0.125;0.375;0.375;0.375", "[INSIDEBORDER_ZOLL]",
       "SIZE=0.125;0.375;0.375;0.375", 1.0, 0.125, 0.375, 11.0, 8.5},
      {"metric.dxf", "A0(1189 x 841 mm)", "1:500", "20.125 ; 5.001 ; 5.001 ; 5.001", "[INSIDEBORDER]",
       "SIZE=20.125 ; 5.001 ; 5.001 ; 5.001", 0.5, 20.125, 5.001, 1189.0, 841.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    std::filesystem::remove_all(home_ / "host");
    const std::string first = std::string("OVAX_VERODUDUVU\n@select 203 Veroduduvu\n@set 32777 on\n") +
                              "@grid 101 Allgemein/Maßstab " + c.scale + "\n@grid 101 Allgemein/Blattgröße " +
                              c.sheet + "\n@grid 101 \"Allgemein/Innen Rahmen\" Ja\n" +
                              "@grid 101 \"Allgemein/Innen Rahmen/Abstände\" " + c.typed +
                              "\n@grid 101 \"Allgemein/Layout wählen oder Neu\" Model\n" +
                              "@click 200\n0,0\n@click 231\n@maybe box No\n";
    const ov::test::ProgramRun one = run(first, c.drawing, "first.dxf");
    ASSERT_EQ(one.status, 0) << one.output;
    const ov::test::ProgramRun two =
        run("OVAX_VERODUDUVU\n@click 200\n1000,0\n@click 231\n@maybe box No\n", "first.dxf", "second.dxf");
    ASSERT_EQ(two.status, 0) << two.output;

    // Each session's inner border (the second polyline of its frame) by
    // hand: left and bottom, top and right from the sheet's corners.
    auto db = drawing("second.dxf");
    const std::vector<std::vector<AcGePoint2d>> frames = polylines(*db);
    ASSERT_EQ(frames.size(), 4u) << two.output;
    const double f = c.f, W = c.width * f, H = c.height * f;
    for (int session = 0; session < 2; ++session) {
      const std::vector<AcGePoint2d>& inner = frames[static_cast<std::size_t>(2 * session + 1)];
      const double x0 = session * 1000.0;
      ASSERT_EQ(inner.size(), 4u);
      EXPECT_NEAR(inner[0].x, x0 + c.left * f, 1e-9) << session;
      EXPECT_NEAR(inner[0].y, c.top * f, 1e-9) << session;
      EXPECT_NEAR(inner[2].x, x0 + W - c.top * f, 1e-9) << session;
      EXPECT_NEAR(inner[2].y, H - c.top * f, 1e-9) << session;
    }
    // Stored as typed, in the unit's form, in the settings and the drawing.
    const std::string ini = ov::test::readBytes(home_ / "host/user/Veroduduvu.ini");
    const std::size_t section = ini.find(c.section);
    ASSERT_NE(section, std::string::npos) << ini;
    EXPECT_EQ(ini.find("SIZE=", section), ini.find(c.stored, section)) << ini;
    EXPECT_NE(ov::test::readBytes(home_ / "second.dxf").find(std::string(c.stored).substr(5)),
              std::string::npos);
    // The saved drawing opens clean.
    const ov::test::ProgramRun reopened = run("", "second.dxf", "third.dxf");
    EXPECT_EQ(reopened.status, 0) << reopened.output;
  }
}

// Fresh settings choose no sheet: the plan frame is refused with the sheet
// named, as a map without an area is, and nothing is drawn.
TEST_F(FrameDialogHostTest, APlanWithoutASheetIsRefused) {
  const ov::test::ProgramRun host =
      run("OVAX_VERODUDUVU\n@select 203 Veroduduvu\n@set 32777 on\n"
          "@grid 101 \"Allgemein/Layout wählen oder Neu\" Model\n@click 200\n@box OK\n@click 231\n@maybe box "
          "No\n",
          "new.dxf", "out.dxf");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find("Die Karte kann nicht erstellt werden.\nBlattgröße = (0 x 0 mm)"),
            std::string::npos)
      << host.output;
  auto db = drawing("out.dxf");
  EXPECT_TRUE(polylines(*db).empty());
}

// Two templates, stored out of alphabetical order.
std::vector<CVeroduduvuData> sampleTemplates() {
  CVeroduduvuData a3;
  a3.name = "A3 quer";
  a3.layoutName = "Model";
  a3.scaleText = "1:100";
  a3.paperSize.width = 420;
  a3.paperSize.height = 297;
  CVeroduduvuData a0 = a3;
  a0.name = "A0";
  a0.scaleText = "1:500";
  a0.paperSize.width = 1189;
  a0.paperSize.height = 841;
  return {a3, a0};
}

TEST_F(FrameDialogHostTest, TemplateFileOpensSortedSavesTheSameBytesAndNamesMatchExactly) {
  std::vector<CVeroduduvuData> templates = sampleTemplates();
  const std::string pvd = home_ / "plan.pvd";
  ASSERT_TRUE(writePlanTemplateFile(pvd, 0, templates));
  const std::string script = "OVAX_VERODUDUVU\n@click 32798\n@file " + pvd +
                             "\n"
                             // sorted: the working row, "A0", "A3 quer"
                             "@set 227 #1\n@click 32777\n@click 200\n1000,2000\n"
                             "@click 32796\n@file " +
                             (home_ / "copy.pvd") +
                             "\n"
                             // "A3" is a new name, not "A3 quer": no question to replace
                             "@click 32793\n@set 230 A3\n@click OK\n"
                             // the file now differs: closing asks, No closes
                             "@click 231\n@box No\n";
  const ov::test::ProgramRun host = run(script, "new.dxf", "out.dxf");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_EQ(ov::test::readBytes(home_ / "copy.pvd"), ov::test::readBytes(pvd));
  auto db = drawing("out.dxf");
  const std::vector<std::vector<AcGePoint2d>> frames = polylines(*db);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_TRUE(frames[0][2].isEqualTo(AcGePoint2d(1000 + 1189 * 0.5, 2000 + 841 * 0.5)));
  // The name dialog added "A3" to the list only, not to the file.
  const PlanFileRead copy = readPlanTemplateFile(home_ / "copy.pvd", 0);
  EXPECT_EQ(copy.templates.size(), 2u);
}

TEST_F(FrameDialogHostTest, InchTemplateFileInAMetricDrawingIsRefusedWithTheUnits) {
  std::vector<CVeroduduvuData> templates = sampleTemplates();
  const std::string pvd = home_ / "inch.pvd";
  ASSERT_TRUE(writePlanTemplateFile(pvd, 1, templates));
  const ov::test::ProgramRun host =
      run("OVAX_VERODUDUVU\n@click 32798\n@file " + pvd + "\n@box OK\n@set 227 #1\n@click 231\n", "new.dxf",
          "out.dxf");
  // The list holds only the working row: there is no row #1 to choose.
  EXPECT_NE(host.status, 0);
  EXPECT_NE(host.output.find(pvd + " hat die Einheit [Zoll]\nDie altuelle Einheit ist [m]."),
            std::string::npos)
      << host.output;
}

TEST_F(FrameDialogHostTest, DialogPlacementIsKeptInTheSettingsFile) {
  const std::string ini = home_ / "host/user/Veroduduvu.ini";
  auto placement = [&] {
    char value[256] = {};
    GetPrivateProfileString("DerIruduviduv", "WindowPlacement", "", value, sizeof value, ini.c_str());
    return std::string(value);
  };
  ASSERT_EQ(run("OVAX_VERODUDUVU\n@click 32820\n", "new.dxf", "out.dxf").status, 0);
  EXPECT_EQ(placement().size(), 88u);  // 44 bytes as hexadecimal text

  // A placement of the user's own: applied at the start, stored back at the end.
  const std::string own =
      "2C000000"
      "00000000"
      "01000000"
      "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
      "64000000"
      "32000000"
      "84030000"
      "8A020000";
  WritePrivateProfileString("DerIruduviduv", "WindowPlacement", own.c_str(), ini.c_str());
  ASSERT_EQ(run("OVAX_VERODUDUVU\n@click 32820\n", "new.dxf", "out.dxf").status, 0);
  EXPECT_EQ(placement(), own);

  // A record of another size is ignored; the dialog's own placement is stored.
  WritePrivateProfileString("DerIruduviduv", "WindowPlacement", "00FF", ini.c_str());
  ASSERT_EQ(run("OVAX_VERODUDUVU\n@click 32820\n", "new.dxf", "out.dxf").status, 0);
  EXPECT_EQ(placement().size(), 88u);
}

// The window rectangle of a stored placement (left, top, right, bottom).
std::vector<long> placementRect(const std::string& ini, const char* section) {
  char value[256] = {};
  GetPrivateProfileString(section, "WindowPlacement", "", value, sizeof value, ini.c_str());
  const std::string hex(value);
  std::vector<long> rect;
  for (std::size_t at = 56; at + 8 <= hex.size() && rect.size() < 4; at += 8) {
    std::uint32_t v = 0;
    for (int byte = 3; byte >= 0; --byte) v = v * 256 + std::stoul(hex.substr(at + byte * 2, 2), nullptr, 16);
    rect.push_back(static_cast<std::int32_t>(v));
  }
  return rect;
}

std::string placementHex(long left, long top, long right, long bottom) {
  std::string hex = "2C000000000000000100000000000000000000000000000000000000";
  for (long v : {left, top, right, bottom}) {
    char part[9];
    const auto u = static_cast<std::uint32_t>(v);
    std::snprintf(part, sizeof part, "%02X%02X%02X%02X", u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF,
                  u >> 24);
    hex += part;
  }
  return hex;
}

TEST_F(FrameDialogHostTest, PreviewPanelHiddenAndShownKeepsItsWidthFromRunToRun) {
  const std::string ini = home_ / "host/user/Veroduduvu.ini";
  auto setting = [&](const char* key) { return GetPrivateProfileInt("SETTINGS", key, -99, ini.c_str()); };
  auto width = [&] {
    const std::vector<long> r = placementRect(ini, "DerIruduviduv");
    return r.size() == 4 ? r[2] - r[0] : -1;
  };
  ASSERT_EQ(run("OVAX_VERODUDUVU\n@click 32820\n", "new.dxf", "out.dxf").status, 0);
  EXPECT_EQ(setting("EXPANDET_RIGTH"), 1);
  // A 900 x 500 dialog: hiding the panel takes its width (the tabs' 0.4 of
  // the widening goes to the tabs, the rest to the panel) less one pixel.
  WritePrivateProfileString("DerIruduviduv", "WindowPlacement", placementHex(40, 30, 940, 530).c_str(),
                            ini.c_str());
  ASSERT_EQ(run("OVAX_VERODUDUVU\n@click 235\n@click 32820\n", "new.dxf", "out.dxf").status, 0);
  const int panel = 312 + (900 - 630) * 6 / 10;  // the template's 208 dialog units and 0.6 of 270
  EXPECT_EQ(setting("EXPANDET_RIGTH"), 0);
  EXPECT_EQ(setting("RESIZE_RIGTH"), panel);
  EXPECT_EQ(width(), 900 - panel + 1);
  EXPECT_EQ(placementRect(ini, "DerIruduviduv")[0], 40);

  // The next run opens as it was left; showing the panel adds its width back.
  ASSERT_EQ(run("OVAX_VERODUDUVU\n@click 32820\n", "new.dxf", "out.dxf").status, 0);
  EXPECT_EQ(width(), 900 - panel + 1);
  ASSERT_EQ(run("OVAX_VERODUDUVU\n@click 235\n@click 32820\n", "new.dxf", "out.dxf").status, 0);
  EXPECT_EQ(setting("EXPANDET_RIGTH"), 1);
  EXPECT_EQ(width(), 901);

  // The template's width (630 pixels) less its panel would be below 320
  // pixels: the dialog keeps 321 and remembers what it took.
  WritePrivateProfileString("DerIruduviduv", "WindowPlacement", placementHex(0, 0, 630, 471).c_str(),
                            ini.c_str());
  ASSERT_EQ(run("OVAX_VERODUDUVU\n@click 235\n@click 32820\n", "new.dxf", "out.dxf").status, 0);
  EXPECT_EQ(width(), 321);
  EXPECT_EQ(setting("RESIZE_RIGTH"), 310);
  ASSERT_EQ(run("OVAX_VERODUDUVU\n@click 235\n@click 32820\n", "new.dxf", "out.dxf").status, 0);
  EXPECT_EQ(width(), 631);

  // A stored size below the minimum opens at the minimum.
  WritePrivateProfileString("DerIruduviduv", "WindowPlacement", placementHex(0, 0, 200, 100).c_str(),
                            ini.c_str());
  ASSERT_EQ(run("OVAX_VERODUDUVU\n@click 32820\n", "new.dxf", "out.dxf").status, 0);
  EXPECT_EQ(placementRect(ini, "DerIruduviduv"), (std::vector<long>{0, 0, 320, 300}));
}

TEST_F(FrameDialogHostTest, ToolBarBandsAsTheUserLeftThemSurviveTheNextRun) {
  const std::string registry = home_ / "host/registry.dat";
  const std::string key =
      "[HKEY_CURRENT_USER\\Software\\Orvane "
      "Vuridaz\\OV-HORTAVO\\2007\\MapFrame\\COKHVDerIruduviduv.ReBarState]";
  // Two bands, each a row of its own with a gripper: bar 0xE80A, then 0xE80B.
  const std::string first = "\"RebarBands\"=binary:020000000ae80000810000000be8000081000000";
  const std::string swapped = "\"RebarBands\"=binary:020000000be80000810000000ae8000081000000";
  // The value of the rebar's section.
  const auto value = [&] {
    const std::string text = ov::test::readBytes(registry);
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return std::string();
    const std::size_t start = text.find('"', at), end = text.find_first_of("\r\n", start);
    return start == std::string::npos ? std::string() : text.substr(start, end - start);
  };
  ASSERT_EQ(run("OVAX_VERODUDUVU\n@click 32820\n", "new.dxf", "out.dxf").status, 0);
  EXPECT_EQ(value(), first);
  std::string text = ov::test::readBytes(registry);

  // The user had dragged the second bar up: the next run keeps it there.
  text.replace(text.find(first), first.size(), swapped);
  ov::test::writeBytes(registry, text);
  ASSERT_EQ(run("OVAX_VERODUDUVU\n@select 203 Karte\n@click 32820\n", "new.dxf", "out.dxf").status, 0);
  EXPECT_EQ(value(), swapped);

  // A damaged value leaves the default layout, which is stored again.
  text = ov::test::readBytes(registry);
  text.replace(text.find(swapped), swapped.size(), "\"RebarBands\"=binary:0200");
  ov::test::writeBytes(registry, text);
  ASSERT_EQ(run("OVAX_VERODUDUVU\n@click 32820\n", "new.dxf", "out.dxf").status, 0);
  EXPECT_EQ(value(), first);
}

TEST_F(FrameDialogHostTest, ViewportDialogOpensAsTheUserLeftIt) {
  const std::string ini = home_ / "host/user/Veroduduvu.ini";
  const std::string script =
      "OVAX_VERODUDUVU\n"
      "@grid 101 \"Allgemein/Layout wählen oder Neu\" !click\n@set 224 Blatt\n@click OK\n"
      "@grid 101 \"Allgemein/Ansichtsfenster erzeugen\" !click\n@expect dialog 203\n@click OK\n"
      "@click 32820\n";
  // The first run changes the template's layout (the closing question).
  ASSERT_EQ(run(script + "@box No\n", "new.dxf", "out.dxf").status, 0);
  EXPECT_EQ(placementRect(ini, "DlgVPort").size(), 4u);
  // A size of the user's own: laid out, kept and stored again.
  WritePrivateProfileString("DlgVPort", "WindowPlacement", placementHex(100, 80, 700, 580).c_str(),
                            ini.c_str());
  const ov::test::ProgramRun second = run(script, "new.dxf", "out.dxf");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(placementRect(ini, "DlgVPort"), (std::vector<long>{100, 80, 700, 580}));
  // Below the minimum (100 x 100): the minimum.
  WritePrivateProfileString("DlgVPort", "WindowPlacement", placementHex(10, 10, 50, 40).c_str(), ini.c_str());
  ASSERT_EQ(run(script, "new.dxf", "out.dxf").status, 0);
  EXPECT_EQ(placementRect(ini, "DlgVPort"), (std::vector<long>{10, 10, 110, 110}));
}

// A viewport sheet stored as no sheet can be (an infinite width) is not
// taken: one box names it, and the dialog closes with the sheet it had.
TEST_F(FrameDialogHostTest, ViewportDialogRefusesAStoredSheetOfNoSize) {
  std::filesystem::create_directories(home_ / "host/user");
  const std::string ini = home_ / "host/user/Veroduduvu.ini";
  WritePrivateProfileString("VPORT", "SIZE", "A3(inf x 297 mm)", ini.c_str());
  const ov::test::ProgramRun host =
      run("OVAX_VERODUDUVU\n"
          "@grid 101 \"Allgemein/Layout wählen oder Neu\" !click\n@set 224 Blatt\n@click OK\n"
          "@grid 101 \"Allgemein/Ansichtsfenster erzeugen\" !click\n@box OK\n@expect dialog 203\n@click OK\n"
          "@click 32820\n@maybe box No\n",
          "new.dxf", "out.dxf");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find("[VPORT] SIZE=A3(inf x 297 mm)"), std::string::npos) << host.output;
  char size[256] = {};
  GetPrivateProfileString("VPORT", "SIZE", "?", size, sizeof size, ini.c_str());
  EXPECT_EQ(std::string(size).find("inf"), std::string::npos) << size;
}

TEST_F(FrameDialogHostTest, GroupsClosedByTheUserStayClosedNextTime) {
  const std::string ini = home_ / "host/user/Veroduduvu.ini";
  ASSERT_EQ(run("OVAX_VERODUDUVU\n@grid 101 Einheiten !collapse\n@select 203 Karte\n@click 32820\n",
                "new.dxf", "out.dxf")
                .status,
            0);
  EXPECT_EQ(GetPrivateProfileInt("SETTINGS", "m_bPl1", -1, ini.c_str()), 0);
  EXPECT_EQ(GetPrivateProfileInt("SETTINGS", "m_bPl2", -1, ini.c_str()), 1);
  EXPECT_EQ(GetPrivateProfileInt("SETTINGS", "LASTTAB", -1, ini.c_str()), 1);
}

// A text of the inner border that is not four whole distances from 0 up is
// refused with a box naming it, and the row keeps the distances it had: the
// frame is drawn with them and the settings keep them. The same holds for a
// single side typed into its own row.
TEST_F(FrameDialogHostTest, AnUnreadableInnerBorderIsRefusedAndTheRowKeepsItsDistances) {
  const struct {
    const char* row;
    const char* typed;
  } cases[] = {
      {"Abstände", "abc ; 5 ; 5 ; 5"}, {"Abstände", "5abc ; 5 ; 5 ; 5"},
      {"Abstände", "nan ; 5 ; 5 ; 5"}, {"Abstände", "5 ; 1e308 ; 5 ; 5"},
      {"Abstände", "5 ; 5 ; -1 ; 5"},  {"Abstände", "5 ; 5 ; 5 ;"},
      {"Abstände", "5 ; 5 ; 5"},       {"Abstände", "5;5;5;5;5"},
      {"Abstände", "1,5 ; 5 ; 5 ; 5"}, {"Abstände", "\"\""},
      {"Abstände/Links", "abc"},       {"Abstände/Links", "inf"},
      {"Abstände/Links", "-1"},        {"Abstände/Links", "\"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + c.typed);
    std::filesystem::remove_all(home_ / "host");
    const ov::test::ProgramRun host =
        run(std::string("OVAX_VERODUDUVU\n@select 203 Veroduduvu\n@set 32777 on\n") +
                "@grid 101 Allgemein/Maßstab 1:500\n@grid 101 Allgemein/Blattgröße A0(1189 x 841 mm)\n" +
                "@grid 101 \"Allgemein/Innen Rahmen\" Ja\n@grid 101 \"Allgemein/Innen Rahmen/Abstände\" 20 ; "
                "5 ; 5 ; 5\n" +
                "@grid 101 \"Allgemein/Innen Rahmen/" + c.row + "\" " + c.typed + "\n@box OK\n" +
                "@grid 101 \"Allgemein/Layout wählen oder Neu\" Model\n@click 200\n0,0\n@click 231\n@maybe "
                "box No\n",
            "new.dxf", "out.dxf");
    ASSERT_EQ(host.status, 0) << host.output;
    EXPECT_NE(host.output.find("[Message box] OV·Veroduduvu - Fehler: "), std::string::npos) << host.output;
    // The inner border of the frame: 20 and 5 mm at 1:500 are 10 and 2.5 m.
    auto db = drawing("out.dxf");
    const std::vector<std::vector<AcGePoint2d>> frames = polylines(*db);
    ASSERT_EQ(frames.size(), 2u) << host.output;
    ASSERT_EQ(frames[1].size(), 4u);
    EXPECT_NEAR(frames[1][0].x, 10.0, 1e-9);
    EXPECT_NEAR(frames[1][0].y, 2.5, 1e-9);
    EXPECT_NEAR(frames[1][2].x, 1189 * 0.5 - 2.5, 1e-9);
    const std::string ini = ov::test::readBytes(home_ / "host/user/Veroduduvu.ini");
    const std::size_t section = ini.find("[INSIDEBORDER]");
    ASSERT_NE(section, std::string::npos) << ini;
    EXPECT_EQ(ini.find("SIZE=", section), ini.find("SIZE=20 ; 5 ; 5 ; 5", section)) << ini;
  }
}

TEST_F(FrameDialogHostTest, UnitSwitchUsesTheInchSectionsAndLists) {
  const ov::test::ProgramRun host =
      run("OVAX_VERODUDUVU\n@click 32777\n@grid 101 Einheiten/Model Zoll\n"
          "@grid 101 Allgemein/Blattgröße ANSI D(34.00 x 22.00 inch)\n@grid 101 Allgemein/Maßstab 1:1\n"
          "@grid 101 \"Allgemein/Layout wählen oder Neu\" Model\n@click 200\n0,0\n@click 231\n@box No\n",
          "new.dxf", "out.dxf");
  ASSERT_EQ(host.status, 0) << host.output;
  // Inch at 1:1 (factor 1): the sheet is 34 by 22 units.
  auto db = drawing("out.dxf");
  const std::vector<std::vector<AcGePoint2d>> frames = polylines(*db);
  ASSERT_EQ(frames.size(), 1u) << host.output;
  EXPECT_TRUE(frames[0][2].isEqualTo(AcGePoint2d(34, 22)));
  const std::string ini = ov::test::readBytes(home_ / "host/user/Veroduduvu.ini");
  EXPECT_NE(ini.find("ZOLL=1"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[PAPERSIZE_ZOLL]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("SIZE=ANSI D(34.00 x 22.00 inch)"), std::string::npos) << ini;
}

// The first session in inches, in a fresh home, whose inch settings name
// no layers yet: every element goes on the layer the layer system gives
// it, on the plan (sheet, inner border) as on the map (viewport, border,
// grid), as in every later session; the settings keep those layers.
TEST_F(FrameDialogHostTest, TheFirstInchSessionDrawsOnTheLayersOfTheLayerSystem) {
  const ov::test::ProgramRun host = run(
      "OVAX_VERODUDUVU\n@click 32777\n@grid 101 Einheiten/Model Zoll\n"
      "@grid 101 Allgemein/Blattgröße ANSI D(34.00 x 22.00 inch)\n@grid 101 Allgemein/Maßstab 1:1\n"
      "@grid 101 \"Allgemein/Innen Rahmen\" Ja\n@grid 101 \"Allgemein/Innen Rahmen/Abstände\" 1;0.5;0.5;0.5\n"
      "@grid 101 \"Allgemein/Layout wählen oder Neu\" Model\n@click 200\n0,0\n"
      "@select 203 Karte\n@grid 103 Allgemein/Maßstab 1:1\n@grid 103 Allgemein/Kartengebiet 40 ; 30\n"
      "@grid 103 \"Allgemein/Kartengebiet/Links Unten\" 100 ; 200\n"
      "@grid 103 \"Allgemein/Layout wählen oder Neu\" !click\n@set 224 Karte\n@click OK\n"
      "@grid 103 \"Design/Raster zeichnen\" Ja\n@grid 103 \"Design/Raster zeichnen/Rasterweite X,Y\" 10 ; "
      "10\n"
      "@grid 103 \"Design/Außenrahmen\" Ja\n@grid 103 \"Design/Außenrahmen/Abstand Innenrahmen\" 1\n"
      "@click 200\n2,3\n@click 32820\n@maybe box No\n@maybe box No\n",
      "new.dxf", "inch.dxf");
  ASSERT_EQ(host.status, 0) << host.output;
  auto db = drawing("inch.dxf");
  std::vector<std::string> layers;
  ASSERT_EQ(polylines(*db, nullptr, nullptr, &layers).size(), 2u) << host.output;
  EXPECT_EQ(layers, (std::vector<std::string>{"OV-Planrahmen", "OV-Planrahmen"}));
  std::map<std::string, int> onLayer;
  int sheetViewports = 0;
  eachSheetEntity(*db, "Karte", [&](AcDbEntity* e) {
    auto* vp = AcDbViewport::cast(e);
    if (vp && vp->number() == 1)
      ++sheetViewports;
    else
      ++onLayer[std::string(e->isA()->name()) + " " + e->layer()];
  });
  EXPECT_EQ(sheetViewports, 1);
  const std::map<std::string, int> expected = {{"AcDbViewport OV-Ansichtsfenster", 1},
                                               {"AcDbPolyline OV-Kartenrahmen", 1},
                                               {"AcDbLine OV-Kartengitter", 40}};
  EXPECT_EQ(onLayer, expected);
  const std::string ini = ov::test::readBytes(home_ / "host/user/Veroduduvu.ini");
  for (const char* section : {"[PAPERSIZE_ZOLL]", "[INSIDEBORDER_ZOLL]"}) {
    const std::size_t at = ini.find(section);
    ASSERT_NE(at, std::string::npos) << ini;
    EXPECT_NE(ini.find("LAYER=\r\n", at), ini.find("LAYER=", at)) << section << "\n" << ini;
  }
  EXPECT_EQ(run("", "inch.dxf", "again.dxf").status, 0);
}

// In feet and inches the rows show 87'-6" for 1050: what they store is
// still 1050, whichever row the number was typed into.
TEST_F(FrameDialogHostTest, PointRowsKeepTheirNumbersInADrawingInFeetAndInches) {
  {
    AcDbDatabase db;
    db.ovSetHeaderVar("$LUNITS", ov::db::Tag::int16(70, 4));
    ASSERT_TRUE(ov::writeDxf(db, home_ / "feet.dxf"));
  }
  const ov::test::ProgramRun host =
      run("OVAX_VERODUDUVU\n@select 203 Karte\n@grid 103 \"Allgemein/Kartengebiet/Links Unten/X\" 1050\n"
          "@grid 103 \"Allgemein/Kartengebiet/Links Unten/Y\" 2'-1\"\n"
          "@grid 103 \"Design/Raster zeichnen\" Ja\n"
          "@grid 103 \"Design/Raster zeichnen/Rasterweite X,Y/X\" 150\n"
          "@grid 103 \"Design/Raster zeichnen/Rasterweite X,Y/Y\" 150\n@click 32820\n@box No\n",
          "feet.dxf", "out.dxf");
  ASSERT_EQ(host.status, 0) << host.output;
  const std::string ini = ov::test::readBytes(home_ / "host/user/Veroduduvu.ini");
  for (const char* line : {"AREA_LB=1050.000000 ; 25.000000", "RASTER_SIZE=150.000000 ; 150.000000"})
    EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
  const std::string dxf = ov::test::readBytes(home_ / "out.dxf");
  for (const char* value : {"1050.000000 ; 25.000000", "150.000000 ; 150.000000"})
    EXPECT_NE(dxf.find(value), std::string::npos) << value;
}

// A scale that is not in the list is typed into the row and kept.
TEST_F(FrameDialogHostTest, AScaleNotInTheListIsTyped) {
  const ov::test::ProgramRun host = run(
      "OVAX_VERODUDUVU\n@grid 101 Allgemein/Maßstab 1:750\n@click 32820\n@box No\n", "new.dxf", "out.dxf");
  ASSERT_EQ(host.status, 0) << host.output;
  const std::string ini = ov::test::readBytes(home_ / "host/user/Veroduduvu.ini");
  EXPECT_NE(ini.find("SCALE=1:750"), std::string::npos) << ini;
}

// The texts are read from the file beside the module each time the dialog
// is created: without a file, each opening says so once.
TEST_F(FrameDialogHostTest, TextsAreReadEachTimeTheDialogOpens) {
  const std::string module = home_ / "Veroduduvu.so";
  std::filesystem::copy_file(OV_VERODUDUVU_MODULE, module);
  ov::test::writeBytes(home_ / "run.scr", "OVAX_VERODUDUVU\n@click 32820\nOVAX_VERODUDUVU\n@click 32820\n");
  const ov::test::ProgramRun host = ov::test::runProgram(
      std::string(OVHOST_PATH) + " --home " + (home_ / "host") + " --load " + module + " --script " +
      (home_ / "run.scr") + " -o " + (home_ / "out.dxf") + " " + (home_ / "new.dxf"));
  ASSERT_EQ(host.status, 0) << host.output;
  const std::string alert = "message text not found: key 'TiMsgBoxInfo'";
  const std::size_t first = host.output.find(alert);
  ASSERT_NE(first, std::string::npos) << host.output;
  EXPECT_LT(first, host.output.find("[Dialog] open dialog 202")) << host.output;
  EXPECT_NE(host.output.find(alert, first + 1), std::string::npos) << host.output;
}

TEST_F(FrameDialogHostTest, ANewLayoutNamedInTheRowIsMadeWhenTheFrameGoesIn) {
  const ov::test::ProgramRun host =
      run("OVAX_VERODUDUVU\n@click 32777\n@grid 101 Allgemein/Blattgröße A3(420 x 297 mm)\n"
          "@grid 101 \"Allgemein/Layout wählen oder Neu\" !click\n@expect dialog 205\n@set 224 Blatt "
          "A3\n@click OK\n"
          "@click 200\n0,0\n@click 231\n@box No\n",
          "new.dxf", "out.dxf");
  ASSERT_EQ(host.status, 0) << host.output;
  auto db = drawing("out.dxf");
  AcDbDictionary* layouts = nullptr;
  ASSERT_EQ(db->getLayoutDictionary(layouts, AcDb::kForRead), Acad::eOk);
  AcDbObjectId id;
  const Acad::ErrorStatus found = layouts->getAt("Blatt A3", id);
  layouts->close();
  ASSERT_EQ(found, Acad::eOk) << host.output;
  AcDbLayout* layout = nullptr;
  ASSERT_EQ(acdbOpenObject(layout, id, AcDb::kForRead), Acad::eOk);
  const AcDbObjectId block = layout->getBlockTableRecordId();
  layout->close();
  // The sheet at full size on the layout's paper.
  AcDbBlockTableRecord* paper = nullptr;
  ASSERT_EQ(acdbOpenObject(paper, block, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  paper->newIterator(it);
  bool sheet = false;
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* pline = AcDbPolyline::cast(e); pline && pline->numVerts() == 4) {
      AcGePoint2d corner;
      pline->getPointAt(2, corner);
      sheet = sheet || corner.isEqualTo(AcGePoint2d(420, 297));
    }
    e->close();
  }
  delete it;
  paper->close();
  EXPECT_TRUE(sheet) << host.output;
}

// The block references of model space: name, position, scale, rotation, layer.
struct Placed {
  std::string name;
  AcGePoint3d at;
  double scale = 0;
  double rotation = 0;
  std::string layer;
};
std::vector<Placed> blockReferences(AcDbDatabase& db, std::vector<std::string>* lineLayers = nullptr) {
  std::vector<Placed> out;
  eachModelSpaceEntity(db, [&](AcDbEntity* e) {
    if (auto* ref = AcDbBlockReference::cast(e)) {
      AcDbBlockTableRecord* block = nullptr;
      std::string name;
      if (acdbOpenObject(block, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
        block->getName(name);
        block->close();
      }
      out.push_back({name, ref->position(), ref->scaleFactors().sx, ref->rotation(), ref->layer()});
    } else if (lineLayers && AcDbLine::cast(e)) {
      lineLayers->push_back(e->layer() + " " + std::to_string(e->colorIndex()));
    }
  });
  return out;
}

TEST_F(FrameDialogHostTest, TitleBlockAndNorthArrowChosenPlacedAndTurned) {
  const ov::test::ProgramRun host = run(example("plan-blocks.scr"), "new.dxf", "out.dxf");
  ASSERT_EQ(host.status, 0) << host.output;
  auto db = drawing("out.dxf");
  std::vector<std::string> lineLayers;
  const std::vector<Placed> blocks = blockReferences(*db, &lineLayers);
  ASSERT_EQ(blocks.size(), 2u) << host.output;
  // A0 at 1:500 (f = 0.5) moved to (1000, 2000): the lower right corner is
  // at (1594.5, 2000).
  const Placed& arrow = blocks[0];
  EXPECT_EQ(arrow.name, "Nordpfeil");
  EXPECT_TRUE(arrow.at.isEqualTo(AcGePoint3d(1594.5 - 30, 2000 + 50, 0))) << arrow.at.x << "," << arrow.at.y;
  EXPECT_NEAR(arrow.rotation, 30 * std::acos(-1.0) / 180, 1e-9);
  EXPECT_EQ(arrow.layer, "OV-Plankopf");
  const Placed& title = blocks[1];
  EXPECT_EQ(title.name, "Planstempel");
  EXPECT_TRUE(title.at.isEqualTo(AcGePoint3d(1594.5 - 5, 2000 + 2.5, 0))) << title.at.x << "," << title.at.y;
  EXPECT_DOUBLE_EQ(title.scale, 1.0);  // 2 at 1:500
  EXPECT_EQ(title.layer, "OV-Plankopf");
  // The fold marks lie on the layer the layer system gives them, in the
  // colour chosen in their row.
  ASSERT_EQ(lineLayers.size(), 16u);
  for (const std::string& layer : lineLayers) EXPECT_EQ(layer, "OV-Faltmarken 3");

  const std::string ini = ov::test::readBytes(home_ / "host/user/Veroduduvu.ini");
  for (const char* line :
       {"SCALE=2.00000", "OFFSET_X=10.00000", "OFFSET_Y=5.00000", "OFFSET_X=60.00000", "OFFSET_Y=100.00000",
        "LAYER=OV_PLANKOPF", "WIDTH=180.00000", "Planstempel.dwg", "Nordpfeil.dwg"})
    EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;

  // A second run shows the same groups: the frame goes in at once with both
  // blocks (the settings keep no arrow direction).
  const ov::test::ProgramRun second =
      run("OVAX_PLANBORDER\n@click 200\n0,0\n@click 231\n", "out.dxf", "second.dxf");
  ASSERT_EQ(second.status, 0) << second.output;
  auto again = drawing("second.dxf");
  const std::vector<Placed> both = blockReferences(*again);
  ASSERT_EQ(both.size(), 4u) << second.output;
  EXPECT_TRUE(both[2].at.isEqualTo(AcGePoint3d(594.5 - 30, 50, 0)));
  EXPECT_TRUE(both[3].at.isEqualTo(AcGePoint3d(594.5 - 5, 2.5, 0)));
}

TEST_F(FrameDialogHostTest, BlockGroupsWithoutABlockSwitchThemselvesOff) {
  // The chooser cancelled: the box is cleared again.
  const ov::test::ProgramRun cancelled = run(
      "OVAX_VERODUDUVU\n@grid 101 Design/Nordpfeil !check on\n@answer\n@click 32820\n", "new.dxf", "out.dxf");
  ASSERT_EQ(cancelled.status, 0) << cancelled.output;
  const std::string ini = home_ / "host/user/Veroduduvu.ini";
  EXPECT_EQ(GetPrivateProfileInt("NORTH_ARROW", "ENABLE", -1, ini.c_str()), 0);

  // A stored block that is gone: one warning naming it, the element off.
  WritePrivateProfileString("TITLE_BLOCK", "ENABLE", "1", ini.c_str());
  WritePrivateProfileString("TITLE_BLOCK", "BLOCK", (home_ / "gone.dwg").c_str(), ini.c_str());
  const ov::test::ProgramRun missing = run("OVAX_VERODUDUVU\n@box OK\n@click 32820\n", "new.dxf", "out.dxf");
  ASSERT_EQ(missing.status, 0) << missing.output;
  EXPECT_NE(
      missing.output.find("Folgender Block wurde nicht gefunden:\n\nPlankopf    " + (home_ / "gone.dwg")),
      std::string::npos)
      << missing.output;
  EXPECT_EQ(GetPrivateProfileInt("TITLE_BLOCK", "ENABLE", -1, ini.c_str()), 0);
  char block[256] = {};
  GetPrivateProfileString("TITLE_BLOCK", "BLOCK", "?", block, sizeof block, ini.c_str());
  EXPECT_STREQ(block, "");
}

// The viewports of a layout's sheet other than the sheet's own.
std::vector<AcDbViewport*> viewportsOf(AcDbDatabase& db, const char* layoutName) {
  std::vector<AcDbViewport*> out;
  eachSheetEntity(db, layoutName, [&](AcDbEntity* e) {
    auto* vp = AcDbViewport::cast(e);
    if (vp && vp->number() != 1) out.push_back(vp);
  });
  return out;
}

// The keys of OVAX_MAP_DEF with the item count and first text of each chain.
std::vector<std::string> storedMaps(AcDbDatabase& db) {
  std::vector<std::string> out;
  AcDbDictionary* nod = nullptr;
  db.getNamedObjectsDictionary(nod, AcDb::kForRead);
  AcDbObject* found = nullptr;
  const bool has = nod->getAt("OVAX_MAP_DEF", found, AcDb::kForRead) == Acad::eOk;
  nod->close();
  if (!has) return out;
  auto* maps = AcDbDictionary::cast(found);
  std::unique_ptr<AcDbDictionaryIterator> it(maps->newIterator());
  maps->close();
  for (; !it->done(); it->next()) {
    AcDbObject* o = nullptr;
    if (it->getObject(o, AcDb::kForRead) != Acad::eOk) continue;
    resbuf* raw = nullptr;
    if (auto* record = AcDbXrecord::cast(o)) record->rbChain(&raw);
    o->close();
    ov::ResBufPtr chain(raw);
    int items = 0;
    for (const resbuf* rb = chain.get(); rb; rb = rb->rbnext) ++items;
    out.push_back(std::string(it->name()) + " " + std::to_string(items) + " " +
                  (chain && chain->restype == 1 ? chain->resval.rstring : "?"));
  }
  return out;
}

TEST_F(FrameDialogHostTest, MapFromTheMapTabAndItsTemplateStoredInTheDrawing) {
  const ov::test::ProgramRun host = run(example("map-frame.scr"), "new.dxf", "out.dxf");
  ASSERT_EQ(host.status, 0) << host.output;
  auto db = drawing("out.dxf");
  // 400 x 300 at 1:500 is 800 x 600 on the sheet, the outer border 10 further out.
  const std::vector<AcDbViewport*> viewports = viewportsOf(*db, "Karte");
  ASSERT_EQ(viewports.size(), 1u) << host.output;
  EXPECT_DOUBLE_EQ(viewports[0]->width(), 800);
  EXPECT_DOUBLE_EQ(viewports[0]->height(), 600);
  EXPECT_TRUE(viewports[0]->centerPoint().isEqualTo(AcGePoint3d(20 + 410, 30 + 310, 0)));
  EXPECT_NEAR(viewports[0]->viewCenter().x, 1050 + 200, 1e-9);
  EXPECT_NEAR(viewports[0]->viewCenter().y, 2050 + 150, 1e-9);
  const std::vector<std::string> expected = {"MAP§1 49 Nord"};
  EXPECT_EQ(storedMaps(*db), expected);

  // A second run lists it: delete it again through the list.
  const ov::test::ProgramRun second =
      run("OVAX_VERODUDUVU\n@select 203 Karte\n@set 218 Nord\n@click 32784\n@box Yes\n@click 231\n",
          "out.dxf", "second.dxf");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_TRUE(storedMaps(*drawing("second.dxf")).empty());
}

// Each map's viewport shows its own area, also where the sheet holds a map
// already: a second map in the same session, and one inserted after the
// drawing was opened again (whose map settings come from the drawing).
// The centres by hand: the lower left corner plus half of 400 x 300.
TEST_F(FrameDialogHostTest, EveryMapViewportShowsItsOwnAreaOnASheetWithMapsAlready) {
  const std::string second =
      "@grid 103 \"Allgemein/Kartengebiet/Links Unten\" 5000 ; 6000\n@click 200\n500,30\n@click 231\n"
      "@maybe box No\n";
  std::string sameSession = example("map-frame.scr");
  sameSession = sameSession.substr(0, sameSession.rfind("@click 231")) + second;
  ASSERT_EQ(run(sameSession, "new.dxf", "same.dxf").status, 0);
  ASSERT_EQ(run(example("map-frame.scr"), "new.dxf", "first.dxf").status, 0);
  const ov::test::ProgramRun reopened =
      run("OVAX_VERODUDUVU\n@select 203 Karte\n" + second, "first.dxf", "reopened.dxf");
  ASSERT_EQ(reopened.status, 0) << reopened.output;
  for (const char* name : {"same.dxf", "reopened.dxf"}) {
    SCOPED_TRACE(name);
    auto db = drawing(name);
    const std::vector<AcDbViewport*> viewports = viewportsOf(*db, "Karte");
    ASSERT_EQ(viewports.size(), 2u);
    EXPECT_TRUE(viewports[0]->viewCenter().isEqualTo(AcGePoint2d(1050 + 200, 2050 + 150)));
    EXPECT_TRUE(viewports[1]->viewCenter().isEqualTo(AcGePoint2d(5000 + 200, 6000 + 150)))
        << viewports[1]->viewCenter().x << "," << viewports[1]->viewCenter().y;
    EXPECT_EQ(run("", name, "again.dxf").status, 0);
  }
}

TEST_F(FrameDialogHostTest, MapTemplatesExportedAndImportedIntoAnotherDrawing) {
  ASSERT_EQ(run(example("map-frame.scr"), "new.dxf", "maps.dxf").status, 0);
  const std::string mvd = home_ / "Karten.mvd";
  const ov::test::ProgramRun exported =
      run("OVAX_VERODUDUVU\n@click 32779\n@file " + mvd + "\n@box OK\n@click 231\n", "maps.dxf", "same.dxf");
  ASSERT_EQ(exported.status, 0) << exported.output;
  EXPECT_NE(exported.output.find("1 Kartenvorlagen wurden exportiert."), std::string::npos)
      << exported.output;

  // Imported twice into a new drawing: two templates under their own keys.
  const ov::test::ProgramRun imported =
      run("OVAX_VERODUDUVU\n@click 32797\n@file " + mvd + "\n@box OK\n@click 32797\n@file " + mvd +
              "\n@box OK\n@click 231\n",
          "new.dxf", "imported.dxf");
  ASSERT_EQ(imported.status, 0) << imported.output;
  EXPECT_NE(imported.output.find("1 Kartenvorlagen wurden importiert."), std::string::npos)
      << imported.output;
  const std::vector<std::string> expected = {"MAP§1 49 Nord", "MAP§2 49 Nord"};
  EXPECT_EQ(storedMaps(*drawing("imported.dxf")), expected);

  // The same file read as inch: refused with the units.
  std::string bytes = ov::test::readBytes(mvd);
  const std::string header = "MapDef v.1.0";
  // archive string: 0xFF 0xFFFE, length, UTF-16 characters; then the flag
  const std::size_t flag = 4 + header.size() * 2;
  ASSERT_GT(bytes.size(), flag + 4);
  bytes[flag] = 1;
  const std::string inch = home_ / "inch.mvd";
  ov::test::writeBytes(inch, bytes);
  const ov::test::ProgramRun refused =
      run("OVAX_VERODUDUVU\n@click 32797\n@file " + inch + "\n@box OK\n@click 231\n", "new.dxf", "none.dxf");
  ASSERT_EQ(refused.status, 0) << refused.output;
  EXPECT_NE(refused.output.find(
                inch + " hat die Einheit [Zoll]\nDie altuelle Einheit ist [m].\n\nAus der Vorlagedatei "
                       "wurden keine Daten importiert."),
            std::string::npos)
      << refused.output;
  EXPECT_TRUE(storedMaps(*drawing("none.dxf")).empty());
}

// A map-template file whose bytes after its template read as one more record
// of impossible values: only the template is stored, the box says how many
// were ignored, choosing the stored one shows it without an error, and the
// drawing opens again clean.
TEST_F(FrameDialogHostTest, AMapFileWithGarbageAfterItsTemplateStoresOnlyTheTemplate) {
  std::vector<CKartenRahmenData> maps = ov::test::templateAndGarbage();
  const std::string mvd = home_ / "Garbage.mvd";
  ASSERT_TRUE(writeMapTemplateFile(mvd, 0, maps));
  const ov::test::ProgramRun imported =
      run("OVAX_VERODUDUVU\n@click 32797\n@file " + mvd +
              "\n@box OK\n@select 203 Karte\n@set 218 Nord\n@click 32820\n@maybe box No\n",
          "new.dxf", "imported.dxf");
  ASSERT_EQ(imported.status, 0) << imported.output;
  EXPECT_NE(imported.output.find("1 Kartenvorlagen wurden importiert."), std::string::npos)
      << imported.output;
  EXPECT_NE(imported.output.find(mvd + ": 1 Vorlagen mit ungültigen Werten ignoriert."), std::string::npos)
      << imported.output;
  EXPECT_EQ(imported.output.find("Err"), std::string::npos) << imported.output;
  const std::vector<std::string> expected = {"MAP§1 49 Nord"};
  EXPECT_EQ(storedMaps(*drawing("imported.dxf")), expected);
  const ov::test::ProgramRun reopened = run("", "imported.dxf", "again.dxf");
  EXPECT_EQ(reopened.status, 0) << reopened.output;
}

// The viewports of a layout, with their XData scale text.
TEST_F(FrameDialogHostTest, ViewportDialogInsertsAndUpdatesAViewportOnThePlanLayout) {
  const ov::test::ProgramRun host =
      run("OVAX_VERODUDUVU\n"
          "@grid 101 \"Allgemein/Layout wählen oder Neu\" !click\n@set 224 Blatt\n@click OK\n"
          "@grid 101 \"Allgemein/Ansichtsfenster erzeugen\" !click\n@expect dialog 203\n"
          "@grid 104 \"Viewport Setings/Blattgröße\" A3(420 x 297 mm)\n"
          "@grid 104 \"Viewport Setings/Maßstab\" 1:100\n"
          "@click 212\n10,20\n"
          // the new viewport is chosen: a new scale goes into it with update
          "@grid 104 \"Viewport Setings/Maßstab\" 1:200\n@click 209\n"
          "@click OK\n@click 32820\n@box No\n",
          "new.dxf", "out.dxf");
  ASSERT_EQ(host.status, 0) << host.output;
  auto db = drawing("out.dxf");
  const std::vector<AcDbViewport*> viewports = viewportsOf(*db, "Blatt");
  ASSERT_EQ(viewports.size(), 1u) << host.output;
  AcDbViewport* vp = viewports[0];
  EXPECT_DOUBLE_EQ(vp->width(), 420);
  EXPECT_DOUBLE_EQ(vp->height(), 297);
  EXPECT_TRUE(vp->centerPoint().isEqualTo(AcGePoint3d(10 + 210, 20 + 148.5, 0)));
  EXPECT_NEAR(vp->customScale(), 5, 1e-9);  // 1:200 with 1000 mm to the metre
  ov::ResBufPtr xdata(vp->xData("OVAX_VERODUDUVU_VPORT"));
  ASSERT_NE(xdata, nullptr);
  EXPECT_EQ(
      ov::rbToString(xdata.get()),
      ov::rbToString(ov::ResBufPtr(acutBuildList(1001, "OVAX_VERODUDUVU_VPORT", 1000, "1:200", 0)).get()));
  // The dialog's settings for the next time.
  const std::string ini = ov::test::readBytes(home_ / "host/user/Veroduduvu.ini");
  for (const char* line : {"[VPORT]", "SIZE=A3(420 x 297 mm)", "SCALE=1:200", "[DlgVPort]"})
    EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
}

TEST_F(FrameDialogHostTest, ViewportRowIsGreyWithoutAPaperLayoutAndPlanCommandsOnTheMapTab) {
  const ov::test::ProgramRun model =
      run("OVAX_VERODUDUVU\n@grid 101 \"Allgemein/Layout wählen oder Neu\" Model\n"
          "@grid 101 \"Allgemein/Ansichtsfenster erzeugen\" !click\n",
          "new.dxf", "out.dxf");
  EXPECT_NE(model.status, 0);
  EXPECT_NE(model.output.find("the row \"Allgemein/Ansichtsfenster erzeugen\" is read-only"),
            std::string::npos)
      << model.output;
  const ov::test::ProgramRun greyed =
      run("OVAX_VERODUDUVU\n@select 203 Karte\n@click 32790\n", "new.dxf", "out.dxf");
  EXPECT_NE(greyed.status, 0);
  EXPECT_NE(greyed.output.find("the tool-bar button 32790 is disabled"), std::string::npos) << greyed.output;
  // A command only the menu carries is greyed there.
  const ov::test::ProgramRun menu =
      run("OVAX_VERODUDUVU\n@select 203 Karte\n@click 32796\n", "new.dxf", "out.dxf");
  EXPECT_NE(menu.status, 0);
  EXPECT_NE(menu.output.find("the menu item 32796 is disabled"), std::string::npos) << menu.output;
}

TEST_F(FrameDialogHostTest, UpdateRulesChooseTheIconSetAndTheInsertButtonsTooltip) {
  const ov::test::ProgramRun host =
      run("OVAX_VERODUDUVU\n@grid 101 Allgemein/Maßstab 1:500\n@click 32793\n@set 230 A5\n@click OK\n"
          "@grid 101 Allgemein/Maßstab 1:200\n@select 203 Karte\n@grid 103 Allgemein/Maßstab 1:500\n"
          "@select 203 Veroduduvu\n@click 32820\n@box No\n@box No\n@box No\n",
          "new.dxf", "out.dxf", " --calls");
  ASSERT_EQ(host.status, 0) << host.output;
  // What each step of the user's leaves shown: the icon set of the main
  // tool bar and the tooltip of button 200. The rules run when the dialog is
  // idle, just before the next action reaches it: what a step leaves is
  // printed after the next action's line and seen at the line after that
  // (the last step, which ends the dialog, leaves nothing to see).
  std::vector<std::string> steps, seen;
  std::string icons, tip;
  std::istringstream lines(host.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("[Call] icon set ", 0) == 0) {
      icons = line.substr(16, line.find(':') - 16);
    } else if (line.rfind("[Call] tool tip 200: ", 0) == 0) {
      tip = line.substr(21);
    } else if (line.rfind("[Dialog] ", 0) == 0 && line.find("(COKHVDerIruduviduv)") != std::string::npos) {
      seen.push_back(icons + " " + tip);
      const std::size_t action = line.find(": @");
      steps.push_back(action != std::string::npos                     ? line.substr(action + 2)
                      : line.find("open dialog") != std::string::npos ? "open"
                                                                      : "closed");
    }
  }
  std::vector<std::string> shown;
  for (std::size_t i = 0; i + 2 < seen.size(); ++i) shown.push_back(steps[i] + " -> " + seen[i + 2]);
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "open -> 202 Veroduduvu einfügen.",
                       // the template differs from its row: 32793 red
                       "@grid 101 Allgemein/Maßstab 1:500 -> 206 Veroduduvu einfügen.",
                       // stored under a name, the file unsaved: 32822 red
                       "@click 32793 -> 203 Veroduduvu einfügen.",
                       "@grid 101 Allgemein/Maßstab 1:200 -> 205 Veroduduvu einfügen.",
                       "@select 203 Karte -> 202 Karte einfügen",
                       // the map template changed: 32769 red
                       "@grid 103 Allgemein/Maßstab 1:500 -> 207 Karte einfügen",
                       "@select 203 Veroduduvu -> 205 Veroduduvu einfügen.",
                   }));
}

// The commands take their states when the dialog is idle, before the next
// action: by tab, and the map-template deletion only while a stored template
// is chosen.
TEST_F(FrameDialogHostTest, CommandsFollowTheTabAndTheChosenTemplateBeforeTheNextAction) {
  struct Case {
    const char* script;
    const char* refusal;  // nullptr: the run ends normally
  };
  const Case cases[] = {
      {"@select 203 Karte\n@select 203 Veroduduvu\n@click 32794\n@box No\n@click 32820\n", nullptr},
      {"@select 203 Karte\n@click 32794\n", "the tool-bar button 32794 is disabled"},
      {"@select 203 Karte\n@click 32784\n", "the tool-bar button 32784 is disabled"},
      {"@click 32785\n", "the tool-bar button 32785 is disabled"},
      {"@select 203 Karte\n@click 32769\n@set 230 Nord\n@click OK\n@click 32784\n@box No\n"
       "@select 203 Veroduduvu\n@click 32785\n@box No\n@click 32784\n",
       "the tool-bar button 32784 is disabled"},
  };
  for (const Case& c : cases) {
    const ov::test::ProgramRun host = run(std::string("OVAX_VERODUDUVU\n") + c.script, "new.dxf", "out.dxf");
    if (!c.refusal) {
      EXPECT_EQ(host.status, 0) << c.script << host.output;
    } else {
      EXPECT_NE(host.status, 0) << c.script;
      EXPECT_NE(host.output.find(c.refusal), std::string::npos) << c.script << host.output;
    }
  }
}

TEST_F(FrameDialogHostTest, MapsDeletedOneByPickAndThenAll) {
  ASSERT_EQ(run(example("map-frame.scr"), "new.dxf", "one.dxf").status, 0);
  // A second map beside the first.
  ASSERT_EQ(run("OVAX_VERODUDUVU\n@click 200\n900,30\n@click 231\n", "one.dxf", "two.dxf").status, 0);
  auto two = drawing("two.dxf");
  std::vector<AcDbViewport*> viewports = viewportsOf(*two, "Karte");
  ASSERT_EQ(viewports.size(), 2u);
  char handle[32];
  viewports[0]->objectId().handle().getIntoAsciiBuffer(handle);
  const ov::test::ProgramRun one =
      run("OVAX_VERODUDUVU\n@click 32788\n#" + std::string(handle) + "\nJa\n@click 231\n", "two.dxf",
          "picked.dxf");
  ASSERT_EQ(one.status, 0) << one.output;
  auto picked = drawing("picked.dxf");
  viewports = viewportsOf(*picked, "Karte");
  ASSERT_EQ(viewports.size(), 1u) << one.output;
  EXPECT_TRUE(viewports[0]->centerPoint().isEqualTo(AcGePoint3d(900 + 410, 30 + 310, 0)));

  const ov::test::ProgramRun all =
      run("OVAX_VERODUDUVU\n@click 32789\n@box Yes\n@click 231\n", "picked.dxf", "none.dxf");
  ASSERT_EQ(all.status, 0) << all.output;
  auto none = drawing("none.dxf");
  EXPECT_TRUE(viewportsOf(*none, "Karte").empty());
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(none->getNamedObjectsDictionary(nod, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(nod->has("OVAX_MAP_DICT"));
  nod->close();
}

TEST_F(FrameDialogHostTest, CoordinateTextsTakeANewStyleAndTheHeightModulesAnswer) {
  const ov::test::ProgramRun host =
      run("OVAX_VERODUDUVU\n@select 203 Karte\n@grid 103 \"Design/Koord. Beschriften\" Ja\n"
          "@grid 103 \"Design/Koord. Beschriften/Textstil\" Weitere Textstile...\nSchrift\n"
          "@grid 103 \"Design/Koord. Beschriften/Texthöhe\" !click\n@answer 3.5\n"
          "@click 32769\n@set 230 Süd\n@click OK\n@click 32820\n",
          "new.dxf", "out.dxf");
  ASSERT_EQ(host.status, 0) << host.output;
  auto db = drawing("out.dxf");
  // Items 46 (text height) and 48 (text style) of the stored template.
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForRead), Acad::eOk);
  AcDbObject* found = nullptr;
  ASSERT_EQ(nod->getAt("OVAX_MAP_DEF", found, AcDb::kForRead), Acad::eOk);
  nod->close();
  auto* maps = AcDbDictionary::cast(found);
  AcDbObject* record = nullptr;
  ASSERT_EQ(maps->getAt("MAP§1", record, AcDb::kForRead), Acad::eOk);
  maps->close();
  resbuf* raw = nullptr;
  AcDbXrecord::cast(record)->rbChain(&raw);
  record->close();
  ov::ResBufPtr chain(raw);
  std::vector<const resbuf*> items;
  for (const resbuf* rb = chain.get(); rb; rb = rb->rbnext) items.push_back(rb);
  ASSERT_EQ(items.size(), 49u);
  EXPECT_DOUBLE_EQ(items[45]->resval.rreal, 3.5);
  EXPECT_STREQ(items[47]->resval.rstring, "Schrift");
  // The style is in the drawing; the current style is the one before.
  EXPECT_FALSE(db->ovRecordId(db->textStyleTableId(), "Schrift").isNull());
  EXPECT_EQ(AcDbDatabase::ovRecordName(db->textstyle()), "Standard");
}

TEST_F(FrameDialogHostTest, SheetSizeTakenFromARectangleShownInTheDrawing) {
  // Picked from right to left and top to bottom: the size is positive.
  const ov::test::ProgramRun host =
      run("OVAX_VERODUDUVU\n@grid 101 Allgemein/Blattgröße !click\n300,250\n0,50\n@click 32820\n@box No\n",
          "new.dxf", "out.dxf");
  ASSERT_EQ(host.status, 0) << host.output;
  const std::string ini = ov::test::readBytes(home_ / "host/user/Veroduduvu.ini");
  EXPECT_NE(ini.find("SIZE=(300 x 200 mm)"), std::string::npos) << ini;
  // Cancelled at the second corner: nothing changes.
  const ov::test::ProgramRun cancelled =
      run("OVAX_VERODUDUVU\n@grid 101 Allgemein/Blattgröße !click\n0,0\n^C\n@click 32820\n", "new.dxf",
          "out.dxf");
  ASSERT_EQ(cancelled.status, 0) << cancelled.output;
  EXPECT_NE(ov::test::readBytes(home_ / "host/user/Veroduduvu.ini").find("SIZE=(300 x 200 mm)"),
            std::string::npos);
}

TEST_F(FrameDialogHostTest, ViewportDialogTurnsAClosedOutlineIntoAViewportAndResetsItsScale) {
  // A drawing whose sheet "Layout1" holds a closed polyline.
  std::string outline;
  {
    AcDbDatabase db;
    AcDbBlockTableRecord* paper = nullptr;
    ASSERT_EQ(acdbOpenObject(paper, db.paperSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* pline = new AcDbPolyline();
    const AcGePoint2d corners[4] = {{50, 50}, {250, 50}, {250, 150}, {50, 150}};
    for (unsigned i = 0; i < 4; ++i) pline->addVertexAt(i, corners[i]);
    pline->setClosed(true);
    AcDbObjectId id;
    ASSERT_EQ(paper->appendAcDbEntity(id, pline), Acad::eOk);
    pline->close();
    paper->close();
    char hex[32];
    id.handle().getIntoAsciiBuffer(hex);
    outline = hex;
    ASSERT_TRUE(ov::writeDxf(db, home_ / "sheet.dxf"));
  }
  const ov::test::ProgramRun host =
      run("OVAX_VERODUDUVU\n@grid 101 \"Allgemein/Ansichtsfenster erzeugen\" !click\n@expect dialog 203\n"
          "@grid 104 \"Viewport Setings/Maßstab\" 1:100\n@click 208\n#" +
              outline +
              "\nja\n"
              // the new viewport is chosen: its scale is set to the one of the grid
              "@click 214\n@click OK\n@click 32820\n",
          "sheet.dxf", "out.dxf");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find("Das ausgewählte Objekt ist kein Ansichtsfenster."), std::string::npos)
      << host.output;
  auto db = drawing("out.dxf");
  const std::vector<AcDbViewport*> viewports = viewportsOf(*db, "Layout1");
  ASSERT_EQ(viewports.size(), 1u) << host.output;
  EXPECT_TRUE(viewports[0]->isNonRectClipOn());
  char hex[32];
  viewports[0]->nonRectClipEntityId().handle().getIntoAsciiBuffer(hex);
  EXPECT_EQ(std::string(hex), outline);
  // It covers its outline, at the grid's scale (1:100 with 1000 mm to the metre).
  EXPECT_DOUBLE_EQ(viewports[0]->width(), 200);
  EXPECT_DOUBLE_EQ(viewports[0]->height(), 100);
  EXPECT_TRUE(viewports[0]->centerPoint().isEqualTo(AcGePoint3d(150, 100, 0)));
  EXPECT_NEAR(viewports[0]->customScale(), 10, 1e-9);
}

TEST_F(FrameDialogHostTest, RowsAUserCannotReachAreRefusedByName) {
  const ov::test::ProgramRun host =
      run("OVAX_VERODUDUVU\n@grid 101 Einheiten/Layout Zoll\n@click 231\n", "new.dxf", "out.dxf");
  EXPECT_NE(host.status, 0);
  EXPECT_NE(host.output.find("the row \"Einheiten/Layout\" is read-only"), std::string::npos) << host.output;
}

}  // namespace
