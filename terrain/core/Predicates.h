// The geometric predicates of the terrain module, on plan positions (x, y;
// heights play no part). Every left-of / right-of / on-the-line decision of
// the TIN code is turn_sine compared with 0, and the Delaunay decision is
// circumcircle_test; both keep their tolerances exactly as the stored TINs
// were built with, so a TIN built again comes out the same.
#pragma once

#include <cmath>

namespace ov::terrain {

class TinLog;

// The threshold below which a turn counts as none (points on one line).
inline constexpr double kTurnTolerance = 1e-10;

// The sine of the angle from P0->P1 to P0->P2: positive when P2 lies left of
// the directed line P0->P1, negative when right, 0 when either direction has
// length 0 or the sine is below 1e-10 in size.
inline double turn_sine(double x0, double y0, double x1, double y1, double x2, double y2) {
  const double d1x = x1 - x0;
  const double d1y = y1 - y0;
  const double d2x = x2 - x0;
  const double d2y = y2 - y0;
  const double l1 = std::sqrt(d1x * d1x + d1y * d1y);
  const double l2 = std::sqrt(d2x * d2x + d2y * d2y);
  if (l1 == 0.0 || l2 == 0.0)
    return 0.0;
  const double s = (d1x * d2y - d2x * d1y) / (l1 * l2);
  return std::fabs(s) < kTurnTolerance ? 0.0 : s;
}

template <class P>
double turn_sine(const P& p0, const P& p1, const P& p2) {
  return turn_sine(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y);
}

// Reports three points whose circle cannot be computed (they lie on one
// line); the circle test then answers 0.
void report_parallel_circle(double ax, double ay, double bx, double by, double cx, double cy,
                            double px, double py, TinLog* log);

// 1 when P lies strictly inside the circle through A, B and C, else 0. A
// point on the circle is not inside; there is no tolerance. Three points on
// one line have no circle: the answer is 0 and, with a log, a message.
inline int circumcircle_test(double ax, double ay, double bx, double by, double cx, double cy,
                             double px, double py, TinLog* log = nullptr) {
  const double d1x = bx - ax;
  const double d1y = by - ay;
  const double d2x = cx - ax;
  const double d2y = cy - ay;
  const double h1 = (d1x * d1x + d1y * d1y) / 2.0;
  const double h2 = (d2x * d2x + d2y * d2y) / 2.0;
  const double d = d2x * d1y - d1x * d2y;
  if (d == 0.0) {
    report_parallel_circle(ax, ay, bx, by, cx, cy, px, py, log);
    return 0;
  }
  const double centre_y = (d2x * h1 - d1x * h2) / d;
  double centre_x = 0.0;
  if (d1x != 0.0)
    centre_x = (h1 - d1y * centre_y) / d1x;
  else if (d2x != 0.0)
    centre_x = (h2 - d2y * centre_y) / d2x;
  const double r2 = centre_x * centre_x + centre_y * centre_y;
  const double ex = ax + centre_x - px;
  const double ey = ay + centre_y - py;
  return r2 > ex * ex + ey * ey ? 1 : 0;
}

template <class P>
int circumcircle_test(const P& a, const P& b, const P& c, const P& p, TinLog* log = nullptr) {
  return circumcircle_test(a.x, a.y, b.x, b.y, c.x, c.y, p.x, p.y, log);
}

}  // namespace ov::terrain
