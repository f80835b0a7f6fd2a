// The embankment intersection without the host: the base terrain under a
// boundary edge, the trace of a plane over the base TIN in both directions,
// the working ring of a boundary that passes through the base, the runs and
// the closing of the cut lines, and the signed area of a ring.
#include "terrain/bodies/core/EmbankmentIntersection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "terrain/earthworks/core/tests/SurfaceMaker.h"
#include "terrain/profiles/core/tests/VertexLists.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

double inclined(double x, double y) { return 100.0 + 0.1 * x + 0.05 * y; }
double flat(double, double) { return 100.0; }

std::vector<Vec3> trace_points(const TraceNode* t) {
  std::vector<Vec3> out;
  for (; t; t = t->next.get()) out.push_back({t->x, t->y, t->z});
  return out;
}

TEST(EmbankmentIntersectionTest, TheSectionUnderAnEdgeFollowsTheBaseToTheEdgesEnd) {
  auto base = testing::grid_surface(10, 100.0, inclined);
  const double p[3] = {12, 13, 0};
  const double q[3] = {87, 71, 0};
  const std::vector<Vec3> section =
      trace_points(terrain_section_along(p, q, find_triangle(*base->hull, p[0], p[1])).get());
  ASSERT_GT(section.size(), 10u);
  double walked = -1.0;
  for (const Vec3& s : section) {
    EXPECT_NEAR(s[2], inclined(s[0], s[1]), 1e-9);
    EXPECT_NEAR((s[0] - p[0]) * (q[1] - p[1]) - (s[1] - p[1]) * (q[0] - p[0]), 0.0, 1e-9) << "on the line";
    const double at = std::hypot(s[0] - p[0], s[1] - p[1]);
    EXPECT_GE(at, walked);
    walked = at;
  }
  EXPECT_NEAR(section.back()[0], q[0], 1e-9);
  EXPECT_NEAR(section.back()[1], q[1], 1e-9);
  EXPECT_EQ(terrain_section_along(p, q, nullptr), nullptr);
}

TEST(EmbankmentIntersectionTest, APlaneIsTracedOverTheBaseInTheDirectionOfItsSide) {
  auto base = testing::grid_surface(10, 100.0, inclined);
  const double normal[3] = {0, 1, 0};  // the plane y = 45
  const double west[3] = {12, 45, inclined(12, 45)};
  const double east[3] = {88, 45, inclined(88, 45)};
  DtmTriangle* west_triangle = find_triangle(*base->hull, west[0], west[1]);
  DtmTriangle* east_triangle = find_triangle(*base->hull, east[0], east[1]);
  const struct {
    const double* from;
    DtmTriangle* from_triangle;
    const double* to;
    DtmTriangle* to_triangle;
    int side;
    double last_x;  // the end foot, or the hull
  } cases[] = {
      {west, west_triangle, east, east_triangle, 1, 88},
      {east, east_triangle, west, west_triangle, -1, 12},
      {east, east_triangle, west, west_triangle, 1, 100},  // walks east, away from the end, to the hull
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    TinLog log;
    const std::vector<Vec3> trace = trace_points(
        trace_plane_on_tin(c.from, c.from_triangle, c.to, c.to_triangle, normal, 45.0, c.side, log).get());
    ASSERT_GE(trace.size(), 2u);
    for (std::size_t i = 0; i < trace.size(); ++i) {
      EXPECT_NEAR(trace[i][1], 45.0, 1e-9);
      EXPECT_NEAR(trace[i][2], inclined(trace[i][0], trace[i][1]), 1e-9);
      if (i > 0) {
        EXPECT_EQ(trace[i][0] > trace[i - 1][0], c.last_x > c.from[0]) << "one way";
      }
    }
    EXPECT_NEAR(trace.back()[0], c.last_x, 1e-9);
    EXPECT_EQ(log.texts(TinEventKind::Message).front(), format_text("\nDIR %d", c.side));
  }
  // A plane that misses the start triangle has no exit there.
  TinLog log;
  EXPECT_EQ(trace_plane_on_tin(west, west_triangle, east, east_triangle, normal, 95.0, 1, log), nullptr);
  EXPECT_EQ(log.texts(TinEventKind::Message).back(), "\nF459867");
}

