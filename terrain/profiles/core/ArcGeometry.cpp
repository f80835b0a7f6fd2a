/*
 * Finds where a straight or arc segment meets a straight edge, and gives arc tangents and an angle
 * test, all in plan. Shared end points are settled first, within a tolerance; other crossings
 * follow from cross products or from the chord that the edge's line cuts out of the circle. A
 * crossing at the edge's end is left to the edge that starts there. The caller's context carries
 * the circle from one edge to the next and the second crossing from one call to the next.
 */
#include "terrain/profiles/core/ArcGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ov::terrain {
namespace {

constexpr double kParallelCross = 1e-8;  // cross products below this are parallel
constexpr double kSamePoint = 1e-9;      // points nearer than this are one
constexpr double kOnArc = 1e-10;         // angular slack of the on-arc test
constexpr double kTwoPi = 2.0 * std::numbers::pi;

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

bool same_point(const double p[2], const double q[2]) {
  return std::hypot(p[0] - q[0], p[1] - q[1]) < kSamePoint;
}

void set_point(double out[2], double x, double y) {
  out[0] = x;
  out[1] = y;
}

// The end-point flags (9, 10, 17, 18, 27) and the shared point; 0 when the
// two share no end.
int shared_ends(const double a0[2], const double a1[2], const double b0[2], const double b1[2],
                double point[2]) {
  // Several pairs can match: an edge that repeats the segment gives 1 + 8 + 2 + 16 = 27. The flags
  // add up, but the point comes from the first pair that matched.
  int flags = 0;
  const double* shared = nullptr;
  if (same_point(a0, b0)) flags |= kAtSegmentStart | kAtEdgeStart, shared = shared ? shared : a0;
  if (same_point(a1, b0)) flags |= kAtSegmentEnd | kAtEdgeStart, shared = shared ? shared : a1;
  if (same_point(a0, b1)) flags |= kAtSegmentStart | kAtEdgeEnd, shared = shared ? shared : a0;
  if (same_point(a1, b1)) flags |= kAtSegmentEnd | kAtEdgeEnd, shared = shared ? shared : a1;
  if (shared) set_point(point, shared[0], shared[1]);
  return flags;
}

// Angle turned from direction u to direction v, counter-clockwise (or
// clockwise when `clockwise`), in [0, 2 pi).
double turn(double ux, double uy, double vx, double vy, bool clockwise) {
  // atan2 of cross and dot product needs no unit vectors and gives a signed angle. From +x to -y
  // it is -90 degrees: 270 counter-clockwise after the shift by a full turn, 90 clockwise.
  double a = std::atan2(cross(ux, uy, vx, vy), ux * vx + uy * vy);
  if (clockwise) a = -a;
  return a < 0.0 ? a + kTwoPi : a;
}

}  // namespace

