// Sections through a planar TIN, checked against what is known without the
// walk: the plane, a brute-force list of edge crossings and plan distances.
#include "terrain/profiles/core/Sections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "terrain/profiles/core/ArcGeometry.h"
#include "terrain/profiles/core/HullCrossings.h"
#include "terrain/profiles/core/VertexListTools.h"
#include "terrain/profiles/core/tests/VertexLists.h"
#include "terrain/tin/SweepTriangulation.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TriangleLocation.h"
#include "terrain/tin/tests/TinFixtures.h"

namespace ov::terrain {
namespace {

double plane(double x, double y) { return 40.0 + 0.3 * x - 0.2 * y; }

// A TIN on the plane over the square (0,0)-(100,100): its corners and
// random points inside.
struct PlanarTin {
  testing::PointSet set;
  DtmTriangleArray triangles;
  DtmHull hull;

  PlanarTin() {
    for (auto [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0}}) set.add(x, y);
    testing::add_random(set, 400, 7, 100.0);
    // The random points keep off the square's sides, so each side is one
    // hull edge.
    for (std::size_t i = 4; i < set.made().size(); ++i) {
      DtmPoint* p = set.made()[i];
      p->x = std::clamp(p->x, 0.5, 99.5);
      p->y = std::clamp(p->y, 0.5, 99.5);
    }
    for (DtmPoint* p : set.made()) p->z = plane(p->x, p->y);
    std::vector<DtmPoint*> points = set.sorted();
    TinLog log;
    triangles = std::move(*triangulate_points(points, log));
    hull = *build_hull(triangles, log);
  }
};

using test::make_list;

std::vector<const StationVertex*> vertices(const StationVertex* first) {
  std::vector<const StationVertex*> result;
  for (const StationVertex* v = first; v; v = successor(v, first)) result.push_back(v);
  return result;
}

// Stations of the line's proper crossings with the TIN's edges (inner
// edges only, or all), by brute force over every edge.
std::vector<double> edge_crossings(const PlanarTin& tin, const std::vector<std::array<double, 2>>& line,
                                   bool with_hull) {
  std::vector<double> stations;
  double start = 0.0;
  for (std::size_t k = 0; k + 1 < line.size(); ++k) {
    const auto& a = line[k];
    const auto& b = line[k + 1];
    const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
    for (const DtmTriangle& t : tin.triangles.triangles()) {
      for (int i = 0; i < 3; ++i) {
        const DtmPoint* p = t.corners[i];
        const DtmPoint* q = t.corners[edge_end(i)];
        const bool hull_edge = !t.neighbours[i];
        if (hull_edge ? !with_hull : p > q) continue;  // each inner edge once
        const double dx = b[0] - a[0], dy = b[1] - a[1], ex = q->x - p->x, ey = q->y - p->y;
        const double k2 = dx * ey - dy * ex;
        if (k2 == 0.0) continue;
        const double s = ((p->x - a[0]) * ey - (p->y - a[1]) * ex) / k2;
        const double u = ((p->x - a[0]) * dy - (p->y - a[1]) * dx) / k2;
        if (s > 1e-12 && s < 1 - 1e-12 && u > 0.0 && u < 1.0) stations.push_back(start + s * length);
      }
    }
    start += length;
  }
  std::sort(stations.begin(), stations.end());
  return stations;
}

// Each vertex's station is its plan distance along the line from its start.
void expect_stations_are_distances(const StationVertex* first,
                                   const std::vector<std::array<double, 2>>& line) {
  for (const StationVertex* v : vertices(first)) {
    double along = 0.0;
    double best = 1e300;
    double station = 0.0;
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
      const auto& a = line[k];
      const auto& b = line[k + 1];
      const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
      const double f = std::clamp(
          ((v->x - a[0]) * (b[0] - a[0]) + (v->y - a[1]) * (b[1] - a[1])) / (length * length), 0.0, 1.0);
      const double off = std::hypot(a[0] + f * (b[0] - a[0]) - v->x, a[1] + f * (b[1] - a[1]) - v->y);
      if (off < best - 1e-12) best = off, station = along + f * length;
      along += length;
    }
    EXPECT_LT(best, 1e-9);
    EXPECT_NEAR(v->station, station, 1e-9);
  }
}

