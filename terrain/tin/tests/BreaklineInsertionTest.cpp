#include "terrain/tin/BreaklineInsertion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "terrain/tin/BoundaryRing.h"
#include "terrain/tin/SweepTriangulation.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinNavigation.h"
#include "terrain/tin/TinValidity.h"
#include "terrain/tin/tests/TinFixtures.h"

namespace ov::terrain {
namespace {

using testing::make_line;
using testing::PointSet;
using Lines = std::vector<std::unique_ptr<DtmLine>>;

DtmTriangleArray triangulate(PointSet& set) {
  std::vector<DtmPoint*> points = set.sorted();
  TinLog log;
  auto tin = triangulate_points(points, log);
  EXPECT_TRUE(tin);
  number_triangles(*tin);
  return std::move(*tin);
}

// Every record field, to tell whether a TIN changed at all.
struct Snapshot {
  explicit Snapshot(const DtmTriangleArray& tin) : records(tin.triangles().begin(), tin.triangles().end()) {}
  bool same_as(const DtmTriangleArray& tin) const {
    if (tin.count() != records.size()) return false;
    for (std::size_t i = 0; i < records.size(); ++i) {
      const DtmTriangle& a = records[i];
      const DtmTriangle& b = tin.triangles()[i];
      if (a.element_id != b.element_id || a.codes != b.codes || a.corners != b.corners ||
          a.neighbours != b.neighbours)
        return false;
    }
    return true;
  }
  std::vector<DtmTriangle> records;
};

// The grid point at column i, row j of a grid made with add_grid.
DtmPoint* at(PointSet& set, int columns, int i, int j) { return set.made()[j * columns + i]; }

void expect_segments_are_edges(const DtmTriangleArray& tin, const Lines& lines) {
  for (const auto& line : lines)
    for (std::size_t i = 0; i < line->segment_count(); ++i) {
      const DtmPoint* a = line->vertices[i].point;
      const DtmPoint* b = line->vertices[line->next_vertex(i)].point;
      EXPECT_TRUE(testing::has_edge(tin, a, b, line->kind))
          << "segment " << a->element_id << "-" << b->element_id << " of a line of kind " << int(line->kind);
    }
}

// Lines in separate horizontal bands, each running west to east through the
// random points of its band: none crosses another or itself.
TEST(BreaklineInsertion, LinesBecomeEdgesWithTheirKindAndTheRestStaysDelaunay) {
  PointSet set;
  testing::add_random(set, 3000, 21);
  DtmTriangleArray tin = triangulate(set);
  const std::size_t count = tin.count();

  Lines lines;
  for (int band = 0; band < 6; ++band) {
    std::vector<DtmPoint*> through;
    for (DtmPoint* p : set.made())
      if (p->y > band * 150.0 + 40.0 && p->y < band * 150.0 + 60.0) through.push_back(p);
    std::sort(through.begin(), through.end(), [](auto* a, auto* b) { return a->x < b->x; });
    std::vector<DtmPoint*> sparse;
    for (std::size_t i = 0; i < through.size(); i += 3) sparse.push_back(through[i]);
    lines.push_back(make_line(sparse, band % 2 ? kInterpolationLine : kBreakline));
  }
  TinLog log;
  ASSERT_TRUE(insert_breaklines(tin, lines, log)) << ::testing::PrintToString(log.texts(TinEventKind::Alert));
  std::string problem;
  EXPECT_TRUE(is_valid(tin, &problem, TinCheck::ConstrainedDelaunay)) << problem;
  expect_segments_are_edges(tin, lines);
  // Records are reused: same count, ids still 1 to n.
  ASSERT_EQ(tin.count(), count);
  for (std::size_t i = 1; i <= count; ++i) EXPECT_EQ(tin.slot(i)->element_id, i);
}

bool segments_cross(const DtmPoint* a, const DtmPoint* b, const DtmPoint* c, const DtmPoint* d) {
  if (a == c || a == d || b == c || b == d) return false;
  auto side = [](const DtmPoint* p, const DtmPoint* q, const DtmPoint* r) {
    return testing::orient(*p, *q, *r);
  };
  return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// Edges with a code that lie on no segment of the lines.
std::size_t stray_coded_edges(const DtmTriangleArray& tin, const Lines& lines) {
  std::set<std::pair<const DtmPoint*, const DtmPoint*>> segments;
  for (const auto& line : lines)
    for (std::size_t i = 0; i < line->segment_count(); ++i)
      segments.insert(
          std::minmax<const DtmPoint*>(line->vertices[i].point, line->vertices[line->next_vertex(i)].point));
  std::size_t stray = 0;
  for (const DtmTriangle& t : tin.triangles())
    for (int i = 0; i < 3; ++i)
      if (t.codes[i] != kPlainEdge &&
          !segments.count(std::minmax<const DtmPoint*>(t.corners[i], t.corners[edge_end(i)])))
        ++stray;
  return stray;
}

// Long random segments that share no point cut deep, ragged polygons out
// of the TIN; each must come back as a valid, constrained Delaunay TIN.
// Often a segment passes round a point on both sides, which leaves an edge
// inside the cut area that belongs to no line and must stay plain.
TEST(BreaklineInsertion, ManyLongRandomSegments) {
  for (std::size_t n : {100u, 800u})
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(::testing::Message() << n << " points, seed " << seed);
      PointSet set;
      testing::add_random(set, n, 100 + seed);
      DtmTriangleArray tin = triangulate(set);
      Lines lines;
      std::vector<std::pair<DtmPoint*, DtmPoint*>> taken;
      for (std::size_t k = 0; k + 1 < set.made().size() && taken.size() < 40; k += 2) {
        DtmPoint* a = set.made()[k];
        DtmPoint* b = set.made()[k + 1];
        bool free = true;
        for (auto [c, d] : taken)
          free = free && !segments_cross(a, b, c, d) && a != c && a != d && b != c && b != d;
        if (!free) continue;
        taken.emplace_back(a, b);
        lines.push_back(make_line({a, b}, taken.size() % 2 ? kBreakline : kInterpolationLine));
      }
      TinLog log;
      ASSERT_TRUE(insert_breaklines(tin, lines, log))
          << ::testing::PrintToString(log.texts(TinEventKind::Alert));
      std::string problem;
      ASSERT_TRUE(is_valid(tin, &problem, TinCheck::ConstrainedDelaunay)) << problem;
      expect_segments_are_edges(tin, lines);
      EXPECT_EQ(stray_coded_edges(tin, lines), 0u);
    }
}

// On a grid every square is co-circular; lines between grid points that
// meet no other grid point on the way.
TEST(BreaklineInsertion, GridLinesOfBothKinds) {
  PointSet set;
  testing::add_grid(set, 30, 30);
  DtmTriangleArray tin = triangulate(set);
  Lines lines;
  lines.push_back(make_line({at(set, 30, 0, 0), at(set, 30, 29, 10)}, kBreakline));
  lines.push_back(
      make_line({at(set, 30, 0, 12), at(set, 30, 29, 29), at(set, 30, 2, 27)}, kInterpolationLine));
  TinLog log;
  ASSERT_TRUE(insert_breaklines(tin, lines, log));
  std::string problem;
  EXPECT_TRUE(is_valid(tin, &problem, TinCheck::ConstrainedDelaunay)) << problem;
  expect_segments_are_edges(tin, lines);
}

TEST(BreaklineInsertion, SegmentThatIsAnEdgeOnlyTakesTheCodeOnBothSides) {
  PointSet set;
  testing::add_grid(set, 6, 6);
  DtmTriangleArray tin = triangulate(set);
  Snapshot before(tin);
  DtmPoint* a = at(set, 6, 2, 3);
  DtmPoint* b = at(set, 6, 3, 3);
  Lines lines;
  lines.push_back(make_line({a, b}, kBreakline));
  TinLog log;
  ASSERT_TRUE(insert_breaklines(tin, lines, log));
  int sides = 0;
  for (std::size_t i = 0; i < tin.count(); ++i) {
    DtmTriangle t = tin.triangles()[i];
    const DtmTriangle& old = before.records[i];
    if (int edge = edge_index_any(a, b, &t)) {
      EXPECT_EQ(t.codes[edge - 1], kBreakline);
      t.codes[edge - 1] = kPlainEdge;
      ++sides;
    }
    EXPECT_EQ(t.codes, old.codes);
    EXPECT_EQ(t.corners, old.corners);
    EXPECT_EQ(t.neighbours, old.neighbours);
  }
  EXPECT_EQ(sides, 2);
}

// A survey point on a segment stops the insertion: the marker and the
// message go to the log, and the TIN is as it was, also the part the
// earlier line had already changed.
TEST(BreaklineInsertion, PointOnASegmentAbortsAndLeavesTheTinAsItWas) {
  PointSet set;
  testing::add_grid(set, 10, 10, 1.0, 100.0, 200.0);
  DtmTriangleArray tin = triangulate(set);
  Snapshot before(tin);
  Lines lines;
  lines.push_back(make_line({at(set, 10, 0, 0), at(set, 10, 9, 4)}, kBreakline));
  lines.push_back(make_line({at(set, 10, 1, 5), at(set, 10, 7, 8)}, kBreakline));  // through (3, 6)
  TinLog log;
  EXPECT_FALSE(insert_breaklines(tin, lines, log));
  EXPECT_TRUE(before.same_as(tin));

  const std::string text =
      "\nTiangulation abgebrochen.\nPunkt bei 103.000000 206.000000 liegt auf Bruchlinie!\n"
      "Entfernen sie den Punkt oder zeichnen Sie die Bruchlinie neu.\nAbbruch";
  EXPECT_EQ(log.texts(TinEventKind::Message), std::vector<std::string>{text});
  EXPECT_EQ(log.texts(TinEventKind::Alert), std::vector<std::string>{text});
  auto markers = log.markers();
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0].layer, "RLFERROR");
  EXPECT_EQ(markers[0].x, 103.0);
  EXPECT_EQ(markers[0].y, 206.0);
  EXPECT_EQ(markers[0].radius, 5.0);
  EXPECT_EQ(markers[0].colour, 1);
  ASSERT_EQ(log.events().front().kind, TinEventKind::Zoom);
  EXPECT_EQ(log.events().front().x, 93.0);
  EXPECT_EQ(log.events().front().y2, 216.0);
}

