// Tracing contours on small TINs with known answers, and on random TINs
// against an independent count of the crossed edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <tuple>

#include "terrain/contours/core/ContourLevels.h"
#include "terrain/contours/core/ContourTracing.h"
#include "terrain/tin/TinBuilder.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/tests/TinFixtures.h"

namespace ov::terrain {
namespace {

using testing::make_line;

// A surface built from points and lines, with its TIN and hull.
struct Terrain {
  DtmPointArray points;
  DtmLineSet lines;
  DtmTriangleArray tin;
  DtmHull hull;

  DtmPoint* add(double x, double y, double z) {
    DtmPoint& p = points.add();
    p.x = x;
    p.y = y;
    p.z = z;
    p.element_id = static_cast<std::uint32_t>(points.count());
    return &p;
  }
  void grid(int nx, int ny, const std::function<double(double, double)>& height) {
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) add(i, j, height(i, j));
  }
  DtmPoint* at(double x, double y) {
    for (DtmPoint* p : points.order())
      if (p->x == x && p->y == y) return p;
    return nullptr;
  }
  void build() {
    TinLog log;
    TinBuildOptions options;
    options.make_hull = true;
    TinBuild made = build_tin(&points, &lines, options, log);
    ASSERT_TRUE(made.ok && made.triangles && made.hull);
    tin = std::move(*made.triangles);
    hull = std::move(*made.hull);
  }
};

struct Traced {
  std::vector<ContourPiece> pieces;
  TinLog log;
};

Traced trace(Terrain& terrain, double level, bool close = false) {
  TriangleRanges ranges(terrain.tin);
  sort_ranges(ranges);
  ContourTracer tracer(ranges);
  Traced traced;
  TraceOptions options;
  options.close_along_hull = close;
  options.hull = &terrain.hull;
  traced.pieces = tracer.trace_contour_level(level, options, traced.log);
  return traced;
}

bool same(const ContourNode& a, const ContourNode& b) { return a.x == b.x && a.y == b.y; }

std::vector<double> heights(const std::vector<PlannedLevel>& levels) {
  std::vector<double> result;
  for (const PlannedLevel& l : levels) result.push_back(l.height);
  return result;
}

// The range, the levels of the classes and which of them a terrain holds.
TEST(ContourLevels, RangeAndLevelsOfTheClasses) {
  double min = 0, max = 0;
  preset_contour_range(100.3, 104.6, min, max);
  EXPECT_EQ(min, 100.0);
  EXPECT_EQ(max, 105.0);
  const std::vector<ContourClass> one{{1.0, 3, "PUNKT"}};
  EXPECT_EQ(heights(plan_contour_levels(one, min, max)), (std::vector<double>{101, 102, 103, 104, 105}));

  // Below zero the range starts at the next lower whole height, so the
  // contour -3 of a terrain down to -3.7 is made.
  preset_contour_range(-3.7, 2.2, min, max);
  EXPECT_EQ(min, -4.0);
  EXPECT_EQ(max, 3.0);
  EXPECT_EQ(plan_contour_levels(one, min, max).front().height, -3.0);

  // Classes 5 and 1: 105 once, in the style of the larger interval.
  const std::vector<ContourClass> two{{5.0, 1, "A"}, {1.0, 2, "B"}};
  auto levels = plan_contour_levels(two, 100.0, 106.0);
  EXPECT_EQ(heights(levels), (std::vector<double>{101, 102, 103, 104, 105, 106}));
  for (const PlannedLevel& l : levels) EXPECT_EQ(l.class_index, l.height == 105.0 ? 0u : 1u) << l.height;

  // A class that cannot step makes no level (and never hangs).
  EXPECT_TRUE(plan_contour_levels({{0.0, 1, "*"}}, 0.0, 10.0).empty());
  EXPECT_EQ(plan_contour_levels({{0.0, 1, "*"}, {2.0, 1, "*"}}, 0.0, 4.0).size(), 2u);
}

// Ranges and intervals that would never end, or fill the memory, are
// refused before a level is made; the limit itself still plans.
TEST(ContourLevels, RefusesWhatWouldNeverEnd) {
  struct Case {
    double interval, min, max;
    const char* refusal;  // "" when planned
  } cases[] = {
      {1.0, 100.0, 1e9, "Zu viele Isolinien"},
      {1.0, 1e17, 1e17 + 64.0, "zu klein"},
      {1.0, -3.4e38, 3.4e38, "zu klein"},
      {1e-15, 100.0, 106.0, "zu klein"},
      {1e-7, 100.0, 106.0, "Zu viele Isolinien"},
      {1.0, 0.0, std::numeric_limits<double>::infinity(), "keine Zahl"},
      {0.001, 0.0, kMaxContourLevels * 0.001 - 1.0, ""},
  };
  for (const Case& c : cases) {
    const std::vector<ContourClass> one{{c.interval, 1, "*"}};
    const std::string refusal = contour_levels_refusal(one, c.min, c.max);
    if (*c.refusal == 0) {
      EXPECT_EQ(refusal, "") << c.interval;
      EXPECT_GT(plan_contour_levels(one, c.min, c.max).size(), 90000u);
      continue;
    }
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.interval << " " << c.max << ": " << refusal;
    EXPECT_TRUE(plan_contour_levels(one, c.min, c.max).empty());
  }
}

// A terrain from 100.3 to 104.6: levels 101 to 104 have contours, 105 none.
TEST(ContourTracing, LevelsOfATerrainAndTheirPieces) {
  Terrain terrain;
  terrain.grid(6, 6, [](double x, double y) { return 100.3 + (x + y) * 4.3 / 10.0; });
  terrain.build();
  TriangleRanges ranges(terrain.tin);
  EXPECT_DOUBLE_EQ(ranges.lowest(), 100.3);
  EXPECT_DOUBLE_EQ(ranges.highest(), 104.6);
  for (double level : {101.0, 102.0, 103.0, 104.0}) {
    Traced traced = trace(terrain, level);
    ASSERT_EQ(traced.pieces.size(), 1u) << level;
    EXPECT_FALSE(traced.pieces[0].closed);
    for (const ContourNode& n : traced.pieces[0].nodes) {
      EXPECT_EQ(n.z, level);
      EXPECT_NEAR(100.3 + (n.x + n.y) * 0.43, level, 1e-9);
    }
    // Higher ground on the left: the line runs from upper left to lower right.
    EXPECT_LT(traced.pieces[0].nodes.front().x, traced.pieces[0].nodes.back().x);
  }
  EXPECT_TRUE(trace(terrain, 105.0).pieces.empty());
  EXPECT_TRUE(trace(terrain, 100.0).pieces.empty());
}

// sort_ranges orders by lowest height, whatever the input order.
TEST(ContourTracing, SortRangesAscending) {
  Terrain terrain;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> z(0.0, 50.0);
  terrain.grid(30, 30, [&](double, double) { return std::round(z(random)); });  // many equal heights
  terrain.build();
  TriangleRanges ranges(terrain.tin);
  sort_ranges(ranges);
  std::set<const DtmTriangle*> seen;
  for (std::size_t i = 1; i <= ranges.count(); ++i) {
    seen.insert(ranges.slot(i).triangle);
    if (i > 1) {
      EXPECT_LE(ranges.slot(i - 1).lowest, ranges.slot(i).lowest);
    }
  }
  EXPECT_EQ(seen.size(), terrain.tin.count());
}

// The quicksort as first written, one slot at a time (slot 0 unused): the
// order of equal heights it leaves is the one the contours are traced in.
void reference_sort(std::vector<TriangleRange>& slots, std::size_t lo, std::size_t hi) {
  while (lo < hi) {
    const double pivot = slots[(lo + hi) / 2].lowest;
    std::size_t i = lo;
    std::size_t j = hi;
    while (i <= j) {
      while (slots[i].lowest < pivot && i < hi) ++i;
      while (slots[j].lowest > pivot && j > lo) --j;
      if (i <= j) {
        std::swap(slots[i], slots[j]);
        ++i;
        --j;
      }
    }
    if (lo < j) reference_sort(slots, lo, j);
    lo = i;
  }
}

// sort_ranges leaves every slot where the one-at-a-time quicksort does,
// equal heights included: on ranges short and long, with few and many
// distinct heights, already ordered, reversed, and with undefined heights.
TEST(ContourTracing, SortRangesKeepsTheOrderOfEqualHeights) {
  std::mt19937 random(11);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  using Height = std::function<double(std::size_t i, std::size_t n)>;
  const std::vector<std::pair<const char*, Height>> shapes = {
      {"two heights", [&](std::size_t, std::size_t) { return double(random() % 2); }},
      {"five heights", [&](std::size_t, std::size_t) { return double(random() % 5); }},
      {"a height per four slots", [&](std::size_t, std::size_t n) { return double(random() % (n / 4 + 1)); }},
      {"distinct", [&](std::size_t, std::size_t) { return double(random()); }},
      {"all equal", [](std::size_t, std::size_t) { return 3.5; }},
      {"ascending in pairs", [](std::size_t i, std::size_t) { return double(i / 2); }},
      {"descending in threes", [](std::size_t i, std::size_t n) { return double((n - i) / 3); }},
      {"up and down", [](std::size_t i, std::size_t n) { return double(std::min(i, n - i) % 97); }},
      {"some undefined",
       [&](std::size_t, std::size_t) { return random() % 50 == 0 ? nan : double(random() % 9); }},
  };
  for (const std::size_t n : {2u, 3u, 255u, 256u, 257u, 700u, 4099u, 30000u})
    for (const auto& [name, height] : shapes) {
      std::vector<DtmTriangle> triangles(n);
      std::vector<TriangleRange> slots(n + 1);
      for (std::size_t i = 1; i <= n; ++i) slots[i] = {&triangles[i - 1], height(i, n), 0.0};
      std::vector<TriangleRange> sorted(slots.begin() + 1, slots.end());
      sort_ranges(std::span<TriangleRange>(sorted));
      reference_sort(slots, 1, n);
      std::size_t differ = 0;
      for (std::size_t i = 0; i < n; ++i) differ += sorted[i].triangle != slots[i + 1].triangle;
      EXPECT_EQ(differ, 0u) << name << ", " << n << " slots";
    }
}

// A level through a survey point: the piece passes through the point, and
// every node lies at the level on the terrain.
TEST(ContourTracing, LevelThroughASurveyPoint) {
  Terrain terrain;
  terrain.grid(5, 5, [](double x, double y) { return x + 0.5 * y; });  // (2, 0) lies at 2
  terrain.build();
  Traced traced = trace(terrain, 2.0);
  ASSERT_EQ(traced.pieces.size(), 1u);
  const auto& nodes = traced.pieces[0].nodes;
  EXPECT_TRUE(
      std::any_of(nodes.begin(), nodes.end(), [](const ContourNode& n) { return n.x == 2 && n.y == 0; }));
  for (const ContourNode& n : nodes) EXPECT_NEAR(n.x + 0.5 * n.y, 2.0, 1e-12);
}

// A contour that crosses a breakline has two equal nodes there; a flat
// triangle exactly at the level gives nothing.
TEST(ContourTracing, BreaklineCrossingAndFlatTriangle) {
  Terrain terrain;
  terrain.grid(5, 5, [](double x, double) { return x; });
  // Off the grid points: y = 2.3 - 0.0375 x.
  terrain.lines.lines.push_back(make_line({terrain.add(0, 2.3, 0), terrain.add(4, 2.15, 4)}, kBreakline));
  terrain.build();
  Traced traced = trace(terrain, 1.5);
  ASSERT_EQ(traced.pieces.size(), 1u);
  const auto& nodes = traced.pieces[0].nodes;
  int doubled = 0;
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    if (!same(nodes[i - 1], nodes[i])) continue;
    ++doubled;
    EXPECT_DOUBLE_EQ(nodes[i].y, 2.3 - 0.0375 * 1.5);
    EXPECT_DOUBLE_EQ(nodes[i].x, 1.5);
  }
  EXPECT_EQ(doubled, 1);

