#include "terrain/core/SweepTriangulation.h"

#include <gtest/gtest.h>

#include "terrain/core/TinLog.h"
#include "terrain/core/TinValidity.h"
#include "terrain/core/tests/TinFixtures.h"

namespace ov::terrain {
namespace {

using testing::PointSet;

TEST(SweepTriangulation, RandomPointsGiveAValidDelaunayTin) {
  PointSet set;
  testing::add_random(set, 2000, 7);
  std::vector<DtmPoint*> points = set.sorted();
  TinLog log;
  auto tin = triangulate_points(points, log);
  ASSERT_TRUE(tin);
  std::string problem;
  EXPECT_TRUE(is_valid(*tin, &problem)) << problem;
  EXPECT_EQ(testing::local_delaunay_violations(*tin), 0u);
}

}  // namespace
}  // namespace ov::terrain
