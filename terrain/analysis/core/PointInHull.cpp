#include "terrain/analysis/core/PointInHull.h"

#include <algorithm>
#include <cmath>

#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {
namespace {

// The same width as the hull test of the triangle location: a point that
// finds a height on the hull lies inside here too.
constexpr double kEpsilon = kOnHullTolerance;

}  // namespace

int hull_bounds(const DtmHull& hull, double min[2], double max[2]) {
  min[0] = min[1] = 1e34;
  max[0] = max[1] = -1e34;
  for (const DtmHullNode& node : hull) {
    if (!node.point) continue;
    min[0] = std::min(min[0], node.point->x);
    min[1] = std::min(min[1], node.point->y);
    max[0] = std::max(max[0], node.point->x);
    max[1] = std::max(max[1], node.point->y);
  }
  return 1;
}

int point_in_hull(const double point[2], const DtmHull& hull, const double min[2], const double max[2]) {
  const double px = point[0], py = point[1];
  if (hull.empty()) return 0;
  if (px < min[0] || py < min[1] || px > max[0] || py > max[1]) return 0;
  int crossings = 0;
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const DtmPoint* a = hull[i].point;
    const DtmPoint* b = hull[i + 1 == hull.size() ? 0 : i + 1].point;
    if (!a || !b) continue;
    if (std::abs(b->y - a->y) < kEpsilon) {
      // A level edge holds the point or is passed over; it never counts as
      // a crossing.
      if (std::abs(a->y - py) < kEpsilon && (a->x - px) * (b->x - px) <= 0.0) return 1;
      continue;
    }
    if (std::abs(a->x - px) < kEpsilon && std::abs(a->y - py) < kEpsilon) return 1;
    // On the edge itself: the crossing count below passes over an edge on
    // the point's right only, so a point on a left edge needs this test.
    if (on_plan_segment(*a, *b, px, py)) return 1;
    if (a->x >= px - kEpsilon && b->x >= px - kEpsilon) continue;
    const bool spans =
        (a->y < py + kEpsilon && py + kEpsilon < b->y) || (b->y < py - kEpsilon && py - kEpsilon < a->y);
    if (!spans) continue;
    const double x = a->x + (py - a->y) * (b->x - a->x) / (b->y - a->y);
    if (x < px - kEpsilon) ++crossings;
  }
  return crossings % 2;
}

}  // namespace ov::terrain
