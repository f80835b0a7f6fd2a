// Pick runs of the command OVAX_3Dfall that meet points and connections
// already in the drawing, judged by the drawing ovhost saves.
#include "spotheights/tests/VuzadHostFixture.h"

namespace ov::test {
namespace {

class PickRunHostTest : public VuzadHostTest {};

// Whether a line joins two places, in either direction.
bool joins(AcDbLine* line, const AcGePoint3d& a, const AcGePoint3d& b) {
  const AcGePoint3d s = line->startPoint(), e = line->endPoint();
  return (s.isEqualTo(a) && e.isEqualTo(b)) || (s.isEqualTo(b) && e.isEqualTo(a));
}

// The module's own point snap typed at the next-point prompt takes the
// point under the cursor with its height, as it does at the host's prompts
// (from off the line P100a-P101a, so that the new connection does not run
// along it).
TEST_F(PickRunHostTest, ThePointSnapTypedAtTheNextPointPromptTakesTheNearestPoint) {
  ASSERT_EQ(firstRun().status, 0);
  const ProgramRun run = ovhost(pickRun("20,5,8\n_POINTend\n0,0\n\n", "@set 3352 on\n"), home_ / "first.dxf",
                                home_ / "snapped.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("Invalid point."), std::string::npos) << run.output;
  auto db = load(home_ / "snapped.dxf");
  auto points = all<AcDbBlockReference>(*db);
  EXPECT_EQ(points.size(), 3u);
  closeAll(points);
  auto lines = all<AcDbLine>(*db);
  ASSERT_EQ(lines.size(), 2u) << run.output;
  EXPECT_TRUE(joins(lines[1], AcGePoint3d(20, 5, 8), AcGePoint3d(0, 0, 10)))
      << lines[1]->startPoint().z << " " << lines[1]->endPoint().z;
  closeAll(lines);
  EXPECT_EQ(ovhost("", home_ / "snapped.dxf", home_ / "again.dxf").status, 0);
}

// Picking again a point the current one is already connected to (the
// previous point of the run, or a neighbour from an earlier run) draws no
// second connection over the first: the run says so and asks again.
TEST_F(PickRunHostTest, APointAlreadyConnectedToTheCurrentOneIsRefused) {
  ASSERT_EQ(firstRun().status, 0);
  // Each run leaves one connection.
  const struct Case {
    const char* picks;
    const char* drawing;
  } cases[] = {
      {"30,0,10\n40,0,9\n30,0,10\n\n", "new.dxf"},  // back to the previous point
      {"0,0,10\n10,0,9\n\n", "first.dxf"},          // along a connection of an earlier run
  };
  for (const Case& c : cases) {
    const std::size_t lines = 1;
    const ProgramRun run = ovhost(pickRun(c.picks), home_ / c.drawing, home_ / "twice.dxf");
    ASSERT_EQ(run.status, 0) << c.picks << run.output;
    EXPECT_NE(run.output.find("These points are already connected."), std::string::npos) << run.output;
    auto db = load(home_ / "twice.dxf");
    EXPECT_EQ(all<AcDbLine>(*db).size(), lines) << c.picks;
    EXPECT_EQ(all<AcDbPolyline>(*db).size(), lines) << c.picks;
    EXPECT_EQ(all<AcDbText>(*db).size(), 2 * lines) << c.picks;
    EXPECT_EQ(ovhost("", home_ / "twice.dxf", home_ / "again.dxf").status, 0);
  }
}

// A next point on a connection that ends at the current point (the one the
// run has just drawn, or one of an earlier run) would split it and then join
// the current point to the new one a second time. The run refuses it and
// asks again; a "u" after the refusal takes back the run's last real step.
TEST_F(PickRunHostTest, ANextPointOnAConnectionOfTheCurrentPointIsRefused) {
  ASSERT_EQ(firstRun().status, 0);
  const struct Case {
    const char* picks;
    std::size_t points, lines;  // what the drawing holds after the run
  } cases[] = {
      {"10,0,9\n20,0,8\n15,0,8.5\n\n", 3, 2},     // on the connection just drawn
      {"10,0,9\n5,0,9.5\n\n", 2, 1},              // on a connection of an earlier run
      {"10,0,9\n20,0,8\n15,0,8.5\nu\n\n", 2, 1},  // then undone: the run's last connection goes
  };
  for (const Case& c : cases) {
    const ProgramRun run = ovhost(pickRun(c.picks), home_ / "first.dxf", home_ / "split.dxf");
    ASSERT_EQ(run.status, 0) << c.picks << run.output;
    EXPECT_NE(run.output.find("These points are already connected."), std::string::npos) << run.output;
    auto db = load(home_ / "split.dxf");
    auto points = all<AcDbBlockReference>(*db);
    EXPECT_EQ(points.size(), c.points) << c.picks;
    closeAll(points);
    // No two lines share a stretch: joined end to end along the x axis, the
    // lines' lengths add up to the stretch they cover together.
    auto lines = all<AcDbLine>(*db);
    EXPECT_EQ(lines.size(), c.lines) << c.picks;
    double low = 1e9, high = -1e9, length = 0;
    for (AcDbLine* line : lines) {
      const double a = line->startPoint().x, b = line->endPoint().x;
      low = std::min({low, a, b});
      high = std::max({high, a, b});
      length += std::abs(b - a);
    }
    EXPECT_DOUBLE_EQ(length, high - low) << c.picks;
    closeAll(lines);
    EXPECT_EQ(all<AcDbPolyline>(*db).size(), c.lines) << c.picks;
    EXPECT_EQ(all<AcDbText>(*db).size(), 2 * c.lines) << c.picks;
    EXPECT_EQ(ovhost("", home_ / "split.dxf", home_ / "again.dxf").status, 0);
  }
}

// A point on a connection in plan but off its height cannot be taken; the
// run says so (as for the first point) and asks again instead of taking
// nothing without a word.
TEST_F(PickRunHostTest, APointOffTheHeightOfAConnectionItLiesOnIsRefusedWithAMessage) {
  ASSERT_EQ(firstRun().status, 0);
  const ProgramRun run = ovhost(pickRun("5,5,9\n5,0\n5,-5,9\n\n"), home_ / "first.dxf", home_ / "off.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::size_t refused = run.output.find("5,0\nInvalid point.");
  EXPECT_NE(refused, std::string::npos) << run.output;
  auto db = load(home_ / "off.dxf");
  auto points = all<AcDbBlockReference>(*db);
  EXPECT_EQ(points.size(), 4u);
  closeAll(points);
  auto lines = all<AcDbLine>(*db);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(joins(lines[1], AcGePoint3d(5, 5, 9), AcGePoint3d(5, -5, 9)));
  closeAll(lines);
  EXPECT_EQ(ovhost("", home_ / "off.dxf", home_ / "again.dxf").status, 0);
}

// Host ERASE of a point block takes the lines of its connections with it
// (no foreign lines are left for the DELETE page), with their arrows and
// texts and a neighbour left alone; UNDO brings all of it back.
TEST_F(PickRunHostTest, ErasingAPointBlockTakesItsLinesAndUndoBringsThemBack) {
  const ProgramRun chain =
      ovhost(pickRun("0,0,10\n10,0,9\n20,0,8\n30,0,7\n\n"), home_ / "new.dxf", home_ / "chain.dxf");
  ASSERT_EQ(chain.status, 0) << chain.output;
  const std::string point = pointAt(home_ / "chain.dxf", AcGePoint3d(10, 0, 9));
  ASSERT_FALSE(point.empty());
  const ProgramRun erased = ovhost("ERASE\n#" + point + "\n\n", home_ / "chain.dxf", home_ / "erased.dxf");
  ASSERT_EQ(erased.status, 0) << erased.output;
  {
    auto db = load(home_ / "erased.dxf");
    auto points = all<AcDbBlockReference>(*db);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(points[0]->position().isEqualTo(AcGePoint3d(20, 0, 8)));
    closeAll(points);
    auto lines = all<AcDbLine>(*db);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(joins(lines[0], AcGePoint3d(20, 0, 8), AcGePoint3d(30, 0, 7)));
    closeAll(lines);
    EXPECT_EQ(all<AcDbPolyline>(*db).size(), 1u);
    EXPECT_EQ(all<AcDbText>(*db).size(), 2u);
  }
  EXPECT_EQ(ovhost("", home_ / "erased.dxf", home_ / "again.dxf").status, 0);
  const ProgramRun undone =
      ovhost("ERASE\n#" + point + "\n\nUNDO\n1\n", home_ / "chain.dxf", home_ / "undone.dxf");
  ASSERT_EQ(undone.status, 0) << undone.output;
  auto before = load(home_ / "chain.dxf");
  auto after = load(home_ / "undone.dxf");
  EXPECT_EQ(differences(places(*after), places(*before)), "");
  EXPECT_EQ(ovhost("", home_ / "undone.dxf", home_ / "again.dxf").status, 0);
}

}  // namespace
}  // namespace ov::test
