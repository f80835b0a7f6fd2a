// The polyline writer (closed for a ring, vertices within 0.01 of their
// successor left out, the layer given or the current one) and the slope
// hatch: one anonymous block of long and short strokes, flat or in space.
#include "terrain/bodies/BodyPolylines.h"

#include <gtest/gtest.h>

#include "terrain/bodies/tests/BodiesFixture.h"
#include "terrain/profiles/core/tests/VertexLists.h"

namespace ov::terrain {
namespace {

using test::entities_of;
using test::group_text;
using test::make_list;

// Flattens each polyline into one row of numbers, so that a single comparison covers its flags,
// the number of its vertices and their coordinates.
class BodyPolylinesTest : public test::BodiesFixture {
 protected:
  // Each polyline's flags followed by its vertices, in drawing order.
  static std::vector<std::vector<double>> polylines() {
    std::vector<std::vector<double>> result;
    for (const ResBufPtr& e : entities_of("POLYLINE")) {
      // Flags come first in the row: 8 for an open polyline in space, 9 (8 + 1) for a closed one.
      std::vector<double> row{static_cast<double>(rb_find(70, e.get())->resval.rint)};
      for (const Point& p : vertices_of(e.get())) row.insert(row.end(), p.begin(), p.end());
      result.push_back(row);
    }
    return result;
  }
};

TEST_F(BodyPolylinesTest, OpenAndClosedWithShortSegmentsLeftOut) {
  // Both close pairs differ by 1 in height yet still lose a vertex, so closeness is measured in
  // plan: 0.005 between the first two, about 0.01 between the last two.
  VertexList open = make_list({{0, 0, 1, 0}, {0.005, 0, 2, 0}, {10, 0, 3, 0}, {10.01, 0, 4, 0}});
  ads_name made;
  ASSERT_EQ(write_3d_polyline(open.get(), made, "DAMM"), 1);
  VertexList ring = make_list({{0, 0, 0, 0}, {5, 0, 0, 0}, {5, 5, 0, 0}, {0, 0.01, 0, 0}});
  // The writer learns that the outline is closed from this link alone. It also makes (0,0) the
  // successor of (0,0.01), and that gap of 0.01 counts as close.
  last_vertex(ring.get())->next = ring.get();
  ASSERT_EQ(write_3d_polyline(ring.get(), nullptr, nullptr), 1);
  // One vertex or none makes no polyline; the count of two below confirms that neither call left
  // anything in the drawing.
  VertexList single = make_list({{0, 0, 0, 0}});
  EXPECT_EQ(write_3d_polyline(single.get(), made, nullptr), 0);
  EXPECT_EQ(write_3d_polyline(nullptr, made, nullptr), 0);

  const auto lines = polylines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (std::vector<double>{8, 0.005, 0, 2, 10.01, 0, 4}))
      << "the first of each close pair goes";
  EXPECT_EQ(lines[1], (std::vector<double>{9, 0, 0, 0, 5, 0, 0, 5, 5, 0}))
      << "the last goes: it meets the first";
  const auto all = entities_of("POLYLINE");
  EXPECT_EQ(group_text(all[0].get(), 8), "DAMM");
  EXPECT_EQ(group_text(all[1].get(), 8), "0") << "the current layer";
}

TEST_F(BodyPolylinesTest, TheHatchIsOneAnonymousBlockAtTheOrigin) {
  // A slope falling from the edge (A) to the foot (B), one stretch level.
  VertexList edge = make_list({{0, 0, 10, 0}, {10, 0, 10, 0}, {20, 0, 10, 0}});
  // The drop from edge to foot is 4 at x = 0 and 10, and 0 at x = 20.
  VertexList foot = make_list({{0, 8, 6, 0}, {10, 8, 6, 0}, {20, 8, 10, 0}});
  for (bool flat : {true, false}) {
    // Here 0 goes with a hatch that was drawn, whereas write_3d_polyline returns 1 for success.
    EXPECT_EQ(draw_slope_hatch_block(edge.get(), foot.get(), flat), 0);
    const std::vector<ResBufPtr> inserts = entities_of("INSERT");
    ASSERT_FALSE(inserts.empty());
    // The second round still finds the first round's insert in the drawing, so the last one is
    // taken.
    const std::string name = group_text(inserts.back().get(), 2);
    EXPECT_EQ(name.rfind("*", 0), 0u) << name;
    std::vector<std::vector<double>> strokes;
    for (const ResBufPtr& e : block_entities(name)) {
      if (group_text(e.get(), 0) != "LINE") continue;
      EXPECT_EQ(group_text(e.get(), 8), "0");
      const resbuf* a = rb_find(10, e.get());
      const resbuf* b = rb_find(11, e.get());
      strokes.push_back({a->resval.rpoint[0], a->resval.rpoint[1], a->resval.rpoint[2], b->resval.rpoint[0],
                         b->resval.rpoint[1], b->resval.rpoint[2]});
    }
    const double z_edge = flat ? 0 : 10;
    // A short stroke ends halfway to the foot, at y = 4 and height (10 + 6) / 2 = 8.
    const double z_mid = flat ? 0 : 8;
    const double z_foot = flat ? 0 : 6;
    // Long strokes stand at the vertices and the short one midway at x = 5; x = 15 gets none, and
    // the stroke at x = 20 stays level.
    EXPECT_EQ(strokes, (std::vector<std::vector<double>>{{0, 0, z_edge, 0, 8, z_foot},
                                                         {5, 0, z_edge, 5, 4, z_mid},
                                                         {10, 0, z_edge, 10, 8, z_foot},
                                                         {20, 0, z_edge, 20, 8, z_edge}}))
        << "no short stroke where the foot rises to the edge";
  }
}

}  // namespace
}  // namespace ov::terrain
