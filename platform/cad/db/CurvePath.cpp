/*
 * Does the geometry of a curve held as a chain of lines, arcs and general pieces given by
 * functions. Each segment maps the curve's parameter range t0 to t1 onto its own measure: a length
 * along a line, an angle on an arc, or the parameter itself. Path queries pick a segment by
 * parameter, by accumulated length or by nearness and let it do the calculation. Lines and arcs
 * are solved in closed form for the most part, while general pieces are sampled and then refined.
 * Projection yields another path, so searches along a view direction reuse the plain ones.
 */
#include "platform/cad/db/CurvePath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/cad/ge/Tolerance.h"

namespace ov::db {

namespace {

// A range of zero width gives 0 and not a division by zero, so a degenerate segment answers with
// its start.
double fraction(double t, double t0, double t1) { return t1 == t0 ? 0.0 : (t - t0) / (t1 - t0); }

// Angle a brought into [base, base + 2 pi).
double normalizeFrom(double a, double base) {
  // fmod keeps the sign of its first argument, hence the correction below. With base 0, -pi/2
  // stays -pi/2 and then becomes 3 pi/2.
  double r = std::fmod(a - base, 2 * std::numbers::pi);
  if (r < 0) r += 2 * std::numbers::pi;
  return base + r;
}

// Gauss-Legendre integration of |deriv| over [a, b].
double integrateSpeed(const std::function<AcGeVector3d(double)>& deriv, double a, double b, int pieces = 32) {
  // Nodes and weights of the five-point rule on [-1, 1]. The weights add up to 2, which the factor
  // h / 2 below scales to the width of one piece.
  static const double x[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                              0.9061798459386640};
  static const double w[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                              0.2369268850561891};
  double sum = 0.0;
  const double h = (b - a) / pieces;
  for (int i = 0; i < pieces; ++i) {
    const double m = a + (i + 0.5) * h;
    for (int k = 0; k < 5; ++k) sum += w[k] * deriv(m + x[k] * h / 2).length() * h / 2;
  }
  return sum;
}

}  // namespace

double geomTolerance(double size) {
  // Relative above a size of 1 and never below the global point tolerance: a size of 1,000,000
  // gives at least 0.0001.
  return std::max(AcGeContext::gTol.equalPoint(), 1e-10 * std::max(1.0, std::fabs(size)));
}

// ---- segments -----------------------------------------------------------------

PathSegment PathSegment::line(const AcGePoint3d& from, const AcGePoint3d& to, double t0, double t1) {
  PathSegment s;
  s.kind = Line;
  s.origin = from;
  const AcGeVector3d d = to - from;
  const double len = d.length();
  // A line of no length still needs a unit direction, since later projections onto dir divide by
  // nothing. Its u range is 0 to 0, so the choice of axis never shows in a point.
  s.dir = len > 0 ? d / len : AcGeVector3d(1, 0, 0);
  s.u0 = 0.0;
  s.u1 = len;
  s.t0 = t0;
  s.t1 = t1;
  return s;
}

PathSegment PathSegment::arc(const AcGePoint3d& center, double radius, const AcGeVector3d& xAxis,
                             const AcGeVector3d& yAxis, double a0, double a1, double t0, double t1) {
  PathSegment s;
  s.kind = Arc;
  s.center = center;
  s.radius = radius;
  s.xAxis = xAxis;
  s.yAxis = yAxis;
  s.a0 = a0;
  s.a1 = a1;
  s.t0 = t0;
  s.t1 = t1;
  return s;
}

PathSegment PathSegment::bulged(const AcGePoint3d& from, const AcGePoint3d& to, double bulge,
                                const AcGeVector3d& normal, double t0, double t1) {
  const AcGeVector3d chord = to - from;
  const double len = chord.length();
  // A bulge near zero would put the centre nearly infinitely far away, and a zero chord has no
  // direction, so both become lines.
  if (std::fabs(bulge) < 1e-12 || len == 0.0) return line(from, to, t0, t1);
  const AcGeVector3d n = normal.normal();
  const AcGeVector3d left = n.crossProduct(chord / len);
  const AcGePoint3d mid = from + chord * 0.5;
  // The centre lies on the chord's perpendicular bisector, to the left for a small positive bulge.
  // For a chord of 4 and a bulge of 0.5 it is 4 * 0.75 / 2 = 1.5 from the middle, and the radius
  // is 4 * 1.25 / 2 = 2.5. Beyond a bulge of 1 the offset changes sign and the arc exceeds a half
  // circle.
  const AcGePoint3d center = mid + left * (len * (1 - bulge * bulge) / (4 * bulge));
  const double radius = std::fabs(len * (1 + bulge * bulge) / (4 * bulge));
  // The bulge is the tangent of a quarter of the swept angle, so 1 gives 4 * pi / 4 = pi, a half
  // circle.
  const double sweep = 4 * std::atan(std::fabs(bulge));
  // A negative bulge turns clockwise. Flipping the axis, not the angles, keeps every arc built
  // here running from 0 up to a positive sweep, which the range tests on a0 and a1 rely on.
  const AcGeVector3d axisNormal = bulge > 0 ? n : -n;
  const AcGeVector3d x = (from - center).normal();
  const AcGeVector3d y = axisNormal.crossProduct(x);
  return arc(center, radius, x, y, 0.0, sweep, t0, t1);
}

// One infinite end is enough to make a line unbounded. Its parameter is then the distance along
// dir from the origin, since a fraction of an infinite range means nothing.
bool PathSegment::bounded() const { return kind != Line || (std::isfinite(u0) && std::isfinite(u1)); }

AcGePoint3d PathSegment::pointAt(double t) const {
  switch (kind) {
    case Line: {
      const double u = bounded() ? u0 + fraction(t, t0, t1) * (u1 - u0) : t;
      return origin + dir * u;
    }
    case Arc: {
      const double a = a0 + fraction(t, t0, t1) * (a1 - a0);
      return center + xAxis * (radius * std::cos(a)) + yAxis * (radius * std::sin(a));
    }
    case General:
      return eval(t);
  }
  return {};
}

AcGeVector3d PathSegment::derivAt(double t) const {
  switch (kind) {
    case Line:
      // The derivative is by the curve's parameter, not by length: a segment of length 10 over a
      // parameter step of 1 has a derivative of length 10.
      return bounded() && t1 != t0 ? dir * ((u1 - u0) / (t1 - t0)) : dir;
    case Arc: {
      const double a = a0 + fraction(t, t0, t1) * (a1 - a0);
      // The chain rule: the angle's change per unit of parameter. A zero range gives a zero
      // derivative.
      const double rate = t1 == t0 ? 0.0 : (a1 - a0) / (t1 - t0);
      return (xAxis * (-radius * std::sin(a)) + yAxis * (radius * std::cos(a))) * rate;
    }
    case General:
      return deriv(t);
  }
  return {};
}

double PathSegment::length() const {
  switch (kind) {
    case Line:
      return bounded() ? u1 - u0 : kInfinity;
    case Arc:
      return radius * (a1 - a0);
    case General:
      // A general piece has no closed form for its length, so its speed is integrated and deriv
      // must be set.
      return integrateSpeed(deriv, t0, t1);
  }
  return 0.0;
}

// ---- path ---------------------------------------------------------------------

int CurvePath::segmentAt(double t) const {
  if (segments.empty()) return -1;
  // An infinite range would make the tolerance infinite and let any parameter match the first
  // segment, so 1 stands in for it.
  const double range = std::isfinite(endParam() - startParam()) ? std::fabs(endParam() - startParam()) : 1.0;
  const double tol = 1e-9 * std::max(1.0, range);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const PathSegment& s = segments[i];
    // The first match wins, so a parameter at a joint belongs to the earlier segment, and at a
    // corner the derivative is that of the incoming side. The test needs t0 <= t1 in every
    // segment.
    if (t >= s.t0 - tol && t <= s.t1 + tol) return static_cast<int>(i);
  }
  return -1;
}

