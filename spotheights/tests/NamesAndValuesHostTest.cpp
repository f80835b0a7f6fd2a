// Names and typed values of spot heights in the console host: a name is
// checked as the point will show it on every path, a field commits only what
// the user typed, and a value no drawing can hold is refused where it is
// typed and where it is read. Judged by the drawing ovhost saves.
#include <cmath>
#include <string>
#include <vector>

#include "spotheights/tests/VuzadHostFixture.h"

namespace ov::test {
namespace {

class NamesAndValuesHostTest : public VuzadHostTest {
 protected:
  // The names of the point blocks, by plan position "x,y".
  std::map<std::string, std::string> namesAt(const std::string& drawing) {
    auto db = load(drawing);
    std::map<std::string, std::string> names;
    for (const auto& [at, texts] : pointBlocks(*db)) {
      char key[64];
      std::snprintf(key, sizeof key, "%g,%g", at.x, at.y);
      names[key] = texts.size() > 1 ? texts[1] : "";
    }
    return names;
  }
  double heightAt(const std::string& drawing, double x, double y) {
    auto db = load(drawing);
    for (const auto& [at, texts] : pointBlocks(*db))
      if (std::fabs(at.x - x) < 1e-9 && std::fabs(at.y - y) < 1e-9) return at.z;
    ADD_FAILURE() << "no point at " << x << "," << y;
    return NAN;
  }
};

// P100a and P101a stand; a third point gets a name typed in the input-values
// dialog or in the one-point value dialog of the EDIT page. A name is the
// name the point will show: "101" and "P101a" both clash with P101a, and a
// name typed with prefix and suffix renames the point as typed. Both
// dialogs say why they refuse a name.
TEST_F(NamesAndValuesHostTest, ATypedNameIsCheckedAndKeptAsThePointWillShowIt) {
  ASSERT_EQ(firstRun().status, 0);
  struct Case {
    const char* typed;
    const char* stored;  // the third point's name afterwards
  } cases[] = {
      {"101", "P102a"},   {"P101a", "P102a"}, {"100", "P102a"},  // clashes leave the name
      {"P200a", "P200a"}, {"200", "P200a"},   {"7", "P7a"},      // with and without affixes
  };
  for (const Case& c : cases) {
    // The input-values dialog of a pick run: the new point's name, then Finish.
    const bool clash = std::string(c.stored) == "P102a";
    const ProgramRun created =
        ovhost("OVAX_3Dfall\n@select 3311 Create\n@set 1011 on\n@click 1009\n20,0,8\n@set 2033 " +
                   std::string(c.typed) + "\n@key 2033 Enter\n" + (clash ? "@box OK\n" : "") +
                   "@click 2\n@click Cancel\n",
               home_ / "first.dxf", home_ / "typed.dxf");
    ASSERT_EQ(created.status, 0) << c.typed << "\n" << created.output;
    EXPECT_EQ(clash, created.output.find("Point name is not unique.") != std::string::npos) << c.typed << "\n"
                                                                                            << created.output;
    auto names = namesAt(home_ / "typed.dxf");
    EXPECT_EQ(names["20,0"], c.stored) << "input dialog, " << c.typed;
    EXPECT_EQ(names["0,0"], "P100a") << c.typed;
    EXPECT_EQ(names["10,0"], "P101a") << c.typed;
    reopens(home_ / "typed.dxf");

    // The one-point value dialog on the third point of a plain pick run.
    ASSERT_EQ(ovhost(pickRun("20,0,8\n\n"), home_ / "first.dxf", home_ / "third.dxf").status, 0);
    const ProgramRun edited =
        ovhost("OVAX_3Dfall\n@set 3311 Edit\n@click 3221\n20,0,8\n\n@expect dialog 3015\n@set 2033 " +
                   std::string(c.typed) + "\n@key 2033 Enter\n" + (clash ? "@box OK\n" : "") +
                   "@click OK\n@click Cancel\n",
               home_ / "third.dxf", home_ / "edited.dxf");
    ASSERT_EQ(edited.status, 0) << c.typed << "\n" << edited.output;
    EXPECT_EQ(clash, edited.output.find("Point name is not unique.") != std::string::npos) << c.typed << "\n"
                                                                                           << edited.output;
    names = namesAt(home_ / "edited.dxf");
    EXPECT_EQ(names["20,0"], c.stored) << "value dialog, " << c.typed;
    EXPECT_EQ(names["10,0"], "P101a") << c.typed;
    reopens(home_ / "edited.dxf");
  }
}

// First point at 10, set 1 locked, Next to (50,0,12); the lock of set 2
// opened but nothing typed into it; Next to (100,0,20); Finish. No field
// gave a value, so every point keeps the height it was picked with.
TEST_F(NamesAndValuesHostTest, TwoNextsWithNothingTypedKeepThePickedHeights) {
  const ProgramRun run = ovhost(
      "OVAX_3Dfall\n@set 1011 on\n@set 1017 100\n@click 1009\n0,0,10\n@click 1\n50,0,12\n@click 3417\n"
      "@click 1\n100,0,20\n@click 2\n@click Cancel\n",
      home_ / "new.dxf", home_ / "walked.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_DOUBLE_EQ(heightAt(home_ / "walked.dxf", 0, 0), 10.0);
  EXPECT_DOUBLE_EQ(heightAt(home_ / "walked.dxf", 50, 0), 12.0);
  EXPECT_DOUBLE_EQ(heightAt(home_ / "walked.dxf", 100, 0), 20.0);
  reopens(home_ / "walked.dxf");
}

// Slopes in 1:n: 1:20 rises by 1 over 20 units, 1:-20 falls by 1, as a
// surveyor reads them.
TEST_F(NamesAndValuesHostTest, ANegativeSlopeInOneToNFalls) {
  writeBytes(home_ / "home/user/3Dfall.INI", "[ARROW]\nSlopeType=2\n[LIMITS]\nCheckInDlgs=0\n");
  ASSERT_EQ(ovhost(pickRun("0,0,100\n20,0,100\n\n", "@set 1017 100\n"), home_ / "new.dxf", home_ / "pair.dxf")
                .status,
            0);
  struct Case {
    const char* slope;
    double z;
  } cases[] = {{"20", 101.0}, {"-20", 99.0}, {"-40", 99.5}};
  for (const Case& c : cases) {
    const ProgramRun run = ovhost(
        "OVAX_3Dfall\n@set 3311 Edit\n@click 3221\n0,0,100\n20,0,100\n\n"
        "@expect dialog 3200\n@click 2055\n@box Yes\n@set 5006 " +
            std::string(c.slope) + "\n@key 5006 Enter\n@click OK\n@box Yes\n@click Cancel\n",
        home_ / "pair.dxf", home_ / "sloped.dxf");
    ASSERT_EQ(run.status, 0) << c.slope << "\n" << run.output;
    EXPECT_NEAR(heightAt(home_ / "sloped.dxf", 20, 0), c.z, 1e-9) << c.slope;
    EXPECT_EQ(readBytes(home_ / "sloped.dxf").find("NAN"), std::string::npos) << c.slope;
    reopens(home_ / "sloped.dxf");
  }
}

// A text height of 0 typed in the annotation dialog is refused there; one in
// the settings file is read as the default; the drawing keeps its texts.
TEST_F(NamesAndValuesHostTest, AZeroTextHeightIsRefusedWhereTypedAndWhereRead) {
  const ProgramRun typed = ovhost(
      "OVAX_3Dfall\n@select 3311 Setup\n@click 3297\n@set 4040 0\n@click OK\n@box OK\n@click Cancel\n"
      "@click Cancel\n",
      home_ / "new.dxf", home_ / "typed.dxf");
  ASSERT_EQ(typed.status, 0) << typed.output;
  EXPECT_EQ(readBytes(home_ / "home/user/3Dfall.INI").find("SlopeHeight=0.000000"), std::string::npos);

  writeBytes(home_ / "home/user/3Dfall.INI", "[ANNOTATION]\nSlopeHeight=0\nDistanceHeight=abc\n");
  const ProgramRun run =
      ovhost(pickRun("0,0,10\n10,0,9\n\n", "@set 1017 100\n"), home_ / "new.dxf", home_ / "texts.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  auto db = load(home_ / "texts.dxf");
  auto texts = all<AcDbText>(*db);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_DOUBLE_EQ(texts[0]->height(), 0.2);
  EXPECT_DOUBLE_EQ(texts[1]->height(), 1.0);
  closeAll(texts);
  reopens(home_ / "texts.dxf");
}

// A starting number past the largest is refused before the run starts; one
// in the settings file is read as the default.
TEST_F(NamesAndValuesHostTest, AStartNumberPastTheLargestIsRefused) {
  const ProgramRun typed = ovhost(
      "OVAX_3Dfall\n@set 1011 off\n@set 1017 2147483647\n@click 1009\n@box OK\n"
      "@set 1017 99999999999\n@click 1009\n@box OK\n@click Cancel\n",
      home_ / "new.dxf", home_ / "refused.dxf");
  ASSERT_EQ(typed.status, 0) << typed.output;
  EXPECT_TRUE(namesAt(home_ / "refused.dxf").empty());

  // Read from the settings file: past the largest, no number, no whole number.
  for (const std::string stored : {"99999999999", "abc", "1e308", "12.5"}) {
    writeBytes(home_ / "home/user/3Dfall.INI", "[CREATE]\nStartingNumber=" + stored + "\n");
    const ProgramRun read = ovhost(pickRun("0,0,10\n10,0,9\n\n"), home_ / "new.dxf", home_ / "read.dxf");
    ASSERT_EQ(read.status, 0) << read.output;
    EXPECT_NE(read.output.find("StartingNumber=" + stored + " is out of range; the default is used: 100"),
              std::string::npos)
        << read.output;
    EXPECT_EQ(namesAt(home_ / "read.dxf").size(), 2u) << stored;
  }
}

// The start number a drawing keeps is read into the same range as the
// settings file's: one near the end of the 32-bit numbers (a drawing edited
// elsewhere) or below 0 is said to be out of range and the run numbers on
// from the points the drawing holds, so no name repeats or turns negative.
TEST_F(NamesAndValuesHostTest, AStartNumberTheDrawingKeepsIsReadIntoItsRange) {
  ASSERT_EQ(
      ovhost(pickRun("0,0,10\n10,0,9\n\n", "@set 1017 100\n"), home_ / "new.dxf", home_ / "first.dxf").status,
      0);
  std::string dxf = readBytes(home_ / "first.dxf");
  // The record's one number follows the class marker of the record.
  const std::size_t record = dxf.find("AcDbXrecord", dxf.find("STARTPOINTNUMBER"));
  ASSERT_NE(record, std::string::npos);
  const std::size_t number = dxf.find(" 90\n102\n", record);
  ASSERT_NE(number, std::string::npos);
  for (const char* stored : {"2147483647", "-5"}) {
    std::string edited = dxf;
    edited.replace(number, 8, std::string(" 90\n") + stored + "\n");
    writeBytes(home_ / "edited.dxf", edited);
    const ProgramRun run =
        ovhost(pickRun("20,0,8\n30,0,7\n\n"), home_ / "edited.dxf", home_ / "numbered.dxf");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(std::string("STARTPOINTNUMBER=") + stored +
                              " is out of range; the default is used: 3"),
              std::string::npos)
        << run.output;
    // Two points in the drawing: the run goes on from the third.
    const auto names = namesAt(home_ / "numbered.dxf");
    EXPECT_EQ(names.at("20,0"), "P3a") << stored;
    EXPECT_EQ(names.at("30,0"), "P4a") << stored;
    auto db = load(home_ / "numbered.dxf");
    EXPECT_EQ(startPointNumber(*db), 5) << stored;
    reopens(home_ / "numbered.dxf");
  }
}

// Hand-edited keys out of their range, non-numbers and non-finite numbers are
// read as their defaults: the texts show the slope in %, no point is out of
// the height limits, and the saved drawing reopens with every point block,
// arrow and text.
TEST_F(NamesAndValuesHostTest, HandEditedSettingsAreReadIntoTheirRange) {
  writeBytes(home_ / "home/user/3Dfall.INI",
             "[LIMITS]\nMaxHeight=abc\n[ANNOTATION]\nPointBlockScale=nan\nPointFixedBlockScale=inf\n"
             "GblFactor=1e308\n[ARROW]\nSlopeType=9\nArrowScale=1e308\nArrowXDir=nan\nArrowYDir=inf\n");
  const ProgramRun run = ovhost(pickRun("0,0,10\n10,0,9\n20,0,8\n\n", "@set 1017 100\n"), home_ / "new.dxf",
                                home_ / "edited.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("SlopeType=9"), std::string::npos) << run.output;
  auto db = load(home_ / "edited.dxf");
  EXPECT_EQ(pointBlocks(*db).size(), 3u);
  auto arrows = all<AcDbPolyline>(*db);
  EXPECT_EQ(arrows.size(), 2u);
  closeAll(arrows);
  auto texts = all<AcDbText>(*db);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0]->textString(), "l=10.00");
  closeAll(texts);
  reopens(home_ / "edited.dxf");

  const ProgramRun observed = ovhost("OVAX_3Dfall\n@select 3311 Observe limits\n@click OK\n@click Cancel\n",
                                     home_ / "edited.dxf", home_ / "observed.dxf");
  ASSERT_EQ(observed.status, 0) << observed.output;
  // The highlight names no handle: no point lies outside the limits.
  EXPECT_NE(observed.output.find("[Highlight] 3Dfall_Hi.ini [Highlighting]\n"), std::string::npos)
      << observed.output;
}

// Three points on a line, P2 opened in plan and height: slope 1-2 at 5 and
// slope 2-3 typed 0 would meet at P1 itself, which is no place between the
// outer points: refused, and no point, connection or text is lost.
TEST_F(NamesAndValuesHostTest, GradesMeetingAtAnOuterPointAreRefused) {
  ASSERT_EQ(ovhost(pickRun("0,0,100\n10,0,100\n20,0,100\n\n", "@set 1017 100\n"), home_ / "new.dxf",
                   home_ / "three.dxf")
                .status,
            0);
  const ProgramRun run = ovhost(
      "OVAX_3Dfall\n@set 3311 Edit\n@click 3221\n0,0,100\n10,0,100\n20,0,100\n"
      "@click 2045\n@box Yes\n@click 2055\n@box Yes\n@set 5006 5\n@key 5006 Enter\n@set 5011 0\n"
      "@key 5011 Enter\n@click OK\n@maybe box Yes\n@maybe box Yes\n@click Cancel\n",
      home_ / "three.dxf", home_ / "graded.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("NoIntersect"), std::string::npos) << run.output;
  auto db = load(home_ / "graded.dxf");
  EXPECT_EQ(pointBlocks(*db).size(), 3u);
  auto lines = all<AcDbLine>(*db);
  EXPECT_EQ(lines.size(), 2u);
  closeAll(lines);
  auto texts = all<AcDbText>(*db);
  EXPECT_EQ(texts.size(), 4u);
  closeAll(texts);
  reopens(home_ / "graded.dxf");
}

}  // namespace
}  // namespace ov::test
