// relief-gradprf and relief-gradiente on a drawing: the plan of a flat axis
// over a sloped terrain (zero height, block insertion), and the heights a
// gradient drawn at scale 2 gives a new 3D polyline along the axis.
#include "terrain/earthworks/GradientCommands.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/cad/ads/EntityList.h"
#include "terrain/earthworks/tests/EarthworksFixture.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/ReliefIni.h"
#include "terrain/host/SystemCalls.h"

namespace ov::terrain {
namespace {

double ramp(double x, double) { return 100.0 + 0.125 * x; }

class GradientCommandsTest : public test::EarthworksFixture {
 protected:
  // An open 2D POLYLINE through the points; its handle.
  static std::string open_polyline(const std::vector<std::pair<double, double>>& xy) {
    const double origin[3] = {0, 0, 0};
    EXPECT_EQ(ads_entmake(ResBufPtr(acutBuildList(RTDXF0, "POLYLINE", 66, 1, 70, 0, 10, origin, 0)).get()),
              RTNORM);
    for (auto [x, y] : xy) {
      const double at[3] = {x, y, 0};
      ads_entmake(ResBufPtr(acutBuildList(RTDXF0, "VERTEX", 10, at, 70, 0, 0)).get());
    }
    EXPECT_EQ(ads_entmake(ResBufPtr(acutBuildList(RTDXF0, "SEQEND", 0)).get()), RTNORM);
    std::string handle;
    for (const ResBufPtr& e : test::entities_of("POLYLINE")) handle = test::group_text(e.get(), 5);
    return handle;
  }