bool CurvePath::pointAt(double t, AcGePoint3d& p) const {
  const int i = segmentAt(t);
  if (i < 0) return false;
  p = segments[static_cast<std::size_t>(i)].pointAt(t);
  return true;
}

bool CurvePath::derivAt(double t, AcGeVector3d& d) const {
  const int i = segmentAt(t);
  if (i < 0) return false;
  d = segments[static_cast<std::size_t>(i)].derivAt(t);
  return true;
}

bool CurvePath::secondDerivAt(double t, AcGeVector3d& d) const {
  const int i = segmentAt(t);
  if (i < 0) return false;
  const PathSegment& s = segments[static_cast<std::size_t>(i)];
  if (s.kind == PathSegment::Line) {
    d = AcGeVector3d();
    return true;
  }
  const double h = 1e-5 * std::max(1.0, std::fabs(s.t1 - s.t0));
  // Central difference of the first derivative. At the ends of a segment it reaches h beyond the
  // range, so a general piece's deriv must accept parameters slightly outside.
  d = (s.derivAt(t + h) - s.derivAt(t - h)) / (2 * h);
  return true;
}

double CurvePath::length() const {
  double sum = 0.0;
  for (const PathSegment& s : segments) sum += s.length();
  return sum;
}

namespace {

// Length from the segment's start to t. On bounded lines and arcs length grows evenly with the
// parameter, so a fraction is enough; a general piece has to be integrated.
double partialLength(const PathSegment& s, double t) {
  switch (s.kind) {
    case PathSegment::Line:
      if (!s.bounded()) return t - s.t0;
      return fraction(t, s.t0, s.t1) * (s.u1 - s.u0);
    case PathSegment::Arc:
      return s.radius * fraction(t, s.t0, s.t1) * (s.a1 - s.a0);
    case PathSegment::General:
      return t == s.t0 ? 0.0 : integrateSpeed(s.deriv, s.t0, t);
  }
  return 0.0;
}

}  // namespace