// A line crossing an earlier one would tear out its constrained edge: the
// crossing is reported with a marker where the two meet, and nothing changes.
TEST(BreaklineInsertion, CrossingLinesAbortWithAMarkerAtTheCrossing) {
  PointSet set;
  testing::add_grid(set, 30, 30);
  DtmTriangleArray tin = triangulate(set);
  Snapshot before(tin);
  Lines lines;
  lines.push_back(make_line({at(set, 30, 0, 0), at(set, 30, 29, 10)}, kBreakline));
  lines.push_back(make_line({at(set, 30, 3, 25), at(set, 30, 27, 2)}, kInterpolationLine));
  TinLog log;
  EXPECT_FALSE(insert_breaklines(tin, lines, log));
  EXPECT_TRUE(before.same_as(tin));

  auto markers = log.markers();
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0].layer, "RLFERROR");
  // y = 10x/29 meets y = 25 - 23(x - 3)/24.
  const double x = (25.0 + 23.0 * 3.0 / 24.0) / (10.0 / 29.0 + 23.0 / 24.0);
  EXPECT_NEAR(markers[0].x, x, 1e-9);
  EXPECT_NEAR(markers[0].y, 10.0 * x / 29.0, 1e-9);
  auto alerts = log.texts(TinEventKind::Alert);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].rfind("\nTriangulation abgebrochen.\nLinien kreuzen sich bei ", 0), 0u) << alerts[0];
}

