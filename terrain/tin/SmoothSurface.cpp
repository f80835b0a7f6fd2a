/*
 * Computes a smooth height at a point by mixing a triangle's plane with those of its neighbours.
 * spline_surface_height turns the plan distances to the three edge lines, found through
 * foot_on_line, into shares, and uses them to weight the heights that plane_height_at gives for
 * the neighbours.
 */
#include "terrain/tin/SmoothSurface.h"

#include <cmath>

#include "terrain/tin/DtmTriangle.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

bool corners_of(const DtmTriangle& t, double c[3][3]) {
  for (int i = 0; i < 3; ++i) {
    const DtmPoint* p = t.corners[static_cast<std::size_t>(i)];
    if (!p) return false;
    c[i][0] = p->x;
    c[i][1] = p->y;
    c[i][2] = p->z;
  }
  return true;
}

// Height at p of the plane of the triangle, or the fallback for no triangle
// or one with a missing corner.
double triangle_plane_height(const DtmTriangle* t, const double p[3], double fallback) {
  double c[3][3];
  if (!t || !corners_of(*t, c)) return fallback;
  return plane_height_at(c[0], c[1], c[2], p[0], p[1]);
}

double plan_distance_to_line(const double a[3], const double b[3], const double p[3]) {
  double f[3];
  foot_on_line(a, b, p, f);
  return std::hypot(p[0] - f[0], p[1] - f[1]);
}

}  // namespace

double plane_height_at(const double a[3], const double b[3], const double c[3], double x, double y) {
  double ab[3], ac[3], n[3];
  sub3(b, a, ab);
  sub3(c, a, ac);
  cross3_plain(ab, ac, n);
  normalize3(n);
  if (n[2] == 0.0) return 0.0;
  const double d = dot3(n, a);
  return (d - n[0] * x - n[1] * y) / n[2];
}

void foot_on_line(const double a[3], const double b[3], const double p[3], double f[3]) {
  const double dx = b[0] - a[0];
  const double dy = b[1] - a[1];
  const double length2 = dx * dx + dy * dy;
  // t is not clamped, so the foot may lie beyond a or b. For a = (0, 0, 10), b = (4, 0, 18) and p
  // at (1, 3), t = 4 / 16 = 0.25 and the foot is (1, 0, 12).
  const double t = length2 > 0.0 ? (dx * (p[0] - a[0]) + dy * (p[1] - a[1])) / length2 : 0.0;
  for (int k = 0; k < 3; ++k) f[k] = (1.0 - t) * a[k] + t * b[k];
}

void spline_surface_height(double p[3], const DtmTriangle& triangle, double weight) {
  if (weight < 0.0 || weight > 1.0) weight = kDefaultSmoothWeight;
  double c[3][3];
  // With a corner missing, p keeps the z it came with.
  if (!corners_of(triangle, c)) return;
  const double z0 = plane_height_at(c[0], c[1], c[2], p[0], p[1]);
  const double d_ab = plan_distance_to_line(c[0], c[1], p);
  const double d_bc = plan_distance_to_line(c[1], c[2], p);
  const double d_ca = plan_distance_to_line(c[2], c[0], p);
  const double s = d_ab + d_bc + d_ca;
  // At a corner two of the distances vanish and the blend is 0/0: there the
  // plane of the triangle is exact.
  if (s == 0.0) {
    p[2] = z0;
    return;
  }
  const double a = d_ab / s;
  const double b = d_bc / s;
  const double cc = d_ca / s;
  const double a3 = a * a * a, b3 = b * b * b, c3 = cc * cc * cc;
  const double w = a3 + b3 + c3;
  // At the corner shared by ab and bc, a and b are 0 and cc is 1, so w is 1 and it is the test of
  // a + b that keeps 0/0 out of the blend.
  if (w == 0.0 || a + b == 0.0 || b + cc == 0.0 || a + cc == 0.0) {
    p[2] = z0;
    return;
  }
  const double z_ab = triangle_plane_height(triangle.neighbours[0], p, z0);
  const double z_bc = triangle_plane_height(triangle.neighbours[1], p, z0);
  const double z_ca = triangle_plane_height(triangle.neighbours[2], p, z0);
  // On edge ab, a is 0 and the sum shrinks to z_ab * w, so z / w is that neighbour's height. At
  // equal distances z / w is the mean: 12, 12 and 15 give 13, and with z0 = 10 and weight 0.5 the
  // result is 11.5.
  const double z = (b * z_ab + a * z_bc) * c3 / (a + b) + (cc * z_bc + b * z_ca) * a3 / (b + cc) +
                   (a * z_ca + cc * z_ab) * b3 / (a + cc);
  p[2] = (1.0 - weight) * z0 + weight * z / w;
}

}  // namespace ov::terrain
