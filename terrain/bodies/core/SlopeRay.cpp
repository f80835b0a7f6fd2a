/*
 * Follows a sloping ray over the TIN, triangle by triangle, until it meets the surface.
 * slope_ray_to_tin does the walking and has slope_ray_hits_triangle test each triangle against the
 * same starting point and direction; `hit` is written only on success.
 */
#include "terrain/bodies/core/SlopeRay.h"

#include <cmath>

#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinNavigation.h"
#include "terrain/tin/TriangleLocation.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {

int slope_ray_hits_triangle(const DtmTriangle& t, const double p[3], const double d[3], double hit[3],
                            TinLog& log) {
  const double h = std::hypot(d[0], d[1]);
  if (h == 0.0) return 0;
  const double ux = d[0] / h;
  const double uy = d[1] / h;
  // Signed plan distance from the line, positive to its left.
  auto side = [&](const DtmPoint& c) { return ux * (c.y - p[1]) - uy * (c.x - p[0]); };
  double a[3] = {0, 0, 0};
  double b[3] = {0, 0, 0};
  bool has_a = false;
  bool has_b = false;
  for (int i = 0; i < 3; ++i) {
    const DtmPoint& c1 = *t.corners[i];
    const DtmPoint& c2 = *t.corners[edge_end(i)];
    const double d1 = side(c1);
    const double d2 = side(c2);
    double* target = nullptr;
    // A corner exactly on the line counts for the edge that starts there, not for the one that
    // ends there, so no crossing is taken twice. A line that only touches a corner or runs along
    // an edge lacks one of the two ends and gives no hit.
    if (d1 >= 0.0 && d2 < 0.0) {
      target = b;
      has_b = true;
    } else if (d1 <= 0.0 && d2 > 0.0) {
      target = a;
      has_a = true;
    } else {
      continue;
    }
    const double f = d1 / (d1 - d2);
    target[0] = c1.x + f * (c2.x - c1.x);
    target[1] = c1.y + f * (c2.y - c1.y);
    target[2] = c1.z + f * (c2.z - c1.z);
  }
  if (!has_a || !has_b) return 0;
  const double v = d[2] / std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double plan = h / std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double s_a = (a[0] - p[0]) * ux + (a[1] - p[1]) * uy;
  const double s_b = (b[0] - p[0]) * ux + (b[1] - p[1]) * uy;
  const double denominator = (s_a - s_b) * v - (a[2] - b[2]) * plan;
  if (denominator == 0.0) {
    log.message("\nF54545 ");
    return 0;
  }
  // Compares how far a and b lie off the ray in its vertical plane. For a 45 degree ray from
  // height 0 and level ground at height 2, ends at plan distances 1 and 3 give lambda 0.5, the
  // point at distance 2.
  const double lambda = (s_a * v - (a[2] - p[2]) * plan) / denominator;
  if (lambda < 0.0 || lambda > 1.0) return 0;
  for (int k = 0; k < 3; ++k) hit[k] = a[k] + lambda * (b[k] - a[k]);
  return 1;
}

int slope_ray_to_tin(const double point[3], const double direction[3], DtmTriangle* start, double hit[3],
                     DtmTriangle** hit_triangle, TinLog& log) {
  double d[3] = {direction[0], direction[1], direction[2]};
  if (!start || normalize3(d) != kVectorOk) return 0;
  WalkGuard guard(start);
  DtmTriangle* t = start;
  for (;;) {
    if (slope_ray_hits_triangle(*t, point, d, hit, log)) {
      if (hit_triangle) *hit_triangle = t;
      return 1;
    }
    Vec3 exit;
    const int edge = triangle_exit(*t, point[0], point[1], d[0], d[1], exit);
    if (edge == 0) return 0;
    // The edge code less 4 is the neighbour's index; a null neighbour means the TIN ends here
    // without a hit.
    t = t->neighbours[edge - 4];
    if (!t || !guard.step(t)) return 0;
  }
}

}  // namespace ov::terrain