int intersect_segments_flags(const double a0[2], const double a1[2], const double b0[2], const double b1[2],
                             double point[2], double* cross_product, double* distance) {
  if (!a0 || !a1 || !b0 || !b1 || !point) return -1;
  const double dax = a1[0] - a0[0], day = a1[1] - a0[1];
  const double dbx = b1[0] - b0[0], dby = b1[1] - b0[1];
  double k = cross(dax, day, dbx, dby);
  const int parallel = std::fabs(k) < kParallelCross ? kParallel : 0;
  if (parallel) k = 0.0;
  if (cross_product) *cross_product = k;
  // Called only once the point is set; returns of 0 or of kParallel alone leave point and distance
  // as they were.
  auto answer = [&](int flags) {
    if (distance) *distance = std::hypot(point[0] - a0[0], point[1] - a0[1]);
    return flags;
  };
  if (int ends = shared_ends(a0, a1, b0, b1, point)) return answer(ends | parallel);

  const double la = std::hypot(dax, day);
  const double lb = std::hypot(dbx, dby);
  if (parallel) {
    // On one line: which end of the edge lies inside the segment.
    if (la == 0.0 || std::fabs(cross(dax, day, b0[0] - a0[0], b0[1] - a0[1])) / la >= kSamePoint)
      return kParallel;
    auto inside = [&](const double p[2]) {
      const double s = ((p[0] - a0[0]) * dax + (p[1] - a0[1]) * day) / (la * la);
      return s > 0.0 && s < 1.0;
    };
    if (inside(b0)) return set_point(point, b0[0], b0[1]), answer(kInsideSegment | kAtEdgeStart | kParallel);
    // Reported without kInsideSegment, so insert_hull_crossings passes it over and takes this
    // corner from the edge that begins there.
    if (inside(b1)) return set_point(point, b1[0], b1[1]), answer(kAtEdgeEnd | kParallel);
    return kParallel;
  }

  // Fractions along the segment (s) and the edge (t). For (0,0)-(4,0) and the edge (1,-1)-(1,1), k
  // = 8, s = 2/8 and t = 4/8, so they meet at (1,0). The tests below multiply by la and lb to
  // compare lengths, not fractions.
  const double s = cross(b0[0] - a0[0], b0[1] - a0[1], dbx, dby) / k;
  const double t = cross(b0[0] - a0[0], b0[1] - a0[1], dax, day) / k;
  // A crossing at a0 counts though rounding puts it a hair before a0, and
  // one through a corner of the edges counts once: at the start of the edge
  // that begins there.
  if (s * la <= -kSamePoint || s >= 1.0) return 0;
  if (t * lb <= -kSamePoint || (1.0 - t) * lb <= kSamePoint) return 0;
  if (t * lb < kSamePoint) {
    set_point(point, b0[0], b0[1]);
    return answer(same_point(point, a0) ? kAtSegmentStart | kAtEdgeStart : kInsideSegment | kAtEdgeStart);
  }
  set_point(point, a0[0] + s * dax, a0[1] + s * day);
  return answer(same_point(point, a0) ? kAtSegmentStart | kInsideEdge : kInsideSegment | kInsideEdge);
}

