// The lines of a profile body: offsets and heights interpolated between
// the sections along a straight and a bent axis, the foot lines of fill
// and cut slopes on a flat terrain (angles interpolated, a foot outside the
// TIN kept on the edge), and the outline ring in its documented order.
#include "terrain/bodies/core/BodyLines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "terrain/earthworks/core/tests/SurfaceMaker.h"
#include "terrain/profiles/core/tests/VertexLists.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {
namespace {

using test::make_list;

struct Xyz {
  double x, y, z;
};
// Steps with successor rather than next, so that a closed ring ends after one round instead of
// looping for ever.
std::vector<Xyz> line_points(const StationVertex* first) {
  std::vector<Xyz> points;
  for (const StationVertex* v = first; v; v = successor(v, first)) points.push_back({v->x, v->y, v->z});
  return points;
}
// A null vertex ends only this helper, not the calling test, which goes on with its next check.
void expect_at(const StationVertex* v, double x, double y, double z, const char* what) {
  ASSERT_NE(v, nullptr) << what;
  EXPECT_NEAR(v->x, x, 1e-9) << what;
  EXPECT_NEAR(v->y, y, 1e-9) << what;
  EXPECT_NEAR(v->z, z, 1e-9) << what;
}
// Counts from 0 and gives null when an open list is too short, which expect_at then reports.
const StationVertex* nth(const StationVertex* first, int n) {
  while (first && n-- > 0) first = first->next;
  return first;
}

TEST(BodyLinesTest, SectionsInterpolatedAlongTheAxis) {
  VertexList axis = make_list({{0, 0, 100, 0}, {50, 0, 100, 0}, {100, 0, 100, 0}});
  // A section keeps the offset from the axis in x and the height above the axis in y. Negative
  // offsets lie to the left, so halfway the left edge has the offset (-5 - 10) / 2 = -7.5 and
  // lands at y = +7.5.
  VertexList start = make_list({{-5, 0, 0, 0}, {0, 2, 0, 0}, {5, 0, 0, 0}});
  VertexList end = make_list({{-10, 0, 0, 0}, {0, 4, 0, 0}, {10, 0, 0, 0}});
  TinLog log;
  std::optional<BodyLines> lines = body_parallel_lines(axis.get(), start.get(), end.get(), log);
  ASSERT_TRUE(lines);
  // Three section points give three lines; the empty first and last places are kept for the foot
  // lines that body_foot_lines fills in.
  ASSERT_EQ(lines->size(), 5u);
  EXPECT_FALSE(lines->front());
  EXPECT_FALSE(lines->back());
  // Right of the axis direction (+x) is -y.
  expect_at(nth((*lines)[1].get(), 1), 50, 7.5, 100, "left edge halfway");
  // The axis height 100 plus the mean of the crest heights 2 and 4.
  expect_at(nth((*lines)[2].get(), 1), 50, 0, 103, "crest halfway");
  expect_at(nth((*lines)[3].get(), 2), 100, -10, 100, "right edge at the end");
  EXPECT_EQ(log.events().size(), 6u) << "two yellow vectors per line";
  EXPECT_EQ(log.events().front().colour, 2);

  // At a bend the offset runs along the halving normal, not lengthened.
  VertexList bent = make_list({{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}});
  VertexList one = make_list({{5, 0, 0, 0}});
  lines = body_parallel_lines(bent.get(), one.get(), one.get(), log);
  ASSERT_TRUE(lines);
  // The right normal turns from (0, -1) to (1, 0) at the bend, so the halving normal is (1, -1) /
  // sqrt(2). Five units along it give about (13.54, -3.54), where a mitred corner would be at (15,
  // -5).
  const double h = 5.0 / std::sqrt(2.0);
  expect_at(nth((*lines)[1].get(), 1), 10 + h, -h, 0, "the bend");
  // Past the bend the axis runs along +y, its right is +x, and the full offset 5 counts again.
  expect_at(nth((*lines)[1].get(), 2), 15, 10, 0, "after the bend");
}

TEST(BodyLinesTest, MissingOrUnequalInputs) {
  VertexList axis = make_list({{0, 0, 0, 0}, {10, 0, 0, 0}});
  VertexList two = make_list({{-1, 0, 0, 0}, {1, 0, 0, 0}});
  VertexList three = make_list({{-1, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}});
  TinLog log;
  EXPECT_FALSE(body_parallel_lines(axis.get(), two.get(), three.get(), log));
  EXPECT_FALSE(body_parallel_lines(nullptr, two.get(), two.get(), log));
  // Both calls share the log, so the texts stand in call order: unequal counts first, then the
  // missing axis.
  EXPECT_EQ(
      log.texts(TinEventKind::Message),
      (std::vector<std::string>{"\nFehler in Profilkörperberechnung. Ungleiche Stützpunktzahl",
                                "\nFehler in Profilkörperberechnung.Achse oder Profile nicht eingelesen."}));
}

// Gives the tests a flat terrain at height 100 that spans -50 to 150 in x and y. The axis built
// here also lies at 100, so a section's height is directly its height above the terrain.
class FootLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    terrain_ = testing::grid_surface(
        40, 200.0, [](double, double) { return 100.0; }, -50.0, -50.0);
    TinLog log;
    terrain_->hull = build_hull(*terrain_->triangles, log);
  }
  // The body along y = axis_y from x = 1 to 91 (samples off the grid lines).
  BodyLines build(double axis_y, const StationVertex* start, const StationVertex* end,
                  const BodySlopeAngles& a, TinLog& log) {
    // Three axis vertices make index 0 the start, 1 the exact middle and 2 the end of each line.
    VertexList axis = make_list({{1, axis_y, 100, 0}, {46, axis_y, 100, 0}, {91, axis_y, 100, 0}});
    std::optional<BodyLines> lines = body_parallel_lines(axis.get(), start, end, log);
    EXPECT_TRUE(lines);
    // This needs the lines from the step before: it starts at their outer edges and fills the
    // empty first and last places.
    EXPECT_TRUE(body_foot_lines(*lines, axis.get(), start, end, *terrain_, normalised_angles(a), log));
    // The body sits inside the optional, so it has to be moved out explicitly.
    return std::move(*lines);
  }
  std::unique_ptr<DtmSurface> terrain_;
};

