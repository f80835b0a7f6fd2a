#include "terrain/bodies/core/PointInPolygon.h"

#include <cmath>

namespace ov::terrain {
namespace {

// True when p lies within the tolerance of the segment from v to w.
bool on_segment(const double p[2], const StationVertex& v, const StationVertex& w) {
  const double dx = w.x - v.x;
  const double dy = w.y - v.y;
  const double length2 = dx * dx + dy * dy;
  if (length2 == 0.0) return std::hypot(p[0] - v.x, p[1] - v.y) < kRingTolerance;
  const double along = ((p[0] - v.x) * dx + (p[1] - v.y) * dy) / length2;
  if (along < 0.0 || along > 1.0) return false;
  return std::fabs((p[0] - v.x) * dy - (p[1] - v.y) * dx) / std::sqrt(length2) < kRingTolerance;
}

}  // namespace

int point_in_polygon(const double p[2], const StationVertex* ring, const double min[2], const double max[2]) {
  if (!ring) return 1;
  if (min && (p[0] < min[0] || p[1] < min[1])) return 0;
  if (max && (p[0] > max[0] || p[1] > max[1])) return 0;
  constexpr double e = kRingTolerance;
  int crossings = 0;
  for (const StationVertex* v = ring; v; v = successor(v, ring)) {
    const StationVertex* w = successor(v, ring);
    if (!w) w = ring;
    if (std::fabs(w->y - v->y) < e) {
      if (std::fabs(v->y - p[1]) < e && (w->x - p[0]) * (v->x - p[0]) <= 0.0) return 1;
      continue;
    }
    if (std::fabs(v->x - p[0]) < e && std::fabs(v->y - p[1]) < e) return 1;
    // A point on a slanting edge is on the outline as much as one on a
    // level edge.
    if (on_segment(p, *v, *w)) return 1;
    // Each edge spans the heights from its lower end up to, not including,
    // its upper end, so a ray through a vertex counts its two edges alike
    // (both or neither) at a peak or a valley and once where it passes.
    if ((v->y > p[1]) == (w->y > p[1])) continue;
    const double x_at = v->x + (p[1] - v->y) * (w->x - v->x) / (w->y - v->y);
    if (x_at < p[0] - e) ++crossings;
  }
  return crossings % 2;
}

}  // namespace ov::terrain
