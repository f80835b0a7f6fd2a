#include "terrain/tin/SweepTriangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "terrain/tin/NeighbourLists.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinNavigation.h"
#include "terrain/tin/TinValidity.h"
#include "terrain/tin/tests/TinFixtures.h"

namespace ov::terrain {
namespace {

using testing::PointFixture;
using testing::PointSet;

std::optional<DtmTriangleArray> sweep(std::vector<DtmPoint*>& sorted, TinLog& log,
                                      std::vector<DuplicatePoint>* duplicates = nullptr) {
  return triangulate_points(sorted, log, duplicates);
}

// Every fixture in general or degenerate position must come out a valid,
// complete Delaunay triangulation of its convex hull, in the documented
// order. For n points of which h lie on the hull, a triangulation of the
// convex hull has T = 2n - h - 2 triangles and E = 3n - h - 3 edges; the
// sweep's own count is T = E - n + 1. All three are checked.
TEST(SweepTriangulation, FixturesGiveCompleteDelaunayTinsInTheDocumentedOrder) {
  const PointFixture fixtures[] = {
      {"random", [](PointSet& s) { testing::add_random(s, 3000, 11); }},
      {"random, survey coordinates",
       [](PointSet& s) {
         testing::add_random(s, 2000, 12, 500.0);
         for (DtmPoint* p : s.made()) {
           p->x += 4'500'000.0;
           p->y += 5'600'000.0;
         }
       }},
      {"grid", [](PointSet& s) { testing::add_grid(s, 40, 30); }},
      {"grid of tenths", [](PointSet& s) { testing::add_grid(s, 25, 25, 0.1, 1000.3, 2000.7); }},
      {"clustered", [](PointSet& s) { testing::add_clustered(s, 4000, 13); }},
      {"grid rows and points in sevenths",
       [](PointSet& s) {
         testing::add_grid(s, 3, 3, 10.0);
         const double sevenths[][2] = {{6, 7},    {0, 10},   {3, 47},  {4, 53},
                                       {17, 109}, {19, 113}, {8, 139}, {9, 168}};
         for (const auto& p : sevenths) s.add(p[0], p[1] / 7.0);
       }},
      {"random and grid mixed",
       [](PointSet& s) {
         testing::add_grid(s, 15, 15, 10.0);
         testing::add_random(s, 500, 14, 140.0);
       }},
  };
  for (const PointFixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    PointSet set;
    fixture.make(set);
    std::vector<DtmPoint*> points = set.sorted();
    TinLog log;
    auto tin = sweep(points, log);
    ASSERT_TRUE(tin);
    std::string problem;
    EXPECT_TRUE(is_valid(*tin, &problem, TinCheck::ConstrainedDelaunay)) << problem;
    EXPECT_EQ(testing::output_order_problem(*tin, points), "");

    const std::size_t n = points.size();
    const std::size_t h = testing::hull_edge_count(*tin);
    const std::size_t e = testing::edge_count(*tin);
    EXPECT_EQ(testing::vertex_count(*tin), n);
    EXPECT_EQ(tin->count(), e - n + 1);
    EXPECT_EQ(tin->count(), 2 * n - h - 2);
    EXPECT_EQ(e, 3 * n - h - 3);
    EXPECT_TRUE(log.empty());
  }
}

// Points in general position have one Delaunay triangulation; a brute-force
// search over all triples finds it independently.
TEST(SweepTriangulation, MatchesBruteForceDelaunayInGeneralPosition) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    PointSet set;
    testing::add_random(set, 10 + 3 * seed, seed);
    std::vector<DtmPoint*> points = set.sorted();
    TinLog log;
    auto tin = sweep(points, log);
    ASSERT_TRUE(tin);
    EXPECT_EQ(testing::triangle_set(*tin), testing::brute_force_delaunay(points));
  }
}