// Around a point with 1500 triangles: lines from it to points all round
// (far more turns from the fan's start than any fixed bound would allow),
// and a chord cutting through 350 of its triangles between two of them.
TEST(BreaklineInsertion, WorksAroundAVertexOfHighDegree) {
  PointSet set;
  DtmPoint* centre = set.add(0, 0);
  const int ring = 1500;
  for (int i = 0; i < ring; ++i) {
    double a = 2.0 * M_PI * (i + 0.5) / ring;
    set.add(1000.0 * std::cos(a), 1000.0 * std::sin(a));
  }
  DtmTriangleArray tin = triangulate(set);
  auto ring_point = [&](int i) { return set.made()[1 + i]; };
  Lines lines;
  for (int i : {0, 375, 700, 750, 1125, 1499})
    lines.push_back(make_line({centre, ring_point(i)}, kBreakline));
  lines.push_back(make_line({ring_point(765), ring_point(1115)}, kInterpolationLine));
  TinLog log;
  ASSERT_TRUE(insert_breaklines(tin, lines, log))
      << ::testing::PrintToString(log.texts(TinEventKind::Message))
      << ::testing::PrintToString(log.texts(TinEventKind::Alert));
  std::string problem;
  EXPECT_TRUE(is_valid(tin, &problem, TinCheck::ConstrainedDelaunay)) << problem;
  expect_segments_are_edges(tin, lines);
}

