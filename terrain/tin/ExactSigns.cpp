#include "terrain/tin/ExactSigns.h"

#include <cmath>
#include <vector>

namespace ov::terrain {

namespace {

// A number held exactly as a sum of doubles, smallest part first, no two
// parts overlapping in their bits, zero parts left out.
using Expansion = std::vector<double>;

// x + y == a + b exactly, x the rounded sum.
void two_sum(double a, double b, double& x, double& y) {
  x = a + b;
  const double b_virtual = x - a;
  const double a_virtual = x - b_virtual;
  y = (a - a_virtual) + (b - b_virtual);
}

// x + y == a * b exactly, x the rounded product.
void two_product(double a, double b, double& x, double& y) {
  x = a * b;
  y = std::fma(a, b, -x);
}

// a - b as an expansion of at most two parts.
Expansion difference(double a, double b) {
  double x = 0.0;
  double y = 0.0;
  two_sum(a, -b, x, y);
  Expansion e;
  if (y != 0.0) e.push_back(y);
  if (x != 0.0) e.push_back(x);
  return e;
}

// e += b, in place: each part meets the running sum once.
void grow(Expansion& e, double b) {
  double q = b;
  std::size_t kept = 0;
  for (double part : e) {
    double h = 0.0;
    two_sum(q, part, q, h);
    if (h != 0.0) e[kept++] = h;
  }
  e.resize(kept);
  if (q != 0.0) e.push_back(q);
}

void add(Expansion& e, const Expansion& f) {
  for (double part : f) grow(e, part);
}

Expansion scaled(const Expansion& e, double b) {
  Expansion h;
  if (e.empty() || b == 0.0) return h;
  h.reserve(2 * e.size());
  double q = 0.0;
  double low = 0.0;
  two_product(e[0], b, q, low);
  if (low != 0.0) h.push_back(low);
  for (std::size_t i = 1; i < e.size(); ++i) {
    double high = 0.0;
    double product_low = 0.0;
    two_product(e[i], b, high, product_low);
    double sum = 0.0;
    two_sum(q, product_low, sum, low);
    if (low != 0.0) h.push_back(low);
    two_sum(high, sum, q, low);
    if (low != 0.0) h.push_back(low);
  }
  if (q != 0.0) h.push_back(q);
  return h;
}

Expansion product(const Expansion& e, const Expansion& f) {
  Expansion h;
  for (double part : f) add(h, scaled(e, part));
  return h;
}

Expansion negated(Expansion e) {
  for (double& part : e) part = -part;
  return e;
}

int sign(const Expansion& e) {
  if (e.empty()) return 0;
  return e.back() > 0.0 ? 1 : -1;
}

// a * d - b * c.
Expansion cross(const Expansion& a, const Expansion& b, const Expansion& c, const Expansion& d) {
  Expansion h = product(a, d);
  add(h, negated(product(b, c)));
  return h;
}

}  // namespace

int orientation_exactly(double x0, double y0, double x1, double y1, double x2, double y2) {
  // A difference that comes out 0 is exactly 0: both products vanish (the
  // points of one row of a grid).
  const bool left_vanishes = x1 - x0 == 0.0 || y2 - y0 == 0.0;
  const bool right_vanishes = y1 - y0 == 0.0 || x2 - x0 == 0.0;
  if (left_vanishes && right_vanishes) return 0;
  return sign(cross(difference(x1, x0), difference(y1, y0), difference(x2, x0), difference(y2, y0)));
}

int exact_in_circle(double ax, double ay, double bx, double by, double cx, double cy, double px, double py) {
  const Expansion adx = difference(ax, px), ady = difference(ay, py);
  const Expansion bdx = difference(bx, px), bdy = difference(by, py);
  const Expansion cdx = difference(cx, px), cdy = difference(cy, py);
  auto lift = [](const Expansion& x, const Expansion& y) {
    Expansion l = product(x, x);
    add(l, product(y, y));
    return l;
  };
  Expansion det = product(lift(adx, ady), cross(bdx, bdy, cdx, cdy));
  add(det, product(lift(bdx, bdy), cross(cdx, cdy, adx, ady)));
  add(det, product(lift(cdx, cdy), cross(adx, ady, bdx, bdy)));
  return sign(det);
}

}  // namespace ov::terrain
