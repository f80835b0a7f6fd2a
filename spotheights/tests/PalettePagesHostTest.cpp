// The point table, DELETE and SETUP pages of the spot-height palette in the
// console host, each on the two points of the first run (P100a at z 10,
// P101a at z 9 joined by a line), judged by the saved drawing and
// 3Dfall.INI.
#include "spotheights/tests/VuzadHostFixture.h"

#include "platform/win/Profile.h"

namespace ov::test {
namespace {

class PalettePagesHostTest : public VuzadHostTest {
 protected:
  std::string iniValue(const std::string& file, const char* section, const char* key) {
    char buffer[512];
    GetPrivateProfileString(section, key, "<none>", buffer, sizeof buffer, file.c_str());
    return buffer;
  }
  std::string settings(const char* section, const char* key) {
    return iniValue(home_ / "home/user/3Dfall.INI", section, key);
  }
};

constexpr const char* kLayerKeys[] = {"SlopeLayer",     "SlopeSymbolLayer", "DistanceLayer",
                                      "LineLayer",      "2DLineLayer",      "PointHeightLayer",
                                      "PointNameLayer", "PointSymbolLayer", "2DPointSymbolLayer"};

// Every row marked, the Z status made variable, 2 added to the heights and
// the table written to the drawing: both points rise by 2 and the line
// follows; the palette remembers the table's tab.
TEST_F(PalettePagesHostTest, TheTableRaisesMarkedHeightsInTheDrawing) {
  ASSERT_EQ(firstRun().status, 0);
  const ProgramRun run = ovhost(
      "OVAX_3Dfall\n@select 3311 Main-point-data\n@key 3319 Ctrl+A\n@set 3323 variable\n@click 3325\n"
      "@set 3324 +\n@set 1017 2\n@click 3325\n@click 3321\n\n@click Cancel\n",
      home_ / "first.dxf", home_ / "raised.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  auto db = load(home_ / "raised.dxf");
  const auto points = pointBlocks(*db);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_TRUE(points[0].first.isEqualTo(AcGePoint3d(0, 0, 12))) << points[0].first.z;
  EXPECT_EQ(points[0].second, (std::vector<std::string>{"h=12.0000m", "P100a"}));
  EXPECT_TRUE(points[1].first.isEqualTo(AcGePoint3d(10, 0, 11))) << points[1].first.z;
  EXPECT_EQ(points[1].second, (std::vector<std::string>{"h=11.0000m", "P101a"}));
  auto lines = all<AcDbLine>(*db);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0]->startPoint().isEqualTo(AcGePoint3d(0, 0, 12)));
  EXPECT_TRUE(lines[0]->endPoint().isEqualTo(AcGePoint3d(10, 0, 11)));
  closeAll(lines);
  EXPECT_EQ(settings("MAIN", "CurTab"), "2");

  // The variable Z status is stored with the points: a new session shows
  // them variable, so 1 more is added without touching the status.
  const ProgramRun again = ovhost(
      "OVAX_3Dfall\n@key 3319 Ctrl+A\n@set 3324 +\n@set 1017 1\n@click 3325\n@click 3321\n\n@click Cancel\n",
      home_ / "raised.dxf", home_ / "again.dxf");
  ASSERT_EQ(again.status, 0) << again.output;
  auto reopened = load(home_ / "again.dxf");
  const auto higher = pointBlocks(*reopened);
  ASSERT_EQ(higher.size(), 2u);
  EXPECT_NEAR(higher[0].first.z, 13.0, 1e-9);
  EXPECT_NEAR(higher[1].first.z, 12.0, 1e-9);
}

// The Z status cell of the first row clicked twice (the row, then its
// drop-down) offers the status words: P100a made variable there takes the
// 2 added to every marked row, while the fixed P101a keeps its height.
TEST_F(PalettePagesHostTest, TheStatusDropDownOfTheTableMakesAPointVariable) {
  ASSERT_EQ(firstRun().status, 0);
  const ProgramRun run = ovhost(
      "OVAX_3Dfall\n@select 3311 Main-point-data\n@mouse 3319 330,25\n@mouse 3319 330,25\n@set . variable\n"
      "@key 3319 Ctrl+A\n@set 3324 +\n@set 1017 2\n@click 3325\n@click 3321\n\n@click Cancel\n",
      home_ / "first.dxf", home_ / "status.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  auto db = load(home_ / "status.dxf");
  const auto points = pointBlocks(*db);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].second, (std::vector<std::string>{"h=12.0000m", "P100a"}));
  EXPECT_EQ(points[1].second, (std::vector<std::string>{"h=9.0000m", "P101a"}));
  EXPECT_EQ(ovhost("", home_ / "status.dxf", home_ / "again.dxf").status, 0);
}