// An L-shaped boundary: the points are those inside it, the boundary's
// edges carry code 5 with nothing beyond, and the triangles left cover the
// inside exactly (their areas add up to the boundary's).
TEST(BreaklineInsertion, BoundaryCutLeavesExactlyTheInside) {
  PointSet set;
  testing::add_random(set, 1500, 31, 100.0);
  std::vector<DtmPoint*> corners = {set.add(0, 0),   set.add(100, 0),  set.add(100, 40),
                                    set.add(40, 40), set.add(40, 100), set.add(0, 100)};
  DtmLineSet lines;
  lines.lines.push_back(make_line(corners, kBoundaryLine, true));
  TinLog log;
  select_inside_points(set.made(), lines, log);
  ASSERT_TRUE(lines.inside);
  auto tin = triangulate_points(*lines.inside, log);
  ASSERT_TRUE(tin);
  number_triangles(*tin);
  const std::size_t before = tin->count();

  ASSERT_TRUE(insert_breaklines(*tin, lines.lines, log));
  std::string problem;
  EXPECT_TRUE(is_valid(*tin, &problem, TinCheck::ConstrainedDelaunay)) << problem;
  EXPECT_LT(tin->count(), before);
  for (std::size_t i = 1; i <= tin->count(); ++i) EXPECT_EQ(tin->slot(i)->element_id, i);

  const DtmLine& boundary = *lines.lines.front();
  EXPECT_LT(ring_area(boundary), 0.0);  // made clockwise
  double area = 0.0;
  for (const DtmTriangle& t : tin->triangles()) {
    area += testing::orient(*t.corners[0], *t.corners[1], *t.corners[2]) / 2.0;
    double cx = (t.corners[0]->x + t.corners[1]->x + t.corners[2]->x) / 3.0;
    double cy = (t.corners[0]->y + t.corners[1]->y + t.corners[2]->y) / 3.0;
    EXPECT_EQ(point_in_ring(cx, cy, boundary, nullptr, 0), 1);
  }
  EXPECT_NEAR(area, 100.0 * 100.0 - 60.0 * 60.0, 1e-6);
  for (std::size_t i = 0; i < boundary.vertices.size(); ++i) {
    const DtmPoint* a = boundary.vertices[i].point;
    const DtmPoint* b = boundary.vertices[(i + 1) % boundary.vertices.size()].point;
    EXPECT_TRUE(testing::has_edge(*tin, a, b, kBoundaryEdge));
  }
  for (const DtmTriangle& t : tin->triangles())
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.neighbours[i] == nullptr, t.codes[i] == kBoundaryEdge);
}

