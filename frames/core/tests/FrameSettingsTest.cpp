// The frame settings of a drawing: Veroduduvu.ini and its mirror in the
// drawing, through a DXF file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "frames/core/FrameDocContext.h"
#include "framework/SysVarSave.h"
#include "framework/tests/DrawingFixture.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/win/Profile.h"

namespace {

constexpr const char* kEntry = "OVAX_VERODUDUVUVERODUDUVU";

class FrameSettingsTest : public ov::test::DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    ov::installDxfDrawingFiles();
  }
  std::string ini() const { return home_ / "Veroduduvu.ini"; }
  std::string iniValue(const char* section, const char* key) const {
    return ov::getProfileString(section, key, "<none>", ini());
  }
  // Saves the drawing as DXF and opens it again as the current drawing.
  void reopen() {
    const std::string path = home_ / "settings.dxf";
    std::string error;
    ASSERT_TRUE(ov::writeDxf(*db(), path, &error)) << error;
    acDocManager->ovCloseAll();
    document_ = acDocManager->ovOpenDocument(path, &error);
    ASSERT_NE(document_, nullptr) << error;
  }
  // A value of the drawing's copy of the settings, written as the store writes it.
  void putSection(const char* section, const char* key, const char* value) {
    cFrameDocCntx store;
    store.Open(ini(), "OVAX_VERODUDUVU", "Veroduduvu", section, true, false);
    store.WriteString(key, value, false);
    store.Close();
  }
  // A stored value and whether the read record holds its key's default.
  struct StoredCase {
    const char* section;
    const char* key;
    const char* value;
    std::function<bool(const cFrameDocCntx&)> isDefault;
  };
  // Reads the settings into read, answering their boxes; the texts of the
  // boxes that name values read as their defaults.
  static std::vector<std::string> readRefusing(cFrameDocCntx& read) {
    ov::ScopedScriptedDriver driver;
    driver->box(IDOK);
    ov::transcript().clear();
    read.ReadFrameSettings();
    std::vector<std::string> boxes;
    for (const std::string& entry : ov::transcript().texts(ov::TranscriptKind::MessageBox))
      if (entry.find("Unzulässige Werte") != std::string::npos) boxes.push_back(entry);
    return boxes;
  }
  static void fill(cFrameDocCntx& c) {
    c.plan.scaleText = "1:500";
    c.plan.layoutName = "Plan A0";
    c.plan.name = "A0 quer";
    c.plan.paperSize.name = "A0";
    c.plan.paperSize.width = 1189;
    c.plan.paperSize.height = 841;
    c.plan.paperSize.layerKey = "RAHMEN";
    c.plan.offsetInnen.enable = 1;
    c.plan.offsetInnen.left = 20;
    c.plan.offsetInnen.top = c.plan.offsetInnen.right = c.plan.offsetInnen.bottom = 5;
    c.plan.faltMarken.enable = 1;
    c.plan.faltMarken.Parse("DIN(190;297;20;16;40;16;5)");
    c.plan.plankopf.enable = 1;
    c.plan.plankopf.blockFile = "Planstempel.dxf";
    c.plan.plankopf.offset = {185, 2.5};
    c.plan.nordPfeil.scale = 2;
    c.map.designation = "Nord";
    c.map.viewport.scaleText = "1:500";
    c.map.viewport.factor = 2;
    c.map.mapArea.SetFrom3Points({1050, 2050}, {1450, 2050}, {1050, 2350});
    c.map.raster.enable = 1;
    c.map.raster.rasterSize = {100, 50};
    c.map.texts.yRight = 1;
    c.map.texts.textStyle = "Standard";
    c.lastFileName = "/home/plan.pvd";
  }
  ov::test::ScratchFolder home_;
};

