// Cross-profile volumes: the areas between two profile lines with their
// crossings put into both, the stations along the clipped axis, and where
// a profile line meets a hull (an edge along the line passed over).
#include "terrain/earthworks/core/ProfileVolumes.h"

#include <gtest/gtest.h>

namespace ov::terrain {
namespace {

VertexList profile(std::initializer_list<std::pair<double, double>> xy) {
  VertexList list;
  StationVertex* tail = nullptr;
  for (auto [x, y] : xy) {
    StationVertex* v = new_vertex();
    v->x = x;
    v->y = y;
    if (tail)
      tail->next = v;
    else
      list.reset(v);
    tail = v;
  }
  return list;
}

std::vector<std::pair<double, double>> points(const StationVertex* v) {
  std::vector<std::pair<double, double>> out;
  for (; v; v = v->next) out.push_back({v->x, v->y});
  return out;
}

TEST(ProfileVolumesTest, AreasOfTwoProfileLines) {
  struct Case {
    const char* what;
    std::initializer_list<std::pair<double, double>> one, two;
    double f, fd, fe;
  } const cases[] = {
      {"1.0 above", {{-5, 101}, {5, 101}}, {{-5, 100}, {0, 100}, {5, 100}}, 10, 10, 0},
      {"crossing once", {{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, 0, 25, 25},
      {"below", {{0, 0}, {4, 0}}, {{0, 2}, {4, 2}}, -8, 0, 8},
      {"crossing twice", {{0, 0}, {5, 10}, {10, 0}}, {{0, 5}, {10, 5}}, 0, 12.5, 12.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VertexList one = profile(c.one);
    VertexList two = profile(c.two);
    ProfileAreas areas;
    ASSERT_TRUE(profile_pair_areas(one.get(), two.get(), areas));
    EXPECT_TRUE(areas.valid);
    EXPECT_NEAR(areas.f, c.f, 1e-9);
    EXPECT_NEAR(areas.f, areas.f1 - areas.f2, 1e-9);
    EXPECT_NEAR(areas.fd, c.fd, 1e-9);
    EXPECT_NEAR(areas.fe, c.fe, 1e-9);
  }
  // The crossing is in both lines.
  VertexList one = profile({{0, 0}, {10, 10}});
  VertexList two = profile({{0, 10}, {10, 0}});
  ProfileAreas areas;
  profile_pair_areas(one.get(), two.get(), areas);
  const std::vector<std::pair<double, double>> crossed = {{0, 0}, {5, 5}, {10, 10}};
  EXPECT_EQ(points(one.get()), crossed);
  EXPECT_EQ(points(two.get())[1], (std::pair<double, double>{5, 5}));
  EXPECT_FALSE(profile_pair_areas(nullptr, two.get(), areas));
}

TEST(ProfileVolumesTest, StationsEndExactlyAtTheLength) {
  EXPECT_EQ(profile_stations(25, 10), (std::vector<double>{0, 10, 20, 25}));
  EXPECT_EQ(profile_stations(20, 10), (std::vector<double>{0, 10, 20}));
  EXPECT_TRUE(profile_stations(20, 0).empty());
}

TEST(ProfileVolumesTest, ProfileLinesCrossTheHullOnBothSides) {
  // A clockwise square hull, 0..10, with an extra node on its west side.
  DtmPoint corners[5];
  const double xy[5][2] = {{0, 0}, {0, 5}, {0, 10}, {10, 10}, {10, 0}};
  DtmHull hull;
  for (int i = 0; i < 5; ++i) {
    corners[i].x = xy[i][0];
    corners[i].y = xy[i][1];
    hull.push_back({&corners[i], nullptr});
  }
  // Axis northwards at x = 4: the line is y = const; left is west.
  const HullCrossing at3 = profile_hull_crossing(hull, {4, 3}, {0, 1});
  ASSERT_TRUE(at3.first && at3.second);
  EXPECT_NEAR(*at3.first, 4.0, 1e-12);    // the west side, 4 to the left
  EXPECT_NEAR(*at3.second, -6.0, 1e-12);  // the east side, 6 to the right
  // A profile line along the bottom edge: that edge is passed over, its
  // neighbours give both crossings.
  const HullCrossing at0 = profile_hull_crossing(hull, {4, 0}, {0, 1});
  ASSERT_TRUE(at0.first && at0.second);
  EXPECT_NEAR(*at0.first, 4.0, 1e-12);
  EXPECT_NEAR(*at0.second, -6.0, 1e-12);

  DtmPoint other[4];
  const double xy2[4][2] = {{2, -5}, {2, 20}, {30, 20}, {30, -5}};
  DtmHull hull2;
  for (int i = 0; i < 4; ++i) {
    other[i].x = xy2[i][0];
    other[i].y = xy2[i][1];
    hull2.push_back({&other[i], nullptr});
  }
  const auto stretch = clip_axis_to_hulls({-10, 5}, {40, 5}, hull, hull2);
  ASSERT_TRUE(stretch);
  EXPECT_NEAR(stretch->start, 12.01, 1e-12);
  EXPECT_NEAR(stretch->end, 19.99, 1e-12);
}

}  // namespace
}  // namespace ov::terrain