TEST(SectionTest, AStraightLineAcrossThePlaneGetsEveryCrossingAndTheExactHeight) {
  PlanarTin tin;
  const std::vector<std::array<double, 2>> line = {{-10, 30}, {50, 45}, {110, 70}};
  VertexList list = make_list({{-10, 30, 7, 0}, {50, 45, 7, 0}, {110, 70, 7, 0}});
  TinLog log;
  ASSERT_TRUE(cut_with_tin(list.get(), tin.hull, log));
  EXPECT_TRUE(log.empty());

  std::vector<double> inner, all;
  std::vector<std::uint8_t> kinds;
  for (const StationVertex* v : vertices(list.get())) {
    kinds.push_back(v->kind);
    if (v->triangle) {
      EXPECT_NEAR(v->z, plane(v->x, v->y), 1e-9);
    }
    if (v->kind == kEdgeCrossing) inner.push_back(v->station);
    if (v->kind == kEdgeCrossing || v->kind == kHullEntry || v->kind == kHullExit) all.push_back(v->station);
  }
  // Outside, a gap marker, the entry ... the exit, a gap marker, outside.
  ASSERT_GE(kinds.size(), 8u);
  EXPECT_EQ(kinds[0], kSourceVertex);
  EXPECT_EQ(kinds[1], kGapMarker);
  EXPECT_EQ(kinds[2], kHullEntry);
  EXPECT_EQ(kinds[kinds.size() - 3], kHullExit);
  EXPECT_EQ(kinds[kinds.size() - 2], kGapMarker);
  EXPECT_EQ(kinds.back(), kSourceVertex);
  EXPECT_EQ(list->triangle, nullptr);
  EXPECT_EQ(list->z, 7.0);
  EXPECT_EQ(last_vertex(list.get())->z, 7.0);
  EXPECT_NEAR(list->next->next->x, 0.0, 1e-12);

  const std::vector<double> expected_inner = edge_crossings(tin, line, false);
  const std::vector<double> expected_all = edge_crossings(tin, line, true);
  ASSERT_EQ(inner.size(), expected_inner.size());
  for (std::size_t i = 0; i < inner.size(); ++i) EXPECT_NEAR(inner[i], expected_inner[i], 1e-9);
  ASSERT_EQ(all.size(), expected_all.size());
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_NEAR(all[i], expected_all[i], 1e-9);
  expect_stations_are_distances(list.get(), line);
}

TEST(SectionTest, ALineThatLeavesAndReentersHasGapMarkersOnBothSides) {
  PlanarTin tin;
  const std::vector<std::array<double, 2>> line = {{50, 50}, {120, 60}, {50, 80}};
  VertexList list = make_list({{50, 50, 0, 0}, {120, 60, 3.5, 0}, {50, 80, 0, 0}});
  TinLog log;
  ASSERT_TRUE(cut_with_tin(list.get(), tin.hull, log));
  const std::vector<const StationVertex*> all = vertices(list.get());
  auto gap = std::find_if(all.begin(), all.end(), [](const StationVertex* v) { return !v->triangle; });
  ASSERT_NE(gap, all.end());
  // ... exit, "w" copy of it, the outside vertex with its own z, "w" copy of the entry, entry ...
  EXPECT_EQ((*(gap - 2))->kind, kHullExit);
  EXPECT_EQ((*(gap - 1))->kind, kGapMarker);
  EXPECT_EQ((*(gap - 1))->x, (*(gap - 2))->x);
  EXPECT_EQ((*(gap - 1))->triangle, (*(gap - 2))->triangle);
  EXPECT_EQ((*gap)->z, 3.5);
  EXPECT_EQ((*(gap + 1))->kind, kGapMarker);
  EXPECT_EQ((*(gap + 2))->kind, kHullEntry);
  EXPECT_EQ((*(gap + 1))->station, (*(gap + 2))->station);
  EXPECT_NEAR((*(gap + 1))->z, plane((*(gap + 1))->x, (*(gap + 1))->y), 1e-9);
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const StationVertex* v) { return !v->triangle; }), 1);
  for (const StationVertex* v : all) {
    if (v->triangle) {
      EXPECT_NEAR(v->z, plane(v->x, v->y), 1e-9);
    }
  }
  EXPECT_EQ(
      std::count_if(all.begin(), all.end(), [](const StationVertex* v) { return v->kind == kEdgeCrossing; }),
      static_cast<long>(edge_crossings(tin, line, false).size()));
  expect_stations_are_distances(list.get(), line);
}