TEST_F(FrameSettingsTest, MetricSettingsReachTheIniAndTheDrawingAndComeBackFromEither) {
  cFrameDocCntx written;
  written.userIniPath = ini();
  fill(written);
  written.WriteFrameSettings();

  EXPECT_EQ(iniValue("SETTINGS", "ZOLL"), "0");
  EXPECT_EQ(iniValue("SETTINGS", "SCALE"), "1:500");
  EXPECT_EQ(iniValue("PAPERSIZE", "SIZE"), "A0(1189 x 841 mm)");
  EXPECT_EQ(iniValue("INSIDEBORDER", "SIZE"), "20 ; 5 ; 5 ; 5");
  EXPECT_EQ(iniValue("FALTMARK", "FORMAT"), "DIN(190;297;20;16;40;16;5)");
  EXPECT_EQ(iniValue("TITLE_BLOCK", "OFFSET_Y"), "2.50000");
  EXPECT_EQ(iniValue("MAP", "AREA_RT"), "1450.000000 ; 2350.000000");
  EXPECT_EQ(iniValue("LAYOUT", "NAME"), "Plan A0");
  EXPECT_EQ(iniValue("PLAN_VORLAGEN", "LAST_FILTERNAME"), "A0 quer");
  EXPECT_EQ(iniValue("PLAN_VORLAGEN", "LAST_MAPNAME"), "Nord");
  // The unit of the drawing's last use is the drawing's own.
  EXPECT_EQ(iniValue("LASTZOL", "N_ZOLL"), "<none>");
  EXPECT_NE(storedSection(db(), kEntry, "LASTZOL"), nullptr);

  reopen();
  std::filesystem::remove(ini());
  cFrameDocCntx read;
  read.userIniPath = ini();
  read.ReadUnitSettings();
  EXPECT_EQ(read.drawingInch, 0);
  read.ReadFrameSettings();
  // Names and colours live in the template files, not in the settings.
  EXPECT_EQ(read.plan.paperSize, written.plan.paperSize);
  EXPECT_EQ(read.plan.offsetInnen, written.plan.offsetInnen);
  EXPECT_EQ(read.plan.faltMarken, written.plan.faltMarken);
  EXPECT_EQ(read.plan.plankopf, written.plan.plankopf);
  EXPECT_EQ(read.plan.nordPfeil, written.plan.nordPfeil);
  EXPECT_EQ(read.plan.layoutName, "Plan A0");
  EXPECT_EQ(read.plan.scaleText, "1:500");
  EXPECT_EQ(read.plan.name, "");
  EXPECT_EQ(read.lastFilterName, "A0 quer");
  EXPECT_EQ(read.map.mapArea.upperRight, written.map.mapArea.upperRight);
  EXPECT_EQ(read.map.raster, written.map.raster);
  EXPECT_EQ(read.map.viewport.scaleText, "1:500");
  EXPECT_EQ(read.lastFileName, "/home/plan.pvd");
  // Width, height and angle of the area are not settings.
  EXPECT_EQ(read.map.mapArea.width, 0);
}

TEST_F(FrameSettingsTest, InchDrawingsUseTheirOwnSections) {
  cFrameDocCntx written;
  written.userIniPath = ini();
  fill(written);
  written.inch = 1;
  written.WriteFrameSettings();
  EXPECT_EQ(iniValue("FALTMARK", "AKTIV"), "<none>");
  EXPECT_EQ(iniValue("FALTMARK_ZOLL", "AKTIV"), "1");
  EXPECT_EQ(iniValue("MAP_ZOLL", "SCALED"), "2.00000");
  EXPECT_EQ(iniValue("SETTINGS", "ZOLL"), "1");
  EXPECT_EQ(iniValue("SETTINGS_ZOLL", "ZOLL"), "<none>");
  EXPECT_EQ(iniValue("LAYOUT", "NAME"), "Plan A0");

  cFrameDocCntx read;
  read.userIniPath = ini();
  read.ReadUnitSettings();
  EXPECT_EQ(read.inch, 1);
  EXPECT_EQ(read.drawingInch, 1);
  read.ReadFrameSettings();
  EXPECT_EQ(read.plan.faltMarken.enable, 1);
}

