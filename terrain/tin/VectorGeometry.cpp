/*
 * Works out vector products, unit vectors, angles, arcs and line crossings on arrays the caller
 * supplies, keeping no state between calls. The larger functions are built from the small ones:
 * plane_normal chains sub3, cross3_plain and unit3, while cross3 adds a zero test to cross3_plain.
 * Return codes come in two kinds: cross3 and normalize3 answer kVectorOk or kVectorFailed, both
 * nonzero, but unit3 and plane_normal answer 1 or 0, so a plain truth test suits only the latter
 * pair.
 */
#include "terrain/tin/VectorGeometry.h"

#include <cmath>
#include <numbers>

#include "terrain/tin/DtmTriangle.h"

namespace ov::terrain {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The parameter slack of intersect_lines2d: an end counts as on the segment
// within 1e-10, as strictly inside only beyond it.
constexpr double kSegmentSlack = 1e-10;
// Compared with the cross product of the undivided direction vectors, so it scales with both
// lengths; a segment of no length counts as parallel too.
constexpr double kParallel = 1e-34;

double plan_distance_squared(const double a[3], const double b[3]) {
  const double dx = b[0] - a[0];
  const double dy = b[1] - a[1];
  return dx * dx + dy * dy;
}

// t is a fraction of the segment's length, so the slack grows with it: 1e-7 units on a segment
// 1000 long.
bool on_segment(double t) { return t >= -kSegmentSlack && t <= 1.0 + kSegmentSlack; }
bool inside_segment(double t) { return t > kSegmentSlack && t < 1.0 - kSegmentSlack; }

}  // namespace

void copy_point3(double target[3], const double source[3]) {
  target[0] = source[0];
  target[1] = source[1];
  target[2] = source[2];
}

int sub3(const double a[3], const double b[3], double out[3]) {
  out[0] = a[0] - b[0];
  out[1] = a[1] - b[1];
  out[2] = a[2] - b[2];
  return 0;
}

int diff3(const double a[3], const double b[3], double out[3]) {
  sub3(a, b, out);
  return 1;
}

double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The locals let out be the same array as a or b.
void cross3_plain(const double a[3], const double b[3], double out[3]) {
  const double x = a[1] * b[2] - a[2] * b[1];
  const double y = a[2] * b[0] - a[0] * b[2];
  const double z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

int cross3(const double a[3], const double b[3], double out[3]) {
  cross3_plain(a, b, out);
  return dot3(out, out) == 0.0 ? kVectorFailed : kVectorOk;
}

int normalize3(double v[3]) {
  const double length = std::sqrt(dot3(v, v));
  if (length == 0.0) return kVectorFailed;
  v[0] /= length;
  v[1] /= length;
  v[2] /= length;
  return kVectorOk;
}

int unit3(const double v[3], double out[3]) {
  const double squared = dot3(v, v);
  if (squared == 0.0) return 0;
  const double length = std::sqrt(squared);
  out[0] = v[0] / length;
  out[1] = v[1] / length;
  out[2] = v[2] / length;
  return 1;
}

int plane_normal(const double a[3], const double b[3], const double c[3], double n[3]) {
  double ac[3], ab[3], product[3];
  sub3(c, a, ac);
  sub3(b, a, ab);
  // AC comes first, so corners counter-clockwise in plan give a downward normal: (0,0,0), (1,0,0),
  // (0,1,0) yields (0,0,-1).
  cross3_plain(ac, ab, product);
  return unit3(product, n);
}

double plan_distance(const double a[3], const double b[3]) { return std::hypot(b[0] - a[0], b[1] - a[1]); }

double direction_angle(const double from[3], const double to[3]) {
  const double angle = std::atan2(to[1] - from[1], to[0] - from[0]);
  return angle < 0.0 ? angle + kTwoPi : angle;
}

double angle_delta(double a, double b) {
  // Whole turns at once rather than one by one, so a far-off or invalid
  // angle cannot keep the loop going for ever.
  if (!std::isfinite(a) || !std::isfinite(b)) return std::nan("");
  // With a = 7 and b = 0 this adds two turns, giving about 5.57. A b already above a is not
  // reduced, so the result can exceed a full turn.
  if (b < a) b += std::ceil((a - b) / kTwoPi) * kTwoPi;
  while (b < a) b += kTwoPi;  // at most once more, for rounding
  return b - a;
}

double triangle_area2d(const DtmTriangle* triangle) {
  if (!triangle) return 0.0;
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) {
    const DtmPoint* p = triangle->corners[i];
    const DtmPoint* q = triangle->corners[next_corner(i)];
    if (!p || !q) return 0.0;
    sum += (p->y + q->y) * (p->x - q->x);
  }
  // The sum is twice the signed area; dropping the sign makes the winding irrelevant.
  return 0.5 * std::fabs(sum);
}

void bulge_arc(const double a[3], const double b[3], double bulge, double centre[3], double* radius) {
  if (bulge == 0.0) {
    centre[0] = 0.0;
    centre[1] = 0.0;
    if (radius) *radius = 0.0;
    return;
  }
  const double chord = plan_distance(a, b);
  const double r = chord * 0.25 * (1.0 / bulge + bulge);
  // For A (0,0), B (2,0) and bulge 0.4142, r is 1.414 and theta 45 degrees, so the centre is
  // (1,1). With the bulge negated, the negative r and theta of 135 degrees put it at (1,-1).
  const double theta = std::atan2(b[1] - a[1], b[0] - a[0]) - 2.0 * std::atan(bulge) + std::numbers::pi / 2.0;
  centre[0] = a[0] + r * std::cos(theta);
  centre[1] = a[1] + r * std::sin(theta);
  if (radius) *radius = r;
}

int intersect_lines2d(const double a[3], const double b[3], const double c[3], const double d[3],
                      double x[3]) {
  const double d1x = b[0] - a[0], d1y = b[1] - a[1];
  const double d2x = d[0] - c[0], d2y = d[1] - c[1];
  const double ex = c[0] - a[0], ey = c[1] - a[1];
  const double denominator = d1x * d2y - d1y * d2x;
  if (std::fabs(denominator) < kParallel) {
    copy_point3(x, plan_distance_squared(a, c) < plan_distance_squared(a, d) ? c : d);
    return 0;
  }
  const double t = (ex * d1y - ey * d1x) / denominator;  // along CD
  const double s = (ex * d2y - d2x * ey) / denominator;  // along AB
  x[0] = c[0] + t * (d[0] - c[0]);
  x[1] = c[1] + t * (d[1] - c[1]);
  x[2] = c[2] + t * (d[2] - c[2]);
  // Flags stay 0 when X lies off both segments, so an answer of 0 alone does not mean parallel
  // lines.
  int flags = 0;
  if (on_segment(s)) flags |= kOnSegmentAB;
  if (on_segment(t)) flags |= kOnSegmentCD;
  if (inside_segment(s)) flags |= kInsideSegmentAB;
  if (inside_segment(t)) flags |= kInsideSegmentCD;
  return flags;
}

}  // namespace ov::terrain
