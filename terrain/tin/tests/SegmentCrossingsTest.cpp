// Crossing segments of a surface's lines: the sweep over the boxes finds
// exactly the pairs, in exactly the order, of the walk of every segment
// against every later one; touching and parallel segments are no crossing.
#include "terrain/tin/SegmentCrossings.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

class SegmentCrossingsTest : public ::testing::Test {
 protected:
  DtmPoint* point(double x, double y, double z = 0) {
    DtmPoint& p = points_.add();
    p.x = x;
    p.y = y;
    p.z = z;
    return &p;
  }
  void line(const std::vector<DtmPoint*>& at, bool closed = false) {
    auto l = std::make_unique<DtmLine>();
    l->closed = closed;
    for (DtmPoint* p : at)
      l->vertices.push_back(DtmLineVertex{p, std::nullopt, 0, std::nullopt, std::nullopt});
    lines_.lines.push_back(std::move(l));
  }
  std::vector<SegmentCrossing> crossings() {
    set_segment_boxes(lines_);
    std::vector<SegmentCrossing> found = find_segment_crossings(lines_);
    free_segment_boxes(lines_);
    for (const auto& l : lines_.lines)
      for (const DtmLineVertex& v : l->vertices) EXPECT_FALSE(v.option_a || v.option_b);
    return found;
  }

  // The walk of every segment against every later one, boxes first.
  std::vector<std::tuple<std::size_t, std::size_t, std::size_t, std::size_t>> all_pairs() const {
    std::vector<SegmentRef> refs;
    for (std::size_t l = 0; l < lines_.lines.size(); ++l)
      for (std::size_t v = 0; v < lines_.lines[l]->vertices.size(); ++v)
        if (lines_.lines[l]->next_vertex(v) != DtmLine::npos) refs.push_back({l, v});
    auto ends = [&](const SegmentRef& r, double a[3], double b[3]) {
      const DtmLine& line = *lines_.lines[r.line];
      const DtmPoint* p = line.vertices[r.vertex].point;
      const DtmPoint* q = line.vertices[line.next_vertex(r.vertex)].point;
      a[0] = p->x, a[1] = p->y, a[2] = p->z;
      b[0] = q->x, b[1] = q->y, b[2] = q->z;
    };
    std::vector<std::tuple<std::size_t, std::size_t, std::size_t, std::size_t>> out;
    for (std::size_t i = 0; i < refs.size(); ++i)
      for (std::size_t j = i + 1; j < refs.size(); ++j) {
        double a1[3], b1[3], a2[3], b2[3], x[3];
        ends(refs[i], a1, b1);
        ends(refs[j], a2, b2);
        const bool boxes = std::min(a1[0], b1[0]) < std::max(a2[0], b2[0]) &&
                           std::min(a2[0], b2[0]) < std::max(a1[0], b1[0]) &&
                           std::min(a1[1], b1[1]) < std::max(a2[1], b2[1]) &&
                           std::min(a2[1], b2[1]) < std::max(a1[1], b1[1]);
        if (boxes && (intersect_lines2d(a1, b1, a2, b2, x) & 12) == 12)
          out.emplace_back(refs[i].line, refs[i].vertex, refs[j].line, refs[j].vertex);
      }
    return out;
  }

  DtmPointArray points_;
  DtmLineSet lines_;
};

TEST_F(SegmentCrossingsTest, AnXCrossesATouchOrAParallelDoesNot) {
  // Lengths 8 and 4, crossing at (4, 0); the second line rises from 0 to 2.
  line({point(0, 0), point(8, 0)});
  line({point(4, -2, 0), point(4, 2, 2)});
  // Touching the first line's end, and running along it apart.
  line({point(8, 0), point(10, 5)});
  line({point(0, 3), point(8, 3)});
  const auto found = crossings();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].first.line, 0u);
  EXPECT_EQ(found[0].second.line, 1u);
  EXPECT_DOUBLE_EQ(found[0].at[0], 4);
  EXPECT_DOUBLE_EQ(found[0].at[1], 0);
  EXPECT_DOUBLE_EQ(found[0].at[2], 1);
  EXPECT_DOUBLE_EQ(found[0].longer, 8);
}

TEST_F(SegmentCrossingsTest, AClosedLineCrossingItselfAndAVertexWithoutPoint) {
  // A bow tie closed through its first vertex: segments 0 and 2 cross.
  line({point(0, 0), point(4, 4), point(4, 0), point(0, 4)}, true);
  // A line with a vertex that names no point takes no part.
  line({point(2, -1), nullptr, point(2, 5)});
  const auto found = crossings();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].first.vertex, 0u);
  EXPECT_EQ(found[0].second.vertex, 2u);
}

TEST_F(SegmentCrossingsTest, TheSweepFindsWhatTheWalkOfAllPairsFinds) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(0, 100), step(-8, 8);
  for (int l = 0; l < 40; ++l) {
    std::vector<DtmPoint*> walk{point(at(random), at(random))};
    // Some segments vertical or level, so boxes meet at their edges.
    for (int s = 0; s < 10; ++s) {
      const DtmPoint* last = walk.back();
      const int shape = s % 5;
      walk.push_back(
          point(last->x + (shape == 1 ? 0 : step(random)), last->y + (shape == 2 ? 0 : step(random))));
    }
    line(walk, l % 3 == 0);
  }
  const auto found = crossings();
  const auto expected = all_pairs();
  ASSERT_GT(expected.size(), 20u);
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t k = 0; k < found.size(); ++k)
    EXPECT_EQ(std::make_tuple(found[k].first.line, found[k].first.vertex, found[k].second.line,
                              found[k].second.vertex),
              expected[k]);
}

}  // namespace
}  // namespace ov::terrain
