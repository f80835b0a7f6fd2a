// Signs of the two determinants the TIN is built on, decided exactly where
// floating-point arithmetic cannot decide them: the differences and products
// are carried as sums of non-overlapping doubles (no digit is rounded away),
// and the sign of such a sum is the sign of its largest part.
#pragma once

#include <cmath>

namespace ov::terrain {

// The sign of (P1 - P0) x (P2 - P0): 1 when P2 lies left of the directed
// line P0->P1, -1 when right, 0 only when the three points lie exactly on
// one line. A floating-point answer is taken where its rounding error
// cannot change the sign (inline: the sweep's walks ask it for every
// hull point); the rest is computed exactly by orientation_exactly.
int orientation_exactly(double x0, double y0, double x1, double y1, double x2, double y2);

inline int orientation(double x0, double y0, double x1, double y1, double x2, double y2) {
  const double left = (x1 - x0) * (y2 - y0);
  const double right = (y1 - y0) * (x2 - x0);
  const double det = left - right;
  // The rounding of the differences, the products and the subtraction
  // together stay below this share of |left| + |right|.
  constexpr double kEpsilon = 1.1102230246251565e-16;
  constexpr double kBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
  if (std::fabs(det) > kBound * (std::fabs(left) + std::fabs(right))) return det > 0.0 ? 1 : -1;
  return orientation_exactly(x0, y0, x1, y1, x2, y2);
}

template <class P>
int orientation(const P& p0, const P& p1, const P& p2) {
  return orientation(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y);
}

// The exact sign of the in-circle determinant of A, B, C and P: 1 when P lies
// inside the circle through A, B and C taken counter-clockwise (outside when
// they run clockwise), -1 on the other side, 0 on the circle or when A, B and
// C lie on one line with P.
int exact_in_circle(double ax, double ay, double bx, double by, double cx, double cy, double px, double py);

// The same sign, from the determinant in floating point where its rounding
// error cannot change the sign (no division: the radial sweep asks it a dozen
// times per point); the rest by exact_in_circle.
inline int in_circle_sign(double ax, double ay, double bx, double by, double cx, double cy, double px,
                          double py) {
  const double adx = ax - px, ady = ay - py;
  const double bdx = bx - px, bdy = by - py;
  const double cdx = cx - px, cdy = cy - py;
  const double bc = bdx * cdy, cb = cdx * bdy;
  const double ca = cdx * ady, ac = adx * cdy;
  const double ab = adx * bdy, ba = bdx * ady;
  const double a_lift = adx * adx + ady * ady;
  const double b_lift = bdx * bdx + bdy * bdy;
  const double c_lift = cdx * cdx + cdy * cdy;
  const double det = a_lift * (bc - cb) + b_lift * (ca - ac) + c_lift * (ab - ba);
  const double permanent = (std::fabs(bc) + std::fabs(cb)) * a_lift +
                           (std::fabs(ca) + std::fabs(ac)) * b_lift +
                           (std::fabs(ab) + std::fabs(ba)) * c_lift;
  // The rounding of all the steps above together stays below this share of
  // the permanent.
  constexpr double kEpsilon = 1.1102230246251565e-16;
  constexpr double kBound = (10.0 + 96.0 * kEpsilon) * kEpsilon;
  if (std::fabs(det) > kBound * permanent) return det > 0.0 ? 1 : -1;
  return exact_in_circle(ax, ay, bx, by, cx, cy, px, py);
}

}  // namespace ov::terrain
