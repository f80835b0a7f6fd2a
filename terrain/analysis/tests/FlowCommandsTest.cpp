// relief-tropf, relief-tropfpl and relief-rinnen on surfaces stored in a
// drawing: what they show, what they draw on which answer, and a break
// while the paths are written.
#include <gtest/gtest.h>

#include <cmath>

#include "terrain/analysis/RainDropCommands.h"
#include "terrain/analysis/RidgeValleyCommand.h"
#include "terrain/earthworks/tests/EarthworksFixture.h"
#include "terrain/host/HostUtilities.h"

namespace ov::terrain {
namespace {

using test::group_text;

// A V-shaped valley along y = 20: the sides rise by 1 per unit of distance from that line, and its
// floor rises by 0.05 per unit of x. At (40, 20) the height is 12, at (40, 25) it is 17.
double sloped_trough(double x, double y) { return std::abs(y - 20.0) + 0.05 * x + 10.0; }

class FlowCommandsTest : public test::EarthworksFixture {
 protected:
  // The vertices of each POLYLINE in drawing order.
  static std::vector<std::vector<std::array<double, 3>>> polylines() {
    std::vector<std::vector<std::array<double, 3>>> all;
    for (const ResBufPtr& e : test::entities_of("POLYLINE")) {
      // Flag 8 marks a 3D polyline, and 32 below marks its vertices. These checks don't stop the
      // helper, so a wrong flag is reported and the vertices are still collected.
      EXPECT_EQ(group_int(e.get(), 70), 8);
      // Added before the vertices are read, so that a polyline without any still counts in the
      // tests' sizes.
      all.emplace_back();
      const std::vector<ResBufPtr> chain = entity_chain_after(e.get());
      EXPECT_EQ(group_text(chain.back().get(), 0), "SEQEND");
      for (const ResBufPtr& v : chain)
        if (group_text(v.get(), 0) == "VERTEX") {
          EXPECT_EQ(group_int(v.get(), 70), 32);
          const resbuf* at = rb_find(10, v.get());
          all.back().push_back({at->resval.rpoint[0], at->resval.rpoint[1], at->resval.rpoint[2]});
        }
    }
    return all;
  }
  // Group -1 holds the entity's name; both halves are copied because the walk over the following
  // entities starts from it.
  static std::vector<ResBufPtr> entity_chain_after(const resbuf* polyline) {
    ads_name name;
    name[0] = rb_find(-1, polyline)->resval.rlname[0];
    name[1] = rb_find(-1, polyline)->resval.rlname[1];
    return entity_chain(name, nullptr, "SEQEND");
  }
  static int vectors_in(int colour) {
    int n = 0;
    // Matching the end with the leading space keeps colour 4 apart from 14 and 40. The count
    // covers the whole transcript, not just the last command.
    for (const std::string& g : transcript().texts(TranscriptKind::Graphics))
      n += g.ends_with(" colour " + std::to_string(colour));
    return n;
  }
};

TEST_F(FlowCommandsTest, OneDropIsShownAndDrawnFromItsLowestPointOnYes) {
  stored_surface("HANG", "Hang", 6, 60.0, [](double x, double) { return 0.1 * x; });
  reopen("HANG");
  // The surface falls towards -X, so the drop runs from x = 37 to the edge at x = 0. The start
  // height is 0.1 * 37 = 3.7, expected at the path's end.
  driver_->pick(37, 23).type("j");
  cmd_rain_drop();
  const auto lines = polylines();
  ASSERT_EQ(lines.size(), 1u);
  const auto& path = lines[0];
  ASSERT_GE(path.size(), 2u);
  EXPECT_NEAR(path.front()[0], 0.0, 1e-9) << "the lowest point first";
  EXPECT_NEAR(path.back()[0], 37.0, 1e-9);
  EXPECT_NEAR(path.back()[2], 3.7, 1e-9);

  driver_->pick(37, 23).enter();
  cmd_rain_drop();
  EXPECT_EQ(polylines().size(), 1u) << "Enter draws nothing";
  // x = 70 lies beyond the 60-wide surface, so no answer is queued after the pick.
  driver_->pick(70, 23);
  cmd_rain_drop();
  EXPECT_TRUE(printed("\nPunkt ist kein Dreieck zuzuordnen")) << output();
}

TEST_F(FlowCommandsTest, EveryTriangleGivesAPathAndABreakCutsOnlyOne) {
  stored_surface("HANG", "Hang", 3, 30.0, [](double x, double y) { return 0.1 * x + 0.02 * y; });
  reopen("HANG");
  // Enter accepts drawing here, unlike for the single drop; the cancel is left over for the
  // writing loop and acts as the break.
  driver_->enter().cancel();
  cmd_rain_drops_surface();
  const auto lines = polylines();
  // 3 * 3 cells with two triangles each.
  ASSERT_EQ(lines.size(), 18u) << "one path per triangle of a 3 x 3 grid";
  EXPECT_EQ(lines[0].size(), 1u) << "the break ends the first polyline after its first vertex";
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_GE(lines[i].size(), 2u);

  driver_->type("n");
  cmd_rain_drops_surface();
  // Still the 18 from the first run: "n" adds none.
  EXPECT_EQ(polylines().size(), 18u);
}

TEST_F(FlowCommandsTest, RidgesAndValleysAreDrawnOnTheirLayerUnlessRefused) {
  stored_surface("RINNE", "Rinne", 8, 40.0, sloped_trough);
  reopen("RINNE");
  driver_->type("N");
  cmd_ridges_valleys();
  EXPECT_TRUE(test::entities_of("LINE").empty());
  // The cells are 40 / 8 = 5 wide, so y = 20 is a grid line and the valley consists of 8 triangle
  // edges.
  EXPECT_EQ(vectors_in(4), 8) << "the valley shown, not drawn";

  driver_->cancel();  // a cancelled question draws as a yes does
  cmd_ridges_valleys();
  const auto lines = test::entities_of("LINE");
  ASSERT_EQ(lines.size(), 8u);
  for (const ResBufPtr& line : lines) {
    EXPECT_EQ(group_text(line.get(), 8), "GRATE_RINNEN");
    EXPECT_EQ(group_int(line.get(), 62), 4);
    const resbuf* a = rb_find(10, line.get());
    const resbuf* b = rb_find(11, line.get());
    EXPECT_EQ(a->resval.rpoint[1], 20.0);
    EXPECT_EQ(b->resval.rpoint[1], 20.0);
    // The floor falls towards -X, by 0.25 over each 5-long edge.
    EXPECT_GT(a->resval.rpoint[2], b->resval.rpoint[2]) << "from the higher end down";
  }
}

}  // namespace
}  // namespace ov::terrain