TEST(SectionTest, ALineOutsideComesBackUnchanged) {
  PlanarTin tin;
  VertexList list = make_list({{-20, -20, 1, 0}, {-5, 120, 2, 0}, {-30, 50, 3, 0}});
  TinLog log;
  ASSERT_TRUE(cut_with_tin(list.get(), tin.hull, log));
  const std::vector<const StationVertex*> all = vertices(list.get());
  ASSERT_EQ(all.size(), 3u);
  for (const StationVertex* v : all) {
    EXPECT_EQ(v->triangle, nullptr);
    EXPECT_EQ(v->kind, kSourceVertex);
  }
  EXPECT_EQ(all[1]->z, 2.0);
  // Too short to cut, or no TIN: nothing done.
  VertexList single = make_list({{10, 10, 0, 0}});
  EXPECT_FALSE(cut_with_tin(single.get(), tin.hull, log));
  EXPECT_FALSE(cut_with_tin(list.get(), DtmHull{}, log));
}

TEST(SectionTest, EveryHullEdgeClassifiesItsCrossingsTheFirstOneToo) {
  PlanarTin tin;
  const std::size_t n = tin.hull.size();
  for (std::size_t h = 0; h < n; ++h) {
    SCOPED_TRACE(h);
    const DtmPoint* a = tin.hull[h].point;
    const DtmPoint* b = tin.hull[(h + 1) % n].point;
    const double mx = (a->x + b->x) / 2, my = (a->y + b->y) / 2;
    // The hull runs clockwise: its inside lies to the right of each edge.
    const double ex = b->x - a->x, ey = b->y - a->y, l = std::hypot(ex, ey);
    const double rx = ey / l, ry = -ex / l;
    VertexList crossing = make_list({{mx - rx, my - ry, 0, 0}, {mx + rx, my + ry, 0, 0}});
    insert_hull_crossings(crossing.get(), tin.hull);
    ASSERT_EQ(vertex_count(crossing.get()), 3u);
    EXPECT_EQ(crossing->next->kind, kHullEntry);
    EXPECT_EQ(crossing->next->triangle, tin.hull[h].triangle);
    EXPECT_NEAR(crossing->next->station, 1.0, 1e-9);

    // A source vertex on the edge is classified in place and gets no twin.
    VertexList leaving = make_list({{mx + rx, my + ry, 0, 0}, {mx, my, 0, 0}, {mx - rx, my - ry, 0, 0}});
    insert_hull_crossings(leaving.get(), tin.hull);
    ASSERT_EQ(vertex_count(leaving.get()), 3u);
    EXPECT_EQ(leaving->next->kind, kSourceVertex + kHullExit);
    EXPECT_EQ(leaving->next->triangle, tin.hull[h].triangle);
  }
}

