#include "terrain/tin/RadialSweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "terrain/tin/PlanPoints.h"
#include "terrain/tin/SweepTriangulation.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinValidity.h"
#include "terrain/tin/tests/TinFixtures.h"

namespace ov::terrain {
namespace {

using testing::PointFixture;
using testing::PointSet;

// The radial sweep alone, without the rows to fall back on.
std::optional<DtmTriangleArray> radial(const std::vector<DtmPoint*>& points) {
  RadialBlock block(points);
  const std::vector<bool> left_out = find_twins(block.plan()).left_out;
  return radial_triangulation(std::move(block), left_out, points);
}

std::vector<std::size_t> faces(const DtmTriangleArray& tin) { return testing::face_records(tin); }

// Asked for the radial sweep, the set gets what the rows give it: the same
// TIN or none, and the same messages.
void expect_the_rows_answer(const std::vector<DtmPoint*>& points) {
  TinLog rows_log, radial_log;
  auto rows = triangulate_points(points, rows_log, nullptr, SweepKind::Rows);
  auto by_radial = triangulate_points(points, radial_log, nullptr, SweepKind::Radial);
  ASSERT_EQ(by_radial.has_value(), rows.has_value());
  if (rows) {
    EXPECT_EQ(faces(*by_radial), faces(*rows));
  }
  EXPECT_EQ(radial_log.texts(TinEventKind::Message), rows_log.texts(TinEventKind::Message));
}

// Where no four points share a circle the Delaunay TIN is unique: the
// radial sweep must give the rows' TIN triangle for triangle, slot for
// slot, with the same points left out as twins, from three points up to
// the sizes the automatic choice hands it.
TEST(RadialSweep, GivesTheRowsTinFaceForFaceWhereTheTinIsUnique) {
  const PointFixture fixtures[] = {
      {"three", [](PointSet& s) { testing::add_random(s, 3, 1); }},
      {"four", [](PointSet& s) { testing::add_random(s, 4, 2); }},
      {"a dozen", [](PointSet& s) { testing::add_random(s, 12, 3); }},
      {"random", [](PointSet& s) { testing::add_random(s, 3000, 11); }},
      {"random, more than the rows are chosen for", [](PointSet& s) { testing::add_random(s, 6000, 17); }},
      {"random, survey coordinates",
       [](PointSet& s) {
         testing::add_random(s, 2000, 12, 500.0);
         for (DtmPoint* p : s.made()) {
           p->x += 4'500'000.0;
           p->y += 5'600'000.0;
         }
       }},
      {"clustered", [](PointSet& s) { testing::add_clustered(s, 4000, 13); }},
      {"long and thin",
       [](PointSet& s) {
         testing::add_random(s, 2000, 14);
         for (DtmPoint* p : s.made()) p->y /= 500.0;
       }},
      {"random with twins and near twins",
       [](PointSet& s) {
         testing::add_random(s, 1500, 15);
         for (std::size_t i = 0; i < 1500; i += 100) {
           const DtmPoint* p = s.made()[i];
           s.add(p->x, p->y, 7.0);
           s.add(p->x + 3e-6, p->y - 2e-6, 8.0);
         }
       }},
  };
  for (const PointFixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    PointSet set;
    fixture.make(set);
    std::vector<DtmPoint*> points = set.sorted();
    TinLog rows_log, radial_log, chosen_log;
    std::vector<DuplicatePoint> rows_twins, radial_twins;
    auto rows = triangulate_points(points, rows_log, &rows_twins, SweepKind::Rows);
    auto by_radial = triangulate_points(points, radial_log, &radial_twins, SweepKind::Radial);
    auto alone = radial(points);
    auto chosen = triangulate_points(points, chosen_log);
    ASSERT_TRUE(rows && by_radial && alone && chosen);
    ASSERT_GT(alone->count(), 0u);
    std::string problem;
    EXPECT_TRUE(is_valid(*alone, &problem, TinCheck::ConstrainedDelaunay)) << problem;
    EXPECT_EQ(faces(*alone), faces(*rows));
    EXPECT_EQ(faces(*by_radial), faces(*rows));
    EXPECT_EQ(faces(*chosen), faces(*rows));
    ASSERT_EQ(radial_twins.size(), rows_twins.size());
    for (std::size_t i = 0; i < rows_twins.size(); ++i) {
      EXPECT_EQ(radial_twins[i].point, rows_twins[i].point);
      EXPECT_EQ(radial_twins[i].kept, rows_twins[i].kept);
    }
    EXPECT_TRUE(radial_log.empty());
  }
}

// Small sets are where a new point's flips reach round the hull (an edge of
// the hull changes its triangle): many of them, scattered, clustered and
// flattened, against the rows.
TEST(RadialSweep, SmallSetsGiveTheRowsTin) {
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    for (int layout = 0; layout < 3; ++layout) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << ", layout " << layout);
      PointSet set;
      const std::size_t n = 4 + seed % 60;
      if (layout == 1) {
        testing::add_clustered(set, n, seed);
      } else {
        testing::add_random(set, n, seed);
        if (layout == 2)
          for (DtmPoint* p : set.made()) p->y /= 50.0;
      }
      std::vector<DtmPoint*> points = set.sorted();
      TinLog log;
      auto rows = triangulate_points(points, log, nullptr, SweepKind::Rows);
      auto alone = radial(points);
      ASSERT_TRUE(rows && alone);
      ASSERT_EQ(faces(*alone), faces(*rows));
    }
  }
}

