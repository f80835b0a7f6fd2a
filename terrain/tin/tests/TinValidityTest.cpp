// Triangles that lie twice: a face copied onto another, in any corner
// order, is found however far apart the two are, and only the later one.
// The hull area the triangulations check their result against: every
// corner of the hull counts, however many points lie inside or on its
// edges, and points left out count nowhere.
#include "terrain/tin/TinValidity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ov::terrain {
namespace {

TEST(TinValidity, RepeatedTrianglesAreTheLaterOfEachCornerSet) {
  DtmPoint a, b, c, d, e;
  struct Corners {
    DtmPoint *p, *q, *r;
  } faces[] = {
      {&a, &b, &c},       // 0
      {&b, &d, &c},       // 1
      {&c, &a, &b},       // 2: 0 turned
      {&a, &c, &b},       // 3: 0 the other way round
      {&c, &d, &e},       // 4: shares an edge only
      {&c, &b, &d},       // 5: 1 turned
      {&a, nullptr, &c},  // 6: no corner set
      {&a, nullptr, &c},  // 7: passed over too
  };
  DtmTriangleArray triangles(std::size(faces));
  for (std::size_t i = 0; i < std::size(faces); ++i)
    triangles.slot(i + 1)->corners = {faces[i].p, faces[i].q, faces[i].r};
  EXPECT_EQ(repeated_triangles(triangles.triangles()), (std::vector<std::size_t>{2, 3, 5}));
  EXPECT_TRUE(repeated_triangles({}).empty());

  // Many distinct faces: none repeated; every one copied: each copy found.
  std::vector<DtmPoint> points(3000);
  DtmTriangleArray many(2 * (points.size() - 2));
  for (std::size_t i = 0; i + 2 < points.size(); ++i) {
    many.slot(i + 1)->corners = {&points[i], &points[i + 1], &points[i + 2]};
    many.slot(points.size() - 2 + i + 1)->corners = {&points[i + 2], &points[i], &points[i + 1]};
  }
  many.set_count(points.size() - 2);
  EXPECT_TRUE(repeated_triangles(many.triangles()).empty());
  many.set_count(2 * (points.size() - 2));
  const std::vector<std::size_t> copies = repeated_triangles(many.triangles());
  ASSERT_EQ(copies.size(), points.size() - 2);
  EXPECT_EQ(copies.front(), points.size() - 2);
}

// The table made in memory the caller hands over gives the same answer as
// one of its own: the old bytes there (here every bit set, which reads as
// slots taken) are cleared first, and memory too small or out of line for
// the slots is left alone.
TEST(TinValidity, RepeatedTrianglesAnswerAlikeInScratchMemory) {
  std::vector<DtmPoint> points(300);
  DtmTriangleArray many(2 * (points.size() - 2));
  for (std::size_t i = 0; i + 2 < points.size(); ++i) {
    many.slot(i + 1)->corners = {&points[i], &points[i + 1], &points[i + 2]};
    many.slot(points.size() - 2 + i + 1)->corners = {&points[i + 1], &points[i + 2], &points[i]};
  }
  const std::vector<std::size_t> own = repeated_triangles(many.triangles());
  ASSERT_EQ(own.size(), points.size() - 2);
  // 596 triangles take 2048 slots of four bytes: 8192 bytes.
  std::vector<std::uint64_t> words(1025);
  const std::span<std::byte> bytes = std::as_writable_bytes(std::span(words));
  for (const std::size_t size : {std::size_t{8192}, std::size_t{8191}}) {
    for (const std::size_t offset : {std::size_t{0}, std::size_t{1}}) {
      std::fill(words.begin(), words.end(), ~std::uint64_t{0});
      EXPECT_EQ(repeated_triangles(many.triangles(), bytes.subspan(offset, size)), own)
          << size << " bytes at " << offset;
    }
  }
}

TEST(TinValidity, DoubledHullAreaCountsEveryCornerOfTheHull) {
  // At survey coordinates; every figure is a whole number, so the areas
  // are exact.
  constexpr double kEast = 5.6e6, kNorth = 2.5e6;
  struct Case {
    const char* name;
    std::vector<PlanPoint> points;
    std::vector<std::size_t> left_out;  // positions in the order by y, then x
    double doubled_area;
  };
  std::vector<PlanPoint> lattice, diamond, fan;
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 30; ++j) lattice.push_back({kEast + i, kNorth + j});
  for (int i = -10; i <= 10; ++i)
    for (int j = -10; j <= 10; ++j)
      if (std::abs(i) + std::abs(j) <= 10) diamond.push_back({kEast + i, kNorth + j});
  // A corner that barely stands out of the line of its neighbours: one
  // unit over a thousand.
  fan = {
      {kEast, kNorth},     {kEast + 1000, kNorth},     {kEast + 2000, kNorth + 1}, {kEast + 1000, kNorth + 2},
      {kEast, kNorth + 2}, {kEast + 1000, kNorth + 1}, {kEast + 500, kNorth + 1}};
  // A round set: the corners between the eight directions lie inside its
  // bounding box (a box that skips points must fit its polygon), with
  // points filling the inside.
  std::vector<PlanPoint> round;
  const int quarter[][2] = {{10, 0}, {9, 4}, {7, 7}, {4, 9}};
  for (const auto& corner : quarter) {
    int x = corner[0], y = corner[1];
    for (int turn = 0; turn < 4; ++turn) {
      round.push_back({kEast + x, kNorth + y});
      const int turned_x = -y;
      y = x, x = turned_x;
    }
  }
  for (int i = -5; i <= 5; ++i)
    for (int j = -5; j <= 5; ++j) round.push_back({kEast + i, kNorth + j});
  std::vector<PlanPoint> below = lattice;
  below.push_back({kEast + 15, kNorth - 5});
  below.push_back({kEast + 15, kNorth + 40});
  const Case cases[] = {
      {"a lattice: most points inside, many on the edges", lattice, {}, 2.0 * 29 * 29},
      {"a diamond: its corners reach furthest diagonally", diamond, {}, 400},
      {"a flat corner", fan, {}, 6000},
      {"a round set: sixteen corners", round, {}, 600},
      {"the first and the last point left out", below, {0, below.size() - 1}, 2.0 * 29 * 29},
  };
  for (const Case& c : cases) {
    std::vector<PlanPoint> plan = c.points;
    std::sort(plan.begin(), plan.end(),
              [](const PlanPoint& a, const PlanPoint& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    std::vector<bool> left_out(plan.size());
    for (std::size_t i : c.left_out) left_out[i] = true;
    EXPECT_EQ(doubled_hull_area(plan, left_out), c.doubled_area) << c.name;
  }
}

}  // namespace
}  // namespace ov::terrain
