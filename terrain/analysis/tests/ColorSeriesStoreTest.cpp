// The stored colour series: reading and saving them in relief.ini, the
// colour-table files exchanged with the export and import, and the series
// editor with its two small dialogs driven as a user would.
#include "terrain/analysis/ColorSeriesStore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "terrain/analysis/ColorizeCommands.h"
#include "terrain/analysis/tests/AnalysisFixture.h"
#include "terrain/exchange/colortable/ColorTableFile.h"

namespace ov::terrain {
namespace {

using test::readBytes;
using test::writeBytes;

class ColorSeriesStoreTest : public test::AnalysisFixture {
 protected:
  std::string rlc(const char* name) const { return home_ / name; }
  void export_to(const std::string& path) {
    driver_->file(path);
    cmd_export_color_tables();
  }
  void import_from(const std::string& path) {
    driver_->file(path);
    cmd_import_color_tables();
  }
  // The dialog with the actions queued before and "Zuweisen"; the steps
  // it hands back.
  ColorSteps choose(ColorSteps slot = {}) {
    driver_->click("OK");
    EXPECT_EQ(choose_color_steps(slot, 100, 120), 1);
    return slot;
  }
};

constexpr const char* kTwoSeries =
    "[Andere]\r\nx=1\r\n\r\n[RELIEF ColorSQ]\r\nGraustufen=0,0,9,1,251,2,252,3,253,4,254,5,7\r\n"
    "Blau=0,100,120,105,5,110,150\r\n\r\n[Danach]\r\ny=2\r\n";

TEST_F(ColorSeriesStoreTest, ReadingStopsAtAValueOfFewerThanThreeCommas) {
  writeBytes(ini(),
             "[RELIEF ColorSQ]\r\nA=0,0,9,1,251\r\nNurHoehe=0,0,9,5\r\nB=0,0,9,2,3,1,4\r\nKaputt=0,0\r\n"
             "C=0,0,9,1,1\r\n");
  const std::vector<ColorSeries> series = read_color_series();
  ASSERT_EQ(series.size(), 2u);
  EXPECT_EQ(series[0].name, "A");
  EXPECT_EQ(series[1].name, "B");
  EXPECT_EQ(series[1].steps[0].height, 2);  // line order
  writeBytes(ini(), "[Anderes]\r\nA=0,0,9,1,251\r\n");
  EXPECT_TRUE(read_color_series().empty());
}

TEST_F(ColorSeriesStoreTest, AStoredSeriesWithAColourOutsideThePaletteIsPassedOverAndNamed) {
  writeBytes(ini(),
             "[RELIEF ColorSQ]\r\nTausend=0,0,9,1,1000\r\nA=0,0,9,1,251\r\nMinus=0,0,9,1,3,2,-3\r\n"
             "Null=0,0,9,1,0\r\nB=0,0,9,2,255\r\n");
  const std::vector<ColorSeries> series = read_color_series();
  ASSERT_EQ(series.size(), 2u);
  EXPECT_EQ(series[0].name, "A");
  EXPECT_EQ(series[1].name, "B");
  for (const char* name : {"Tausend", "Minus", "Null"})
    EXPECT_NE(output().find(std::string("\nFarbreihe ") + name + " übergangen"), std::string::npos) << name;
}

TEST_F(ColorSeriesStoreTest, TheEditorRefusesColoursOutsideThePalette) {
  writeBytes(ini(), kTwoSeries);
  driver_->set("1409", "Blau");
  for (const char* bad : {"300", "0", "-3", "abc"}) {
    driver_->set("1248", "90").set("1249", bad).click("1261").box(IDOK);
    driver_->select("1245", "#0").set("1248", "106").set("1249", bad).click("1263").box(IDOK);
  }
  const ColorSteps steps = choose();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].height, 105);
  EXPECT_EQ(steps[0].colour, 5);
  EXPECT_EQ(steps[1].colour, 150);
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "Farbe: erlaubt sind 1 bis 255 oder *."));
}