bool CurvePath::distAtParam(double t, double& dist) const {
  const int i = segmentAt(t);
  if (i < 0) return false;
  dist = 0.0;
  for (int k = 0; k < i; ++k) dist += segments[static_cast<std::size_t>(k)].length();
  const PathSegment& s = segments[static_cast<std::size_t>(i)];
  // The segment search lets t stray slightly outside the range. Clamping keeps that from adding a
  // negative length or more than the whole segment.
  dist += partialLength(s, std::clamp(t, std::min(s.t0, s.t1), std::max(s.t0, s.t1)));
  return true;
}

bool CurvePath::paramAtDist(double dist, double& t) const {
  // A tiny negative distance is taken as rounding and clamped to 0 below. An empty path has no
  // parameter to give.
  if (segments.empty() || dist < -geomTolerance(dist)) return false;
  double before = 0.0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const PathSegment& s = segments[i];
    const double len = s.length();
    const bool last = i + 1 == segments.size();
    // Only the last segment gets slack at its end; elsewhere a distance just over the joint simply
    // falls in the next segment.
    if (dist <= before + len || (last && dist <= before + len + geomTolerance(before + len))) {
      const double d = std::clamp(dist - before, 0.0, len);
      switch (s.kind) {
        case PathSegment::Line:
          // With t0 = 2, t1 = 3, a length of 10 and 5 left over, t becomes 2.5. An unbounded line
          // advances one parameter unit per unit of length.
          t = s.bounded() ? (len == 0 ? s.t0 : s.t0 + (s.t1 - s.t0) * d / len) : s.t0 + d;
          return true;
        case PathSegment::Arc:
          t = len == 0 ? s.t0 : s.t0 + (s.t1 - s.t0) * d / len;
          return true;
        case PathSegment::General: {
          // Length never falls as the parameter rises, so halving the interval homes in on the
          // distance. Sixty halvings reach the limits of a double for ordinary ranges, at the
          // price of one integration each.
          double lo = s.t0, hi = s.t1;
          for (int k = 0; k < 60; ++k) {
            const double mid = (lo + hi) / 2;
            if (partialLength(s, mid) < d)
              lo = mid;
            else
              hi = mid;
          }
          t = (lo + hi) / 2;
          return true;
        }
      }
    }
    before += len;
  }
  return false;
}