  Terrain flat;
  flat.grid(4, 4, [](double x, double) { return x < 2 ? 3.0 : 3.0 + (x - 1); });
  flat.build();
  Traced at_flat = trace(flat, 3.0);
  // Only the slope's foot line, never a line inside the flat part.
  for (const ContourPiece& p : at_flat.pieces)
    for (const ContourNode& n : p.nodes) EXPECT_GE(n.x, 1.0);
}

// 150 separate hills: every one is a closed piece of the one level.
TEST(ContourTracing, EveryHillOfALevelIsTraced) {
  Terrain terrain;
  terrain.grid(45, 30, [](double x, double y) {
    return (static_cast<int>(x) % 3 == 1 && static_cast<int>(y) % 3 == 1) ? 10.0 : 0.0;
  });
  terrain.build();
  Traced traced = trace(terrain, 5.0);
  ASSERT_EQ(traced.pieces.size(), 150u);
  for (const ContourPiece& p : traced.pieces) {
    EXPECT_TRUE(p.closed);
    EXPECT_GE(p.nodes.size(), 4u);
    EXPECT_FALSE(same(p.nodes.front(), p.nodes.back()));
  }
  EXPECT_TRUE(traced.log.texts(TinEventKind::Alert).empty());
}

// Damaged neighbour links that send a walk round in a circle: the alert,
// and tracing goes on with the other pieces.
TEST(ContourTracing, AWalkInACircleIsReportedAndSkipped) {
  Terrain terrain;
  terrain.grid(20, 6, [](double x, double y) {
    return (static_cast<int>(x) == 3 && static_cast<int>(y) == 3) ||
                   (static_cast<int>(x) == 15 && static_cast<int>(y) == 3)
               ? 10.0
               : 0.0;
  });
  terrain.build();
  // Send one crossing of the hill at (15, 3) back into a triangle already
  // walked, not the seed.
  TriangleRanges ranges(terrain.tin);
  sort_ranges(ranges);
  std::vector<DtmTriangle*> fan;
  for (DtmTriangle& t : terrain.tin.triangles())
    for (const DtmPoint* c : t.corners)
      if (c->x == 15 && c->y == 3) fan.push_back(&t);
  ASSERT_GE(fan.size(), 4u);
  // In every triangle of the fan the level runs from one fan neighbour to
  // the next: pointing every neighbour link into the fan at the first
  // triangle of the fan walks in circles that never reach the seed.
  for (DtmTriangle* t : fan)
    for (DtmTriangle*& n : t->neighbours)
      if (n && std::find(fan.begin(), fan.end(), n) != fan.end()) n = fan[1];
  ContourTracer tracer(ranges);
  TinLog log;
  auto pieces = tracer.trace_contour_level(5.0, {}, log);
  EXPECT_FALSE(log.texts(TinEventKind::Alert).empty());
  EXPECT_EQ(log.texts(TinEventKind::Alert).front(),
            "\nIsolinien Fehler bei Erzeugung\nAktuelle Interpolationsh\xF6he: 5.000000");
  // The intact hill is traced whole.
  EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [](const ContourPiece& p) {
    return p.closed &&
           std::all_of(p.nodes.begin(), p.nodes.end(), [](const ContourNode& n) { return n.x < 5; });
  }));
}