TEST_F(ColorSeriesStoreTest, ExportImportExportGivesTheSameBytes) {
  writeBytes(ini(), kTwoSeries);
  export_to(rlc("a.rlc"));
  EXPECT_EQ(readBytes(rlc("a.rlc")),
            "#Altivex Colortables 3.5\r\nGraustufen:Graustufen=0,0,9,1,251,2,252,3,253,4,254,5,7\r\n\r\n"
            "Blau:Blau=0,100,120,105,5,110,150\r\n\r\n");

  writeBytes(ini(), "[Andere]\r\nx=1\r\n");
  transcript().clear();
  import_from(rlc("a.rlc"));
  EXPECT_NE(output().find("\nName:Graustufen : Line:Graustufen=0,0,9,1,251,2,252,3,253,4,254,5,7"
                          "\nName:Blau : Line:Blau=0,100,120,105,5,110,150"
                          "\nEs wurden 2 Farbtabellen importiert."),
            std::string::npos)
      << output();
  export_to(rlc("b.rlc"));
  EXPECT_EQ(readBytes(rlc("b.rlc")), readBytes(rlc("a.rlc")));

  // Onto a store that holds a series of the same key: replaced in place.
  writeBytes(ini(), "[RELIEF ColorSQ]\r\nBlau=0,0,1,1,1\r\nRot=0,0,1,1,1\r\n");
  import_from(rlc("a.rlc"));
  EXPECT_EQ(readBytes(ini()),
            "[RELIEF ColorSQ]\r\nBlau=0,100,120,105,5,110,150\r\nRot=0,0,1,1,1\r\n"
            "Graustufen=0,0,9,1,251,2,252,3,253,4,254,5,7\r\n");
}

TEST_F(ColorSeriesStoreTest, AHostileFileLeavesTheOtherSectionsAsTheyWere) {
  writeBytes(ini(), kTwoSeries);
  writeBytes(rlc("feind.rlc"),
             "#Altivex Colortables 3.5\r\nX:X=0,0,9,1,2\r\n[Danach]\r\n"
             "Y:Y=0,0,9,[Danach],2\r\nZ:ohne Gleich\r\nL:L=" +
                 std::string(8000, '1') + "\r\nLeer:=0,0,9,1,1\r\n");
  transcript().clear();
  import_from(rlc("feind.rlc"));
  EXPECT_NE(output().find("\nEs wurden 1 Farbtabellen importiert."), std::string::npos) << output();
  for (const char* named : {"Zeile 4 ", "Zeile 5 ", "Zeile 6 ", "Zeile 7 "})
    EXPECT_NE(output().find(named), std::string::npos) << named;
  EXPECT_EQ(readBytes(ini()),
            "[Andere]\r\nx=1\r\n\r\n[RELIEF ColorSQ]\r\nGraustufen=0,0,9,1,251,2,252,3,253,4,254,5,7\r\n"
            "Blau=0,100,120,105,5,110,150\r\nX=0,0,9,1,2\r\n\r\n[Danach]\r\ny=2\r\n");
  EXPECT_EQ(read_color_series().size(), 3u);
}

// The names of the stored series as the editor lists them.
std::vector<std::string> names() {
  std::vector<std::string> list;
  for (const ColorSeries& s : read_color_series()) list.push_back(s.name);
  return list;
}

TEST_F(ColorSeriesStoreTest, OnlyLinesThatReadBackAsTheSameSeriesComeIn) {
  writeBytes(ini(), "[RELIEF ColorSQ]\r\nA=0,0,9,1,5\r\n");
  const std::string bad_lines[] = {
      "E:E=0,1",                            // the reader would stop here
      "K:K=0,0,9",                          // and here
      "L:L=0,0,9,4",                        // no step: never shown
      "F:F=0,0,9,1,1000",                   // no colour of the palette
      std::string("N:\0N=0,0,9,1,2", 15),   // a key starting with NUL
      std::string("A:A\0B=0,0,9,1,2", 16),  // would replace A
      "Z:EinundzwanzigZeichen1=0,0,9,1,2",  // two keys sharing their first 20
      "Z:EinundzwanzigZeichen2=0,0,9,1,3",  // characters would show as one
  };
  std::string file = "#Altivex Colortables 3.5\r\n";
  for (const std::string& line : bad_lines) file += line + "\r\n\r\n";
  file += "G:G=0,0,9,1,7\r\n\r\n";
  writeBytes(rlc("a.rlc"), file);
  transcript().clear();
  import_from(rlc("a.rlc"));
  EXPECT_NE(output().find("\nEs wurden 1 Farbtabellen importiert."), std::string::npos) << output();
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "G"}));
  EXPECT_EQ(read_color_series()[0].steps[0].colour, 5);

  // A file in UTF-16 has a NUL after every letter: nothing of it comes in.
  std::string wide = "\xFF\xFE";
  for (char ch : std::string("#Altivex Colortables 3.5\r\nB:B=0,0,9,1,5\r\n\r\n"))
    wide += std::string{ch, '\0'};
  writeBytes(rlc("w.rlc"), wide);
  transcript().clear();
  import_from(rlc("w.rlc"));
  EXPECT_NE(output().find("\nEs wurden 0 Farbtabellen importiert."), std::string::npos) << output();
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "G"}));
}

