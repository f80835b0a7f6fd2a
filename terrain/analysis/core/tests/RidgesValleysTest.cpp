// Ridge and valley edges of a sloped V-trough and of its mirror, a roof:
// one line per edge of the fold, none on the hull or inside a plane side.
#include <gtest/gtest.h>

#include <cmath>

#include "terrain/analysis/core/RidgesValleys.h"
#include "terrain/earthworks/core/tests/SurfaceMaker.h"
#include "terrain/tin/DtmPoint.h"

namespace ov::terrain {
namespace {

struct Fold {
  const char* what;
  double sign;  // +1 a trough, -1 a roof
  EdgeLine expected;
};

TEST(RidgesValleysTest, AFoldGivesOneLinePerEdgeAlongIt) {
  for (const Fold& fold : {Fold{"trough", 1.0, EdgeLine::Valley}, Fold{"roof", -1.0, EdgeLine::Ridge}}) {
    SCOPED_TRACE(fold.what);
    auto s = testing::grid_surface(
        8, 40.0, [&](double x, double y) { return fold.sign * std::abs(y - 20.0) + 0.05 * x + 10.0; });
    int along_fold = 0;
    int others = 0;
    for (const DtmTriangle& t : s->triangles->triangles())
      for (int e = 0; e < 3; ++e) {
        const EdgeLine kind = classify_edge(t, e);
        if (kind == EdgeLine::None) continue;
        const DtmPoint& a = *t.corners[e];
        const DtmPoint& b = *t.corners[edge_end(e)];
        EXPECT_EQ(kind, fold.expected);
        EXPECT_LE(b.z, a.z) << "an edge counts from the side where it falls";
        if (a.y == 20.0 && b.y == 20.0)
          ++along_fold;
        else
          ++others;
      }
    EXPECT_EQ(along_fold, 8);
    EXPECT_EQ(others, 0);
  }
}

TEST(RidgesValleysTest, HullEdgesAndPlanesHaveNoLines) {
  auto plane = testing::grid_surface(4, 40.0, [](double x, double y) { return 0.3 * x - 0.2 * y; });
  auto roof = testing::grid_surface(4, 40.0, [](double x, double) { return -std::abs(x - 20.0); });
  for (const auto* s : {plane.get(), roof.get()})
    for (const DtmTriangle& t : s->triangles->triangles())
      for (int e = 0; e < 3; ++e) {
        if (!t.neighbours[e] || s == plane.get()) {
          EXPECT_EQ(classify_edge(t, e), EdgeLine::None);
        }
      }
  // A level ridge is looked at from both of its triangles.
  int ridges = 0;
  for (const DtmTriangle& t : roof->triangles->triangles())
    for (int e = 0; e < 3; ++e) ridges += classify_edge(t, e) == EdgeLine::Ridge;
  EXPECT_EQ(ridges, 8);
}

}  // namespace
}  // namespace ov::terrain