// Closing along the hull: the corners of the lower side are appended, each
// end doubled; both ends on one hull edge leave the piece open.
TEST(ContourTracing, CloseAlongTheHull) {
  Terrain terrain;
  terrain.grid(5, 5, [](double x, double) { return x; });
  terrain.build();
  Traced traced = trace(terrain, 1.5, true);
  ASSERT_EQ(traced.pieces.size(), 1u);
  const ContourPiece& piece = traced.pieces[0];
  EXPECT_TRUE(piece.closed);
  EXPECT_EQ(traced.log.texts(TinEventKind::Message), std::vector<std::string>{"\nBNDCLOSE."});
  // Every appended corner lies on one side of the contour, the same side.
  std::vector<ContourNode> corners;
  for (const ContourNode& n : piece.nodes)
    if (n.x != 1.5) corners.push_back(n);
  ASSERT_FALSE(corners.empty());
  for (const ContourNode& n : corners) {
    EXPECT_EQ(n.z, 1.5);
    EXPECT_EQ(n.x < 1.5, corners.front().x < 1.5);
  }
  EXPECT_TRUE(same(piece.nodes[0], piece.nodes[1]));

  // By hand: a square hull, clockwise from the origin.
  Terrain square;
  DtmHull hull;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 4.0}, {4.0, 4.0}, {4.0, 0.0}})
    hull.push_back({square.add(x, y, 0.0), nullptr});
  ContourPiece across{{{1.5, 0, 7}, {1.5, 2, 7}, {1.5, 4, 7}}, false};
  TinLog log;
  ASSERT_TRUE(close_along_hull(across, &hull, log));
  std::vector<std::pair<double, double>> xy;
  for (const ContourNode& n : across.nodes) xy.emplace_back(n.x, n.y);
  EXPECT_EQ(xy, (std::vector<std::pair<double, double>>{
                    {1.5, 0}, {1.5, 0}, {1.5, 2}, {1.5, 4}, {1.5, 4}, {0, 4}, {0, 0}}));
  EXPECT_EQ(across.nodes.back().z, 7);

  ContourPiece one_edge{{{1, 0, 7}, {2, 1, 7}, {3, 0, 7}}, false};
  TinLog log2;
  EXPECT_FALSE(close_along_hull(one_edge, &hull, log2));
  EXPECT_FALSE(one_edge.closed);
  EXPECT_EQ(one_edge.nodes.size(), 3u);
  EXPECT_EQ(log2.texts(TinEventKind::Message),
            (std::vector<std::string>{"\nBNDCLOSE.", "\nISOCLOSE Kein 2. Punkt"}));
}

