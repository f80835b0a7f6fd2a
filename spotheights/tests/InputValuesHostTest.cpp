// The input-values dialog of a pick run in the console host: the values
// typed into it and its Next, Undo and Finish, judged by the drawing ovhost
// saves.
#include "spotheights/tests/VuzadHostFixture.h"

namespace ov::test {
namespace {

class InputValuesHostTest : public VuzadHostTest {
 protected:
  // A run with the input dialog: the first point, what the dialog is told,
  // and the palette closed.
  static std::string dialogRun(const std::string& first, const std::string& dialog) {
    return "OVAX_3Dfall\n@set 1011 on\n@set 1017 100\n@click 1009\n" + first + "\n" + dialog +
           "@click Cancel\n";
  }

  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> lines(AcDbDatabase& db) {
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> found;
    for (AcDbLine* line : all<AcDbLine>(db)) {
      found.emplace_back(line->startPoint(), line->endPoint());
      line->close();
    }
    return found;
  }

  static std::string heightText(double z) {
    char text[64];
    std::snprintf(text, sizeof text, "h=%.4fm", z);
    return text;
  }
};

// The first point at 10, the next picked 50 units away at 12: the pending
// set of the first connection decides the second point's height.
TEST_F(InputValuesHostTest, ThePendingSlopeOrHeightDifferenceGivesTheNextPointItsHeight) {
  struct Case {
    const char* name;
    const char* before;  // what the user does before Next
    double z;
  } cases[] = {
      {"slope 2 %", "@click 3416\n@set 5022 2\n@key 5022 Enter\n", 11.0},
      {"slope 2 % falling", "@click 3416\n@set 5022 2\n@key 5022 Enter\n@click 3418\n", 9.0},
      {"height difference", "@click 3416\n@set 5024 -0.5\n@key 5024 Enter\n", 9.5},
      {"committed by leaving the field", "@click 3416\n@set 5022 2\n", 11.0},
      {"set left locked", "", 12.0},
  };
  for (const Case& c : cases) {
    const std::string script = dialogRun("0,0,10", std::string(c.before) + "@click 1\n50,0,12\n@click 2\n");
    const ProgramRun run = ovhost(script, home_ / "new.dxf", home_ / "values.dxf");
    ASSERT_EQ(run.status, 0) << c.name << "\n" << run.output;
    auto db = load(home_ / "values.dxf");
    const auto saved = pointBlocks(*db);
    ASSERT_EQ(saved.size(), 2u) << c.name;
    EXPECT_TRUE(saved[0].first.isEqualTo(AcGePoint3d(0, 0, 10))) << c.name;
    EXPECT_TRUE(saved[1].first.isEqualTo(AcGePoint3d(50, 0, c.z))) << c.name << " z " << saved[1].first.z;
    EXPECT_EQ(saved[1].second, (std::vector<std::string>{heightText(c.z), "P101a"})) << c.name;
    const auto joined = lines(*db);
    ASSERT_EQ(joined.size(), 1u) << c.name;
    EXPECT_TRUE(joined[0].first.isEqualTo(AcGePoint3d(0, 0, 10))) << c.name;
    EXPECT_TRUE(joined[0].second.isEqualTo(AcGePoint3d(50, 0, c.z))) << c.name;
    EXPECT_EQ(startPointNumber(*db), 102) << c.name;
  }
}

// A name typed for the first point, a height out of the band corrected by
// its limit, and Finish: what the dialog shows goes into the drawing.
TEST_F(InputValuesHostTest, FinishWritesTheFirstPointAsTheDialogShowsIt) {
  const ProgramRun run = ovhost(dialogRun("0,0,10",
                                          "@set 5019 600\n@key 5019 Enter\n@expect dialog 3068\n@click 3311\n"
                                          "@click 1\n@set 2033 P7a\n@key 2033 Enter\n@click 2\n"),
                                home_ / "new.dxf", home_ / "limited.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  auto db = load(home_ / "limited.dxf");
  const auto saved = pointBlocks(*db);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_TRUE(saved[0].first.isEqualTo(AcGePoint3d(0, 0, 500))) << saved[0].first.z;
  EXPECT_EQ(saved[0].second, (std::vector<std::string>{heightText(500), "P7a"}));
}

// Next re-picks a point of an earlier run; Undo takes back the connection
// but not the point, and Escape at the prompt brings the dialog back with
// the first point, so Finish leaves the drawing as before plus that point.
TEST_F(InputValuesHostTest, UndoOfANextKeepsAPointThatWasThereBefore) {
  ASSERT_EQ(firstRun().status, 0);
  const ProgramRun run = ovhost(
      "OVAX_3Dfall\n@set 1011 on\n@click 1009\n20,0,8\n@click 1\n10,0,9\n@click 3036\n^C\n@click 2\n"
      "@click Cancel\n",
      home_ / "first.dxf", home_ / "undone.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  auto db = load(home_ / "undone.dxf");
  const auto saved = pointBlocks(*db);
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[1].second, (std::vector<std::string>{heightText(9), "P101a"}));
  EXPECT_TRUE(saved[2].first.isEqualTo(AcGePoint3d(20, 0, 8)));
  EXPECT_EQ(saved[2].second, (std::vector<std::string>{heightText(8), "P102a"}));
  EXPECT_EQ(lines(*db).size(), 1u);
  EXPECT_EQ(startPointNumber(*db), 103);
}

// Undo right after the first Next takes back the new point and its
// connection; the prompt that follows continues from the first point, and
// the new point gets the number the undone one had: lowered only when
// numbers go up at all.
TEST_F(InputValuesHostTest, UndoOfTheFirstNextContinuesFromTheFirstPoint) {
  struct Case {
    const char* settings;
    const char* name;
    int startNumber;
  } cases[] = {{"", "P101a", 102}, {"[CREATE]\nIncreasePointNumber=0\n", "P100a", 100}};
  for (const Case& c : cases) {
    writeBytes(home_ / "home/user/3Dfall.INI", c.settings);
    sameNamesAllowed_ = std::string(c.settings).find("IncreasePointNumber=0") != std::string::npos;
    const ProgramRun run = ovhost(dialogRun("0,0,10", "@click 1\n10,0,9\n@click 3036\n10,5,8\n@click 2\n"),
                                  home_ / "new.dxf", home_ / "again.dxf");
    ASSERT_EQ(run.status, 0) << c.name << "\n" << run.output;
    auto db = load(home_ / "again.dxf");
    const auto saved = pointBlocks(*db);
    ASSERT_EQ(saved.size(), 2u) << c.name;
    EXPECT_TRUE(saved[1].first.isEqualTo(AcGePoint3d(10, 5, 8))) << c.name;
    EXPECT_EQ(saved[1].second[1], c.name);
    const auto joined = lines(*db);
    ASSERT_EQ(joined.size(), 1u) << c.name;
    EXPECT_TRUE(joined[0].second.isEqualTo(AcGePoint3d(10, 5, 8))) << c.name;
    EXPECT_EQ(startPointNumber(*db), c.startNumber) << c.name;
  }
}

}  // namespace
}  // namespace ov::test