// Id 3311 names the palette's tab control and a button on three of its
// pages; a script's click reaches the button of the page shown (each asks
// its own question), and a choice of a page reaches the tab control.
TEST_F(PalettePagesHostTest, TheTabControlAndEachPagesButtonAnswerToTheirId) {
  ASSERT_EQ(firstRun().status, 0);
  const struct Case {
    const char* page;
    const char* answers;
    const char* asked;
  } cases[] = {
      {"Edit", "@set 1003 on\n@click 3311\n45\n", "Select angle:"},
      {"Main-point-data", "@click 3311\n\n", "Select objects:"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = ovhost(std::string("OVAX_3Dfall\n@select 3311 Setup\n@set 3311 ") + c.page + "\n" +
                                      c.answers + "@click Cancel\n",
                                  home_ / "first.dxf", home_ / "clicked.dxf");
    ASSERT_EQ(run.status, 0) << c.page << run.output;
    EXPECT_NE(run.output.find(c.asked), std::string::npos) << c.page << run.output;
    EXPECT_EQ(settings("MAIN", "CurTab"), c.page == std::string("Edit") ? "1" : "2") << c.page;
  }
}

// The line picked on the DELETE page takes its arrow, texts and both end
// points with it; the keyword before the last Enter takes it all back.
TEST_F(PalettePagesHostTest, DeletingALineTakesItsPartsUnlessTheKeywordTakesItBack) {
  ASSERT_EQ(firstRun().status, 0);
  auto first = load(home_ / "first.dxf");
  const std::string line = handleOf<AcDbLine>(*first, [](AcDbLine*) { return true; });
  const std::map<std::string, std::string> before = places(*first);
  struct Case {
    const char* name;
    const char* after;  // the input after the selection
    bool gone;
  } cases[] = {{"deleted", "\n", true}, {"taken back", "uNDo\n\n", false}};
  for (const Case& c : cases) {
    const ProgramRun run = ovhost(
        "OVAX_3Dfall\n@select 3311 Delete\n@click 3286\n#" + line + "\n\n" + c.after + "@click Cancel\n",
        home_ / "first.dxf", home_ / "deleted.dxf");
    ASSERT_EQ(run.status, 0) << c.name << "\n" << run.output;
    auto db = load(home_ / "deleted.dxf");
    if (c.gone)
      EXPECT_TRUE(places(*db).empty()) << c.name;
    else
      EXPECT_EQ(differences(places(*db), before), "") << c.name;
  }
}

// The annotation dialog's choices reach 3Dfall.INI, "Update the drawing"
// redraws the names with the new prefix, the layer dialog writes all nine
// layers, and Save writes the same keys to a file of the user's choice.
TEST_F(PalettePagesHostTest, SetupDialogsWriteTheSettingsAndUpdateRedrawsTheNames) {
  ASSERT_EQ(firstRun().status, 0);
  const std::string saved = home_ / "mine.ini";
  const ProgramRun run = ovhost(
      "OVAX_3Dfall\n@select 3311 Setup\n@click 3297\n@set 11 0.000\n@click 3282\n@set 25 Q\n@set 1017 0.05\n"
      "@click OK\n@click 3311\n@click 3301\n@click OK\n@click 3299\n@file " +
          saved + "\n@click Cancel\n",
      home_ / "first.dxf", home_ / "setup.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(settings("ANNOTATION", "SlopeDecimals"), "3");
  EXPECT_EQ(settings("ANNOTATION", "DistanceType"), "0");
  EXPECT_EQ(settings("ANNOTATION", "NamePrefix"), "Q");
  EXPECT_EQ(settings("ANNOTATION", "RiseArc"), "0.050000");
  for (const char* key : kLayerKeys) {
    EXPECT_EQ(settings("LAYER", key), key) << key;
    EXPECT_EQ(iniValue(saved, "LAYER", key), key) << key;
  }
  EXPECT_EQ(iniValue(saved, "ANNOTATION", "NamePrefix"), "Q");
  EXPECT_EQ(iniValue(saved, "ANNOTATION", "SlopeDecimals"), "3");
  auto db = load(home_ / "setup.dxf");
  const auto points = pointBlocks(*db);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].second.back(), "Q100a");
  EXPECT_EQ(points[1].second.back(), "Q101a");
}

