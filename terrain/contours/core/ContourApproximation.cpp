/*
 * Builds the fit points by walking the vertices and putting a weighted point after each one that
 * has a successor, then closes the curve if asked. Lengths and directions are taken in plan;
 * heights are just averaged. Points enter through append, which drops one equal to its
 * predecessor.
 */
#include "terrain/contours/core/ContourApproximation.h"

#include <algorithm>
#include <cmath>

namespace ov::terrain {
namespace {

double plan_distance(const FitPoint& a, const FitPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The point beyond `from` on the line from `neighbour` through `from`, half
// the segment length d away; `from` itself when there is no neighbour or it
// lies on `from`.
FitPoint extrapolate(const FitPoint& from, const FitPoint* neighbour, double d) {
  if (!neighbour) return from;
  const double length = plan_distance(*neighbour, from);
  if (length == 0.0) return from;
  const double f = (d / 2.0) / length;
  return {from.x + (from.x - neighbour->x) * f, from.y + (from.y - neighbour->y) * f, from.z};
}

void append(std::vector<FitPoint>& points, const FitPoint& p) {
  if (points.empty() || !(points.back() == p)) points.push_back(p);
}

}  // namespace

SplineFit approximate_fit_points(const std::vector<FitPoint>& vertices, bool closed, double weight) {
  SplineFit fit;
  const std::size_t n = vertices.size();
  if (n == 0) return fit;
  const double w = std::min(weight, 1.0);
  // The two extrapolated points and the midpoint share a total weight of 1. For (0,0), (10,0),
  // (10,10) and weight 0.5, a is 0.25; on the first segment A is (0,0), B is (10,-5), and the
  // point becomes (5,-1.25).
  const double a = (1.0 - w) / 2.0;
  const FitPoint& first = vertices.front();
  const FitPoint& last = vertices.back();

  if (closed && n >= 2) {
    const double d1 = plan_distance(first, vertices[1]);
    const double dn = plan_distance(first, last);
    FitPoint t;
    if (d1 + dn > 0.0) {
      // Each adjoining segment is weighted by the other's length, so the shorter one counts more:
      // with d1 = 1 and dn = 3 the closing segment gets 1/4, the first 3/4.
      t.x = d1 / (d1 + dn) * (first.x - last.x) + dn / (d1 + dn) * (vertices[1].x - first.x);
      t.y = d1 / (d1 + dn) * (first.y - last.y) + dn / (d1 + dn) * (vertices[1].y - first.y);
    } else {
      t.x = vertices[1].x - last.x;  // the chord across the first vertex
      t.y = vertices[1].y - last.y;
    }
    if (std::isfinite(t.x) && std::isfinite(t.y) && (t.x != 0.0 || t.y != 0.0)) fit.tangent = t;
  }

  for (std::size_t i = 0; i < n; ++i) {
    const FitPoint& p = vertices[i];
    append(fit.points, p);
    // Written as a negation so that a weight that is no number also adds no point.
    if (!(w > 0.0) || i + 1 >= n) continue;
    const FitPoint& q = vertices[i + 1];
    const double d = plan_distance(p, q);
    const FitPoint* prev = i > 0 ? &vertices[i - 1] : closed ? &last : nullptr;
    const FitPoint* next = i + 2 < n ? &vertices[i + 2] : nullptr;
    if (prev == &p) prev = nullptr;
    const FitPoint A = extrapolate(p, prev, d);
    const FitPoint B = extrapolate(q, next, d);
    FitPoint m{a * A.x + a * B.x + w * (p.x + q.x) / 2.0, a * A.y + a * B.y + w * (p.y + q.y) / 2.0,
               (p.z + q.z) / 2.0};
    if (std::isfinite(m.x) && std::isfinite(m.y) && std::isfinite(m.z)) append(fit.points, m);
  }
  // The closing segment gets its plain midpoint whatever the weight above 0.
  if (closed) {
    if (w > 0.0 && n >= 2)
      append(fit.points, {(last.x + first.x) / 2.0, (last.y + first.y) / 2.0, (last.z + first.z) / 2.0});
    if (n >= 2) append(fit.points, first);
  }
  return fit;
}

}  // namespace ov::terrain