namespace {

struct Closest {
  double t = 0.0;
  AcGePoint3d q;
  // Starts at infinity so that the first segment with a finite distance replaces it.
  double dist = kInfinity;
};

Closest closestOnSegment(const PathSegment& s, const AcGePoint3d& p, bool extendStart, bool extendEnd) {
  Closest c;
  switch (s.kind) {
    case PathSegment::Line: {
      // The foot of the perpendicular, as a length along dir; this needs dir to be of unit length.
      double u = (p - s.origin).dotProduct(s.dir);
      const double lo = extendStart ? -kInfinity : s.u0, hi = extendEnd ? kInfinity : s.u1;
      u = std::clamp(u, lo, hi);
      c.q = s.origin + s.dir * u;
      if (!s.bounded())
        c.t = u;
      else
        c.t = s.u1 == s.u0 ? s.t0 : s.t0 + (u - s.u0) / (s.u1 - s.u0) * (s.t1 - s.t0);
      break;
    }
    case PathSegment::Arc: {
      const AcGeVector3d v = p - s.center;
      const double x = v.dotProduct(s.xAxis), y = v.dotProduct(s.yAxis);
      // At the centre, or straight above it, every point of the circle is equally near, so the
      // start is chosen.
      double a = (x == 0 && y == 0) ? s.a0 : std::atan2(y, x);
      a = normalizeFrom(a, s.a0);
      if (!(extendStart || extendEnd) && a > s.a1) {
        // Outside the arc: the nearer end.
        const AcGePoint3d e0 = s.pointAt(s.t0), e1 = s.pointAt(s.t1);
        // On a tie the start wins.
        a = p.distanceTo(e0) <= p.distanceTo(e1) ? s.a0 : s.a1;
      } else if (a > s.a1 && (extendStart || extendEnd)) {
        // On the extension: choose the representation nearer the range.
        if (extendStart && !extendEnd)
          a -= 2 * std::numbers::pi;
        else if (extendStart && extendEnd && (a - s.a1) > (s.a0 + 2 * std::numbers::pi - a))
          a -= 2 * std::numbers::pi;
        else if (!extendEnd)
          a -= 2 * std::numbers::pi;
      }
      const double rate = s.a1 == s.a0 ? 0.0 : (s.t1 - s.t0) / (s.a1 - s.a0);
      c.t = s.t0 + (a - s.a0) * rate;
      c.q = s.center + s.xAxis * (s.radius * std::cos(a)) + s.yAxis * (s.radius * std::sin(a));
      break;
    }
    case PathSegment::General: {
      // A coarse scan of 65 points finds the right valley, so that the refinement does not settle
      // in a distant local minimum. General pieces are not extended, whatever the flags say.
      const int n = 64;
      double best = s.t0, bestD = kInfinity;
      for (int i = 0; i <= n; ++i) {
        const double t = s.t0 + (s.t1 - s.t0) * i / n;
        const double d = p.distanceTo(s.eval(t));
        if (d < bestD) bestD = d, best = t;
      }
      const double step = (s.t1 - s.t0) / n;
      // The bracket reaches one step to each side of the best sample, cut off at the ends of the
      // piece.
      double lo = std::max(s.t0, best - step), hi = std::min(s.t1, best + step);
      for (int k = 0; k < 80; ++k) {
        // Drops the outer third on the worse side each time. This needs a single minimum in the
        // bracket, which the scan is there to provide.
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (p.distanceTo(s.eval(m1)) < p.distanceTo(s.eval(m2)))
          hi = m2;
        else
          lo = m1;
      }
      // Newton on (C(t) - p) . C'(t) = 0 sharpens the flat minimum.
      double t = (lo + hi) / 2;
      auto f = [&s, &p](double u) { return (s.eval(u) - p).dotProduct(s.deriv(u)); };
      const double h = 1e-6 * std::max(1.0, std::fabs(s.t1 - s.t0));
      for (int k = 0; k < 8; ++k) {
        const double df = (f(t + h) - f(t - h)) / (2 * h);
        // A flat or non-finite slope offers no usable step, so the value from the search is kept.
        if (df == 0 || !std::isfinite(df)) break;
        const double next = std::clamp(t - f(t) / df, s.t0, s.t1);
        // A step that moves farther from the point is rejected, so Newton can improve on the
        // search but not spoil it.
        if (p.distanceTo(s.eval(next)) > p.distanceTo(s.eval(t))) break;
        t = next;
      }
      c.t = t;
      c.q = s.eval(c.t);
      break;
    }
  }
  c.dist = p.distanceTo(c.q);
  return c;
}

}  // namespace

void CurvePath::closest(const AcGePoint3d& p, bool extend, double& t, AcGePoint3d& q) const {
  Closest best;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const bool first = i == 0, last = i + 1 == segments.size();
    // Only the two outer ends of an open path may extend. Inner joints stay fixed, since extending
    // there would find points that are not on the curve.
    const Closest c = closestOnSegment(segments[i], p, extend && !closed && first, extend && !closed && last);
    // Strictly less, so at a joint shared by two segments the earlier one supplies the parameter.
    if (c.dist < best.dist) best = c;
  }
  t = best.t;
  q = best.q;
}

bool CurvePath::paramAtPoint(const AcGePoint3d& p, double& t, double tol) const {
  AcGePoint3d q;
  closest(p, false, t, q);
  // closest leaves its defaults for an empty path, so the emptiness test keeps the origin from
  // being accepted as a point of the curve.
  return !segments.empty() && p.distanceTo(q) <= tol;
}

void CurvePath::extents(AcGePoint3d& lo, AcGePoint3d& hi, bool& any) const {
  // Grows the caller's box. The flag any must be false on the first call, and a box already begun
  // is widened, not replaced.
  auto add = [&](const AcGePoint3d& p) {
    if (!any) {
      lo = hi = p;
      any = true;
      return;
    }
    lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  };
  for (const PathSegment& s : segments) {
    switch (s.kind) {
      case PathSegment::Line:
        if (!s.bounded()) break;
        add(s.origin + s.dir * s.u0);
        add(s.origin + s.dir * s.u1);
        break;
      case PathSegment::Arc: {
        add(s.pointAt(s.t0));
        add(s.pointAt(s.t1));
        for (int k = 0; k < 3; ++k) {
          // One coordinate along the circle is x cos a + y sin a, which peaks at atan2(y, x) and
          // is lowest half a turn later. For an arc from 45 to 135 degrees in the xy plane, the y
          // peak at 90 lies on the arc and is added, while its opposite at 270 is skipped.
          const double base = std::atan2(s.yAxis[k], s.xAxis[k]);
          for (double a : {base, base + std::numbers::pi}) {
            const double an = normalizeFrom(a, s.a0);
            if (an <= s.a1)
              add(s.center + s.xAxis * (s.radius * std::cos(an)) + s.yAxis * (s.radius * std::sin(an)));
          }
        }
        break;
      }
      case PathSegment::General:
        // General pieces are boxed by 257 sampled points, both ends included.
        for (int i = 0; i <= 256; ++i) add(s.eval(s.t0 + (s.t1 - s.t0) * i / 256));
        break;
    }
  }
}