// Points within a nanometre of one line: the exact predicates make a TIN
// of slivers that the check of the result cannot tell from one with a gap,
// so the set gets the rows' answer, as it always did.
TEST(RadialSweep, NearlyCollinearSetsGetTheRowsAnswer) {
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    PointSet set;
    for (int i = 0; i < 2000; ++i) {
      const double x = 1000.0 * unit(random);
      set.add(x, 0.5 * x + (i % 3 == 0 ? 1e-9 * unit(random) : 0.0));
    }
    expect_the_rows_answer(set.sorted());
  }
}

// A coordinate whose square overflows is not the radial sweep's to take:
// it declines, and the rows triangulate the set as they always did.
TEST(RadialSweep, LeavesCoordinatesItCannotSquareToTheRows) {
  PointSet set;
  testing::add_random(set, 200, 31);
  set.add(3e200, 500.0);
  std::vector<DtmPoint*> points = set.sorted();
  EXPECT_FALSE(radial(points));
  expect_the_rows_answer(points);
}

// Where points share circles (grids, rings) or lines, the radial sweep may
// draw other diagonals than the rows; its TIN must still be a complete
// Delaunay triangulation of the hull in the documented order, the same one
// every time.
TEST(RadialSweep, DegenerateSetsGiveCompleteDelaunayTinsTwiceAlike) {
  const PointFixture fixtures[] = {
      {"grid", [](PointSet& s) { testing::add_grid(s, 40, 30); }},
      {"grid of tenths", [](PointSet& s) { testing::add_grid(s, 25, 25, 0.1, 1000.3, 2000.7); }},
      {"grid turned by a third of a right angle",
       [](PointSet& s) {
         for (int i = 0; i < 30; ++i)
           for (int j = 0; j < 30; ++j) s.add(3.0 * i - 4.0 * j, 4.0 * i + 3.0 * j);
       }},
      {"ring around its centre",
       [](PointSet& s) {
         s.add(0, 0);
         for (int i = 0; i < 1500; ++i) {
           const double a = 2.0 * M_PI * i / 1500;
           s.add(1000.0 * std::cos(a), 1000.0 * std::sin(a));
         }
       }},
      {"rings around one centre",
       [](PointSet& s) {
         for (int ring = 1; ring <= 20; ++ring)
           for (int i = 0; i < 8 * ring; ++i) {
             const double a = 2.0 * M_PI * i / (8 * ring);
             s.add(10.0 * ring * std::cos(a), 10.0 * ring * std::sin(a));
           }
       }},
      {"random and grid mixed",
       [](PointSet& s) {
         testing::add_grid(s, 15, 15, 10.0);
         testing::add_random(s, 500, 14, 140.0);
       }},
      {"points on the hull's lines",
       [](PointSet& s) {
         for (int i = 0; i <= 50; ++i) s.add(i, 0), s.add(i, 50), s.add(0, i), s.add(50, i);
         testing::add_random(s, 300, 16, 50.0);
       }},
      {"points on a parabola (all on the hull)",
       [](PointSet& s) {
         std::mt19937 random(22);
         std::uniform_real_distribution<double> along(-50.0, 50.0);
         for (int i = 0; i < 3000; ++i) {
           const double x = along(random);
           s.add(x, x * x);
         }
       }},
      {"a strip a millimetre wide",
       [](PointSet& s) {
         std::mt19937 random(23);
         std::uniform_real_distribution<double> unit(0.0, 1.0);
         for (int i = 0; i < 3000; ++i) s.add(1000.0 * unit(random), 0.001 * unit(random));
       }},
      {"millimetre-rounded survey points",
       [](PointSet& s) {
         std::mt19937 random(21);
         std::uniform_real_distribution<double> spread(0.0, 30.0);
         for (int i = 0; i < 3000; ++i)
           s.add(std::round((650'000.0 + spread(random)) * 1000.0) / 1000.0,
                 std::round((5'300'000.0 + spread(random)) * 1000.0) / 1000.0);
       }},
  };
  for (const PointFixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    PointSet set;
    fixture.make(set);
    std::vector<DtmPoint*> points = set.sorted();
    TinLog log;
    std::vector<DuplicatePoint> twins;
    auto tin = triangulate_points(points, log, &twins, SweepKind::Radial);
    ASSERT_TRUE(tin);
    auto alone = radial(points);
    ASSERT_TRUE(alone);
    EXPECT_EQ(faces(*alone), faces(*tin));
    std::string problem;
    EXPECT_TRUE(is_valid(*tin, &problem, TinCheck::ConstrainedDelaunay)) << problem;
    EXPECT_EQ(testing::output_order_problem(*tin, points), "");
    const std::size_t n = points.size() - twins.size();
    EXPECT_EQ(testing::vertex_count(*tin), n);
    EXPECT_EQ(tin->count(), 2 * n - testing::hull_edge_count(*tin) - 2);
    EXPECT_TRUE(log.empty());
    auto again = triangulate_points(points, log, nullptr, SweepKind::Radial);
    ASSERT_TRUE(again);
    EXPECT_EQ(faces(*again), faces(*tin));
  }
}

}  // namespace
}  // namespace ov::terrain