// On random TINs with breaklines: every edge a level crosses holds exactly
// one node (two on a breakline), every node interpolates to the level, and
// a closed piece repeats no node.
TEST(ContourTracing, RandomTinsAgainstTheCrossedEdges) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    Terrain terrain;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(0.0, 100.0);
    auto height = [](double x, double y) { return 20 * std::sin(x / 17.0) * std::cos(y / 23.0) + 0.1 * x; };
    for (int i = 0; i < 1500; ++i) {
      double x = coordinate(random), y = coordinate(random);
      terrain.add(x, y, height(x, y));
    }
    for (int k = 0; k < 6; ++k) {
      double x0 = coordinate(random), y0 = coordinate(random);
      DtmPoint* a = terrain.add(x0, y0, height(x0, y0) + 3);
      DtmPoint* b = terrain.add(x0 + 15, y0 + 4, height(x0 + 15, y0 + 4) - 3);
      terrain.lines.lines.push_back(make_line({a, b}, kBreakline));
    }
    terrain.build();
    for (double level : {-13.3, -2.7, 0.35, 8.1, 17.77}) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << " level " << level);
      using XY = std::pair<double, double>;
      std::vector<XY> expected;
      for (const DtmTriangle& t : terrain.tin.triangles())
        for (int e = 0; e < 3; ++e) {
          if (t.neighbours[e] && t.neighbours[e] < &t) continue;  // each edge once
          const DtmPoint* a = t.corners[e];
          const DtmPoint* b = t.corners[edge_end(e)];
          const DtmPoint* lo = a->z <= b->z ? a : b;
          const DtmPoint* hi = a->z <= b->z ? b : a;
          if (!(lo->z <= level && level < hi->z)) continue;
          double f = (level - lo->z) / (hi->z - lo->z);
          XY point{lo->x + f * (hi->x - lo->x), lo->y + f * (hi->y - lo->y)};
          expected.push_back(point);
          if (t.codes[e] == kBreaklineEdge) expected.push_back(point);
        }
      Traced traced = trace(terrain, level);
      std::vector<XY> got;
      for (const ContourPiece& p : traced.pieces) {
        for (const ContourNode& n : p.nodes) {
          got.emplace_back(n.x, n.y);
          EXPECT_EQ(n.z, level);
        }
        if (!p.closed) continue;
        std::vector<XY> distinct;
        for (const ContourNode& n : p.nodes)
          if (distinct.empty() || distinct.back() != XY{n.x, n.y}) distinct.emplace_back(n.x, n.y);
        std::sort(distinct.begin(), distinct.end());
        EXPECT_EQ(std::adjacent_find(distinct.begin(), distinct.end()), distinct.end());
      }
      ASSERT_EQ(got.size(), expected.size());
      std::sort(got.begin(), got.end());
      std::sort(expected.begin(), expected.end());
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, expected[i].first, 1e-9);
        EXPECT_NEAR(got[i].second, expected[i].second, 1e-9);
      }
      EXPECT_TRUE(traced.log.empty());
    }
  }
}