TEST(SectionTest, AnArcCutTwiceByAHullEdgeIsSplitOnItsCircle) {
  PlanarTin tin;
  // A half circle of radius 20 round (90, 40) that bulges out to x = 110.
  VertexList arc = make_list({{90, 20, 0, 1}, {90, 60, 0, 0}});
  const double length = last_vertex(arc.get())->station;
  insert_hull_crossings(arc.get(), tin.hull);
  const std::vector<const StationVertex*> all = vertices(arc.get());
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[1]->kind, kHullExit);
  EXPECT_EQ(all[2]->kind, kHullEntry);
  double angle = 0.0;
  for (const StationVertex* v : all) {
    if (v != all.back()) angle += 4 * std::atan(v->bulge);
    EXPECT_NEAR(std::hypot(v->x - 90.0, v->y - 40.0), 20.0, 1e-9);
  }
  EXPECT_NEAR(angle, std::numbers::pi, 1e-12);
  // x = 100 cuts the circle at 60 degrees either side of its east point.
  EXPECT_NEAR(all[1]->station, 20.0 * std::numbers::pi / 6.0, 1e-9);
  EXPECT_NEAR(all[2]->station, 20.0 * 5.0 * std::numbers::pi / 6.0, 1e-9);
  EXPECT_NEAR(all[3]->station, length, 1e-12);
}

TEST(SectionTest, ArcsAreHalvedUntilEveryPieceIsFlatEnough) {
  for (double limit : {0.0157, 0.0, -1.0, std::nan("")}) {
    SCOPED_TRACE(limit);
    VertexList arc = make_list({{0, 0, 0, 1}, {10, 0, 10, 0}});
    densify_arcs(arc.get(), limit);
    const std::vector<const StationVertex*> all = vertices(arc.get());
    EXPECT_EQ(all.size(), 33u);  // 32 pieces: the first count whose sagitta is small enough
    for (const StationVertex* v : all) {
      EXPECT_NEAR(std::hypot(v->x - 5.0, v->y), 5.0, 1e-9);
      if (v == all.back()) continue;
      const double c = std::hypot(v->next->x - v->x, v->next->y - v->y);
      EXPECT_LE(std::fabs(v->bulge) * c / 2, 0.0157);
      EXPECT_DOUBLE_EQ(v->bulge, all[0]->bulge);
    }
  }
  VertexList fixed = make_list({{0, 0, 5, 1}, {10, 0, 5, 0}});
  densify_arcs_to(fixed.get(), 0.1);
  const std::vector<const StationVertex*> all = vertices(fixed.get());
  EXPECT_EQ(all[1]->kind, kHullEntry);
  EXPECT_EQ(all[1]->z, 0.0);
  EXPECT_NEAR(all.back()->station - all[all.size() - 2]->station, 5.0 * std::numbers::pi / (all.size() - 1),
              1e-9);
}

// The count said before splitting is the count the split makes; a limit
// that would make more vertices than any list holds splits nothing.
TEST(SectionTest, ArcSplitsAreCountedBeforeTheyAreMade) {
  for (double limit : {0.0157, 0.3, 2.0, 1e-6}) {
    SCOPED_TRACE(limit);
    VertexList line =
        make_list({{0, 0, 0, 1}, {10, 0, 0, 0}, {20, 5, 0, -0.3}, {40, 5, 0, 2.5}, {41, 5, 0, 0}});
    const double counted = arc_split_count(line.get(), limit);
    EXPECT_EQ(densify_arcs(line.get(), limit), line.get());
    EXPECT_EQ(static_cast<double>(vertex_count(line.get())), counted);
  }
  VertexList arc = make_list({{0, 0, 0, 1}, {10, 0, 10, 0}});
  EXPECT_GT(arc_split_count(arc.get(), 1e-12), kMaxSplitVertices);
  EXPECT_EQ(densify_arcs(arc.get(), 1e-12), nullptr);
  EXPECT_EQ(densify_arcs_to(arc.get(), 1e-12), -1);
  EXPECT_EQ(vertex_count(arc.get()), 2u);
}

