#include "terrain/tin/SpatialInsertion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "terrain/tin/PlanPoints.h"
#include "terrain/tin/SweepTriangulation.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinValidity.h"
#include "terrain/tin/tests/TinFixtures.h"

namespace ov::terrain {
namespace {

using testing::PointSet;

using testing::face_records;

// The curve visits every cell of a coarse grid once, each a side's step
// from the one before, at every level of refinement (the cells of a level
// are the grid's cells taken 2^k by 2^k).
TEST(SpatialInsertion, HilbertIndexStepsFromCellToNeighbouringCell) {
  for (int bits : {1, 2, 3, 5, 8}) {
    SCOPED_TRACE(bits);
    const std::uint32_t side = 1u << bits;
    const int shift = 16 - bits;
    std::vector<int> x_of(side * side, -1), y_of(side * side, -1);
    for (std::uint32_t x = 0; x < side; ++x)
      for (std::uint32_t y = 0; y < side; ++y) {
        // Any point of the coarse cell gives the same coarse place.
        const std::uint32_t inside = (1u << shift) - 1;
        const std::uint32_t place = hilbert_index(x << shift, y << shift) >> (2 * shift);
        ASSERT_EQ(hilbert_index((x << shift) | inside, (y << shift) | (inside / 3)) >> (2 * shift), place);
        ASSERT_LT(place, side * side);
        ASSERT_EQ(x_of[place], -1) << "place " << place << " visited twice";
        x_of[place] = static_cast<int>(x);
        y_of[place] = static_cast<int>(y);
      }
    for (std::uint32_t place = 1; place < side * side; ++place)
      ASSERT_EQ(std::abs(x_of[place] - x_of[place - 1]) + std::abs(y_of[place] - y_of[place - 1]), 1)
          << "step to place " << place;
  }
}

struct InsertionFixture {
  const char* name;
  std::function<void(PointSet&)> make;
  // Whether the Delaunay triangulation is unique, so that the insertion
  // takes the set itself instead of handing it to the radial sweep.
  bool unique;
};

// The insertion alone: its TIN, or none with the block given back whole.
std::optional<DtmTriangleArray> inserted(const std::vector<DtmPoint*>& points, bool& block_kept) {
  std::optional<RadialBlock> block(std::in_place, points);
  const std::vector<bool> left_out = find_twins(block->plan()).left_out;
  std::optional<DtmTriangleArray> tin = spatial_triangulation(block, left_out, points);
  block_kept = block.has_value();
  if (block_kept) {
    // The positions are there again for the radial sweep.
    const PlanPoints again = plan_positions(points);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), block->plan().begin(), block->plan().end(),
                           [](const PlanPoint& a, const PlanPoint& b) { return a.x == b.x && a.y == b.y; }));
  }
  return tin;
}

