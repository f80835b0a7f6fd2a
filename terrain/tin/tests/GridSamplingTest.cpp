#include "terrain/tin/GridSampling.h"

#include <gtest/gtest.h>

#include <cmath>

#include "terrain/tin/BoundaryRing.h"
#include "terrain/tin/BreaklineInsertion.h"
#include "terrain/tin/SweepTriangulation.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TriangleLocation.h"
#include "terrain/tin/tests/TinFixtures.h"

namespace ov::terrain {
namespace {

using testing::PointSet;

// A surface that is not a plane, so that a grid point on an edge gets a
// height that depends on which of the edge's triangles it is found in.
double bumps(double x, double y) {
  return 100.0 + 3.0 * std::sin(x / 7.0) * std::cos(y / 5.0) + 0.01 * x * y;
}

// The samples as the making order finds them one by one, each searched from
// the hull without a hint (a point on the hull lies on the surface): what
// the grid sampling must give, bit for bit.
std::vector<GridSample> searched_one_by_one(const DtmHull& hull, double x0, double y0, double dx, double dy,
                                            GridSize size) {
  std::vector<GridSample> samples;
  for (int i = 0; i < size.nx; ++i)
    for (int j = 0; j < size.ny; ++j) {
      const double x = x0 + i * dx;
      const double y = y0 + j * dy;
      const DtmTriangle* t = find_triangle_on_surface(hull, x, y);
      double z = 0.0;
      if (t && triangle_height(*t, x, y, z)) samples.push_back({x, y, z});
    }
  return samples;
}

void expect_same_samples(const std::vector<GridSample>& got, const std::vector<GridSample>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(got[k].x, expected[k].x);
    EXPECT_EQ(got[k].y, expected[k].y);
    EXPECT_EQ(got[k].z, expected[k].z);
  }
}

// The walk goes its own way over the grid; the samples must come out in the
// making order with the heights of the triangles a search from the hull
// finds, also where grid points fall on corners and edges, and around a
// notch the grid crosses in and out of.
TEST(GridSampling, SamplesAreThoseOfASearchFromTheHullInMakingOrder) {
  enum class Layout { Random, Lattice, Notch, Slivers };
  struct Case {
    const char* what;
    Layout layout;
    double x0, y0, dx, dy;
    GridSize size;
  };
  const Case cases[] = {
      {"random points, square grid", Layout::Random, 0.0, 0.0, 1.7, 1.7, {59, 59}},
      {"random points, more rows than columns", Layout::Random, -3.0, 2.0, 9.1, 2.3, {12, 45}},
      {"random points, more columns than rows", Layout::Random, 1.0, -2.0, 2.3, 9.1, {45, 12}},
      {"random points, a grid finer than the TIN", Layout::Random, 0.5, 0.5, 0.37, 0.41, {260, 240}},
      // Fewer grid points than a thirty-second of the triangles: walked.
      {"random points, a grid far coarser than the TIN", Layout::Random, -5.0, -5.0, 23.0, 23.0, {5, 5}},
      // One step beyond the lattice on every side, so that some points fall
      // outside: its border (the topmost row among it) lies on the surface.
      {"grid points on the lattice's corners and edges", Layout::Lattice, -2.5, -2.5, 2.5, 2.5, {43, 43}},
      {"the same over an odd count of rows", Layout::Lattice, -2.5, -5.0, 2.5, 5.0, {43, 23}},
      {"a lattice with a notch", Layout::Notch, 0.0, 0.0, 2.5, 2.5, {41, 41}},
      // Each triangle spans every row of a grid of few columns: too dear to
      // take triangle by triangle, the grid is walked instead.
      {"long thin triangles across many rows", Layout::Slivers, -0.1, -1.0, 0.3, 0.05, {5, 2041}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PointSet set;
    if (c.layout == Layout::Random) {
      testing::add_random(set, 2000, 7, 100.0);
    } else if (c.layout == Layout::Slivers) {
      for (int i = 0; i <= 100; ++i) {
        set.add(i * 0.01, 0.0);
        set.add(i * 0.01 + 0.005, 100.0);
      }
    } else {
      testing::add_grid(set, 21, 21, 5.0);
    }
    for (DtmPoint* p : set.made()) p->z = bumps(p->x, p->y);
    TinLog log;
    std::optional<DtmTriangleArray> triangles;
    if (c.layout == Layout::Notch) {
      auto p = [&](int i, int j) { return set.made()[static_cast<std::size_t>(j * 21 + i)]; };
      DtmLineSet lines;
      lines.lines.push_back(testing::make_line({p(0, 0), p(20, 0), p(20, 8), p(8, 8), p(8, 20), p(0, 20)},
                                               kBoundaryLine, true));
      select_inside_points(set.made(), lines, log);
      triangles = triangulate_points(*lines.inside, log);
      ASSERT_TRUE(triangles);
      ASSERT_TRUE(insert_breaklines(*triangles, lines.lines, log));
    } else {
      std::vector<DtmPoint*> sorted = set.sorted();
      triangles = triangulate_points(sorted, log);
      ASSERT_TRUE(triangles);
    }
    const std::optional<DtmHull> hull = build_hull(*triangles, log);
    ASSERT_TRUE(hull);

    const std::vector<GridSample> expected = searched_one_by_one(*hull, c.x0, c.y0, c.dx, c.dy, c.size);
    ASSERT_FALSE(expected.empty());
    ASSERT_LT(expected.size(), static_cast<std::size_t>(c.size.nx * c.size.ny));  // some fall outside
    expect_same_samples(sample_grid(*triangles, *hull, c.x0, c.y0, c.dx, c.dy, c.size), expected);
    if (c.layout == Layout::Lattice || c.layout == Layout::Notch) {
      // Counted from the outline alone: every point inside it or on it.
      std::size_t on_outline = 0;
      for (int i = 0; i < c.size.nx; ++i)
        for (int j = 0; j < c.size.ny; ++j) {
          const double x = c.x0 + i * c.dx, y = c.y0 + j * c.dy;
          const bool in_square = x >= 0.0 && x <= 100.0 && y >= 0.0 && y <= 100.0;
          const bool in_notch = c.layout == Layout::Notch && x > 40.0 && y > 40.0;
          on_outline += in_square && !in_notch ? 1 : 0;
        }
      EXPECT_EQ(expected.size(), on_outline);
    }
  }
}

}  // namespace
}  // namespace ov::terrain