TEST(EmbankmentIntersectionTest, ABoundaryPassingThroughTheBaseGetsCrossingNodes) {
  auto base = testing::grid_surface(10, 100.0, flat);
  // Clockwise, so that the left normals point outward; the second vertex
  // lies below the base, the others above it.
  std::vector<DtmPoint> corners(4);
  const double xyz[4][3] = {{25, 25, 105}, {25, 75, 97}, {75, 75, 105}, {75, 25, 105}};
  DtmSurface embankment;
  embankment.lines = std::make_unique<DtmLineSet>();
  auto line = std::make_unique<DtmLine>();
  line->closed = true;
  for (int i = 0; i < 4; ++i) {
    corners[i].x = xyz[i][0];
    corners[i].y = xyz[i][1];
    corners[i].z = xyz[i][2];
    DtmLineVertex v;
    v.point = &corners[i];
    if (i < 3) v.option_a = DtmOptionValue{2, 0, {0.5, 0.25}};
    line->vertices.push_back(v);
  }
  embankment.lines->lines.push_back(std::move(line));
  TinLog log;
  const DtmLine* boundary = boundary_slope_angles(embankment, log);
  ASSERT_NE(boundary, nullptr);
  EXPECT_EQ(boundary->vertices[3].option_a->pair[0], kDefaultBoundaryAngle);

  std::vector<CutNode> nodes;
  ASSERT_TRUE(build_cut_nodes(*boundary, *base->hull, nodes, log));
  const struct {
    Vec3 point;
    int side;
    Vec3 normal;
  } expected[] = {
      {{25, 25, 105}, 1, {-std::sin(0.25), 0, std::cos(0.25)}},
      {{25, 56.25, 100}, -2, {std::sin(0.5), 0, std::cos(0.5)}},
      {{25, 75, 97}, -1, {0, -std::sin(0.5), std::cos(0.5)}},
      {{43.75, 75, 100}, 2, {0, std::sin(0.25), std::cos(0.25)}},
      {{75, 75, 105}, 1, {std::sin(0.25), 0, std::cos(0.25)}},
      {{75, 25, 105}, 1, {0, -1, 0}},  // the default angles: a vertical plane
  };
  ASSERT_EQ(nodes.size(), std::size(expected));
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(nodes[i].side, expected[i].side);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(nodes[i].point[c], expected[i].point[c], 1e-9);
      EXPECT_NEAR(nodes[i].normal[c], expected[i].normal[c], 1e-9);
    }
    EXPECT_EQ(nodes[i].foot_set, std::abs(nodes[i].side) == 2) << "crossings are their own feet";
  }

  // Without lines there is no boundary.
  DtmSurface bare;
  EXPECT_EQ(boundary_slope_angles(bare, log), nullptr);
  EXPECT_EQ(log.texts(TinEventKind::Alert).back(), "Kein Umring definiert. Abbruch");
}

TEST(EmbankmentIntersectionTest, CutLinesRunRoundTheRingAndCloseWhereTheyMeet) {
  std::vector<CutNode> nodes(4);
  const double at[4] = {0, 10, 20, 30};
  for (std::size_t i = 0; i < 4; ++i)
    nodes[i].trace =
        new_trace_node({at[i], 0, 0}, nullptr, new_trace_node({at[i] + 10, 0, 0}, nullptr, nullptr));
  nodes[1].trace.reset();
  // The run from node 2 goes on round the ring to node 0.
  const std::vector<std::vector<Vec3>> runs = cut_line_runs(nodes);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0],
            (std::vector<Vec3>{{20, 0, 0}, {30, 0, 0}, {30, 0, 0}, {40, 0, 0}, {0, 0, 0}, {10, 0, 0}}));

  const CutPolyline open = cut_polyline(runs[0]);
  EXPECT_FALSE(open.closed);
  EXPECT_EQ(open.points.size(), 5u);
  const CutPolyline ring = cut_polyline({{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0.00005, 0, 4}});
  EXPECT_TRUE(ring.closed);
  EXPECT_EQ(ring.points, (std::vector<Vec3>{{10, 0, 2}, {10, 10, 3}, {0.00005, 0, 4}}));
}

TEST(EmbankmentIntersectionTest, TheSignedAreaOfARingTellsItsTurn) {
  const VertexList ccw = test::make_list({{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 5, 0, 0}, {0, 5, 0, 0}});
  const VertexList cw =
      test::make_list({{0, 0, 0, 0}, {0, 5, 0, 0}, {10, 5, 0, 0}, {10, 0, 0, 0}, {0, 0, 0, 0}});
  EXPECT_EQ(ring_signed_area(ccw.get()), 50.0);
  EXPECT_EQ(ring_signed_area(cw.get()), -50.0);  // a closing copy adds nothing
}

}  // namespace
}  // namespace ov::terrain
