// The map-area operations through the console host with the frame test
// module: rectangles picked, chosen, appended, moved and turned in model
// space, the map area following them.
#include <gtest/gtest.h>

#include "framework/tests/TestSupport.h"

namespace {

class MapAreaOvhostTest : public ::testing::Test {
 protected:
  ov::test::ProgramRun run(const std::string& script) {
    ov::test::writeBytes(home_ / "run.scr", script);
    return ov::test::runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") +
                                " --load " OV_FRAMETEST_MODULE " --script " + (home_ / "run.scr") + " -o " +
                                (home_ / "out.dxf") + " " + (home_ / "in.dxf"));
  }
  // The answers of the map-area calls, in order.
  static std::vector<std::string> answers(const std::string& output) {
    std::vector<std::string> out;
    for (std::size_t at = output.find("\n(("); at != std::string::npos; at = output.find("\n((", at + 1))
      out.push_back(output.substr(at + 1, output.find('\n', at + 1) - at - 1));
    return out;
  }
  ov::test::ScratchFolder home_;
};

// The rectangle 400 × 300 at (1050, 2050), picked by two corners and a
// height on either side of the base line.
constexpr const char* kPick =
    "(frametest-maparea \"pick\")\n1050,2050\n1450,2050\n@drag 1300,2200\n1300,2350\nBeenden\n";
constexpr const char* kArea = "((1050.0 2050.0 1450.0 2050.0 1450.0 2350.0 1050.0 2350.0))";

TEST_F(MapAreaOvhostTest, PickedCornersAndHeightMakeTheArea) {
  const ov::test::ProgramRun host =
      run(std::string(kPick) + "(frametest-maparea \"pick\")\n1050,2050\n1450,2050\n1300,1750\nBeenden\n");
  ASSERT_EQ(host.status, 0) << host.output;
  const std::vector<std::string> got = answers(host.output);
  ASSERT_EQ(got.size(), 2u) << host.output;
  EXPECT_EQ(got[0], kArea);
  // A height point below the base line still gives the rectangle on its left.
  EXPECT_EQ(got[1], kArea);
  EXPECT_NE(host.output.find("Bitte obere  rechte Ecke zeigen oder Esc:"), std::string::npos);
}

TEST_F(MapAreaOvhostTest, AppendPlacesTheCopyBesideTheSourceWithItsOverlap) {
  const ov::test::ProgramRun host = run(std::string(kPick) +
                                        "(frametest-maparea \"append\")\n1050,2200\n500,150\n\n"
                                        "(frametest-maparea \"append\")\n1050,2200\n500,150\n20\n"
                                        "(frametest-maparea \"append\")\n1050,2200\n200,150\n\n");
  ASSERT_EQ(host.status, 0) << host.output;
  const std::vector<std::string> got = answers(host.output);
  ASSERT_EQ(got.size(), 4u) << host.output;
  EXPECT_EQ(got[1], "((1450.0 2050.0 1850.0 2050.0 1850.0 2350.0 1450.0 2350.0))");
  EXPECT_EQ(got[2], "((1430.0 2050.0 1830.0 2050.0 1830.0 2350.0 1430.0 2350.0))");
  // The centre itself names no side: nothing appended, the area is the source.
  EXPECT_EQ(got[3], kArea);
}

TEST_F(MapAreaOvhostTest, SelectMoveAndTurnTheChosenRectangle) {
  const ov::test::ProgramRun host = run(std::string(kPick) +
                                        "(frametest-maparea \"select\")\n1050,2200\n"
                                        "(frametest-maparea \"position\")\nWählen\n1050,2200\n"
                                        "Positionieren\n1050,2050\n@drag 1100,2050\n1150,2050\n"
                                        "Drehen\n1150,2050\n@drag 1150,2100\n1150,2450\nBeenden\n");
  ASSERT_EQ(host.status, 0) << host.output;
  const std::vector<std::string> got = answers(host.output);
  ASSERT_EQ(got.size(), 3u) << host.output;
  EXPECT_EQ(got[1], kArea);
  // Moved 100 to the right, then turned a quarter about its lower left corner.
  EXPECT_EQ(got[2], "((1150.0 2050.0 1150.0 2450.0 850.0 2450.0 850.0 2050.0))");
}

TEST_F(MapAreaOvhostTest, SomethingElseThanARectangleIsRefused) {
  const ov::test::ProgramRun host = run("_.CIRCLE\n5,5\n2\n(frametest-maparea \"select\")\n7,5\n\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find("Es wurde keine Kartengebietsbegrenzung gewählt !"), std::string::npos)
      << host.output;
}

}  // namespace