std::vector<AcGePoint3d> CurvePath::sample(int perSegment) const {
  std::vector<AcGePoint3d> pts;
  for (const PathSegment& s : segments) {
    if (!s.bounded()) continue;
    // Two ends describe a line exactly; only curved pieces need the steps.
    const int n = s.kind == PathSegment::Line ? 1 : perSegment;
    // Later segments leave out their first point, which repeats the last point of the one before.
    // The segments must therefore join end to end.
    for (int i = (pts.empty() ? 0 : 1); i <= n; ++i) pts.push_back(s.pointAt(s.t0 + (s.t1 - s.t0) * i / n));
  }
  return pts;
}

double CurvePath::area() const {
  const AcGeVector3d n = normal.normal();
  double sum = 0.0;
  bool onlyLinesAndArcs = true;
  for (const PathSegment& s : segments)
    if (s.kind == PathSegment::General || !s.bounded()) onlyLinesAndArcs = false;
  if (onlyLinesAndArcs) {
    if (segments.empty()) return 0.0;
    // Triangles fan out from the path's start. The line closing an open path ends at this point
    // and so adds nothing, which is why no closing term is needed.
    const AcGePoint3d o = segments.front().pointAt(segments.front().t0);
    for (const PathSegment& s : segments) {
      const AcGeVector3d a = s.pointAt(s.t0) - o, b = s.pointAt(s.t1) - o;
      sum += 0.5 * a.crossProduct(b).dotProduct(n);
      if (s.kind == PathSegment::Arc) {
        const double theta = s.a1 - s.a0;
        // The sliver between the arc and its chord, which the triangle misses. For a half circle
        // of radius 1 it is pi / 2. Past a half turn the sine is negative and the sliver correctly
        // grows beyond that.
        const double seg = 0.5 * s.radius * s.radius * (theta - std::sin(theta));
        // The sign follows the arc's own sense of rotation against the path's normal, so arcs
        // bulging inwards are taken away.
        sum += s.xAxis.crossProduct(s.yAxis).dotProduct(n) >= 0 ? seg : -seg;
      }
    }
    return sum;
  }
  const std::vector<AcGePoint3d> pts = sample(256);
  // Fewer than three points enclose nothing; this also covers a path of unbounded lines, which are
  // not sampled.
  if (pts.size() < 3) return 0.0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const AcGeVector3d a = pts[i] - pts[0], b = pts[(i + 1) % pts.size()] - pts[0];
    sum += 0.5 * a.crossProduct(b).dotProduct(n);
  }
  return sum;
}

// ---- intersections -----------------------------------------------------------

