// Connections crossing in plan: which meetings count, arcs among them, and
// the sweep over plan boxes against the test of every pair.
#include <gtest/gtest.h>

#include <cmath>

#include "spotheights/dialogs/PlanCrossings.h"
#include "spotheights/dialogs/tests/CrossingLattice.h"

namespace {

// The counter-clockwise arc around (cx, cy) from angle a0 to a1 (degrees).
PlanCurve planArc(double cx, double cy, double r, double a0, double a1) {
  PlanCurve c;
  PlanPiece p;
  p.arc = true;
  p.centre = AcGePoint2d(cx, cy);
  p.radius = r;
  p.start = a0 * M_PI / 180;
  p.end = a1 * M_PI / 180;
  c.pieces.push_back(p);
  c.first = AcGePoint2d(cx + r * std::cos(p.start), cy + r * std::sin(p.start));
  c.last = AcGePoint2d(cx + r * std::cos(p.end), cy + r * std::sin(p.end));
  return c;
}

TEST(PlanCrossings, OnlyMeetingsAwayFromSharedEndsCount) {
  struct Case {
    const char* what;
    PlanCurve a, b;
    bool crosses;
  } cases[] = {
      {"crossing", planSegment(0, 0, 10, 10), planSegment(0, 10, 10, 0), true},
      {"sharing an end", planSegment(0, 0, 10, 0), planSegment(10, 0, 10, 10), false},
      {"a T: the end of one in the middle of the other", planSegment(5, 0, 5, 5), planSegment(0, 0, 10, 0),
       true},
      {"the same T seen from the other side", planSegment(0, 0, 10, 0), planSegment(5, 0, 5, 5), true},
      {"apart", planSegment(0, 0, 10, 0), planSegment(0, 1, 10, 1), false},
      {"an arc across a line", planArc(0, 0, 5, 0, 180), planSegment(-10, 3, 10, 3), true},
      {"an arc ending where a line ends", planArc(0, 0, 5, 0, 90), planSegment(5, 0, 10, 0), false},
      // They share the end (5,0) and cross again at (0,5): the shared end
      // must not hide the crossing, whichever point is reported first.
      {"an arc touching a line's end and crossing it", planArc(0, 0, 5, 0, 180), planSegment(5, 0, -5, 10),
       true},
      {"a chain of two segments across a line",
       [] {
         PlanCurve c = planSegment(0, 0, 5, 5);
         c.pieces.push_back(planSegment(5, 5, 10, 0).pieces[0]);
         c.last = AcGePoint2d(10, 0);
         return c;
       }(),
       planSegment(0, 2, 10, 2), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(crossesInPlan(c.a, c.b), c.crosses);
    EXPECT_EQ(crossesInPlan(c.b, c.a), c.crosses);
    const std::vector<bool> marked = markCrossings({c.a, c.b});
    EXPECT_EQ(marked[0], c.crosses);
    EXPECT_EQ(marked[1], c.crosses);
  }
}

TEST(PlanCrossings, TheSweepMarksWhatEveryPairMarks) {
  std::vector<PlanCurve> curves = crossingLattice(16);
  curves.push_back(planSegment(0.5, -1, 0.5, 20));  // across a whole column
  curves.push_back(PlanCurve{});                    // a connection without a plan curve
  ASSERT_GT(curves.size(), 900u);
  std::vector<bool> everyPair(curves.size(), false);
  for (std::size_t i = 0; i < curves.size(); ++i)
    for (std::size_t j = 0; j < curves.size(); ++j)
      if (i != j && !curves[i].pieces.empty() && !curves[j].pieces.empty() &&
          crossesInPlan(curves[i], curves[j]))
        everyPair[i] = everyPair[j] = true;
  const std::vector<bool> swept = markCrossings(curves);
  EXPECT_EQ(swept, everyPair);
  // The diagonals cross, and the stray line crosses the first column; a vertical
  // side meets others only at its ends.
  EXPECT_TRUE(swept[2] && swept[3]);
  EXPECT_FALSE(swept[1]);
  EXPECT_TRUE(swept[curves.size() - 2]);
  EXPECT_FALSE(swept.back());
}

}  // namespace
