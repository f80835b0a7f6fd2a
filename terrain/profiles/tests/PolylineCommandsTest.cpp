// The polyline tools run on polylines in a drawing, checked by what they
// leave there.
#include "terrain/profiles/PolylineCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "terrain/profiles/PolylineIo.h"
#include "terrain/profiles/ProfileParams.h"
#include "terrain/profiles/tests/ProfilesFixture.h"

namespace ov::terrain {
namespace {

using test::entities_of;
using test::group_text;
using test::Point3;

// Runs the polyline commands the way a user would and checks the entities they leave in the
// drawing. Each test makes its source entities, queues picks and typed answers on the driver, and
// only then calls the command, which uses up that queue. Results are found by collecting the
// drawing's POLYLINE and TEXT entities or by looking up a handle, and messages are read from the
// transcript. Entities made earlier in a test stay in the drawing unless a command or the test
// erases them, so the counts and indices build on each other.
class PolylineCommandsTest : public test::ProfilesFixture {
 protected:
  // The handles of the drawing's POLYLINEs, in drawing order.
  static std::vector<std::string> polylines() {
    std::vector<std::string> handles;
    for (const ResBufPtr& e : entities_of("POLYLINE")) handles.push_back(group_text(e.get(), 5));
    return handles;
  }
  static void expect_points(const std::vector<Point3>& got, const std::vector<Point3>& expected) {
    // ASSERT_EQ leaves just this helper, which keeps the loop from indexing past the shorter list;
    // the calling test goes on.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[i][c], expected[i][c], 1e-9) << "vertex " << i;
  }
};

TEST_F(PolylineCommandsTest, StationingAddsVerticesAtEveryStepAndLabelsThem) {
  const std::string source = make_polyline({{0, 0, 0}, {25, 0, 5}}, 8);
  // The answers have to be in the queue before the command runs, in the order it asks for them.
  // The step of 10 comes first, and the closing J lets the source be erased.
  driver_->entity(source, 10, 0).type("10").type("").type("J");
  cmd_station_polyline();
  const std::vector<std::string> made = polylines();
  ASSERT_EQ(made.size(), 1u);  // the source is erased
  EXPECT_NE(made[0], source);
  // The line climbs 5 over a length of 25, so station 10 lies at height 2 and station 20 at 4. The
  // end at 25 is no multiple of the step but stays as a vertex.
  expect_points(polyline_points(made[0]), {{0, 0, 0}, {10, 0, 2}, {20, 0, 4}, {25, 0, 5}});
  std::vector<std::string> labels;
  for (const ResBufPtr& text : entities_of("TEXT")) labels.push_back(group_text(text.get(), 1));
  // Labels are padded on the left to ten characters, so the blanks are part of the expected text.
  EXPECT_EQ(labels, (std::vector<std::string>{"     0.000", "    10.000", "    20.000", "    25.000"}));

  // A closed square keeps its closing segment once; "N" keeps the source.
  const std::string square = make_lwpolyline({{0, 50, 0}, {10, 50, 0}, {10, 60, 0}, {0, 60, 0}}, true);
  driver_->entity(square, 5, 50).type("15").type("N").type("N");
  cmd_station_polyline();
  const std::vector<std::string> now = polylines();
  // The square itself is an LWPOLYLINE and isn't counted here: the two are the result of the first
  // run and the new one.
  ASSERT_EQ(now.size(), 2u);
  ads_name name;
  ASSERT_TRUE(name_of(now[1], name));
  ResBufPtr header(acdbEntGet(name));
  // Group 70 with value 1 marks the polyline as closed, so the start isn't repeated as a last
  // vertex.
  EXPECT_EQ(rb_find(70, header.get())->resval.rint, 1);
  // Of the multiples 15 and 30 along the square, 30 falls on the corner (0, 60), so only (10, 55)
  // is new.
  expect_points(polyline_points(now[1]), {{0, 50, 0}, {10, 50, 0}, {10, 55, 0}, {10, 60, 0}, {0, 60, 0}});
  EXPECT_TRUE(name_of(square, name));
}

// A line that comes back to its start is labelled there once, with 0: a
// surveyor writes no second station on the first one. A line that ends
// short of its start keeps its end label.
TEST_F(PolylineCommandsTest, ALineClosingOnItsStartHasNoEndLabelOnItsZero) {
  struct Case {
    const char* name;
    std::string source;
    std::vector<std::string> labels;
  };
  // Stations follow the plan length, whatever the heights. The closed 3D triangle has corners at
  // 10 and 10 + 14.142 = 24.142 and would close at 34.142, a label that must be missing. In the
  // last case the final side is sqrt(100 + 90.25) = 13.793 long, so its end is labelled 33.793.
  const std::vector<Case> cases = {
      {"closed square",
       make_lwpolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true),
       {"     0.000", "    10.000", "    15.000", "    20.000", "    30.000"}},
      {"open, drawn back to its start",
       make_polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}}, 8),
       {"     0.000", "    10.000", "    15.000", "    20.000", "    30.000"}},
      {"closed 3D polyline",
       make_polyline({{0, 0, 0}, {10, 0, 2}, {0, 10, 4}}, 9),
       {"     0.000", "    10.000", "    15.000", "    24.142", "    30.000"}},
      {"open, ending 0.5 short",
       make_lwpolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0.5, 0}}),
       {"     0.000", "    10.000", "    15.000", "    20.000", "    30.000", "    33.793"}},
  };
  for (const Case& c : cases) {
    // The texts are collected from the whole drawing, so the labels of the case before must go
    // first or they would be counted again.
    for (const ResBufPtr& text : entities_of("TEXT")) {
      ads_name name;
      ASSERT_TRUE(name_of(group_text(text.get(), 5), name));
      acdbEntDel(name);
    }
    driver_->entity(c.source, 5, 0).type("15").type("N").type("J");
    cmd_station_polyline();
    std::vector<std::string> labels;
    int at_start = 0;
    for (const ResBufPtr& text : entities_of("TEXT")) {
      labels.push_back(group_text(text.get(), 1));
      const resbuf* at = rb_find(10, text.get());
      // Counting the texts at the origin catches a second label on the start whatever it says.
      if (std::hypot(at->resval.rpoint[0], at->resval.rpoint[1]) < 1e-9) ++at_start;
    }
    EXPECT_EQ(labels, c.labels) << c.name;
    EXPECT_EQ(at_start, 1) << c.name;
  }
}

