// The even-odd test against an L-shaped outline: inside, outside, on its
// vertices and edges (level and slanting), beyond the box, and points at
// the height of an outline vertex where the ray passes a peak or a valley.
#include "terrain/bodies/core/PointInPolygon.h"

#include <gtest/gtest.h>

#include "terrain/profiles/core/tests/VertexLists.h"

namespace ov::terrain {
namespace {

// An L with a slanting edge, a peak at (6, 8) and a valley at (4, 3):
// (0,0) (10,0) (10,4) (6,8) (4,3) (2,6) (0,6).
VertexList outline(bool ring) {
  VertexList list = test::make_list(
      {{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 4, 0, 0}, {6, 8, 0, 0}, {4, 3, 0, 0}, {2, 6, 0, 0}, {0, 6, 0, 0}});
  if (ring) last_vertex(list.get())->next = list.get();
  return list;
}

TEST(PointInPolygonTest, InsideOutsideAndOnTheOutline) {
  struct Case {
    double x, y;
    int inside;
    const char* what;
  } const cases[] = {
      {5, 1, 1, "inside"},
      {12, 1, 0, "right of it"},
      {5, 7, 0, "in the notch"},
      {0, 0, 1, "on a vertex"},
      {5, 0, 1, "on a level edge"},
      {8, 6, 1, "on a slanting edge"},
      {3, 4.5, 1, "on the edge down into the valley"},
      {1, 3, 1, "at the height of the valley's neighbour, left of it"},
      {8, 3, 1, "at the height of the valley, right of it"},
      {12, 3, 0, "at the height of the valley, beyond the outline"},
      {11, 8, 0, "at the height of the peak, right of it"},
      {-1, 6, 0, "at the height of the level top edge, left of it"},
      {10, 2, 1, "on the right edge"},
  };
  for (bool ring : {false, true}) {
    VertexList list = outline(ring);
    for (const Case& c : cases) {
      const double p[2] = {c.x, c.y};
      EXPECT_EQ(point_in_polygon(p, list.get(), nullptr, nullptr), c.inside)
          << c.what << (ring ? " (ring)" : "");
    }
  }
}

TEST(PointInPolygonTest, TheBoxDecidesFirstAndNoRingHoldsEverything) {
  VertexList list = outline(true);
  const double min[2] = {0, 0};
  const double max[2] = {10, 8};
  const double on_box[2] = {10, 2};
  EXPECT_EQ(point_in_polygon(on_box, list.get(), min, max), 1) << "a point on the box edge is still tested";
  const double smaller_max[2] = {9, 8};
  EXPECT_EQ(point_in_polygon(on_box, list.get(), min, smaller_max), 0);
  const double anywhere[2] = {1e6, -1e6};
  EXPECT_EQ(point_in_polygon(anywhere, nullptr, nullptr, nullptr), 1);
}

}  // namespace
}  // namespace ov::terrain
