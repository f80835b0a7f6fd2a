// The skirt ring: reverse hull order, every foot 0.1 off its vertex along
// the left normal of the way round, at the base height; defined also where
// two hull vertices share a plan position.
#include <gtest/gtest.h>

#include <cmath>

#include "terrain/analysis/core/SkirtRing.h"
#include "terrain/earthworks/core/tests/SurfaceMaker.h"
#include "terrain/tin/DtmPoint.h"

namespace ov::terrain {
namespace {

TEST(SkirtRingTest, FeetLieOffTheHullAlongTheLeftNormalInReverseOrder) {
  auto s = testing::grid_surface(2, 10.0, [](double x, double y) { return 100.0 + x + y; });
  const DtmHull& hull = *s->hull;
  const std::vector<SkirtNode> ring = skirt_ring(hull, 42.0);
  ASSERT_EQ(ring.size(), hull.size());
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const DtmPoint& p = *hull[hull.size() - 1 - k].point;
    EXPECT_EQ(ring[k].top, (std::array<double, 3>{p.x, p.y, p.z}));
    EXPECT_NEAR(std::hypot(ring[k].base[0] - p.x, ring[k].base[1] - p.y), kSkirtOffset, 1e-12);
    EXPECT_EQ(ring[k].base[2], 42.0);
    // On a straight hull edge the foot stands square to the edge.
    if (p.x == 5.0 && p.y == 0.0) {
      const bool left_of_travel = ring[k].base[1] != 0.0;
      EXPECT_TRUE(left_of_travel);
      EXPECT_NEAR(ring[k].base[0], 5.0, 1e-12);
    }
  }
}

TEST(SkirtRingTest, RepeatedPlanPositionsStillGiveFiniteFeet) {
  // A square whose corner (10, 0) comes twice, once at another height.
  const double corners[][3] = {{0, 0, 1}, {0, 10, 2}, {10, 10, 3}, {10, 0, 4}, {10, 0, 5}};
  DtmPointArray points;
  DtmHull hull;
  for (const auto& c : corners) {
    DtmPoint& p = points.add();
    p.x = c[0];
    p.y = c[1];
    p.z = c[2];
    hull.push_back({&p, nullptr});
  }
  const std::vector<SkirtNode> ring = skirt_ring(hull, 0.0);
  ASSERT_EQ(ring.size(), 5u);
  for (const SkirtNode& n : ring) {
    EXPECT_TRUE(std::isfinite(n.base[0]) && std::isfinite(n.base[1])) << n.top[0] << "," << n.top[1];
    EXPECT_NEAR(std::hypot(n.base[0] - n.top[0], n.base[1] - n.top[1]), kSkirtOffset, 1e-12);
  }
  // Both copies of the corner take the corner's bisector.
  EXPECT_NEAR(ring[0].base[0], ring[1].base[0], 1e-12);
  EXPECT_NEAR(ring[0].base[1], ring[1].base[1], 1e-12);
}

}  // namespace
}  // namespace ov::terrain