// A breakline through the notch of an L-shaped boundary leaves the TIN.
TEST(BreaklineInsertion, SegmentLeavingTheTinAbortsWithTheUnresolvedMarker) {
  PointSet set;
  testing::add_grid(set, 11, 11, 10.0);
  auto p = [&](int i, int j) { return at(set, 11, i, j); };
  DtmLineSet lines;
  lines.lines.push_back(
      make_line({p(0, 0), p(10, 0), p(10, 4), p(4, 4), p(4, 10), p(0, 10)}, kBoundaryLine, true));
  lines.lines.push_back(make_line({p(9, 1), p(1, 8)}, kBreakline));
  TinLog log;
  select_inside_points(set.made(), lines, log);
  auto tin = triangulate_points(*lines.inside, log);
  ASSERT_TRUE(tin);
  Snapshot before(*tin);
  EXPECT_FALSE(insert_breaklines(*tin, lines.lines, log));
  EXPECT_TRUE(before.same_as(*tin));
  EXPECT_EQ(
      log.texts(TinEventKind::Alert),
      std::vector<std::string>{"Fehler in Triangulation 78114\nBruchlinie konnte nicht aufgelöst werden."});
  auto markers = log.markers();
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0].layer, "VIVUDADOVEDOR");
  EXPECT_EQ(markers[0].radius, 10.0);
  auto messages = log.texts(TinEventKind::Message);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().rfind("\nEs wurde eine Fehlermarke an der Koordinate ", 0), 0u);
}

TEST(BreaklineInsertion, NoLinesOrNoTrianglesIsNotAnError) {
  PointSet set;
  testing::add_grid(set, 3, 3);
  DtmTriangleArray tin = triangulate(set);
  Lines none;
  TinLog log;
  EXPECT_TRUE(insert_breaklines(tin, none, log));
  EXPECT_EQ(log.texts(TinEventKind::Message), std::vector<std::string>{"\nKeine Bruchlinien"});
}

TEST(BreaklineInsertion, LinkAndMoveKeepLinksSymmetric) {
  PointSet set;
  testing::add_grid(set, 3, 3);
  DtmTriangleArray tin = triangulate(set);
  TinLog log;
  // Moving a triangle into a spare record re-points its neighbours.
  DtmTriangleArray spare(1);
  spare.slot(1)->element_id = 99;
  DtmTriangle* source = tin.slot(4);
  DtmTriangle copy = *source;
  ASSERT_TRUE(move_tri(spare.slot(1), source, log));
  EXPECT_EQ(spare.slot(1)->element_id, 99u);
  EXPECT_EQ(spare.slot(1)->corners, copy.corners);
  for (DtmTriangle* neighbour : copy.neighbours) {
    if (neighbour) {
      EXPECT_NE(std::find(neighbour->neighbours.begin(), neighbour->neighbours.end(), spare.slot(1)),
                neighbour->neighbours.end());
    }
  }
  EXPECT_FALSE(move_tri(spare.slot(1), spare.slot(1), log));
  EXPECT_EQ(log.texts(TinEventKind::Message).back(), "\nUngültige  Referenz in move_tri");

  // Two triangles without a common edge are not linked.
  DtmTriangle* far_apart[2] = {nullptr, nullptr};
  for (DtmTriangle& t : tin.triangles())
    for (DtmTriangle& u : tin.triangles()) {
      bool shared = false;
      for (DtmPoint* c : t.corners) shared = shared || corner_index(c, &u) >= 0;
      if (!shared) {
        far_apart[0] = &t;
        far_apart[1] = &u;
      }
    }
  ASSERT_TRUE(far_apart[0]);
  EXPECT_FALSE(link_triangles(far_apart[0], far_apart[1], kBreaklineEdge, log));
  EXPECT_NE(log.texts(TinEventKind::Message).back().find("Keine identischen Punkte gefunden!"),
            std::string::npos);
}

}  // namespace
}  // namespace ov::terrain
