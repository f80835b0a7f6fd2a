// The inside test of a hull ring: inside, outside, on every edge and
// corner (which count as inside), and level edges that never count as
// crossings.
#include <gtest/gtest.h>

#include <array>

#include "terrain/analysis/core/PointInHull.h"

namespace ov::terrain {
namespace {

TEST(PointInHullTest, EdgesAndCornersCountAsInside) {
  // A ring with a level top and bottom and a sloped left side:
  // (0,0) (10,0) (10,10) (2,10), counter-clockwise.
  std::array<DtmPoint, 4> corners;
  const double xy[4][2] = {{0, 0}, {10, 0}, {10, 10}, {2, 10}};
  DtmHull hull;
  for (int k = 0; k < 4; ++k) {
    corners[k].x = xy[k][0];
    corners[k].y = xy[k][1];
    hull.push_back({&corners[k], nullptr});
  }
  double min[2], max[2];
  EXPECT_EQ(hull_bounds(hull, min, max), 1);
  EXPECT_EQ(min[0], 0.0);
  EXPECT_EQ(max[1], 10.0);
  struct Case {
    double x, y;
    int inside;
  };
  for (const Case& c : {Case{5, 5, 1}, Case{10, 5, 1}, Case{1, 5, 1}, Case{5, 0, 1}, Case{5, 10, 1},
                        Case{0, 0, 1}, Case{10, 10, 1}, Case{2, 10, 1}, Case{0.5, 5, 0}, Case{11, 5, 0},
                        Case{5, -1e-3, 0}, Case{1, 10, 0}, Case{9.99999, 0.00001, 1}}) {
    const double p[2] = {c.x, c.y};
    EXPECT_EQ(point_in_hull(p, hull, min, max), c.inside) << c.x << "," << c.y;
  }
  // A point level with a corner: the level top edge does not count twice.
  const double level_with_corner[2] = {-1, 10};
  EXPECT_EQ(point_in_hull(level_with_corner, hull, min, max), 0);
  const DtmHull empty;
  double emin[2], emax[2];
  hull_bounds(empty, emin, emax);
  EXPECT_EQ(emin[0], 1e34);
  const double any[2] = {0, 0};
  EXPECT_EQ(point_in_hull(any, empty, min, max), 0);
}

}  // namespace
}  // namespace ov::terrain
