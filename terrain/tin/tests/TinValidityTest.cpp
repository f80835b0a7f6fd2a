// Triangles that lie twice: a face copied onto another, in any corner
// order, is found however far apart the two are, and only the later one.
#include "terrain/tin/TinValidity.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ov::terrain