TEST_F(FootLinesTest, FillAndCutSlopesReachTheTerrain) {
  BodySlopeAngles a;
  // The edges will stand 2 above the terrain: tangent 0.5 gives a run of 2 / 0.5 = 4 at the start,
  // tangent 0.25 a run of 8 at the end.
  a.start_left_fill = a.start_right_fill = std::atan(0.5);
  a.end_left_fill = a.end_right_fill = std::atan(0.25);
  a.start_left_cut = a.end_left_cut = a.start_right_cut = a.end_right_cut = std::atan(1.0);
  VertexList dam = make_list({{-5, 2, 0, 0}, {5, 2, 0, 0}});
  TinLog log;
  BodyLines lines = build(1, dam.get(), dam.get(), a, log);
  ASSERT_EQ(lines.size(), 4u);
  expect_at(lines[0].get(), 1, 1 + 5 + 4, 100, "left foot, fill 1:2 at the start");
  expect_at(nth(lines[0].get(), 2), 91, 1 + 5 + 8, 100, "left foot, fill 1:4 at the end");
  // The angles are averaged, not the runs: the mean of 0.4636 and 0.2450 is 0.3543, its tangent
  // about 0.370 and the run about 5.41. The foot is at y = -9.41; averaged runs would give 6 and y
  // = -10.
  expect_at(nth(lines[3].get(), 1), 46, 1 - 5 - 2 / std::tan((std::atan(0.5) + std::atan(0.25)) / 2), 100,
            "right foot halfway: the mean angle");
  int fill_vectors = 0;
  for (const TinEvent& e : log.events()) fill_vectors += e.colour == 3;
  // One vector for each of the three axis vertices on both sides; colour 3 marks fill and colour 6
  // below marks cut.
  EXPECT_EQ(fill_vectors, 6);

  // A ditch: the edges lie below the terrain, the cut slopes climb 1:1.
  VertexList ditch = make_list({{-5, -2, 0, 0}, {5, -2, 0, 0}});
  // Emptied so that the count below comes from the ditch alone.
  log.clear();
  lines = build(1, ditch.get(), ditch.get(), a, log);
  // The edge is at height 98, below the terrain, so the cut angle applies: a climb of 2 at 1:1
  // takes a run of 2.
  expect_at(lines[0].get(), 1, 1 + 5 + 2, 100, "left foot of the ditch");
  expect_at(nth(lines[3].get(), 2), 91, 1 - 5 - 2, 100, "right foot of the ditch");
  int cut_vectors = 0;
  for (const TinEvent& e : log.events()) cut_vectors += e.colour == 6;
  EXPECT_EQ(cut_vectors, 6);
}