  // The terrain lines of the plan block: the block's polylines on the
  // surface's layer, each as its (x, y) vertices in block coordinates.
  static std::vector<std::vector<std::pair<double, double>>> plan_terrain_lines(const std::string& layer) {
    std::vector<std::vector<std::pair<double, double>>> lines;
    for (const ResBufPtr& insert : test::entities_of("INSERT")) {
      const std::string name = test::group_text(insert.get(), 2);
      if (name.rfind("*", 0) != 0) continue;
      bool inside = false;
      for (const ResBufPtr& e : test::block_entities(name)) {
        const std::string type = test::group_text(e.get(), 0);
        if (type == "POLYLINE") {
          inside = test::group_text(e.get(), 8) == layer;
          if (inside) lines.emplace_back();
        } else if (type == "VERTEX" && inside) {
          const resbuf* at = rb_find(10, e.get());
          lines.back().emplace_back(at->resval.rpoint[0], at->resval.rpoint[1]);
        } else {
          inside = false;
        }
      }
    }
    return lines;
  }
};

TEST_F(GradientCommandsTest, ThePlanOfAFlatAxisStandsOnTheLowestTerrain) {
  stored_surface("GELAENDE", "Gelände", 10, 100.0, ramp);
  reopen("GELAENDE");
  const std::string axis = open_polyline({{0, 50}, {100, 50}});
  driver_->entity(axis).pick(10, 20);
  cmd_gradient_profile();
  EXPECT_TRUE(printed("\nZmin:100.000000 Zmax:112.500000 L:100.000000")) << output();
  EXPECT_TRUE(printed("\nZero:100.000000")) << output();
  EXPECT_TRUE(printed("\nKlappt ?"));
  const std::vector<ResBufPtr> inserts = test::entities_of("INSERT");
  ASSERT_EQ(inserts.size(), 2u);  // the surface definition and the plan
  bool found = false;
  for (const ResBufPtr& insert : inserts) {
    if (test::group_text(insert.get(), 2).rfind("*", 0) != 0) continue;
    found = true;
    for (const resbuf* rb = insert.get(); rb; rb = rb->rbnext)
      if (rb->restype == 10) {
        EXPECT_EQ(rb->resval.rpoint[0], 10.0);
        EXPECT_EQ(rb->resval.rpoint[1], 20.0 - 100.0) << "the block's zero height lies 100 below the point";
      }
  }
  EXPECT_TRUE(found);
}

// An axis that starts 20 m before the surface's edge (the surface covers
// 0..100 and rises from 100 to 112.5): the plan stands on the lowest
// terrain height, 100, not on the 0 of the section points off the surface.
TEST_F(GradientCommandsTest, AnAxisStartingOffTheSurfaceStandsOnTheTerrainItCrosses) {
  stored_surface("GELAENDE", "Gelände", 10, 100.0, ramp);
  reopen("GELAENDE");
  const std::string axis = open_polyline({{-20, 50}, {100, 50}});
  driver_->entity(axis).pick(10, 20);
  cmd_gradient_profile();
  EXPECT_TRUE(printed("\nZmin:100.000000 Zmax:112.500000 L:120.000000")) << output();
  EXPECT_TRUE(printed("\nZero:100.000000")) << output();
  bool found = false;
  for (const ResBufPtr& insert : test::entities_of("INSERT")) {
    if (test::group_text(insert.get(), 2).rfind("*", 0) != 0) continue;
    found = true;
    EXPECT_EQ(rb_find(10, insert.get())->resval.rpoint[1], 20.0 - 100.0);
  }
  EXPECT_TRUE(found);
  // The terrain line starts where the axis reaches the surface: no vertex
  // of it drops to the 0 below the frame.
  const auto lines = plan_terrain_lines("GELAENDE");
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_FALSE(lines[0].empty());
  EXPECT_NEAR(lines[0].front().first, 20.0, 1e-9) << "the station of the surface's edge";
  EXPECT_NEAR(lines[0].back().first, 120.0, 1e-9);
  for (const auto& [x, y] : lines[0]) EXPECT_NEAR(y, ramp(x - 20.0, 50), 1e-9) << "at " << x;
}

// An axis that leaves the surface over its top edge (y 100) and comes back
// onto it: one terrain line per stretch on the surface, both on the ramp,
// nothing drawn along the loop outside.
TEST_F(GradientCommandsTest, AnAxisLeavingAndReenteringTheSurfaceDrawsOneTerrainLinePerStretch) {
  stored_surface("GELAENDE", "Gelände", 10, 100.0, ramp);
  reopen("GELAENDE");
  // Stations: 0 at (10, 50), 80 at (10, 130) (off the surface from 50 to 80
  // and back from 100 to 130), 100 at (30, 130), 180 at (30, 50), 230 at
  // (80, 50).
  const std::string axis = open_polyline({{10, 50}, {10, 130}, {30, 130}, {30, 50}, {80, 50}});
  driver_->entity(axis).pick(10, 20);
  cmd_gradient_profile();
  EXPECT_TRUE(printed("\nZero:101.250000")) << output();
  const auto lines = plan_terrain_lines("GELAENDE");
  ASSERT_EQ(lines.size(), 2u) << output();
  const double starts[2] = {0.0, 130.0};
  const double ends[2] = {50.0, 230.0};
  for (int i = 0; i < 2; ++i) {
    ASSERT_FALSE(lines[i].empty());
    EXPECT_NEAR(lines[i].front().first, starts[i], 1e-9);
    EXPECT_NEAR(lines[i].back().first, ends[i], 1e-9);
    for (const auto& [x, y] : lines[i]) {
      EXPECT_GE(y, 101.25 - 1e-9) << "line " << i << " at " << x;
      EXPECT_LE(y, 110.0 + 1e-9) << "line " << i << " at " << x;
    }
  }
  // The ramp under the plan's stretches: x 10 before the loop, x 30 then 30..80.
  EXPECT_NEAR(lines[0].front().second, ramp(10, 0), 1e-9);
  EXPECT_NEAR(lines[1].front().second, ramp(30, 0), 1e-9);
  EXPECT_NEAR(lines[1].back().second, ramp(80, 0), 1e-9);
}

TEST_F(GradientCommandsTest, AGradientDrawnAtScaleTwoGivesTheAxisItsHeights) {
  std::string ini;
  ASSERT_TRUE(user_ini_path(ini));
  ASSERT_TRUE(ansi_write_file(ini.c_str(), "[RELIEF Gradiente]\r\nscale=2\r\n"));

  const std::string axis = open_polyline({{0, 0}, {100, 0}});
  const std::string gradient = open_polyline({{0, 210}, {50, 220}});
  driver_->entity(axis).type("5").entity(gradient).pick(500, 500).pick(0, 10).type("N");
  cmd_assign_gradient();
  // The new 3D polyline is the last one: its vertices follow it.
  std::vector<std::vector<double>> vertices;
  const std::vector<ResBufPtr> polylines = test::entities_of("POLYLINE");
  ASSERT_EQ(polylines.size(), 3u) << "the axis stays after N";
  ads_name at;
  ASSERT_EQ(acdbHandEnt(test::group_text(polylines.back().get(), 5).c_str(), at), RTNORM);
  for (ads_name next; acdbEntNext(at, next) == RTNORM;) {
    at[0] = next[0];
    at[1] = next[1];
    ResBufPtr v(acdbEntGet(at));
    if (test::group_text(v.get(), 0) != "VERTEX") break;
    for (const resbuf* rb = v.get(); rb; rb = rb->rbnext)
      if (rb->restype == 10) vertices.push_back({rb->resval.rpoint[0], rb->resval.rpoint[2]});
  }
  ASSERT_EQ(vertices.size(), 21u) << output();
  EXPECT_NEAR(vertices.front()[1], 100.0, 1e-9);
  EXPECT_NEAR(vertices[10][0], 50.0, 1e-9);
  EXPECT_NEAR(vertices[10][1], 102.5, 1e-9);
  EXPECT_NEAR(vertices.back()[1], 105.0, 1e-9);
}

// Only a yes (or Return) erases the axis; Escape keeps it like No.
// A grid distance of a hundredth of a millimetre on a 100 m axis (a line
// at every step after 0 and before 100: 9,999,999 of them): the plan
// is refused with the key named before the user places it, and nothing is
// drawn.
TEST_F(GradientCommandsTest, APlanWithTooManyGridLinesIsRefusedBeforeItIsPlaced) {
  std::string ini;
  ASSERT_TRUE(user_ini_path(ini));
  ASSERT_TRUE(ansi_write_file(ini.c_str(), "[RELIEF Gradiente]\r\ngridx=0.00001\r\n"));
  stored_surface("GELAENDE", "Gelände", 10, 100.0, ramp);
  reopen("GELAENDE");
  const std::string axis = open_polyline({{0, 50}, {100, 50}});
  driver_->entity(axis);
  cmd_gradient_profile();
  EXPECT_TRUE(printed("\nZu viele Rasterlinien: gridx=1e-05 von 1e-05 bis 100 ergibt 9999999,")) << output();
  EXPECT_FALSE(printed("Einfügepunkt")) << output();
  EXPECT_FALSE(printed("Klappt")) << output();
  EXPECT_EQ(test::entities_of("INSERT").size(), 1u) << "the surface definition only";
  EXPECT_TRUE(test::entities_of("LINE").empty());
  EXPECT_EQ(driver_->pending(), 0u);
}

TEST_F(GradientCommandsTest, TheAxisIsErasedOnlyWhenTheUserSaysSo) {
  struct Case {
    std::optional<std::string> answer;  // nullopt: Escape
    bool erased;
  };
  for (const Case& c : {Case{"", true}, Case{"j", true}, Case{"N", false}, Case{std::nullopt, false}}) {
    const std::string axis = open_polyline({{0, 0}, {100, 0}});
    const std::string gradient = open_polyline({{0, 210}, {50, 220}});
    driver_->entity(axis).type("5").entity(gradient).pick(500, 500).pick(0, 10);
    if (c.answer)
      driver_->type(*c.answer);
    else
      driver_->cancel();
    cmd_assign_gradient();
    EXPECT_EQ(driver_->pending(), 0u);
    bool present = false;
    for (const ResBufPtr& e : test::entities_of("POLYLINE")) present |= test::group_text(e.get(), 5) == axis;
    EXPECT_EQ(present, !c.erased) << c.answer.value_or("<Escape>");
  }
}

TEST_F(GradientCommandsTest, SegmentLengthAnswersThatAreRefused) {
  for (const char* answer : {"-2", "Text"}) {
    gradient_segment_length() = 5.0;
    driver_->type(answer);
    prompt_segment_length();
    EXPECT_EQ(gradient_segment_length(), 5.0) << answer;
  }
  EXPECT_TRUE(printed("\nSegmentlänge muß > 0 sein!")) << output();
  driver_->type("2.5");
  prompt_segment_length();
  EXPECT_EQ(gradient_segment_length(), 2.5);
}

}  // namespace
}  // namespace ov::terrain
