/*
 * Finds where plan curves meet and which curves of a set cross another. Pieces are intersected
 * pairwise once their boxes overlap, the meeting points are judged against the ends of both
 * curves, and a sweep from left to right chooses the curve pairs to test. The box tests only
 * discard pairs; the geometry library's intersections decide.
 */
#include "spotheights/dialogs/PlanCrossings.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/cad/ge/CircularArc2d.h"
#include "platform/cad/ge/LinearEntity2d.h"

namespace {

constexpr double kPointTolerance = 1e-6;  // the points' own tolerance

struct Box {
  double xmin, ymin, xmax, ymax;
};

// An arc gets the box of its whole circle: a quarter arc of radius 5 around (0, 0) still spans -5
// to 5 both ways. Too large a box costs an extra test, too small a one would lose a crossing.
Box boxOf(const PlanPiece& p) {
  if (!p.arc)
    return {std::min(p.a.x, p.b.x), std::min(p.a.y, p.b.y), std::max(p.a.x, p.b.x), std::max(p.a.y, p.b.y)};
  return {p.centre.x - p.radius, p.centre.y - p.radius, p.centre.x + p.radius, p.centre.y + p.radius};
}

Box boxOf(const PlanCurve& c) {
  // Starts inside out, so the first piece replaces every bound. A curve without pieces keeps this
  // box and sorts to the end of the sweep.
  Box box{1e300, 1e300, -1e300, -1e300};
  for (const PlanPiece& p : c.pieces) {
    const Box b = boxOf(p);
    box = {std::min(box.xmin, b.xmin), std::min(box.ymin, b.ymin), std::max(box.xmax, b.xmax),
           std::max(box.ymax, b.ymax)};
  }
  return box;
}

bool overlap(const Box& a, const Box& b) {
  return a.xmin <= b.xmax + kPointTolerance && b.xmin <= a.xmax + kPointTolerance &&
         a.ymin <= b.ymax + kPointTolerance && b.ymin <= a.ymax + kPointTolerance;
}

AcGeCircArc2d arcOf(const PlanPiece& p) { return AcGeCircArc2d(p.centre, p.radius, p.start, p.end); }

void meet(const PlanPiece& a, const PlanPiece& b, std::vector<AcGePoint2d>& out) {
  if (!a.arc && !b.arc) {
    AcGePoint2d at;
    if (AcGeLineSeg2d(a.a, a.b).intersectWith(AcGeLineSeg2d(b.a, b.b), at)) out.push_back(at);
    return;
  }
  int n = 0;
  AcGePoint2d p1, p2;
  bool found = false;
  if (a.arc && b.arc)
    found = arcOf(a).intersectWith(arcOf(b), n, p1, p2);
  else if (a.arc)
    found = arcOf(a).intersectWith(AcGeLineSeg2d(b.a, b.b), n, p1, p2);
  else
    found = arcOf(b).intersectWith(AcGeLineSeg2d(a.a, a.b), n, p1, p2);
  if (!found) return;
  if (n >= 1) out.push_back(p1);
  if (n >= 2) out.push_back(p2);
}

bool near(const AcGePoint2d& p, const AcGePoint2d& q) {
  return std::hypot(p.x - q.x, p.y - q.y) <= kPointTolerance;
}

}  // namespace

// A meeting point at the joint of two pieces can be listed once for each piece, as duplicates are
// kept.
std::vector<AcGePoint2d> planIntersections(const PlanCurve& a, const PlanCurve& b) {
  std::vector<AcGePoint2d> points;
  for (const PlanPiece& p : a.pieces)
    for (const PlanPiece& q : b.pieces)
      if (overlap(boxOf(p), boxOf(q))) meet(p, q, points);
  return points;
}

bool crossesInPlan(const PlanCurve& a, const PlanCurve& b) {
  for (const AcGePoint2d& p : planIntersections(a, b)) {
    const bool endOfA = near(p, a.first) || near(p, a.last);
    const bool endOfB = near(p, b.first) || near(p, b.last);
    // An end of one curve touching the middle of the other counts as a crossing: endOfA is true
    // but endOfB is false.
    if (!endOfA || !endOfB) return true;
  }
  return false;
}

std::vector<bool> markCrossings(const std::vector<PlanCurve>& curves) {
  const std::size_t n = curves.size();
  std::vector<Box> boxes(n);
  for (std::size_t i = 0; i < n; ++i) boxes[i] = boxOf(curves[i]);
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](std::size_t l, std::size_t r) { return boxes[l].xmin < boxes[r].xmin; });
  std::vector<bool> marked(n, false);
  // Sweep from the left: each curve meets only the later ones that start
  // before it ends.
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = order[k];
    if (curves[i].pieces.empty()) continue;
    for (std::size_t m = k + 1; m < n; ++m) {
      const std::size_t j = order[m];
      // The order is by xmin, so all later curves start further right too. With xmax 10 and the
      // next xmin 12, nothing further can meet curve i.
      if (boxes[j].xmin > boxes[i].xmax + kPointTolerance) break;
      if (curves[j].pieces.empty() || !overlap(boxes[i], boxes[j])) continue;
      if (marked[i] && marked[j]) continue;
      if (crossesInPlan(curves[i], curves[j])) marked[i] = marked[j] = true;
    }
  }
  return marked;
}