namespace {

struct Limits {
  bool extendStart = false, extendEnd = false;
};

bool lineParamOk(const PathSegment& s, double u, const Limits& l, double tol) {
  if (!s.bounded()) return true;
  return (l.extendStart || u >= s.u0 - tol) && (l.extendEnd || u <= s.u1 + tol);
}

bool arcAngleOk(const PathSegment& s, const AcGePoint3d& p, const Limits& l, double tol) {
  if (l.extendStart || l.extendEnd) return true;
  const AcGeVector3d v = p - s.center;
  const double a = normalizeFrom(std::atan2(v.dotProduct(s.yAxis), v.dotProduct(s.xAxis)), s.a0);
  // Turns the length tolerance into an angle at the arc's radius.
  const double angTol = s.radius > 0 ? tol / s.radius : 0.0;
  // An angle a hair before the start wraps to nearly a full turn, so the second test accepts it as
  // the start itself.
  return a <= s.a1 + angTol || a >= s.a0 + 2 * std::numbers::pi - angTol;
}

bool onSegment(const PathSegment& s, const AcGePoint3d& p, const Limits& l, double tol) {
  if (s.kind == PathSegment::Line) return lineParamOk(s, (p - s.origin).dotProduct(s.dir), l, tol);
  if (s.kind == PathSegment::Arc) return arcAngleOk(s, p, l, tol);
  return true;
}

void addUnique(std::vector<AcGePoint3d>& pts, const AcGePoint3d& p, double tol) {
  // Compares with every point kept so far; the first of a cluster stays.
  for (const AcGePoint3d& q : pts)
    if (q.distanceTo(p) <= tol) return;
  pts.push_back(p);
}

void lineLine(const PathSegment& a, const Limits& la, const PathSegment& b, const Limits& lb, double tol,
              std::vector<AcGePoint3d>& out) {
  // Finds the points where two infinite lines come nearest to each other. Both directions must be
  // of unit length, which makes denom the squared sine of the angle between them.
  const AcGeVector3d w0 = a.origin - b.origin;
  const double bb = a.dir.dotProduct(b.dir);
  const double d = a.dir.dotProduct(w0), e = b.dir.dotProduct(w0);
  const double denom = 1 - bb * bb;
  if (std::fabs(denom) < 1e-14) return;  // parallel (overlaps give no points)
  // A line along x from (0, 0) and one along y from (3, -2) give d = -3, e = 2 and bb = 0, hence s
  // = 3 and u = 2: the point (3, 0).
  const double s = (bb * e - d) / denom, u = (e - bb * d) / denom;
  const AcGePoint3d p1 = a.origin + a.dir * s, p2 = b.origin + b.dir * u;
  // Lines in space can pass without touching, so their nearest points must also coincide.
  if (p1.distanceTo(p2) > tol) return;
  if (!lineParamOk(a, s, la, tol) || !lineParamOk(b, u, lb, tol)) return;
  addUnique(out, p1, tol);
}

void lineArc(const PathSegment& l, const Limits& ll, const PathSegment& c, const Limits& lc, double tol,
             std::vector<AcGePoint3d>& out) {
  const AcGeVector3d n = c.xAxis.crossProduct(c.yAxis).normal();
  const double dn = l.dir.dotProduct(n);
  std::vector<AcGePoint3d> candidates;
  // A line that leans out of the circle's plane meets that plane once, and the point counts only
  // if it lies at the radius. A line parallel to the plane must lie in it and is solved as a
  // quadratic.
  if (std::fabs(dn) > 1e-12) {
    const double s = (c.center - l.origin).dotProduct(n) / dn;
    const AcGePoint3d p = l.origin + l.dir * s;
    if (std::fabs(p.distanceTo(c.center) - c.radius) <= tol) candidates.push_back(p);
  } else {
    if (std::fabs((l.origin - c.center).dotProduct(n)) > tol) return;
    const AcGeVector3d oc = l.origin - c.center;
    const double bq = l.dir.dotProduct(oc);
    const double cq = oc.lengthSqrd() - c.radius * c.radius;
    double disc = bq * bq - cq;
    // A line missing the circle by tol has a discriminant of about -2 * radius * tol, so this
    // accepts near tangents. For a radius of 5 and a tolerance of 1e-6 the limit is -1e-5.
    const double discTol = 2 * c.radius * tol;
    if (disc < -discTol) return;
    if (disc < 0) disc = 0;
    const double root = std::sqrt(disc);
    candidates.push_back(l.origin + l.dir * (-bq - root));
    // A zero root is a tangent, whose two solutions are the same point.
    if (root > 0) candidates.push_back(l.origin + l.dir * (-bq + root));
  }
  for (const AcGePoint3d& p : candidates)
    if (onSegment(l, p, ll, tol) && onSegment(c, p, lc, tol)) addUnique(out, p, tol);
}

void arcArc(const PathSegment& a, const Limits& la, const PathSegment& b, const Limits& lb, double tol,
            std::vector<AcGePoint3d>& out) {
  const AcGeVector3d na = a.xAxis.crossProduct(a.yAxis).normal();
  const AcGeVector3d nb = b.xAxis.crossProduct(b.yAxis).normal();
  if (!na.isParallelTo(nb, AcGeTol(1e-10, 1e-9)) || std::fabs((b.center - a.center).dotProduct(na)) > tol) {
    // Circles in different planes: where b's circle meets a's plane.
    PathSegment lineOfPlanes;
    const AcGeVector3d dir = na.crossProduct(nb);
    // Circles in parallel planes that lie apart cannot meet.
    if (dir.isZeroLength()) return;
    std::vector<AcGePoint3d> pts;
    // Walks b in 720 steps and looks for a change of side against a's plane, then interpolates
    // along the short chord.
    for (int i = 0; i < 720; ++i) {
      const double a0 = b.a0 + (b.a1 - b.a0) * i / 720.0, a1 = b.a0 + (b.a1 - b.a0) * (i + 1) / 720.0;
      const AcGePoint3d p0 =
          b.center + b.xAxis * (b.radius * std::cos(a0)) + b.yAxis * (b.radius * std::sin(a0));
      const AcGePoint3d p1 =
          b.center + b.xAxis * (b.radius * std::cos(a1)) + b.yAxis * (b.radius * std::sin(a1));
      const double s0 = (p0 - a.center).dotProduct(na), s1 = (p1 - a.center).dotProduct(na);
      if ((s0 > 0) == (s1 > 0) && s0 != 0) continue;
      const AcGePoint3d p = p0 + (p1 - p0) * (s0 / (s0 - s1 == 0 ? 1 : s0 - s1));
      // The chord runs slightly inside the circle. On a full circle the steps are half a degree
      // and the gap is about 1e-5 of the radius, so the looser limit of 1e-4 absorbs it.
      if (std::fabs(p.distanceTo(a.center) - a.radius) <= std::max(tol, b.radius * 1e-4) &&
          onSegment(a, p, la, tol) && onSegment(b, p, lb, tol))
        addUnique(out, p, tol);
    }
    return;
  }
  const AcGeVector3d cc = b.center - a.center;
  const double d = cc.length();
  // Circles with a common centre either never meet or coincide, and an overlap gives no points.
  if (d < tol) return;  // concentric
  if (d > a.radius + b.radius + tol || d < std::fabs(a.radius - b.radius) - tol) return;
  // Distance from a's centre to the line through both crossings. Two radii of 5 with centres 6
  // apart give 36 / 12 = 3 and h = 4, so the points lie 3 along and 4 to each side.
  const double along = (a.radius * a.radius - b.radius * b.radius + d * d) / (2 * d);
  const double h2 = a.radius * a.radius - along * along;
  // Rounding at a tangent can make h2 slightly negative. With h = 0 both candidates coincide and
  // only one is kept.
  const double h = h2 > 0 ? std::sqrt(h2) : 0.0;
  const AcGeVector3d u = cc / d;
  const AcGePoint3d base = a.center + u * along;
  const AcGeVector3d perp = na.crossProduct(u);
  for (const AcGePoint3d& p : {base + perp * h, base - perp * h})
    if (onSegment(a, p, la, tol) && onSegment(b, p, lb, tol)) addUnique(out, p, tol);
}

// A general piece as short lines (with unit-length directions).
std::vector<PathSegment> linearize(const PathSegment& s, int n) {
  std::vector<PathSegment> out;
  for (int i = 0; i < n; ++i) {
    const double ta = s.t0 + (s.t1 - s.t0) * i / n, tb = s.t0 + (s.t1 - s.t0) * (i + 1) / n;
    // Each short line keeps its stretch of the piece's parameters.
    out.push_back(PathSegment::line(s.eval(ta), s.eval(tb), ta, tb));
  }
  return out;
}

void intersectPair(const PathSegment& a, const Limits& la, const PathSegment& b, const Limits& lb, double tol,
                   std::vector<AcGePoint3d>& out) {
  if (a.kind == PathSegment::General || b.kind == PathSegment::General) {
    // General pieces become 256 chords, and the function calls itself on pairs of lines and arcs,
    // so the recursion is one level deep. Two general pieces cost 65,536 such calls.
    const std::vector<PathSegment> pa =
        a.kind == PathSegment::General ? linearize(a, 256) : std::vector<PathSegment>{a};
    const std::vector<PathSegment> pb =
        b.kind == PathSegment::General ? linearize(b, 256) : std::vector<PathSegment>{b};
    std::vector<AcGePoint3d> rough;
    const double looseTol = std::max(tol, 1e-6);
    for (std::size_t i = 0; i < pa.size(); ++i) {
      Limits li = la;
      // Chords must not extend, or each would cross things far away along its own straight line.
      if (a.kind == PathSegment::General) li = Limits{};
      for (std::size_t j = 0; j < pb.size(); ++j) {
        Limits lj = lb;
        if (b.kind == PathSegment::General) lj = Limits{};
        intersectPair(pa[i], li, pb[j], lj, looseTol, rough);
      }
    }
    for (AcGePoint3d p : rough) {
      // Refine onto the exact pieces by alternating projections.
      for (int k = 0; k < 20; ++k) {
        const Closest ca = closestOnSegment(a, p, false, false);
        const Closest cb = closestOnSegment(b, ca.q, false, false);
        p = ca.q + (cb.q - ca.q) * 0.5;
      }
      // Neighbouring chords can report the same crossing twice; after refinement the copies fall
      // together and are dropped.
      addUnique(out, p, looseTol);
    }
    return;
  }
  if (a.kind == PathSegment::Line && b.kind == PathSegment::Line) return lineLine(a, la, b, lb, tol, out);
  if (a.kind == PathSegment::Line) return lineArc(a, la, b, lb, tol, out);
  // The segments trade places and their limits must move with them, since lineArc wants the line
  // first.
  if (b.kind == PathSegment::Line) return lineArc(b, lb, a, la, tol, out);
  arcArc(a, la, b, lb, tol, out);
}

double pathSize(const CurvePath& p) {
  AcGePoint3d lo, hi;
  bool any = false;
  p.extents(lo, hi, any);
  if (!any) return 1.0;
  return std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x), std::fabs(hi.y),
                   std::fabs(hi.z), hi.distanceTo(lo)});
}

}  // namespace

