/*
 * Checks the ring geometry first and then the point selection that depends on it. Small hand-made
 * shapes give exact results for signed area, reversal, bounds and point location, so most checks
 * compare with plain equality. The last test passes a whole line set through the selection, which
 * turns the ring, sorts points into inside and hidden, and empties lines that leave the ring.
 */
#include "terrain/tin/BoundaryRing.h"

#include <gtest/gtest.h>

#include "terrain/tin/TinLog.h"
#include "terrain/tin/tests/TinFixtures.h"

namespace ov::terrain {
namespace {

using testing::make_line;
using testing::PointSet;

TEST(BoundaryRing, AreaDirectionAndBounds) {
  PointSet set;
  std::vector<DtmPoint*> square = {set.add(0, 0), set.add(10, 0), set.add(10, 10), set.add(0, 10)};
  auto ring = make_line(square, kBoundaryLine, true);
  // The area is signed: this square runs counter-clockwise and gives +100, and the same square
  // reversed gives -100.
  EXPECT_EQ(ring_area(*ring), 100.0);
  reverse_ring(*ring);
  EXPECT_EQ(ring_area(*ring), -100.0);
  // Reversal turns the whole vertex list round, so the start vertex changes too: (0,10) is now
  // first and (0,0) last.
  EXPECT_EQ(ring->vertices.front().point, square.back());
  EXPECT_EQ(ring->vertices.back().point, square.front());
  PlanBox box = ring_bounds(*ring);
  EXPECT_EQ(box.min_x, 0.0);
  EXPECT_EQ(box.max_y, 10.0);
}

// A ring with horizontal edges and a notch:
//   (0,0) (8,0) (8,4) (6,4) (6,2) (4,2) (4,4) (0,4)
TEST(BoundaryRing, PointInRing) {
  PointSet set;
  auto ring = make_line({set.add(0, 0), set.add(8, 0), set.add(8, 4), set.add(6, 4), set.add(6, 2),
                         set.add(4, 2), set.add(4, 4), set.add(0, 4)},
                        kBoundaryLine, true);
  PlanBox box = ring_bounds(*ring);
  struct Case {
    double x, y;
    int expected;
    const char* why;
  };
  // The expected 7 is the value the calls below pass in for points on an edge. It differs from 0
  // and 1, so an edge hit can't pass for outside or inside; a vertex gives 1 whatever that value
  // is.
  const Case cases[] = {
      {1, 1, 1, "inside"},
      {5, 3, 0, "in the notch"},
      {5, 1, 1, "below the notch"},
      {9, 1, 0, "east of the ring"},
      {-1, 2, 0, "west of the ring, on the notch's floor line"},
      {2, 2, 1, "inside, on the notch's floor line"},
      {7, 2, 1, "inside, east of the notch floor"},
      {5, 2, 7, "on the notch's floor"},
      {4, 3, 7, "on the notch's wall"},
      {3, 0, 7, "on the bottom edge"},
      {2, 4, 7, "on the top edge west of the notch"},
      {6, 2, 1, "on a vertex"},
      {0, 0, 1, "on the first vertex"},
      {5, 4, 0, "in the notch's mouth, on the top line"},
      {9, 4, 0, "east, on the top line"},
      {1, 5, 0, "above"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    EXPECT_EQ(point_in_ring(k.x, k.y, *ring, &box, 7), k.expected);
    // The box is optional and must not change the answer.
    EXPECT_EQ(point_in_ring(k.x, k.y, *ring, nullptr, 7), k.expected);
  }
}

// A counter-clockwise boundary is turned clockwise; points on its vertices
// are inside, points on an edge between vertices outside; a breakline with
// a vertex outside loses its vertices.
TEST(BoundaryRing, SelectInsidePointsAndTieTheLinesToThem) {
  PointSet set;
  std::vector<DtmPoint*> corners = {set.add(0, 0), set.add(10, 0), set.add(10, 10), set.add(0, 10)};
  DtmPoint* inside1 = set.add(3, 3);
  DtmPoint* inside2 = set.add(7, 6);
  DtmPoint* on_edge = set.add(5, 0);
  DtmPoint* outside = set.add(12, 5);
  DtmLineSet lines;
  lines.lines.push_back(make_line(corners, kBoundaryLine, true));
  lines.lines.push_back(make_line({inside1, inside2}, kBreakline));
  lines.lines.push_back(make_line({inside1, outside}, kBreakline));

  TinLog log;
  std::vector<DtmPoint*> hidden;
  select_inside_points(set.made(), lines, log, &hidden);
  EXPECT_LT(ring_area(*lines.lines[0]), 0.0);
  ASSERT_TRUE(lines.inside);
  // The inside points come out ordered by y, then x, not in the order they were made: (0,10)
  // stands before (10,10).
  EXPECT_EQ(*lines.inside,
            (std::vector<DtmPoint*>{corners[0], corners[1], inside1, inside2, corners[3], corners[2]}));
  EXPECT_EQ(hidden, (std::vector<DtmPoint*>{on_edge, outside}));
  EXPECT_EQ(lines.lines[1]->vertices.size(), 2u);
  // The rejected line stays in the list as an empty one, so the positions of the other lines don't
  // shift.
  EXPECT_TRUE(lines.lines[2]->vertices.empty());
  EXPECT_EQ(log.texts(TinEventKind::Alert),
            std::vector<std::string>{"\neine Bruchlinie liegt (teilweise) ausserhalb des Umrings"});
}

}  // namespace
}  // namespace ov::terrain