TEST_F(ColorSeriesStoreTest, ABlankLineInTheSectionDuplicatesNothing) {
  writeBytes(ini(), "[RELIEF ColorSQ]\r\nA=0,0,9,1,1\r\n\r\nB=0,0,9,1,2\r\n");
  writeBytes(rlc("bc.rlc"), write_color_table({{"B", "B=0,0,9,1,3"}, {"C", "C=0,0,9,1,4"}}));
  for (int i = 0; i < 3; ++i) import_from(rlc("bc.rlc"));
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(read_color_series()[1].steps[0].colour, 3);
}

TEST_F(ColorSeriesStoreTest, AnImportThatCouldNotBeStoredDoesNotReportSuccess) {
  writeBytes(ini(), kTwoSeries);
  writeBytes(rlc("c.rlc"), write_color_table({{"C", "C=0,0,9,1,4"}}));
  {
    // The disk fills up while relief.ini is written.
    ov::test::FileSizeLimit full(std::string(kTwoSeries).size() + 8);
    transcript().clear();
    import_from(rlc("c.rlc"));
  }
  EXPECT_NE(output().find("Nichts gesichert"), std::string::npos) << output();
  EXPECT_EQ(output().find("importiert"), std::string::npos) << output();
  EXPECT_EQ(readBytes(ini()), kTwoSeries);
  // The backup's place is taken by a folder.
  std::filesystem::remove(home_ / "user/relief.BAK");
  std::filesystem::create_directories(home_ / "user/relief.BAK/inhalt");
  transcript().clear();
  import_from(rlc("c.rlc"));
  EXPECT_NE(output().find("Nichts gesichert"), std::string::npos) << output();
  EXPECT_EQ(output().find("importiert"), std::string::npos) << output();
  EXPECT_EQ(names(), (std::vector<std::string>{"Graustufen", "Blau"}));
}

TEST_F(ColorSeriesStoreTest, AnExportOntoALinkWritesWhereTheLinkLeads) {
  writeBytes(ini(), kTwoSeries);
  writeBytes(rlc("ziel/echt.rlc"), "alt");
  std::filesystem::create_symlink(rlc("ziel/echt.rlc"), rlc("link.rlc"));
  driver_->file(rlc("link.rlc")).box(IDYES);  // the replace question
  cmd_export_color_tables();
  EXPECT_TRUE(std::filesystem::is_symlink(rlc("link.rlc")));
  EXPECT_EQ(read_color_table(readBytes(rlc("ziel/echt.rlc"))).entries.size(), 2u);
}

TEST_F(ColorSeriesStoreTest, AnExportThatCannotBeWrittenSaysSo) {
  writeBytes(ini(), kTwoSeries);
  export_to(home_ / "fehlt/a.rlc");
  EXPECT_NE(output().find("kann nicht geschrieben werden"), std::string::npos) << output();
}

TEST_F(ColorSeriesStoreTest, TheEditorAddsRemovesAndAssignsSteps) {
  writeBytes(ini(), kTwoSeries);
  driver_->set("1409", "Blau");
  driver_->set("1248", "110").set("1249", "3").click("1261");  // an existing height: its colour only
  driver_->set("1248", "90").set("1249", "*").click("1261");   // in front of the first
  driver_->select("1245", "#2").set("1248", "130").set("1249", "9").click("1263");
  driver_->select("1245", "#0").click("1262");
  const ColorSteps steps = choose();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].height, 105);
  EXPECT_EQ(steps[0].colour, 5);
  EXPECT_EQ(steps[1].height, 130);
  EXPECT_EQ(steps[1].colour, 9);

  // A click on a row puts its height into the field "hinzu" reads.
  driver_->set("1409", "Blau").select("1245", "#1").set("1249", "8").click("1261");
  const ColorSteps changed = choose();
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[1].colour, 8);
}