// A layer chosen in the core's dialog and then the layer dialog cancelled:
// the core's assignment file is as before, and the next session draws the
// slope texts on the layer they had.
TEST_F(PalettePagesHostTest, CancelInTheLayerDialogPutsTheCoresAssignmentBack) {
  ASSERT_EQ(firstRun().status, 0);
  const std::string layers = home_ / "home/user/OvLayers.ini";
  const bool existed = std::filesystem::exists(layers);
  const std::string before = existed ? readBytes(layers) : "";
  const ProgramRun run = ovhost(
      "OVAX_3Dfall\n@select 3311 Setup\n@click 3301\n@click 4010\n@set 1000 #1\n@click OK\n@click Cancel\n"
      "@click Cancel\n",
      home_ / "first.dxf", home_ / "cancelled.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(std::filesystem::exists(layers), existed);
  if (existed) {
    EXPECT_EQ(readBytes(layers), before);
  }
  ASSERT_EQ(ovhost(pickRun("20,0,8\n\n"), home_ / "first.dxf", home_ / "next.dxf").status, 0);
  const auto layerOfSlopes = [&](const std::string& drawing) {
    auto db = load(drawing);
    std::string layer;
    for (AcDbText* t : all<AcDbText>(*db)) {
      if (t->textString().rfind("l=", 0) == 0) layer = t->layer();
      t->close();
    }
    return layer;
  };
  EXPECT_EQ(layerOfSlopes(home_ / "next.dxf"), layerOfSlopes(home_ / "first.dxf"));
}

// A block drawing chosen for the variable points: the drawing holds the
// block and OK stores its path without extension and its name.
TEST_F(PalettePagesHostTest, AChosenPointBlockComesIntoTheDrawing) {
  ov::installDxfDrawingFiles();
  {
    AcDbDatabase block(true, true);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, block.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    for (const auto& [tag, y] : {std::pair<const char*, double>{"height", 2.0}, {"name", -2.0}}) {
      auto* definition = new AcDbAttributeDefinition(AcGePoint3d(1.0, y, 0.0), "", tag, tag);
      definition->setHeight(0.25);
      space->appendAcDbEntity(definition);
      definition->close();
    }
    space->close();
    ASSERT_EQ(block.saveAs((home_ / "Spot.dwg").c_str()), Acad::eOk);
  }
  const ProgramRun run = ovhost("OVAX_3Dfall\n@select 3311 Setup\n@click 3297\n@click 1002\n@answer " +
                                    (home_ / "Spot.dwg") + "\n@click OK\n@click Cancel\n",
                                home_ / "new.dxf", home_ / "block.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(settings("ANNOTATION", "PointBlockName"), "Spot");
  EXPECT_EQ(settings("ANNOTATION", "PointBlockPath"), home_ / "Spot");
  auto db = load(home_ / "block.dxf");
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(table->has("Spot"));
  table->close();
}

// The annotation dialog previews each point block's slide: the slide of the
// block file the settings name, and none (a blank preview) where they name
// no file, rather than a file called ".SLD".
TEST_F(PalettePagesHostTest, TheSlidePreviewShowsTheBlockFileOrNothing) {
  writeBytes(home_ / "home/user/3Dfall.INI",
             "[ANNOTATION]\nPointBlockName=Spot\nPointBlockPath=" + (home_ / "Spot") + "\n");
  const ProgramRun run =
      ovhost("OVAX_3Dfall\n@select 3311 Setup\n@click 3297\n@click Cancel\n@click Cancel\n",
             home_ / "new.dxf", home_ / "slides.dxf", "--calls ");
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> slides;
  for (std::size_t at = run.output.find("[Call] slide file"); at != std::string::npos;
       at = run.output.find("[Call] slide file", at + 1))
    slides.push_back(run.output.substr(at, run.output.find('\n', at) - at));
  EXPECT_EQ(slides, (std::vector<std::string>{"[Call] slide file " + (home_ / "Spot") + ".SLD",
                                              "[Call] slide file "}))
      << run.output;
}

}  // namespace
}  // namespace ov::test