// The insertion in spatial order must give the radial sweep's TIN face for
// face wherever the Delaunay TIN is unique, and hand every other set to the
// radial sweep (whose diagonals then stay), for sets of every kind and
// size: scattered, clustered, thin, with twins, lattices with and without
// scatter, points on circles and on the hull's lines.
TEST(SpatialInsertion, GivesTheRadialSweepsTinOrLeavesTheSetToIt) {
  std::vector<InsertionFixture> fixtures = {
      {"three", [](PointSet& s) { testing::add_random(s, 3, 1); }, true},
      {"random, mid-sized", [](PointSet& s) { testing::add_random(s, 20000, 11); }, true},
      {"clustered, mid-sized", [](PointSet& s) { testing::add_clustered(s, 20000, 13); }, true},
      {"random, survey coordinates",
       [](PointSet& s) {
         testing::add_random(s, 5000, 12, 500.0);
         for (DtmPoint* p : s.made()) {
           p->x += 4'500'000.0;
           p->y += 5'600'000.0;
         }
       },
       true},
      {"long and thin",
       [](PointSet& s) {
         testing::add_random(s, 5000, 14);
         for (DtmPoint* p : s.made()) p->y /= 5000.0;
       },
       true},
      {"random with twins and near twins",
       [](PointSet& s) {
         testing::add_random(s, 5000, 15);
         for (std::size_t i = 0; i < 5000; i += 100) {
           const DtmPoint* p = s.made()[i];
           s.add(p->x, p->y, 7.0);
           s.add(p->x + 3e-6, p->y - 2e-6, 8.0);
         }
       },
       true},
      {"grid", [](PointSet& s) { testing::add_grid(s, 60, 50); }, false},
      {"grid with a few points scattered in",
       [](PointSet& s) {
         testing::add_grid(s, 70, 70, 10.0);
         testing::add_random(s, 40, 3, 690.0);
       },
       false},
      {"grid with every point shifted a little",
       [](PointSet& s) {
         std::mt19937 random(5);
         std::uniform_int_distribution<int> nudge(0, 9);
         for (int i = 0; i < 70; ++i)
           for (int j = 0; j < 70; ++j)
             s.add(10.0 * i + (nudge(random) == 0 ? 0.01 : 0.0),
                   10.0 * j + (nudge(random) == 0 ? 0.01 : 0.0));
       },
       false},
      {"a square of four around scattered points",
       [](PointSet& s) {
         testing::add_random(s, 5000, 17, 100.0);
         for (double x : {300.0, 310.0})
           for (double y : {300.0, 310.0}) s.add(x, y);
         s.add(200.0, 205.0), s.add(200.0, 207.0), s.add(201.0, 206.0), s.add(199.0, 206.0);
       },
       false},
      {"rings around one centre",
       [](PointSet& s) {
         for (int ring = 1; ring <= 40; ++ring)
           for (int i = 0; i < 8 * ring; ++i) {
             const double a = 2.0 * M_PI * i / (8 * ring);
             s.add(10.0 * ring * std::cos(a), 10.0 * ring * std::sin(a));
           }
       },
       false},
      {"points on the hull's lines",
       [](PointSet& s) {
         for (int i = 0; i <= 50; ++i) s.add(i, 0), s.add(i, 50), s.add(0, i), s.add(50, i);
         testing::add_random(s, 5000, 16, 50.0);
       },
       false},
      {"three points on one hull line, the rest scattered",
       [](PointSet& s) {
         testing::add_random(s, 5000, 18, 100.0);
         s.add(-10.0, -10.0), s.add(50.0, -10.0), s.add(110.0, -10.0);
       },
       false},
      {"a point on an edge between scattered points",
       [](PointSet& s) {
         s.add(0.0, 0.0), s.add(4.0, 0.0), s.add(2.0, 3.0), s.add(2.0, -3.0), s.add(2.0, 0.0);
       },
       false},
      {"millimetre-rounded survey points",
       [](PointSet& s) {
         std::mt19937 random(21);
         std::uniform_real_distribution<double> spread(0.0, 30.0);
         for (int i = 0; i < 5000; ++i)
           s.add(std::round((650'000.0 + spread(random)) * 1000.0) / 1000.0,
                 std::round((5'300'000.0 + spread(random)) * 1000.0) / 1000.0);
       },
       false},
      {"all on one line",
       [](PointSet& s) {
         for (int i = 0; i < 50; ++i) s.add(i, 2.0 * i);
       },
       true},
  };
  // Small sets, where the hull is most of the set and flips reach round it.
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    const std::size_t n = 4 + seed % 60;
    fixtures.push_back({"small random", [n, seed](PointSet& s) { testing::add_random(s, n, seed); }, true});
    fixtures.push_back(
        {"small clustered", [n, seed](PointSet& s) { testing::add_clustered(s, n, seed); }, true});
    fixtures.push_back({"small, nearly on one line",
                        [n, seed](PointSet& s) {
                          testing::add_random(s, n, seed);
                          for (DtmPoint* p : s.made()) p->y = 0.5 * p->x + p->y * 1e-7;
                        },
                        true});
  }
  for (const InsertionFixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    PointSet set;
    fixture.make(set);
    const std::vector<DtmPoint*> points = set.sorted();
    bool block_kept = false;
    const std::optional<DtmTriangleArray> alone = inserted(points, block_kept);
    TinLog radial_log, spatial_log;
    const auto by_radial = triangulate_points(points, radial_log, nullptr, SweepKind::Radial);
    const auto by_spatial = triangulate_points(points, spatial_log, nullptr, SweepKind::Spatial);
    ASSERT_EQ(by_spatial.has_value(), by_radial.has_value());
    EXPECT_EQ(spatial_log.texts(TinEventKind::Message), radial_log.texts(TinEventKind::Message));
    // (A set of slivers the check of the result cannot tell from one with a
    // gap gets no TIN either way.)
    if (!by_radial) continue;
    EXPECT_EQ(face_records(*by_spatial), face_records(*by_radial));
    if (fixture.unique) {
      ASSERT_TRUE(alone) << "the insertion left a set with a unique TIN to the radial sweep";
      EXPECT_EQ(face_records(*alone), face_records(*by_radial));
    } else {
      EXPECT_FALSE(alone) << "the insertion took a set whose TIN is not unique";
      EXPECT_TRUE(block_kept);
    }
  }
}

// Coordinates whose squares overflow are left to the other ways, with the
// block's positions intact.
TEST(SpatialInsertion, LeavesCoordinatesItCannotSquareToTheOtherSweeps) {
  PointSet set;
  testing::add_random(set, 200, 31);
  set.add(3e200, 500.0);
  const std::vector<DtmPoint*> points = set.sorted();
  bool block_kept = false;
  EXPECT_FALSE(inserted(points, block_kept));
  EXPECT_TRUE(block_kept);
  TinLog rows_log, spatial_log;
  const auto rows = triangulate_points(points, rows_log, nullptr, SweepKind::Rows);
  const auto spatial = triangulate_points(points, spatial_log, nullptr, SweepKind::Spatial);
  ASSERT_TRUE(rows && spatial);
  EXPECT_EQ(face_records(*spatial), face_records(*rows));
}

}  // namespace
}  // namespace ov::terrain