TEST(SectionTest, AWalkThatCannotGoOnEndsItsStretch) {
  PlanarTin tin;
  // After the line has left the surface, a vertex claims a triangle far
  // from it, where the walk finds no way on.
  VertexList list = make_list({{50, 50, 0, 0}, {150, 50, 0, 0}, {160, 60, 0, 0}, {170, 50, 0, 0}});
  list->next->next->triangle = find_triangle(tin.hull, 5, 95);
  TinLog log;
  ASSERT_TRUE(cut_with_tin(list.get(), tin.hull, log));
  EXPECT_GE(vertex_count(list.get()), 4u);

  // segment_exit says so directly.
  StationVertex v, w;
  v.x = 200, v.y = 200, w.x = 300, w.y = 200;
  EXPECT_EQ(segment_exit(*tin.hull[0].triangle, v, w).exit, SegmentExit::NoExit);
  w.x = 200;
  EXPECT_EQ(segment_exit(*tin.hull[0].triangle, v, w).exit, SegmentExit::ZeroLength);
}

TEST(SegmentIntersectionTest, FlagsSayWhereTheTwoMeet) {
  const struct {
    double a0[2], a1[2], b0[2], b1[2];
    int flags;
    double distance;
  } cases[] = {
      {{0, 0}, {10, 0}, {5, -5}, {5, 5}, 36, 5},        // inside both
      {{0, 0}, {10, 0}, {0, -5}, {0, 5}, 33, 0},        // at a0, inside the edge
      {{0, 0}, {10, 0}, {0, 0}, {0, 5}, 9, 0},          // a0 = b0
      {{0, 0}, {10, 0}, {10, 0}, {10, 5}, 10, 10},      // a1 = b0
      {{0, 0}, {10, 0}, {0, 5}, {0, 0}, 17, 0},         // a0 = b1
      {{0, 0}, {10, 0}, {10, 5}, {10, 0}, 18, 10},      // a1 = b1
      {{0, 0}, {10, 0}, {10, 0}, {0, 0}, 27 + 64, 10},  // the same segment reversed
      {{0, 0}, {10, 0}, {4, 0}, {20, 0}, 12 + 64, 4},   // overlapping, b0 inside a
      {{0, 0}, {10, 0}, {0, 1}, {10, 1}, 64, 0},        // parallel apart
      {{0, 0}, {10, 0}, {20, -5}, {20, 5}, 0, 0},       // beyond a1
      {{0, 0}, {10, 0}, {5, 0}, {5, 5}, 12, 5},         // through the edge's start
      {{0, 0}, {10, 0}, {5, -5}, {5, 0}, 0, 0},         // through its end: the next edge's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    double point[2] = {0, 0}, cross = 0, distance = 0;
    EXPECT_EQ(intersect_segments_flags(c.a0, c.a1, c.b0, c.b1, point, &cross, &distance), c.flags);
    if (c.flags & ~kParallel) {
      EXPECT_NEAR(distance, c.distance, 1e-12);
    }
  }
  double p[2];
  EXPECT_EQ(intersect_segments_flags(nullptr, p, p, p, p, nullptr, nullptr), -1);
}

TEST(SegmentIntersectionTest, SectorsAndTangents) {
  const double apex[2] = {0, 0}, from[2] = {-1, 0}, to[2] = {1, 0};
  const double below[2] = {0, -1}, above[2] = {0, 1}, along[2] = {2, 0}, back[2] = {-2, 0};
  EXPECT_EQ(direction_in_sector(apex, from, to, below), 1);
  EXPECT_EQ(direction_in_sector(apex, from, to, above), 0);
  EXPECT_EQ(direction_in_sector(apex, from, to, along), 5);
  EXPECT_EQ(direction_in_sector(apex, from, to, back), 3);
  double t[2];
  const double p0[2] = {0, 0}, p1[2] = {10, 0};
  arc_end_tangent(p0, p1, 1.0, t);
  EXPECT_NEAR(t[0], 0.0, 1e-12);
  EXPECT_NEAR(t[1], 1.0, 1e-12);
  arc_tangent_at(p0, p1, 1.0, 0.5, t);
  EXPECT_NEAR(t[0], 1.0, 1e-12);
}

}  // namespace
}  // namespace ov::terrain