TEST(SweepTriangulation, TooFewOrCollinearPointsGiveNoTriangles) {
  const PointFixture fixtures[] = {
      {"none", [](PointSet&) {}},
      {"one", [](PointSet& s) { s.add(1, 1); }},
      {"two", [](PointSet& s) { s.add(1, 1), s.add(2, 5); }},
      {"diagonal line",
       [](PointSet& s) {
         for (int i = 0; i < 20; ++i) s.add(i, 2 * i);
       }},
      {"horizontal line",
       [](PointSet& s) {
         for (int i = 0; i < 20; ++i) s.add(20 - i, 7);
       }},
      {"one spot",
       [](PointSet& s) {
         for (int i = 0; i < 5; ++i) s.add(3, 3);
       }},
  };
  for (const PointFixture& fixture : fixtures)
    for (SweepKind kind : {SweepKind::Rows, SweepKind::Radial}) {
      SCOPED_TRACE(::testing::Message() << fixture.name << (kind == SweepKind::Rows ? ", rows" : ", radial"));
      PointSet set;
      fixture.make(set);
      std::vector<DtmPoint*> points = set.sorted();
      TinLog log;
      auto tin = triangulate_points(points, log, nullptr, kind);
      ASSERT_TRUE(tin);
      EXPECT_EQ(tin->count(), 0u);
    }
}

// Four points on one circle: the fourth point lies on the circle of the
// first triangle, not inside it, so the diagonal the sweep drew stays.
TEST(SweepTriangulation, CoCircularPointsKeepTheSweepsDiagonal) {
  PointSet set;
  DtmPoint* east = set.add(1, 0);
  DtmPoint* north = set.add(0, 1);
  DtmPoint* west = set.add(-1, 0);
  DtmPoint* south = set.add(0, -1);
  std::vector<DtmPoint*> points = set.sorted();
  TinLog log;
  auto tin = sweep(points, log);
  ASSERT_TRUE(tin);
  ASSERT_EQ(tin->count(), 2u);
  EXPECT_TRUE(testing::has_edge(*tin, west, east, kPlainEdge));
  EXPECT_FALSE(testing::has_edge(*tin, north, south, kPlainEdge));
}

// The sweep needs equal-y runs in ascending x, the order sort_points_yx
// makes (y values within 1e-7 evened out first); it refuses anything else
// rather than build a broken TIN.
TEST(SweepTriangulation, SortOrderIsAscendingYThenAscendingX) {
  PointSet set;
  DtmPoint* a = set.add(1, 5.0);
  DtmPoint* b = set.add(3, 5.00000005);
  DtmPoint* c = set.add(2, 5.0);
  std::vector<DtmPoint*> points = set.sorted();
  EXPECT_EQ(points, (std::vector<DtmPoint*>{a, c, b}));
  EXPECT_EQ(b->y, 5.0);

  PointSet rows;
  testing::add_grid(rows, 5, 4);
  std::vector<DtmPoint*> descending = rows.sorted();
  for (std::size_t row = 0; row < 4; ++row)
    std::reverse(descending.begin() + row * 5, descending.begin() + row * 5 + 5);
  TinLog log;
  EXPECT_FALSE(sweep(descending, log));
  EXPECT_EQ(log.texts(TinEventKind::Message),
            std::vector<std::string>{"\nPunkte nicht nach y und x sortiert."});
}

// A point at the plan position of another stays out of the TIN (listed as a
// duplicate); the rest is triangulated as if it were not there. Joined to
// its twin alone, it would have cut the TIN above it off from the rest.
TEST(SweepTriangulation, DuplicatePointsAreLeftOutAndListed) {
  PointSet set;
  testing::add_grid(set, 5, 5);
  DtmPoint* twin = set.made()[12];  // (2, 2)
  DtmPoint* copy = set.add(2, 2, 50.0);
  DtmPoint* copy2 = set.add(2, 2, 60.0);
  std::vector<DtmPoint*> points = set.sorted();
  TinLog log;
  std::vector<DuplicatePoint> duplicates;
  auto tin = sweep(points, log, &duplicates);
  ASSERT_TRUE(tin);
  std::string problem;
  EXPECT_TRUE(is_valid(*tin, &problem, TinCheck::ConstrainedDelaunay)) << problem;
  EXPECT_EQ(tin->count(), 32u);
  EXPECT_EQ(testing::vertex_count(*tin), 25u);
  EXPECT_EQ(testing::hull_edge_count(*tin), 16u);
  ASSERT_EQ(duplicates.size(), 2u);
  EXPECT_EQ(duplicates[0].point, copy);
  EXPECT_EQ(duplicates[0].kept, twin);
  EXPECT_EQ(duplicates[1].point, copy2);
  EXPECT_EQ(duplicates[1].kept, twin);
}

