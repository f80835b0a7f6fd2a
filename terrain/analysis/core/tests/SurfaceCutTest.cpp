// The cut lines of two TINs: none for parallel planes, one closed ring
// round a hill cut by a level, an open line where the cut leaves the
// overlap, and chains that join end to start on irregular TINs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "terrain/analysis/core/SurfaceCut.h"
#include "terrain/earthworks/core/tests/SurfaceMaker.h"

namespace ov::terrain {
namespace {

std::vector<CutChain> cut(const DtmSurface& a, const DtmSurface& b) {
  return chain_cut_segments(cut_segments(a.triangles->triangles(), b.triangles->triangles()));
}

double plan_length(const CutChain& chain) {
  double sum = 0.0;
  for (const CutSegment& s : chain.segments) sum += std::hypot(s.end[0] - s.start[0], s.end[1] - s.start[1]);
  return sum;
}

// Each segment starts where the one before it ends, and a closed chain's
// last segment ends where its first starts.
void expect_joined(const CutChain& chain) {
  for (std::size_t k = 1; k < chain.segments.size(); ++k)
    for (int c = 0; c < 3; ++c)
      ASSERT_NEAR(chain.segments[k].start[c], chain.segments[k - 1].end[c], 1e-7) << "segment " << k;
  if (!chain.closed) return;
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(chain.segments.front().start[c], chain.segments.back().end[c], 1e-7);
}

double hill(double x, double y) { return 20.0 - 0.01 * ((x - 50) * (x - 50) + (y - 50) * (y - 50)); }

TEST(SurfaceCutTest, ParallelPlanesDoNotCut) {
  auto a = testing::grid_surface(6, 60.0, [](double x, double y) { return 0.1 * x + 0.2 * y; });
  auto b = testing::random_surface(
      40, 60.0, [](double x, double y) { return 0.1 * x + 0.2 * y + 3.0; }, 7);
  EXPECT_TRUE(cut_segments(a->triangles->triangles(), b->triangles->triangles()).empty());
}

TEST(SurfaceCutTest, AHillCutByALevelGivesOneClosedRingAtTheLevel) {
  auto level = testing::grid_surface(4, 100.0, [](double, double) { return 10.0; });
  // On a grid hill the cut passes through points where an edge of each TIN
  // runs (both grids have lines at x = 50 and y = 50).
  for (int variant = 0; variant < 4; ++variant) {
    const bool hill_first = variant % 2 == 0;
    const bool on_grid = variant >= 2;
    SCOPED_TRACE(std::string(hill_first ? "hill first" : "level first") + (on_grid ? ", grid hill" : ""));
    auto hill_tin =
        on_grid ? testing::grid_surface(12, 100.0, hill) : testing::random_surface(600, 100.0, hill, 3);
    const auto chains = hill_first ? cut(*hill_tin, *level) : cut(*level, *hill_tin);
    ASSERT_EQ(chains.size(), 1u);
    const CutChain& ring = chains[0];
    EXPECT_TRUE(ring.closed);
    expect_joined(ring);
    for (const CutSegment& s : ring.segments) {
      EXPECT_NEAR(s.start[2], 10.0, 1e-9);
      // The hill is 10 high on the circle of radius sqrt(1000) round (50, 50).
      EXPECT_NEAR(std::hypot(s.start[0] - 50, s.start[1] - 50), std::sqrt(1000.0), 1.0);
    }
    EXPECT_NEAR(plan_length(ring), 2 * M_PI * std::sqrt(1000.0), 2.0);
  }
}

TEST(SurfaceCutTest, ACutLeavingTheOverlapIsOpenAndEndsAtItsLastSegment) {
  // A plane rising in x cuts the level 5 along x = 25; the level covers
  // only y in [20, 80].
  auto ramp = testing::random_surface(
      200, 100.0, [](double x, double) { return 0.2 * x; }, 11);
  auto level = testing::grid_surface(
      3, 60.0, [](double, double) { return 5.0; }, 0.0, 20.0);
  const auto chains = cut(*ramp, *level);
  ASSERT_EQ(chains.size(), 1u);
  const CutChain& line = chains[0];
  EXPECT_FALSE(line.closed);
  expect_joined(line);
  for (const CutSegment& s : line.segments) {
    EXPECT_NEAR(s.start[0], 25.0, 1e-9);
    EXPECT_NEAR(s.end[0], 25.0, 1e-9);
  }
  EXPECT_NEAR(plan_length(line), 60.0, 1e-9);
  // The ramp lies below the level left of the cut: going round the overlap
  // it passes from above to below where y falls.
  EXPECT_GT(line.segments.front().start[1], line.segments.back().end[1]);
}

TEST(SurfaceCutTest, ACutThroughPointsBothSurfacesShareIsWhole) {
  // Two planes meeting along x = y, sharing the square's corners (0,0) and
  // (100,100) at equal heights: the cut starts and ends exactly at points
  // both surfaces share, as a design surface tied into the terrain does.
  auto a = testing::random_surface(
      300, 100.0, [](double x, double) { return 0.1 * x; }, 4);
  auto b = testing::random_surface(
      300, 100.0, [](double, double y) { return 0.1 * y; }, 5);
  double length = 0.0;
  for (const CutChain& c : cut(*a, *b)) {
    expect_joined(c);
    for (const CutSegment& s : c.segments) {
      EXPECT_NEAR(s.start[0], s.start[1], 1e-9);
      length += std::hypot(s.end[0] - s.start[0], s.end[1] - s.start[1]);
    }
  }
  EXPECT_NEAR(length, 100.0 * std::sqrt(2.0), 1e-9);
}

TEST(SurfaceCutTest, IrregularTinsGiveJoinedChains) {
  auto a = testing::random_surface(800, 100.0, hill, 21);
  auto b = testing::random_surface(
      700, 100.0, [](double x, double y) { return 5.0 + 0.1 * x + 0.05 * y; }, 22);
  const std::vector<CutSegment> segments = cut_segments(a->triangles->triangles(), b->triangles->triangles());
  const auto chains = chain_cut_segments(segments);
  std::size_t in_chains = 0;
  int closed = 0;
  for (const CutChain& c : chains) {
    expect_joined(c);
    in_chains += c.segments.size();
    closed += c.closed;
  }
  EXPECT_EQ(in_chains, segments.size()) << "every segment in one chain";
  // The tilted plane cuts the hill once round; no piece is left over.
  EXPECT_EQ(chains.size(), 1u);
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace ov::terrain