// The inner border keeps what the user typed, in each unit's form, in the
// INI file and in the drawing, and a second session reads it back: in an
// inch drawing the fractions of an inch (the border typed there carries no
// inch flag of its own), in millimetres a half millimetre.
TEST_F(FrameSettingsTest, InnerBorderDistancesComeBackAsTyped) {
  const struct {
    int inch;
    const char* typed;
    const char* section;
    const char* stored;
    double left, top;
  } cases[] = {
      {1, "1;0.5;0.5;0.5", "INSIDEBORDER_ZOLL", "1.00;0.50;0.50;0.50", 1.0, 0.5},
      {0, "20.5 ; 5 ; 5 ; 5", "INSIDEBORDER", "20.5 ; 5 ; 5 ; 5", 20.5, 5.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    std::filesystem::remove(ini());
    cFrameDocCntx written;
    written.userIniPath = ini();
    fill(written);
    written.inch = c.inch;
    COffsetInnen typed;
    ASSERT_EQ(typed.Parse(c.typed), 1);
    written.plan.offsetInnen.left = typed.left;
    written.plan.offsetInnen.top = typed.top;
    written.plan.offsetInnen.right = typed.right;
    written.plan.offsetInnen.bottom = typed.bottom;
    written.WriteFrameSettings();
    EXPECT_EQ(iniValue(c.section, "SIZE"), c.stored);
    reopen();

    // The drawing's copy wins over the INI file: spoil the file's.
    ov::writeProfileString(c.section, "SIZE", "9 ; 9 ; 9 ; 9", ini());
    cFrameDocCntx read;
    read.userIniPath = ini();
    read.inch = c.inch;
    read.ReadFrameSettings();
    EXPECT_EQ(read.plan.offsetInnen.left, c.left);
    EXPECT_EQ(read.plan.offsetInnen.top, c.top);
    EXPECT_EQ(read.plan.offsetInnen.bottom, c.top);
    EXPECT_EQ(read.plan.offsetInnen.inch, c.inch);
    EXPECT_EQ(read.plan.offsetInnen.Format(), c.stored);
  }
}

// A stored number no frame can use (infinite, not a number, too large to
// show or draw, a scale of 0, a tab that is not there) is read as its key's
// default, from the INI file as from the drawing, and one message names them
// all; the good values around them are read as stored.
TEST_F(FrameSettingsTest, ValuesNoFrameCanUseAreReadAsTheirDefaultsWithOneMessage) {
  const StoredCase cases[] = {
      {"TITLE_BLOCK", "OFFSET_X", "1e308", [](auto& c) { return c.plan.plankopf.offset.x == 0; }},
      {"TITLE_BLOCK", "SCALE", "-inf", [](auto& c) { return c.plan.plankopf.scale == 1; }},
      {"NORTH_ARROW", "SCALE", "0", [](auto& c) { return c.plan.nordPfeil.scale == 1; }},
      {"NORTH_ARROW", "WIDTH", "1e11", [](auto& c) { return c.plan.nordPfeil.width == 0; }},
      {"MAP_EXTBORDER", "OFFSET", "nan", [](auto& c) { return c.map.externBorder.distance == 0; }},
      {"MAP", "SCALED", "inf", [](auto& c) { return c.map.viewport.factor == 1; }},
      {"MAP_RASTER", "CROSS_SIZE", "-nan", [](auto& c) { return c.map.raster.crossSize == 1; }},
      {"MAP_KOORDDRAW", "TEXTHEIGHT", "-3e300", [](auto& c) { return c.map.texts.textHeight == 1; }},
      {"INSIDEBORDER", "SIZE", "1e308 ; 5 ; 5 ; 5", [](auto& c) { return c.plan.offsetInnen.left == 0; }},
      {"PAPERSIZE", "SIZE", "A0(inf x 841 mm)", [](auto& c) { return c.plan.paperSize.width == 0; }},
      {"FALTMARK", "FORMAT", "DIN(1e300;297;20;16;40;16;5)",
       [](auto& c) { return c.plan.faltMarken.foldedWidth == 0; }},
      {"MAP", "AREA_LB", "nan ; 2050", [](auto& c) { return c.map.mapArea.lowerLeft.y == 0; }},
      {"MAP_RASTER", "RASTER_SIZE", "100 ; 1e200", [](auto& c) { return c.map.raster.rasterSize.x == 0; }},
      {"SETTINGS", "LASTTAB", "7", [](auto& c) { return c.lastTab == 0; }},
  };
  for (const bool inDrawing : {false, true}) {
    SCOPED_TRACE(inDrawing ? "in the drawing" : "in the INI file");
    // The drawing holds no settings until the second round writes them.
    std::filesystem::remove(ini());
    if (inDrawing) {
      cFrameDocCntx written;
      written.userIniPath = ini();
      written.WriteFrameSettings();
    }
    const auto put = [&](const char* section, const char* key, const char* value) {
      if (inDrawing)
        putSection(section, key, value);
      else
        ov::writeProfileString(section, key, value, ini());
    };
    put("MAP_EXTBORDER", "AKTIV", "1");
    put("MAP_RASTER", "LINE_IN_BORDER", "1");
    for (const auto& c : cases) put(c.section, c.key, c.value);
    cFrameDocCntx read;
    read.userIniPath = ini();
    const std::vector<std::string> boxes = readRefusing(read);
    for (const auto& c : cases) EXPECT_TRUE(c.isDefault(read)) << c.section << " " << c.key;
    EXPECT_EQ(read.map.externBorder.enable, 1);
    EXPECT_EQ(read.map.raster.bandStrokes, 1);
    ASSERT_EQ(boxes.size(), 1u);
    for (const auto& c : cases)
      EXPECT_NE(boxes[0].find(std::string("[") + c.section + "] " + c.key + "="), std::string::npos)
          << c.key << "\n"
          << boxes[0];
  }
}

// A stored value that the rows would refuse when typed (a distance before
// its start, a block scale of a billion) is
// read as its key's default with the same message: the rows and the
// settings keep one range.
TEST_F(FrameSettingsTest, StoredValuesOutsideTheRowsRangesAreReadAsTheirDefaults) {
  const StoredCase cases[] = {
      {"INSIDEBORDER", "SIZE", "20 ; 5 ; -5 ; 5", [](auto& c) { return c.plan.offsetInnen.right == 0; }},
      {"PAPERSIZE", "SIZE", "A0(-1189 x 841 mm)", [](auto& c) { return c.plan.paperSize.width == 0; }},
      {"FALTMARK", "FORMAT", "DIN(210;297;20;16;40;16;-5)",
       [](auto& c) { return c.plan.faltMarken.strokeLength == 0; }},
      {"TITLE_BLOCK", "SCALE", "1e9", [](auto& c) { return c.plan.plankopf.scale == 1; }},
      {"MAP_RASTER", "CROSS_SIZE", "-1", [](auto& c) { return c.map.raster.crossSize == 1; }},
      {"MAP_EXTBORDER", "OFFSET", "-2", [](auto& c) { return c.map.externBorder.distance == 0; }},
  };
  for (const auto& c : cases) ov::writeProfileString(c.section, c.key, c.value, ini());
  cFrameDocCntx read;
  read.userIniPath = ini();
  const std::vector<std::string> boxes = readRefusing(read);
  ASSERT_EQ(boxes.size(), 1u);
  for (const auto& c : cases) {
    EXPECT_TRUE(c.isDefault(read)) << c.section << " " << c.key;
    EXPECT_NE(boxes[0].find(std::string("[") + c.section + "] " + c.key + "=" + c.value), std::string::npos)
        << c.key << "\n"
        << boxes[0];
  }
}

TEST_F(FrameSettingsTest, FreshDrawingDefaults) {
  cFrameDocCntx read;
  read.userIniPath = ini();
  read.ReadUnitSettings();
  EXPECT_EQ(read.drawingInch, -1);
  read.ReadFrameSettings();
  EXPECT_EQ(read.plan.scaleText, "1:1");
  EXPECT_EQ(read.plan.layoutName, "Layout1");
  EXPECT_EQ(read.map.layoutName, "Layout1");
  EXPECT_EQ(read.plan.nordPfeil.scale, 1.0);
  EXPECT_EQ(read.map.raster.crossSize, 1.0);
  EXPECT_EQ(read.rightPaneExpanded, 1);
  // The fold-mark default "0;0" leaves every length 0: not valid.
  EXPECT_FALSE(read.plan.faltMarken.IsValid());
  EXPECT_EQ(read.plan.faltMarken.foldedWidth, 0);
  for (std::int32_t flag : read.planGridFlags) EXPECT_EQ(flag, 1);
  for (std::int32_t flag : read.mapGridFlags) EXPECT_EQ(flag, 1);
  EXPECT_DOUBLE_EQ(cFrameDocCntx().plotScaleRatio, 0.0001);
  EXPECT_EQ(cFrameDocCntx().plan.scaleText, "1:1000");
}

TEST_F(FrameSettingsTest, ScaleIsLeftAloneInLayoutPaperSpace) {
  cFrameDocCntx first;
  first.userIniPath = ini();
  first.plan.scaleText = "1:250";
  first.WriteFrameSettings();
  setVarShort("TILEMODE", 0);
  setVarShort("CVPORT", 1);
  cFrameDocCntx second;
  second.userIniPath = ini();
  second.plan.scaleText = "1:2000";
  second.WriteFrameSettings();
  EXPECT_EQ(iniValue("SETTINGS", "SCALE"), "1:250");
  cFrameDocCntx read;
  read.userIniPath = ini();
  read.ReadFrameSettings();
  EXPECT_EQ(read.plan.scaleText, "1:250");
}

TEST_F(FrameSettingsTest, EveryGridFlagHasItsOwnKey) {
  cFrameDocCntx written;
  written.userIniPath = ini();
  for (int i = 0; i < cFrameDocCntx::kPlanGridFlags; ++i) written.planGridFlags[i] = 10 + i;
  for (int i = 0; i < cFrameDocCntx::kMapGridFlags; ++i) written.mapGridFlags[i] = 30 + i;
  written.lastTab = 1;
  written.rightPaneSize = 320;
  written.WriteFrameSettings();
  EXPECT_EQ(iniValue("SETTINGS", "m_bPl3_3_1"), "22");
  EXPECT_EQ(iniValue("SETTINGS", "m_bMap_2_3_2"), "39");
  cFrameDocCntx read;
  read.userIniPath = ini();
  read.ReadFrameSettings();
  EXPECT_EQ(read.planGridFlags, written.planGridFlags);
  EXPECT_EQ(read.mapGridFlags, written.mapGridFlags);
  EXPECT_EQ(read.rightPaneSize, 320);
  EXPECT_EQ(read.lastTab, 1);
}

TEST(FrameMapKeys, CountedKeysAndTheirNumbers) {
  cFrameDocCntx c;
  EXPECT_EQ(c.NewMapKey(), "MAP§1");
  EXPECT_EQ(c.NewMapKey(), "MAP§2");
  EXPECT_EQ(cFrameDocCntx::MapKeyNumber("MAP§12"), 12);
  EXPECT_EQ(cFrameDocCntx::MapKeyNumber("MAP12"), 0);
  EXPECT_EQ(cFrameDocCntx::MapKeyNumber("§12"), 0);
}

}  // namespace