TEST_F(ColorSeriesStoreTest, TheUserSeriesComesFirstAndCancelKeepsTheSlot) {
  writeBytes(ini(), kTwoSeries);
  ColorSteps slot{{100, 1}, {110, 3}};
  driver_->set("1248", "105").set("1249", "2").click("1261").click("Cancel");
  EXPECT_EQ(choose_color_steps(slot, 0, 1), 0);
  EXPECT_EQ(slot.size(), 2u);
  EXPECT_EQ(choose(slot).size(), 2u);  // "User" is current at start
  // Deleting "User" makes the first stored series current.
  driver_->click("1413");
  EXPECT_EQ(choose(slot).size(), 5u);
  // Without any series "Zuweisen" cannot assign: the dialog ends cancelled.
  writeBytes(ini(), "[RELIEF ColorSQ]\r\n");
  ColorSteps none;
  driver_->click("OK").box(IDOK);
  EXPECT_EQ(choose_color_steps(none, 0, 1), 0);
  EXPECT_TRUE(none.empty());
  // "default" cannot be deleted.
  writeBytes(ini(), "[RELIEF ColorSQ]\r\ndefault=0,0,1,1,1\r\n");
  driver_->click("1413");
  EXPECT_EQ(choose().size(), 1u);
}

TEST_F(ColorSeriesStoreTest, SavingKeepsEveryDigitAndRefusesNamesTheStoreCannotGiveBack) {
  writeBytes(ini(), kTwoSeries);
  driver_->set("1409", "Blau").set("1248", "104.4444").set("1249", "7").click("1261");
  driver_->click("1410");
  driver_->set("1042", "120").set("1408", "100").click("OK").box(IDOK);  // max not above min
  driver_->set("1042", "100").set("1408", "120");
  for (const char* bad : {"ein sehr langer Name 21", "a=b", "a:b", "[x", ";x", ""})
    driver_->set("1025", bad).click("OK").box(IDOK);
  driver_->set("1025", "Neu").click("OK");
  choose();
  EXPECT_EQ(
      readBytes(ini()),
      "[Andere]\r\nx=1\r\n\r\n[RELIEF ColorSQ]\r\nGraustufen=0,0,9,1,251,2,252,3,253,4,254,5,7\r\n"
      "Blau=0,100,120,105,5,110,150\r\nNeu=0,100,120,104.4444,7,105,5,110,150\r\n\r\n[Danach]\r\ny=2\r\n");
  // Choosing a name in the list copies it; saving under it replaces the line.
  driver_->set("1409", "Blau").click("1410").set("1406", "Neu").click("OK");
  choose();
  EXPECT_EQ(read_color_series()[2].steps.size(), 2u);
  EXPECT_EQ(read_color_series().size(), 3u);
}

TEST_F(ColorSeriesStoreTest, SpreadingTheCurrentSeries) {
  writeBytes(ini(), "[RELIEF ColorSQ]\r\nVier=0,0,9,1,1,2,2,3,3,4,4\r\n");
  driver_->click("1412").set("1017", "120").set("1036", "100").click("OK").box(IDOK);
  driver_->set("1017", "abc").click("OK").box(IDOK);
  driver_->set("1017", "100").set("1036", "120").click("OK");
  const ColorSteps steps = choose();
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].height, 105);
  EXPECT_EQ(steps[3].height, 120);
}

// A height, a min or max and the ends of a spread are read whole and within
// the heights a terrain has: each text below is refused with a message, and
// neither the steps handed back nor the stored series take anything of it.
TEST_F(ColorSeriesStoreTest, HeightsThatAreNoNumberOfATerrainAreRefused) {
  writeBytes(ini(), kTwoSeries);
  const std::string stored = readBytes(ini());
  for (const char* bad : {"", "abc", "5abc", "1,5", "nan", "inf", "1e308", "-2e6"}) {
    driver_->set("1409", "Blau").set("1248", bad).set("1249", "3").click("1261").box(IDOK);
    driver_->select("1245", "#0").set("1248", bad).click("1263").box(IDOK);
    driver_->click("1412").set("1017", bad).click("OK").box(IDOK);
    driver_->set("1017", "100").set("1036", bad).click("OK").box(IDOK).click("Cancel");
    driver_->click("1410").set("1025", "Neu").set("1042", bad).click("OK").box(IDOK);
    driver_->set("1042", "100").set("1408", bad).click("OK").box(IDOK).click("Cancel");
    const ColorSteps steps = choose();
    ASSERT_EQ(steps.size(), 2u) << bad;
    EXPECT_EQ(steps[0].height, 105) << bad;
    EXPECT_EQ(steps[1].height, 110) << bad;
    EXPECT_EQ(readBytes(ini()), stored) << bad;
  }
}

}  // namespace
}  // namespace ov::terrain