TEST_F(PolylineCommandsTest, BreakingAStraightSegmentAtItsMiddleGivesTwoPolylines) {
  const std::string source = make_polyline({{0, 0, 10}, {20, 0, 14}, {20, 20, 20}}, 8);
  driver_->entity(source, 10, 0);
  cmd_break_polyline();
  const std::vector<std::string> made = polylines();
  ASSERT_EQ(made.size(), 2u);  // the source is erased
  // Both pieces get the break point as a vertex of their own, at the height halfway along the
  // segment: (10 + 14) / 2 = 12.
  expect_points(polyline_points(made[0]), {{0, 0, 10}, {10, 0, 12}});
  expect_points(polyline_points(made[1]), {{10, 0, 12}, {20, 0, 14}, {20, 20, 20}});

  // The last vertex starts no segment; a light polyline has no vertices.
  const std::string light = make_lwpolyline({{0, 40, 0}, {10, 40, 0}});
  driver_->entity(light, 5, 40);
  // With the transcript emptied, the message found below can only come from the second run.
  transcript().clear();
  cmd_break_polyline();
  EXPECT_NE(output().find("Element ist kein Polyline-Element!"), std::string::npos);
}

TEST_F(PolylineCommandsTest, AValleyLineGetsAUniformGrade) {
  driver_->type("0,0,10").type("25,0,0").type("100,0,20").enter();
  cmd_valley_line();
  const std::vector<std::string> made = polylines();
  ASSERT_EQ(made.size(), 1u);
  // The typed height 0 of the middle point is replaced by the grade between the ends: 10 + (20 -
  // 10) * 25 / 100 = 12.5.
  expect_points(polyline_points(made[0]), {{0, 0, 10}, {25, 0, 12.5}, {100, 0, 20}});
  EXPECT_NE(output().find(test::u8s(u8"\nHöhe von 10.000000 bis 20.000000")), std::string::npos);

  // Nothing drawn: the older polyline is left alone.
  driver_->cancel();
  cmd_valley_line();
  expect_points(polyline_points(made[0]), {{0, 0, 10}, {25, 0, 12.5}, {100, 0, 20}});
}

