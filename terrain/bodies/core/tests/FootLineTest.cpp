// The foot line of a polyline: long segments halved (straight and on the
// arc), the line prepared with normals and corner fans as the turn mode
// says, the foot of a plateau edge on a flat terrain at the slope's run,
// and the loops of a foot line collapsed on the slope side only.
#include "terrain/bodies/core/FootLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "terrain/earthworks/core/tests/SurfaceMaker.h"
#include "terrain/profiles/core/tests/VertexLists.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {
namespace {

using test::make_list;

std::vector<double> stations(const StationVertex* first) {
  std::vector<double> s;
  for (const StationVertex* v = first; v; v = successor(v, first)) s.push_back(v->station);
  return s;
}

TEST(FootLineTest, LongSegmentsAreHalvedUntilNoneExceedsTheStep) {
  VertexList straight = make_list({{0, 0, 0, 0}, {10, 0, 4, 0}, {12, 0, 4, 0}});
  VertexList split = split_long_segments(3.0, straight.get());
  EXPECT_EQ(stations(split.get()), (std::vector<double>{0, 2.5, 5, 7.5, 10, 12}));
  EXPECT_DOUBLE_EQ(split->next->z, 1.0);

  // A half circle of radius 5 below its chord: pieces of a quarter of it.
  VertexList arc = make_list({{0, 0, 0, 1}, {10, 0, 0, 0}});
  split = split_long_segments(5.0, arc.get());
  ASSERT_EQ(stations(split.get()).size(), 5u);
  for (const StationVertex* v = split.get(); v; v = v->next) {
    EXPECT_NEAR(std::hypot(v->x - 5.0, v->y), 5.0, 1e-9);
    EXPECT_LE(v->y, 1e-12);
  }
  EXPECT_NEAR(split->next->next->y, -5.0, 1e-9);
  EXPECT_NEAR(split->bulge, std::tan(std::atan(std::tan(std::atan(1.0) / 2)) / 2), 1e-12);
  EXPECT_NEAR(last_vertex(split.get())->station, 5.0 * M_PI, 1e-9);

  // A ring stays a ring; its first vertex carries the whole length.
  VertexList square = make_list({{0, 0, 0, 0}, {4, 0, 0, 0}, {4, 4, 0, 0}, {0, 4, 0, 0}});
  last_vertex(square.get())->next = square.get();
  split = split_long_segments(3.0, square.get());
  EXPECT_EQ(vertex_count(split.get()), 8u);
  EXPECT_EQ(last_vertex(split.get())->next, split.get());
  EXPECT_DOUBLE_EQ(split->station, 16.0);
  EXPECT_FALSE(split_long_segments(1.0, nullptr));

  // The count is known before the split; a step that would make too many
  // vertices makes none.
  EXPECT_EQ(split_vertex_count(3.0, straight.get()), 6.0);
  EXPECT_EQ(split_vertex_count(5.0, arc.get()), 5.0);
  EXPECT_EQ(split_vertex_count(3.0, square.get()), 8.0);
  EXPECT_EQ(split_vertex_count(0.0, square.get()), 4.0);
  EXPECT_GT(split_vertex_count(1e-6, straight.get()), kMaxSplitVertices);
  EXPECT_FALSE(split_long_segments(1e-6, straight.get()));
}

// A closed square 10 x 10, counter-clockwise at height 102, read as a
// polyline is: the first vertex again at the end. Its slope lines pass no
// vertex of the terrain's grid.
VertexList square_edge() {
  return make_list(
      {{21, 22, 102, 0}, {31, 22, 102, 0}, {31, 32, 102, 0}, {21, 32, 102, 0}, {21, 22, 102, 0}});
}

TEST(FootLineTest, PreparedLinesGetNormalsAndCornerFans) {
  const double limit = std::sin(30.0 * M_PI / 180.0);
  struct Case {
    int mode;
    std::size_t count;
  } const cases[] = {{kTurnAny, 4 + 4 * 3}, {kTurnLeft, 4 + 4 * 3}, {kTurnRight, 4}};
  for (const Case& c : cases) {
    TinLog log;
    VertexList edge = square_edge();
    VertexList prepared = prepare_slope_line(edge.get(), 100.0, limit, c.mode, true, log);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(vertex_count(prepared.get()), c.count) << c.mode;
    EXPECT_EQ(last_vertex(prepared.get())->next, prepared.get());
    EXPECT_NEAR(prepared->tangent, -M_PI / 2, 1e-12) << "the right of +x is -y";
    for (const StationVertex* v = prepared.get(); v; v = successor(v, prepared.get())) {
      const StationVertex* n = v->next;
      EXPECT_LE(std::fabs(std::sin(n->tangent - v->tangent)), c.mode == kTurnRight ? 1.0 : limit + 1e-12);
    }
  }
  TinLog log;
  EXPECT_FALSE(prepare_slope_line(nullptr, 1.0, 0.5, 0, false, log));
  EXPECT_EQ(log.texts(TinEventKind::Alert).front(), "Kann Polylinie nicht segmentieren");
  // A limit of 0 parts a corner finitely.
  VertexList edge = square_edge();
  VertexList fine = prepare_slope_line(edge.get(), 100.0, 0.0, kTurnAny, true, log);
  EXPECT_LT(vertex_count(fine.get()), 4u * 300u);
}

TEST(FootLineTest, APlateauFootLiesAtTheRunOfItsSlope) {
  auto terrain = testing::grid_surface(20, 100.0, [](double, double) { return 100.0; });
  TinLog log;
  terrain->hull = build_hull(*terrain->triangles, log);
  VertexList edge = square_edge();
  VertexList prepared =
      prepare_slope_line(edge.get(), 3.0, std::sin(20.0 * M_PI / 180.0), kTurnAny, true, log);
  const FootLineAngles angles{std::atan(0.5), std::atan(1.0), std::atan(0.5), std::atan(1.0)};
  log.clear();
  VertexList foot = slope_foot_line_on_tin(*terrain, prepared.get(), angles, 1, true, log);
  ASSERT_TRUE(foot);
  EXPECT_EQ(vertex_count(foot.get()), vertex_count(prepared.get()));
  EXPECT_EQ(last_vertex(foot.get())->next, foot.get());
  EXPECT_EQ(log.texts(TinEventKind::Message).front(), "\n Geschlossene Linie ");
  // Outside the square by the run 2 / 0.5 = 4; at a corner's fan up to
  // 4 / cos(half the step between two normals).
  for (const StationVertex* f = foot.get(); f; f = successor(f, foot.get())) {
    EXPECT_NEAR(f->z, 100.0, 1e-9);
    const double dx = std::max({21.0 - f->x, f->x - 31.0, 0.0});
    const double dy = std::max({22.0 - f->y, f->y - 32.0, 0.0});
    const double distance = std::hypot(dx, dy);
    EXPECT_GE(distance, 4.0 - 1e-9) << f->x << " " << f->y;
    EXPECT_LE(distance, 4.0 / std::cos(M_PI / 16) + 1e-9) << f->x << " " << f->y;
  }

  DtmSurface empty;
  EXPECT_FALSE(slope_foot_line_on_tin(empty, prepared.get(), angles, 1, true, log));
  EXPECT_EQ(log.texts(TinEventKind::Alert).back(), "Keine Punktdaten vorhanden");
}

TEST(FootLineTest, LoopsCollapseOnTheSlopeSideOnly) {
  const std::vector<std::array<double, 4>> rows = {{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 5, 0, 0},
                                                   {5, 5, 0, 0}, {5, -5, 0, 0}, {5, -10, 0, 0}};
  for (int side : {1, -1}) {
    VertexList foot = make_list(rows);
    TinLog log;
    clean_foot_line_loops(foot.get(), side, log);
    std::vector<std::pair<double, double>> plan;
    for (const StationVertex* v = foot.get(); v; v = v->next) plan.emplace_back(v->x, v->y);
    if (side == 1)
      EXPECT_EQ(plan,
                (std::vector<std::pair<double, double>>{{0, 0}, {5, 0}, {5, 0}, {5, 0}, {5, -5}, {5, -10}}));
    else
      EXPECT_EQ(plan, (std::vector<std::pair<double, double>>{
                          {0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, -5}, {5, -10}}));
  }
}

}  // namespace
}  // namespace ov::terrain