// Survey data measures a point twice: the copies lie a hair apart, at
// coordinates of about 10^6 where the predicates cannot tell such a pair
// from one point. Near twins are left out and listed like exact twins, and
// the rest is a complete triangulation of its convex hull (no holes), for
// offsets from 1e-13 to 1e-6 m in many directions, on jittered grids.
TEST(SweepTriangulation, NearTwinsAreLeftOutAndTheRestCoversTheHull) {
  const double bases[][2] = {{4'500'000.0, 5'600'000.0}, {650'000.0, 5'300'000.0}, {0.0, 0.0}};
  int cases = 0;
  for (const auto& base : bases) {
    // Up to a micrometre the copies are twins; from a tenth of a
    // millimetre on they are points of their own.
    for (double offset : {1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-4, 1e-3, 1e-2}) {
      for (int direction = 0; direction < 8; ++direction) {
        SCOPED_TRACE(::testing::Message()
                     << "base " << base[0] << " offset " << offset << " direction " << direction);
        std::mt19937 rng(static_cast<unsigned>(++cases));
        std::uniform_real_distribution<double> jitter(-3.0, 3.0);
        PointSet set;
        for (int row = 0; row < 9; ++row)
          for (int column = 0; column < 9; ++column)
            set.add(base[0] + 10.0 * column + jitter(rng), base[1] + 10.0 * row + jitter(rng), 100.0);
        // Twins of an inner point, a corner and a point on the hull's edge.
        const double angle = direction * 0.7853981633974483 + 0.1;
        for (std::size_t of : {40u, 0u, 4u, 80u, 31u}) {
          const DtmPoint* p = set.made()[of];
          set.add(p->x + offset * std::cos(angle), p->y + offset * std::sin(angle), 101.0);
        }
        std::vector<DtmPoint*> points = set.sorted();
        TinLog log;
        std::vector<DuplicatePoint> duplicates;
        auto tin = sweep(points, log, &duplicates);
        ASSERT_TRUE(tin);
        EXPECT_EQ(duplicates.size(), offset < 1e-5 ? 5u : 0u);
        const std::size_t n = set.size() - duplicates.size();
        const std::size_t h = testing::hull_edge_count(*tin);
        std::string problem;
        EXPECT_TRUE(is_valid(*tin, &problem)) << problem;
        EXPECT_EQ(testing::vertex_count(*tin), n);
        EXPECT_EQ(tin->count(), 2 * n - h - 2);
      }
    }
  }
}

// Millimetre-rounded survey points: a new point far away sees two hull
// points of equal y 12 mm apart almost edge-on (the sine of the angle is
// about 5e-11). The walk must still join the nearer one, or the hull keeps a
// dent, every later walk stops there, and the TIN has a hole along the row.
TEST(SweepTriangulation, NearlyCollinearHullPointsAreJoined) {
  PointSet set;
  const double positions[][2] = {{0, 0},     {1000, 0},          {500, 100},         {10, 200},
                                 {990, 210}, {905.704, 224.258}, {905.716, 224.258}, {37.246, 224.261},
                                 {0, 1000},  {1000, 1000},       {500, 600}};
  for (const auto& p : positions) set.add(p[0], p[1]);
  std::vector<DtmPoint*> points = set.sorted();
  TinLog log;
  auto tin = sweep(points, log);
  ASSERT_TRUE(tin) << ::testing::PrintToString(log.texts(TinEventKind::Message));
  std::string problem;
  EXPECT_TRUE(is_valid(*tin, &problem, TinCheck::ConstrainedDelaunay)) << problem;
  EXPECT_EQ(testing::output_order_problem(*tin, points), "");
  const std::size_t n = points.size();
  EXPECT_EQ(testing::vertex_count(*tin), n);
  EXPECT_EQ(tin->count(), 2 * n - testing::hull_edge_count(*tin) - 2);
}

// The sweep's check of its own result, on the TINs a faulty sweep could
// hand back. Counting alone passes a notch cut from the hull (one triangle
// and one hull edge fewer, two hull edges more), so the area decides there.
TEST(SweepTriangulation, TheSelfCheckFindsHolesNotchesAndMissingPoints) {
  PointSet set;
  testing::add_grid(set, 4, 4, 10.0);
  std::vector<DtmPoint*> points = set.sorted();
  TinLog log;
  auto tin = sweep(points, log);
  ASSERT_TRUE(tin);
  const std::vector<bool> none_left_out(points.size(), false);
  ASSERT_TRUE(covers_hull(*tin, points, none_left_out));

  auto hull_edges = [](const DtmTriangle& t) {
    return std::count(t.neighbours.begin(), t.neighbours.end(), nullptr);
  };
  auto all_but = [&](auto skip) {
    std::vector<const DtmTriangle*> kept;
    bool skipped = false;
    for (const DtmTriangle& t : tin->triangles()) {
      if (!skipped && skip(t)) {
        skipped = true;
        continue;
      }
      kept.push_back(&t);
    }
    EXPECT_TRUE(skipped);
    return testing::copy_of(kept);
  };
  auto whole = [&] {
    std::vector<const DtmTriangle*> kept;
    for (const DtmTriangle& t : tin->triangles()) kept.push_back(&t);
    return testing::copy_of(kept);
  };
  std::vector<bool> corner_left_out = none_left_out;
  corner_left_out[0] = true;  // the lowest point in the sweep's order, a corner of the grid
  // A point above the grid that the TIN does not reach and nobody left out.
  DtmPoint above;
  above.x = 15.0;
  above.y = 50.0;
  std::vector<DtmPoint*> with_above = points;
  with_above.push_back(&above);
  const std::vector<bool> none_of_17_left_out(with_above.size(), false);
  struct Case {
    const char* what;
    DtmTriangleArray triangles;
    const std::vector<DtmPoint*>& points;
    const std::vector<bool>& left_out;
  };
  Case cases[] = {
      {"an inner triangle missing: a hole", all_but([&](const DtmTriangle& t) { return hull_edges(t) == 0; }),
       points, none_left_out},
      {"a triangle on one hull edge missing: a notch",
       all_but([&](const DtmTriangle& t) { return hull_edges(t) == 1; }), points, none_left_out},
      {"a point the TIN does not reach", whole(), with_above, none_of_17_left_out},
      {"a corner the TIN uses counted as left out", whole(), points, corner_left_out},
  };
  for (Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_FALSE(covers_hull(k.triangles, k.points, k.left_out));
  }
  EXPECT_TRUE(covers_hull(whole(), points, none_left_out));
}

// The figures the listing sums for the check as it makes the triangles,
// against a hand calculation and a count of the finished records: a square
// of side 10 at survey coordinates split by the diagonal 1-2, and the same
// with a fifth point above it (the third point's edge to it on the hull).
TEST(SweepTriangulation, ListingSumsTheAreaAndHullEdgesOfItsTriangles) {
  struct Case {
    const char* what;
    int points;
    double doubled_area;
    std::size_t hull_edges;
  };
  const Case cases[] = {{"a square", 4, 200.0, 4}, {"a square and a point above", 5, 300.0, 5}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    PointSet set;
    set.add(4500000.0, 5300000.0);
    set.add(4500010.0, 5300000.0);
    set.add(4500000.0, 5300010.0);
    set.add(4500010.0, 5300010.0);
    if (k.points == 5) set.add(4500000.0, 5300020.0);
    std::vector<DtmPoint*> points = set.sorted();
    // Each point's lower neighbours, counter-clockwise around it.
    NeighbourLists lists(points.size());
    lists.start(1, 0);
    lists.start(2, 0);
    lists.push_back(2, 1);
    lists.start(3, 2);
    lists.push_back(3, 1);
    if (k.points == 5) {
      lists.start(4, 2);
      lists.push_back(4, 3);
    }
    const std::vector<bool> none_left_out(points.size(), false);
    TinLog log;
    ListedFigures figures;
    auto tin = lists_to_triangles(std::move(lists), points, none_left_out, log, DtmTriangleArray(), &figures);
    ASSERT_TRUE(tin);
    EXPECT_DOUBLE_EQ(figures.doubled_area, k.doubled_area);
    EXPECT_EQ(figures.hull_edges, k.hull_edges);
    std::size_t without_neighbour = 0;
    for (const DtmTriangle& t : tin->triangles())
      without_neighbour +=
          static_cast<std::size_t>(std::count(t.neighbours.begin(), t.neighbours.end(), nullptr));
    EXPECT_EQ(figures.hull_edges, without_neighbour);
  }
}

// Every point of a grid is co-circular with its neighbours: each square must
// still split into two triangles, with no overlap and no gap.
TEST(SweepTriangulation, LargeGridTriangulatesIntoHalfSquares) {
  const int n = 300;
  PointSet set;
  testing::add_grid(set, n, n, 2.0, 10000.0, 20000.0);
  std::vector<DtmPoint*> points = set.sorted();
  TinLog log;
  auto tin = sweep(points, log);
  ASSERT_TRUE(tin);
  std::string problem;
  EXPECT_TRUE(is_valid(*tin, &problem, TinCheck::ConstrainedDelaunay)) << problem;
  EXPECT_EQ(tin->count(), 2u * (n - 1) * (n - 1));
  EXPECT_EQ(testing::output_order_problem(*tin, points), "");
  for (const DtmTriangle& t : tin->triangles()) {
    double area = testing::orient(*t.corners[0], *t.corners[1], *t.corners[2]) / 2.0;
    ASSERT_EQ(area, 2.0);
  }
}

// A large grid is swept by rows in the block its positions were made in,
// its triangles written over them; with points doubled and points missing
// the TIN takes less of the block than it holds. The rows run with
// positions of their own and a fresh array must give the same records.
TEST(SweepTriangulation, LargeGridInTheBlockOfItsPositionsMatchesTheRowsAlone) {
  PointSet set;
  testing::add_grid(set, 90, 80, 1.5, 500.0, 700.0);
  for (int i = 0; i < 40; ++i) set.add(500.0 + 1.5 * (i * 7 % 90), 700.0 + 1.5 * (i * 11 % 80));
  std::vector<DtmPoint*> points = set.sorted();
  // Points taken out of the middle of rows leave triangles of other shapes.
  for (int i = 0; i < 30; ++i) points.erase(points.begin() + 200 + i * 150);
  std::vector<DuplicatePoint> duplicates;
  TinLog log;
  auto tin = triangulate_points(points, log, &duplicates);
  ASSERT_TRUE(tin);
  EXPECT_EQ(duplicates.size(), 40u);
  std::string problem;
  ASSERT_TRUE(is_valid(*tin, &problem, TinCheck::ConstrainedDelaunay)) << problem;
  EXPECT_EQ(testing::vertex_count(*tin), points.size() - duplicates.size());
  TinLog rows_log;
  auto rows = triangulate_points(points, rows_log, nullptr, SweepKind::Rows);
  ASSERT_TRUE(rows);
  EXPECT_EQ(testing::face_records(*tin), testing::face_records(*rows));
}

// A row of equal y joins the TIN as one piece (each point takes over the
// end of the fan of the point before it), unless a triangle below has a
// circle reaching up into the row. Rows over scattered points, lattices
// with points missing (many rows end where the next starts), rows of
// random spacing and rows over a dent whose circles reach the next row:
// each must give the complete Delaunay TIN in the documented order, and
// the same one twice.
TEST(SweepTriangulation, RowsOfEqualYGiveCompleteDelaunayTinsTwiceAlike) {
  using Rows = std::function<void(PointSet&, std::mt19937&)>;
  auto unit = [](std::mt19937& random) { return random() / 4294967296.0; };
  const std::pair<const char*, Rows> layouts[] = {
      {"grid with points on and between its rows",
       [&](PointSet& s, std::mt19937& random) {
         const int side = 3 + random() % 10;
         testing::add_grid(s, side, side, 10.0);
         for (int i = 0, extra = 1 + random() % 9; i < extra; ++i) {
           const double x = std::round(unit(random) * 10.0 * (side - 1));
           const double row = std::round(unit(random) * (side - 1)) * 10.0;
           s.add(x, random() % 2 ? row : row + std::round(unit(random) * 70.0) / 7.0);
         }
       }},
      {"lattice with points missing",
       [&](PointSet& s, std::mt19937& random) {
         const int side = 3 + random() % 12;
         for (int i = 0; i < side * side / 2 + 3; ++i)
           s.add(std::floor(unit(random) * side), std::floor(unit(random) * side));
       }},
      {"wide, flat lattice",
       [&](PointSet& s, std::mt19937& random) {
         const int side = 3 + random() % 12;
         for (int i = 0; i < side * side; ++i)
           s.add(std::floor(unit(random) * side * 3), std::floor(unit(random) * side / 2));
       }},
      {"rows of random spacing",
       [&](PointSet& s, std::mt19937& random) {
         for (int row = 0, rows = 3 + random() % 12; row < rows; ++row) {
           const double y = row * 3 + unit(random);
           for (int i = 0, m = 2 + random() % 24; i < m; ++i) s.add(unit(random) * 40.0, y);
           if (random() % 3 == 0) s.add(unit(random) * 40.0, y + unit(random));
         }
       }},
      {"rows over a dent",
       [&](PointSet& s, std::mt19937& random) {
         testing::add_grid(s, 12, 3, 1.0);
         s.add(2.5 + unit(random) * 6.0, 2.0 + unit(random) * 0.5);
         testing::add_grid(s, 12, 3, 1.0, 0.0, 3.0);
       }},
  };
  const auto faces = testing::face_records;
  for (const auto& [name, make] : layouts)
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
      SCOPED_TRACE(::testing::Message() << name << ", seed " << seed);
      std::mt19937 random(seed);
      PointSet set;
      make(set, random);
      std::vector<DtmPoint*> points = set.sorted();
      std::vector<DuplicatePoint> duplicates;
      TinLog log;
      auto tin = sweep(points, log, &duplicates);
      ASSERT_TRUE(tin);
      std::string problem;
      ASSERT_TRUE(is_valid(*tin, &problem, TinCheck::ConstrainedDelaunay)) << problem;
      ASSERT_EQ(testing::output_order_problem(*tin, points), "");
      const std::size_t n = points.size() - duplicates.size();
      if (tin->count() > 0) {
        ASSERT_EQ(testing::vertex_count(*tin), n);
        ASSERT_EQ(tin->count(), 2 * n - testing::hull_edge_count(*tin) - 2);
      }
      TinLog again_log;
      auto again = sweep(points, again_log);
      ASSERT_TRUE(again);
      ASSERT_EQ(faces(*again), faces(*tin));
    }
}

// A point with more than a thousand triangles around it is a valid TIN:
// turning around it comes back to the start.
TEST(SweepTriangulation, VertexOfHighDegreeIsTurnedAroundWhole) {
  PointSet set;
  DtmPoint* centre = set.add(0, 0);
  const int ring = 1500;
  for (int i = 0; i < ring; ++i) {
    double a = 2.0 * M_PI * i / ring;
    set.add(1000.0 * std::cos(a), 1000.0 * std::sin(a));
  }
  std::vector<DtmPoint*> points = set.sorted();
  TinLog log;
  auto tin = sweep(points, log);
  ASSERT_TRUE(tin);
  std::string problem;
  ASSERT_TRUE(is_valid(*tin, &problem, TinCheck::ConstrainedDelaunay)) << problem;
  DtmTriangle* at_centre = first_triangle_at_point(*tin, centre);
  ASSERT_TRUE(at_centre);
  EXPECT_EQ(rewind_fan(at_centre, centre, &log), at_centre);
  std::size_t fan = 0;
  DtmTriangle* t = at_centre;
  do {
    t = next_R_T(t, centre);
    ++fan;
  } while (t && t != at_centre && fan <= 2u * ring);
  EXPECT_EQ(fan, static_cast<std::size_t>(ring));
  EXPECT_TRUE(log.empty());
}

// A broken link around a point is reported as damage with the TIN dump.
TEST(SweepTriangulation, RewindReportsBrokenLinksWithTheDump) {
  PointSet set;
  testing::add_grid(set, 3, 3);
  std::vector<DtmPoint*> points = set.sorted();
  TinLog log;
  auto tin = sweep(points, log);
  ASSERT_TRUE(tin);
  DtmPoint* centre = set.made()[4];
  DtmTriangle* t = first_triangle_at_point(*tin, centre);
  ASSERT_TRUE(t);
  // Point the counter-clockwise link at a triangle without the centre.
  DtmTriangle* stranger = nullptr;
  for (DtmTriangle& u : tin->triangles())
    if (corner_index(centre, &u) < 0) stranger = &u;
  ASSERT_TRUE(stranger);
  t->neighbours[left_edge_at(corner_index(centre, t))] = stranger;

  EXPECT_EQ(rewind_fan(t, centre, &log), nullptr);
  auto messages = log.texts(TinEventKind::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("\nFehler bei Rewind Punkt :5 Dreieck:", 0), 0u) << messages[0];
  auto dumps = log.texts(TinEventKind::Dump);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_NE(dumps[0].find("\nRewind-Kette:\n"), std::string::npos);
}

}  // namespace
}  // namespace ov::terrain