TEST_F(PolylineCommandsTest, JoiningTwo3dPolylinesDropsOnlyTheSharedEnd) {
  // The first line passes the second's start in its middle too.
  const std::string one = make_polyline({{0, 0, 1}, {10, 0, 2}, {5, 5, 3}, {10, 0, 2}}, 8);
  const std::string two = make_polyline({{10, 0, 2}, {20, 0, 4}}, 8);
  // The order of the picks matters: the end of the first line is compared with the start of the
  // second.
  driver_->entity(one).entity(two);
  cmd_join_polylines();
  const std::vector<std::string> made = polylines();
  ASSERT_EQ(made.size(), 1u);
  // Four and two vertices give five. The earlier pass through (10, 0, 2) stays, since only the
  // doubled point at the joint is dropped.
  expect_points(polyline_points(made[0]), {{0, 0, 1}, {10, 0, 2}, {5, 5, 3}, {10, 0, 2}, {20, 0, 4}});
  EXPECT_NE(output().find("Punkt entfernt, da Endpunkt Linie 1 gleich Startpunkt Linie 2"),
            std::string::npos);
}

TEST_F(PolylineCommandsTest, ReversingAsksAndShowsTheNewDirection) {
  const std::string source = make_polyline({{0, 0, 1}, {10, 0, 2}}, 8);
  // An empty answer accepts the reversal. The line is changed in place, so its old handle still
  // finds it.
  driver_->entity(source, 5, 0).type("");
  cmd_reverse_polyline();
  expect_points(polyline_points(source), {{10, 0, 2}, {0, 0, 1}});
  // The line already runs backwards from the first run, so a refused reversal must leave it
  // starting at (10, 0, 2).
  driver_->entity(source, 5, 0).type("n");
  cmd_reverse_polyline();
  expect_points(polyline_points(source), {{10, 0, 2}, {0, 0, 1}});
  // Escape at the question keeps the line as it is too.
  driver_->entity(source, 5, 0).cancel();
  cmd_reverse_polyline();
  expect_points(polyline_points(source), {{10, 0, 2}, {0, 0, 1}});
}

TEST_F(PolylineCommandsTest, APolylineTiltsIntoASlopePlaneThroughThePivot) {
  // The parameters are shared by the whole program; resetting them keeps values set by another
  // test out of this one.
  profile_params() = ProfileParams{};
  // On the plane z = 5 + 0.1 x.
  const std::string source = make_polyline({{0, 0, 5}, {10, 0, 6}, {10, 10, 6}, {0, 10, 5}}, 8);
  // Pivot (0,0), rising 2 % towards +y.
  driver_->entity(source).type("0,0").type("0,10").type("2").enter().type("N");
  cmd_polyline_to_slope_plane();
  const std::vector<std::string> made = polylines();
  ASSERT_EQ(made.size(), 2u);
  // The pivot keeps its height of 5 and the new plane rises with y alone: 5 + 0.02 * 10 = 5.2 at y
  // = 10. The old rise along x is gone.
  expect_points(polyline_points(made[1]), {{0, 0, 5}, {10, 0, 5}, {10, 10, 5.2}, {0, 10, 5.2}});
  EXPECT_NE(output().find(test::u8s(u8"Aktuelles Gefälle:10 %")), std::string::npos);

  transcript().clear();
  // Two vertices don't fix a plane, so the command has to stop with an alert.
  const std::string two = make_polyline({{0, 0, 5}, {10, 0, 6}}, 8);
  driver_->entity(two);
  cmd_polyline_to_slope_plane();
  EXPECT_TRUE(
      transcript().contains(TranscriptKind::Alert, test::u8s(u8"Mindestens 3 Stützpunkte notwendig")));
}

}  // namespace
}  // namespace ov::terrain