TEST_F(FootLinesTest, AFootOutsideTheTinStaysOnTheEdge) {
  BodySlopeAngles a;
  // Only fill angles are set, because both edges of this dam lie above the terrain.
  a.start_left_fill = a.end_left_fill = a.start_right_fill = a.end_right_fill = std::atan(0.5);
  VertexList dam = make_list({{-5, 2, 0, 0}, {5, 2, 0, 0}});
  TinLog log;
  // The left edge is at 143 + 5 = 148 and its foot would need 4 more, past the terrain's end at
  // 150. The right foot at 143 - 5 - 4 = 134 is inside, so one side failing must not disturb the
  // other.
  BodyLines lines = build(143, dam.get(), dam.get(), a, log);
  expect_at(lines[0].get(), 1, 148, 102, "the left foot would lie at y = 152");
  expect_at(lines[3].get(), 1, 134, 100, "the right foot is found");
}

TEST(CloseBodyOutlineTest, TheRingRunsRoundTheBody) {
  VertexList axis = make_list({{0, 0, 0, 0}, {10, 0, 0, 0}, {20, 0, 0, 0}});
  VertexList section = make_list({{-1, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}});
  TinLog log;
  BodyLines lines = *body_parallel_lines(axis.get(), section.get(), section.get(), log);
  // Without foot lines the outer places are still empty. Taking them out makes the left and right
  // edges the outermost lines, which form the ring.
  lines.erase(lines.begin());
  lines.pop_back();
  ASSERT_TRUE(close_body_outline(lines));
  // The ring takes in both edges and copies of the inner line's two ends, 3 + 3 + 2 = 8 vertices,
  // while the inner line itself keeps its three.
  ASSERT_EQ(lines.size(), 2u) << "the ring and the inner line";
  const StationVertex* ring = lines[0].get();
  EXPECT_EQ(last_vertex(const_cast<StationVertex*>(ring))->next, ring);
  std::vector<std::pair<double, double>> plan;
  // Rounded to 1e-9 so that the computed offsets can be compared exactly with whole numbers.
  for (const Xyz& p : line_points(ring))
    plan.emplace_back(std::round(p.x * 1e9) / 1e9, std::round(p.y * 1e9) / 1e9);
  // It starts at the inner line's first point, follows the left edge forward, crosses the inner
  // line's last point and comes back along the right edge.
  EXPECT_EQ(plan, (std::vector<std::pair<double, double>>{
                      {0, 0}, {0, 1}, {10, 1}, {20, 1}, {20, 0}, {20, -1}, {10, -1}, {0, -1}}));
  EXPECT_EQ(line_points(lines[1].get()).size(), 3u);

  BodyLines single;
  single.push_back(make_list({{0, 0, 0, 0}, {5, 0, 0, 0}}));
  ASSERT_TRUE(close_body_outline(single));
  // A single line is closed by linking its last vertex to its first, with no vertex added.
  EXPECT_EQ(single[0]->next->next, single[0].get());
  BodyLines none;
  EXPECT_FALSE(close_body_outline(none));
}

}  // namespace
}  // namespace ov::terrain