int intersect_arc_segment(ArcIntersectionContext& context, const double a0[2], const double a1[2],
                          double bulge, const double b0[2], const double b1[2], double point[2], int selector,
                          double* distance) {
  if (!a0 || !a1 || !b0 || !b1 || !point) return -1;
  if (bulge == 0.0) return intersect_segments_flags(a0, a1, b0, b1, point, nullptr, distance);
  // Answers from the context without looking at the geometry, so it must directly follow the call
  // that returned kSecondCrossing, with the same context.
  if (selector == 2) {
    set_point(point, context.second[0], context.second[1]);
    if (distance) *distance = context.second_distance;
    return kInsideSegment | kInsideEdge;
  }

  // Compared exactly: the key only has to recognise the same arc passed again for the next edge,
  // and a changed end or bulge must recompute the circle.
  const bool same_arc = context.has_arc && context.bulge == bulge && context.key[0] == a0[0] &&
                        context.key[1] == a0[1] && context.key[2] == a1[0] && context.key[3] == a1[1];
  if (!same_arc) {
    const double c = std::hypot(a1[0] - a0[0], a1[1] - a0[1]);
    // The bulge is the tangent of a quarter of the sweep. A chord of 2 with bulge 1 is a half
    // circle: r = 2 * (1 + 1) / 4 = 1. With a negative bulge r is negative too, which turns the
    // step from a0 round and puts the centre on the proper side.
    const double r = c * (1.0 / bulge + bulge) / 4.0;
    const double angle =
        std::atan2(a1[1] - a0[1], a1[0] - a0[0]) - 2.0 * std::atan(bulge) + std::numbers::pi / 2.0;
    context = ArcIntersectionContext{{a0[0], a0[1], a1[0], a1[1]},
                                     bulge,
                                     {a0[0] + r * std::cos(angle), a0[1] + r * std::sin(angle)},
                                     r,
                                     true};
  }
  const double cx = context.centre[0], cy = context.centre[1];
  const double radius = std::fabs(context.radius);
  const bool clockwise = bulge < 0.0;
  const double sweep = 4.0 * std::atan(std::fabs(bulge));
  auto from_start = [&](double x, double y) {
    return turn(a0[0] - cx, a0[1] - cy, x - cx, y - cy, clockwise);
  };

  if (int ends = shared_ends(a0, a1, b0, b1, point)) {
    if (distance) *distance = same_point(point, a0) ? 0.0 : radius * sweep;
    return ends;
  }

  const double dbx = b1[0] - b0[0], dby = b1[1] - b0[1];
  const double lb = std::hypot(dbx, dby);
  if (lb == 0.0) return 0;
  const double ux = dbx / lb, uy = dby / lb;
  // The centre's foot on the edge's line, measured from b0, and its offset h give the half chord
  // w. Radius 1 about (0,0) and the edge (-2,0.6)-(2,0.6) give foot 2, h = -0.6 and w = 0.8, so
  // the cuts lie 1.2 and 2.8 along the edge.
  const double foot = (cx - b0[0]) * ux + (cy - b0[1]) * uy;
  const double h = cross(ux, uy, cx - b0[0], cy - b0[1]);
  if (std::fabs(h) > radius) return 0;
  const double w = std::sqrt(radius * radius - h * h);

  struct Cut {
    double x, y, d;
    bool at_edge_start;
  };
  Cut cuts[2];
  int count = 0;
  for (double along : {foot - w, foot + w}) {
    // A tangent line has both cuts in one place; it counts once.
    if (count == 1 && w == 0.0) break;
    // As for straight segments, a cut through a corner of the edges belongs
    // to the edge that starts there.
    if (along <= -kSamePoint || lb - along <= kSamePoint) continue;
    const double x = b0[0] + along * ux, y = b0[1] + along * uy;
    const double to_point = from_start(x, y);
    const double to_end = turn(x - cx, y - cy, a1[0] - cx, a1[1] - cy, clockwise);
    // On the arc the angles from a0 to the cut and on to a1 add up to the sweep; off it they add
    // up to a full turn more.
    if (std::fabs(to_point + to_end - sweep) >= kOnArc) continue;
    cuts[count++] = {x, y, radius * to_point, along < kSamePoint};
  }
  if (count == 0) return 0;
  // The edge may run against the arc, so the cuts are put in order of arc length from a0.
  if (count == 2 && cuts[1].d < cuts[0].d) std::swap(cuts[0], cuts[1]);
  set_point(point, cuts[0].x, cuts[0].y);
  if (distance) *distance = cuts[0].d;
  const int edge_flag = cuts[0].at_edge_start ? kAtEdgeStart : kInsideEdge;
  if (count == 2) {
    set_point(context.second, cuts[1].x, cuts[1].y);
    context.second_distance = cuts[1].d;
    return kInsideSegment | edge_flag | kSecondCrossing;
  }
  // Both segment bits are set here, so callers have to test kAtSegmentStart first, or they would
  // insert a vertex on top of a0.
  if (same_point(point, a0)) return kAtSegmentStart | kInsideSegment | edge_flag;
  return kInsideSegment | edge_flag;
}

void arc_end_tangent(const double p0[2], const double p1[2], double bulge, double direction[2]) {
  const double a = std::atan2(p1[1] - p0[1], p1[0] - p0[0]) + 2.0 * std::atan(bulge);
  set_point(direction, std::cos(a), std::sin(a));
}

void arc_tangent_at(const double p0[2], const double p1[2], double bulge, double fraction,
                    double direction[2]) {
  // The tangent turns evenly along the arc: minus half the sweep against the chord at fraction 0,
  // parallel to it at 0.5, plus half the sweep at 1, where it agrees with arc_end_tangent.
  const double a = std::atan2(p1[1] - p0[1], p1[0] - p0[0]) + std::atan(bulge) * (fraction - 0.5) * 4.0;
  set_point(direction, std::cos(a), std::sin(a));
}

int direction_in_sector(const double apex[2], const double from[2], const double to[2],
                        const double test[2]) {
  if (!apex || !from || !to || !test) return 0;
  const double fx = from[0] - apex[0], fy = from[1] - apex[1];
  // Both angles are counted from the "from" ray. With "from" along +x and "to" along +y, a test at
  // 45 degrees gives 1, at 90 gives 5, at 0 gives 3 and at 180 gives 0.
  const double a = turn(fx, fy, to[0] - apex[0], to[1] - apex[1], false);
  const double b = turn(fx, fy, test[0] - apex[0], test[1] - apex[1], false);
  int result = 0;
  if (std::fabs(a - b) < kOnArc)
    result = 5;
  else if (a - b > kOnArc)
    result = 1;
  if (result && std::fabs(b) < kOnArc) result += 2;
  return result;
}

}  // namespace ov::terrain
