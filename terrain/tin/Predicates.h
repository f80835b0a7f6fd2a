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
// divisions, then the squared radius against the squared distance.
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

// The same answer without division where it is beyond doubt: the in-circle
// determinant F = det / D (F > 0 inside) is taken when it exceeds a bound on
// the rounding error of circle_by_centre for a triangle that is not too
// thin (sin of the angle at A at least 1/16, |d1.x| at least |d1|/16).
// The bound, with a hundredfold safety margin, is
//   E = 100 (82 u S^2 / k^3 + 8 u S G / k),  k = 1/16, u = 2^-53,
// S the largest local distance and G the largest coordinate; the
// determinant's own error stays below 1e-14 of its permanent. Answers -1
// when it cannot decide.
inline int circle_by_determinant(double ax, double ay, double d1x, double d1y, double d2x, double d2y,
                                 double d, double px, double py) {
  constexpr double kKappa2 = 1.0 / 256.0;  // k squared
  constexpr double kU = 1.1102230246251565e-16;
  constexpr double kSquareTerm = 100.0 * 82.0 * 4096.0 * kU;
  constexpr double kCoordinateTerm = 100.0 * 8.0 * 16.0 * kU;
  const double l1 = d1x * d1x + d1y * d1y;
  const double l2 = d2x * d2x + d2y * d2y;
  if (d * d < kKappa2 * l1 * l2 || d1x * d1x < kKappa2 * l1) return -1;
  const double wx = px - ax;
  const double wy = py - ay;
  const double lw = wx * wx + wy * wy;
  const double det = d1x * (d2y * lw - l2 * wy) - d1y * (d2x * lw - l2 * wx) + l1 * (d2x * wy - d2y * wx);
  const double permanent = std::fabs(d1x) * (std::fabs(d2y * lw) + std::fabs(l2 * wy)) +
                           std::fabs(d1y) * (std::fabs(d2x * lw) + std::fabs(l2 * wx)) +
                           l1 * (std::fabs(d2x * wy) + std::fabs(d2y * wx));
  const double s = std::fmax(std::fmax(std::fabs(d1x) + std::fabs(d1y), std::fabs(d2x) + std::fabs(d2y)),
                             std::fabs(wx) + std::fabs(wy));
  const double g =
      std::fmax(std::fmax(std::fabs(ax), std::fabs(ay)), std::fmax(std::fabs(px), std::fabs(py)));
  const double bound = 1e-14 * permanent + (kSquareTerm * s * s + kCoordinateTerm * s * g) * std::fabs(d);
  if (!(std::fabs(det) > bound)) return -1;
  return (det > 0.0) == (d > 0.0) ? 1 : 0;
}

// A triangle so flat that even its largest angle has a sine below the turn
// tolerance: the sweep's walks of old never made one, and the centre formula
// cannot place its circle (its centre lies far beyond the data's digits).
inline bool is_flat(double d1x, double d1y, double d2x, double d2y, double d) {
  const double l1 = d1x * d1x + d1y * d1y;
  const double l2 = d2x * d2x + d2y * d2y;
  const double l3 = (d2x - d1x) * (d2x - d1x) + (d2y - d1y) * (d2y - d1y);
  const double shortest = std::fmin(std::fmin(l1, l2), l3);
  const double middle = std::fmax(std::fmin(l1, l2), std::fmin(std::fmax(l1, l2), l3));
  return d * d < kTurnTolerance * kTurnTolerance * shortest * middle;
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
  const int sure = detail::circle_by_determinant(ax, ay, d1x, d1y, d2x, d2y, d, px, py);
  if (sure >= 0) return sure;
  if (detail::is_flat(d1x, d1y, d2x, d2y, d))
    return detail::circle_of_flat_triangle(ax, ay, bx, by, cx, cy, px, py);
  return detail::circle_by_centre(ax, ay, d1x, d1y, d2x, d2y, d, px, py);
}

template <class P>
int circumcircle_test(const P& a, const P& b, const P& c, const P& p, TinLog* log = nullptr) {
  return circumcircle_test(a.x, a.y, b.x, b.y, c.x, c.y, p.x, p.y, log);
}

}  // namespace ov::terrain