std::vector<AcGePoint3d> CurvePath::intersect(const CurvePath& other, bool extendThis,
                                              bool extendOther) const {
  std::vector<AcGePoint3d> out;
  // The larger path sets the tolerance, with a factor of 10 for the rounding that builds up in the
  // intersection formulas.
  const double tol = std::max(geomTolerance(pathSize(*this)), geomTolerance(pathSize(other))) * 10;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    Limits la;
    la.extendStart = extendThis && !closed && i == 0;
    la.extendEnd = extendThis && !closed && i + 1 == segments.size();
    for (std::size_t j = 0; j < other.segments.size(); ++j) {
      Limits lb;
      lb.extendStart = extendOther && !other.closed && j == 0;
      lb.extendEnd = extendOther && !other.closed && j + 1 == other.segments.size();
      std::vector<AcGePoint3d> pts;
      intersectPair(segments[i], la, other.segments[j], lb, tol, pts);
      // A crossing at a joint is found by both segments that meet there, so points are compared
      // again across pairs.
      for (const AcGePoint3d& p : pts) addUnique(out, p, tol);
    }
  }
  return out;
}

CurvePath CurvePath::projected(const AcGePoint3d& o, const AcGeVector3d& planeNormal) const {
  const AcGeVector3d n = planeNormal.normal();
  // Takes its values by copy because it ends up inside the functions of projected pieces, which
  // outlive this call.
  auto project = [o, n](const AcGePoint3d& p) { return p - n * (p - o).dotProduct(n); };
  CurvePath out;
  out.closed = closed;
  out.normal = n;
  for (const PathSegment& s : segments) {
    PathSegment q = s;
    switch (s.kind) {
      case PathSegment::Line: {
        q.origin = project(s.origin);
        AcGeVector3d d = s.dir - n * s.dir.dotProduct(n);
        const double scale = d.length();
        // The remaining segments keep their own t0 and t1, so dropping one leaves a gap in the
        // parameters but shifts none.
        if (scale < 1e-12) continue;  // seen end-on: no extent in the plane
        // Scaling the u range makes up for the shortened direction, so dir can stay a unit vector:
        // a line of length 5 along (0.6, 0, 0.8), seen along z, becomes one of length 3.
        q.dir = d / scale;
        q.u0 = s.u0 * scale;
        q.u1 = s.u1 * scale;
        if (!s.bounded()) {
          // Unbounded: parameters stay the curve's own; turn into a general piece.
          q.kind = PathSegment::Line;
        }
        break;
      }
      case PathSegment::Arc: {
        const AcGeVector3d an = s.xAxis.crossProduct(s.yAxis);
        // A circle seen square on remains a circle and only its centre moves. Seen at a slant it
        // is an ellipse, which an arc segment cannot hold, so it becomes a general piece.
        if (an.isParallelTo(n)) {
          q.center = project(s.center);
          break;
        }
        q.kind = PathSegment::General;
        // The segment is captured by copy, as the path it came from may be gone when the function
        // is called.
        q.eval = [s, project](double t) { return project(s.pointAt(t)); };
        q.deriv = [s, n](double t) {
          const AcGeVector3d d = s.derivAt(t);
          // Projection is linear, so the derivative only loses its part along the normal.
          return d - n * d.dotProduct(n);
        };
        break;
      }
      case PathSegment::General: {
        q.eval = [s, project](double t) { return project(s.eval(t)); };
        q.deriv = [s, n](double t) {
          const AcGeVector3d d = s.deriv(t);
          return d - n * d.dotProduct(n);
        };
        break;
      }
    }
    out.segments.push_back(std::move(q));
  }
  return out;
}

std::vector<AcGePoint3d> CurvePath::intersectProjected(const CurvePath& other, const AcGePoint3d& planeOrigin,
                                                       const AcGeVector3d& planeNormal, bool extendThis,
                                                       bool extendOther) const {
  const CurvePath a = projected(planeOrigin, planeNormal);
  const CurvePath b = other.projected(planeOrigin, planeNormal);
  std::vector<AcGePoint3d> out;
  const AcGeVector3d n = planeNormal.normal();
  for (const AcGePoint3d& p : a.intersect(b, extendThis, extendOther)) {
    // Back onto this curve: the point whose projection is p.
    double t;
    AcGePoint3d q;
    a.closest(p, extendThis, t, q);
    AcGePoint3d onThis;
    // The flat point has lost its depth, and looking up its parameter on this curve restores it.
    // When the parameter lies outside the curve's range, the point in the projection plane is
    // returned as it is.
    if (pointAt(t, onThis))
      out.push_back(onThis);
    else
      out.push_back(p);
    (void)n;
  }
  return out;
}

}  // namespace ov::db