// One tracer traces the levels of a command one after the other: every
// level gets the pieces, in the order and from the start, that a tracer new
// to it gives, whatever it traced before (rising, the same again, falling).
// Whole-number heights put corners on the levels and give many triangles
// the same lowest corner height.
TEST(ContourTracing, PiecesDoNotDependOnTheLevelsTracedBefore) {
  Terrain terrain;
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coordinate(0.0, 60.0);
  for (int i = 0; i < 1200; ++i) {
    const double x = coordinate(random), y = coordinate(random);
    terrain.add(x, y, std::round(6 * std::sin(x / 5.0) * std::cos(y / 7.0) + 0.1 * y));
  }
  terrain.build();
  TriangleRanges ranges(terrain.tin);
  sort_ranges(ranges);
  ContourTracer tracer(ranges);
  const double levels[] = {-20, -5, -4.5, -2, -1, 0, 0, 0.5, 1, 3, 3, 2, 4, 7.25, 9, -3, -3, 5, 6, 40};
  for (const double level : levels) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    TinLog log;
    const std::vector<ContourPiece> pieces = tracer.trace_contour_level(level, {}, log);
    const Traced alone = trace(terrain, level);
    ASSERT_EQ(pieces.size(), alone.pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i].closed, alone.pieces[i].closed) << i;
      ASSERT_EQ(pieces[i].nodes.size(), alone.pieces[i].nodes.size()) << i;
      for (std::size_t k = 0; k < pieces[i].nodes.size(); ++k)
        EXPECT_TRUE(same(pieces[i].nodes[k], alone.pieces[i].nodes[k])) << i << " " << k;
    }
  }
}

}  // namespace
}  // namespace ov::terrain
