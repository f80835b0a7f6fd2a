// The geometric predicates of the terrain module, on plan positions (x, y;
// heights play no part). Every left-of / right-of / on-the-line decision of
// the TIN code is turn_sine compared with 0, and the Delaunay decision is
// circumcircle_test; both keep their tolerances exactly as the stored TINs
// were built with, so a TIN built again comes out the same.
#pragma once

#include <cmath>

#include "terrain/tin/ExactSigns.h"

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
  if (l1 == 0.0 || l2 == 0.0) return 0.0;
  const double s = (d1x * d2y - d2x * d1y) / (l1 * l2);
  return std::fabs(s) < kTurnTolerance ? 0.0 : s;
}

template <class P>
double turn_sine(const P& p0, const P& p1, const P& p2) {
  return turn_sine(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y);
}

// turn_sine(P0, P1, P2) > 0, answered without roots and division where the
// sine is clearly above the tolerance (twice it, beyond any rounding); the
// few close cases take turn_sine itself, so the answer is always the same.
inline bool turns_left(double x0, double y0, double x1, double y1, double x2, double y2) {
  const double d1x = x1 - x0;
  const double d1y = y1 - y0;
  const double d2x = x2 - x0;
  const double d2y = y2 - y0;
  const double cross = d1x * d2y - d2x * d1y;
  if (!(cross > 0.0)) return false;
  const double lengths = (d1x * d1x + d1y * d1y) * (d2x * d2x + d2y * d2y);
  if (cross * cross > 4.0 * kTurnTolerance * kTurnTolerance * lengths) return true;
  return turn_sine(x0, y0, x1, y1, x2, y2) > 0.0;
}

template <class P>
bool turns_left(const P& p0, const P& p1, const P& p2) {
  return turns_left(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y);
}

// Reports three points whose circle cannot be computed (they lie on one
// line); the circle test then answers 0.
void report_parallel_circle(double ax, double ay, double bx, double by, double cx, double cy, double px,
                            double py, TinLog* log);

// The circle test for three points whose rounded cross product is 0: a
// triangle with a corner a hair off the line of the other two (a row of
// sevenths) is flat, not straight, has a circle and is decided exactly;
// three points exactly on one line are reported and answer 0.
int circle_without_cross_product(double ax, double ay, double bx, double by, double cx, double cy, double px,
                                 double py, TinLog* log);

namespace detail {

// The circle test as the TINs were always built with: the centre from two
// divisions, then the squared radius against the squared distance. (A
// filter that decided clear cases from the in-circle determinant without
// division made the sweep slower: its error bound costs more than the two
// divisions it saves.)
inline int circle_by_centre(double ax, double ay, double d1x, double d1y, double d2x, double d2y, double d,
                            double px, double py) {
  const double h1 = (d1x * d1x + d1y * d1y) / 2.0;
  const double h2 = (d2x * d2x + d2y * d2y) / 2.0;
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

// A triangle so flat that even its largest angle has a sine below the turn
// tolerance: the sweep's walks of old never made one, and the centre formula
// cannot place its circle (its centre lies far beyond the data's digits).
// l1 and l2 are the squared lengths of d1 and d2. The product of the two
// shortest squared sides is at most l1 * l2, so most triangles are known
// not to be flat before the third side is looked at.
inline bool is_flat(double d1x, double d1y, double d2x, double d2y, double d, double l1, double l2) {
  constexpr double kTolerance2 = kTurnTolerance * kTurnTolerance;
  const double d2 = d * d;
  if (!(d2 < kTolerance2 * l1 * l2)) return false;
  const double l3 = (d2x - d1x) * (d2x - d1x) + (d2y - d1y) * (d2y - d1y);
  const double low = l1 < l2 ? l1 : l2;
  const double high = l1 < l2 ? l2 : l1;
  const double shortest = low < l3 ? low : l3;
  const double middle = low < l3 ? (high < l3 ? high : l3) : low;
  return d2 < kTolerance2 * shortest * middle;
}

// The circle test of a flat triangle, decided exactly: inside is the side
// the in-circle determinant gives for the triangle's own turning sense.
inline int circle_of_flat_triangle(double ax, double ay, double bx, double by, double cx, double cy,
                                   double px, double py) {
  const int turn = orientation(ax, ay, bx, by, cx, cy);
  if (turn == 0) return 0;
  return exact_in_circle(ax, ay, bx, by, cx, cy, px, py) * turn > 0 ? 1 : 0;
}

}  // namespace detail

// 1 when P lies strictly inside the circle through A, B and C, else 0. A
// point on the circle is not inside; there is no tolerance. Three points on
// one line have no circle: the answer is 0 and, with a log, a message. A
// flat triangle (see detail::is_flat) is decided exactly.
inline int circumcircle_test(double ax, double ay, double bx, double by, double cx, double cy, double px,
                             double py, TinLog* log = nullptr) {
  const double d1x = bx - ax;
  const double d1y = by - ay;
  const double d2x = cx - ax;
  const double d2y = cy - ay;
  const double d = d2x * d1y - d1x * d2y;
  if (d == 0.0) return circle_without_cross_product(ax, ay, bx, by, cx, cy, px, py, log);
  if (detail::is_flat(d1x, d1y, d2x, d2y, d, d1x * d1x + d1y * d1y, d2x * d2x + d2y * d2y))
    return detail::circle_of_flat_triangle(ax, ay, bx, by, cx, cy, px, py);
  return detail::circle_by_centre(ax, ay, d1x, d1y, d2x, d2y, d, px, py);
}

template <class P>
int circumcircle_test(const P& a, const P& b, const P& c, const P& p, TinLog* log = nullptr) {
  return circumcircle_test(a.x, a.y, b.x, b.y, c.x, c.y, p.x, p.y, log);
}

}  // namespace ov::terrain
