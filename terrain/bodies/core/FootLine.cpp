/*
 * Finds the line where slopes laid from a 3D line reach the terrain. prepare_slope_line has to run
 * first: it stores the angle of a right-hand normal in `tangent`, and slope_foot_line_on_tin reads
 * that along with the stations, which set the blend between start and end slopes. The second
 * function makes one foot vertex for each prepared vertex and moves it to the hit of a slope ray.
 * clean_foot_line_loops then collapses crossings by moving vertices, not removing them, so feet
 * and prepared vertices stay paired by position.
 */
#include "terrain/bodies/core/FootLine.h"

#include <cmath>
#include <limits>
#include <vector>

#include "terrain/bodies/core/SlopeRay.h"
#include "terrain/tin/Predicates.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TriangleLocation.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

constexpr double kPi = 3.14159265358979323846;
// A corner's fan is parted at most this often (2^8 normals): a limit of 0
// would part it without end.
constexpr int kMaxFanDepth = 8;
constexpr int kFootLineColour = 2;
constexpr int kRisingSlopeColour = 1;
constexpr int kFallingSlopeColour = 3;
constexpr int kCleanedLineColour = 3;

// The in-between normals of a corner whose normals a and b part by more
// than the limit, in order from a to b.
bool turn_exceeds(double a, double b, double limit, int mode) {
  // The limit is compared with the sine of the turn, not with its angle; the sine also makes a
  // difference of a full turn harmless.
  const double s = std::sin(b - a);
  if (mode == kTurnAny) return std::fabs(s) > std::fabs(limit);
  if (mode == kTurnLeft) return s > limit;
  return -s > limit;
}
void fan_angles(double a, double b, double limit, int mode, int depth, std::vector<double>& out) {
  if (depth >= kMaxFanDepth || !turn_exceeds(a, b, limit, mode)) return;
  // Summing the unit vectors gives the bisector even across the jump from pi to -pi, where a plain
  // mean would point backwards. With a = 0, b = pi/2 and a limit of 0.5, the sines 1 and 0.707
  // exceed it but 0.383 does not, which leaves pi/8, pi/4 and 3pi/8 in that order.
  const double m = std::atan2(std::sin(a) + std::sin(b), std::cos(a) + std::cos(b));
  fan_angles(a, m, limit, mode, depth + 1, out);
  out.push_back(m);
  fan_angles(m, b, limit, mode, depth + 1, out);
}

}  // namespace

VertexList prepare_slope_line(const StationVertex* first, double step, double turn_limit, int turn_mode,
                              bool closed, TinLog& log) {
  VertexList line = first ? split_long_segments(step, first) : nullptr;
  if (!line) {
    log.alert("Kann Polylinie nicht segmentieren");
    return nullptr;
  }
  StationVertex* head = line.get();
  // The last vertex is deleted without being compared with the first, so a closed line passed as
  // an open list has to repeat its start.
  if (closed && !is_ring(head) && head->next) {
    StationVertex* before = head;
    while (before->next->next) before = before->next;
    delete before->next;
    before->next = head;
  }
  const bool ring = is_ring(head);
  StationVertex* previous = nullptr;
  for (StationVertex* v = head; v; v = successor(v, head)) {
    const StationVertex* next = v->next;  // a ring's last vertex leads to the first
    if (next) {
      double d[3] = {next->x - v->x, next->y - v->y, 0.0};
      normalize3(d);
      // The right-hand normal of (dx, dy) is (dy, -dx): a segment along +x gives atan2(-1, 0) =
      // -pi/2, which points to -y.
      v->tangent = std::atan2(-d[0], d[1]);
    } else {
      // An open line's last vertex has no outgoing segment and takes the normal before it; a lone
      // vertex gets 0.
      v->tangent = previous ? previous->tangent : 0.0;
    }
    v->bulge = 0.0;
    previous = v;
  }
  for (StationVertex* n = head; n;) {
    StationVertex* s = ring || n->next ? n->next : nullptr;
    if (!s) break;
    std::vector<double> fan;
    fan_angles(n->tangent, s->tangent, turn_limit, turn_mode, 0, fan);
    StationVertex* after = n;
    for (double angle : fan) {
      // The copies go in between n and s at the position of s, so s itself comes last in its fan
      // and keeps its own normal.
      after = insert_copy_after(after, *s);
      after->tangent = angle;
      after->station = n->station;
    }
    // Goes on from the last copy to s, so that the copies are not fanned again.
    n = successor(after, head);
  }
  return line;
}

VertexList slope_foot_line_on_tin(const DtmSurface& terrain, const StationVertex* prepared,
                                  const FootLineAngles& angles, int side, bool closed, TinLog& log) {
  if (!terrain.points || terrain.points->count() == 0) {
    log.alert("Keine Punktdaten vorhanden");
    return nullptr;
  }
  if (!terrain.triangles || terrain.triangles->count() == 0) {
    log.alert("Kein TIN vorhanden");
    return nullptr;
  }
  if (!terrain.hull) {
    log.alert("Keine Umringsinformation");
    return nullptr;
  }
  if (!prepared) return nullptr;
  // The signs are forced here, so for angles below pi/2 the tangent falls for fill and climbs for
  // cut.
  const double fill_start = -std::fabs(angles.fill_start);
  const double fill_end = -std::fabs(angles.fill_end);
  const double cut_start = std::fabs(angles.cut_start);
  const double cut_end = std::fabs(angles.cut_end);
  const StationVertex* last = last_vertex(const_cast<StationVertex*>(prepared));
  const double total = last->station;
  log.message(format_text("\n %s Linie ", closed ? "Geschlossene" : "Offene"));
  log.message(format_text(" Länge:%lf\n", total));
  log.message("\nBerechne Schnittlinie..");

  const bool ring = last->next == prepared;
  const double side_turn = is_right_side(side) ? 0.0 : kPi;
  VertexList foot;
  StationVertex* tail = nullptr;
  const DtmTriangle* hint = nullptr;
  // A ring's first vertex has the last one's segment coming in. An open line's start has none, so
  // its own normal serves for both sides.
  double previous_angle = ring ? last->tangent : prepared->tangent;
  for (const StationVertex* n = prepared; n; n = successor(n, prepared)) {
    StationVertex* f = copy_vertex(*n);
    f->triangle = nullptr;
    if (tail)
      tail->next = f;
    else
      foot.reset(f);
    tail = f;
    const double t = total != 0.0 ? n->station / total : 0.0;
    const double a = previous_angle + side_turn;
    const double b = n->tangent + side_turn;
    // Stored before the skip below, so a vertex off the terrain still passes its normal on to the
    // next one.
    previous_angle = n->tangent;
    DtmTriangle* under = find_triangle_on_surface(*terrain.hull, n->x, n->y, hint);
    if (!under) continue;
    hint = under;
    double ground = n->z;
    triangle_height(*under, n->x, n->y, ground);
    // The angle is blended, not the gradient: cut angles of 0.4 and 0.8 give 0.5 at a quarter of
    // the length. A vertex level with the ground counts as cut.
    const double g = std::tan(n->z <= ground ? lerp(cut_start, cut_end, t) : lerp(fill_start, fill_end, t));
    double direction[3];
    if (std::fabs(a - b) >= 1e-10) {
      // At a corner the ray follows the line shared by both slope planes, whose normals are u and
      // w. For a = 0, b = pi/2 and g = 1 their product is (-1, -1, -1), which the flip below turns
      // into (1, 1, 1) for a vertex under the ground: outward between the two normals, and
      // climbing.
      const double u[3] = {-std::cos(b) * g, -std::sin(b) * g, 1.0};
      const double w[3] = {-std::cos(a) * g, -std::sin(a) * g, 1.0};
      cross3_plain(u, w, direction);
      normalize3(direction);
      if ((n->z < ground && direction[2] < 0.0) || (n->z > ground && direction[2] > 0.0))
        for (double& c : direction) c = -c;
    } else {
      const double m = (a + b) / 2.0;
      direction[0] = std::cos(m);
      direction[1] = std::sin(m);
      direction[2] = g;
    }
    const double from[3] = {n->x, n->y, n->z};
    double hit[3];
    DtmTriangle* hit_triangle = nullptr;
    if (slope_ray_to_tin(from, direction, under, hit, &hit_triangle, log)) {
      f->x = hit[0];
      f->y = hit[1];
      f->z = hit[2];
      f->triangle = hit_triangle;
    }
  }
  if (!foot) return nullptr;
  log.message(" Bereinige");
  clean_foot_line_loops(foot.get(), side, log);
  const StationVertex* n = prepared;
  for (StationVertex* f = foot.get(); f; f = f->next, n = successor(n, prepared)) {
    const double a[3] = {f->x, f->y, f->z};
    if (f->next) {
      const double b[3] = {f->next->x, f->next->y, f->next->z};
      log.vector3(a, b, kFootLineColour);
    }
    const double at[3] = {n->x, n->y, n->z};
    log.vector3(at, a, f->z >= n->z ? kRisingSlopeColour : kFallingSlopeColour);
  }
  // Closed only now, because the drawing loop above ends at a null `next` and would never stop on
  // a ring.
  if (closed) tail->next = foot.get();
  return foot;
}

StationVertex* clean_foot_line_loops(StationVertex* foot, int side, TinLog& log) {
  auto xyz = [](const StationVertex* v, double p[3]) {
    p[0] = v->x;
    p[1] = v->y;
    p[2] = v->z;
  };
  for (StationVertex* v = foot; v && successor(v, foot);) {
    StationVertex* v1 = successor(v, foot);
    double a[3], b[3];
    xyz(v, a);
    xyz(v1, b);
    StationVertex* candidate = nullptr;
    double crossing[3] = {0, 0, 0};
    // The search starts beyond v1, since neighbouring segments share a vertex, and runs on after a
    // match, so the last crossing found wins and smaller loops inside it go too.
    for (StationVertex* w = successor(v1, foot); w && successor(w, foot); w = successor(w, foot)) {
      const StationVertex* w1 = successor(w, foot);
      const double s1 = turn_sine(v->x, v->y, v1->x, v1->y, w->x, w->y);
      const double s2 = turn_sine(v->x, v->y, v1->x, v1->y, w1->x, w1->y);
      if (!(s1 * s2 < 0.0 && s1 * side > 0.0)) continue;
      double c[3], d[3], x[3];
      xyz(w, c);
      xyz(w1, d);
      const int bits = intersect_lines2d(a, b, c, d, x);
      if (!(bits & kInsideSegmentAB) || !(bits & kInsideSegmentCD)) continue;
      candidate = w;
      copy_point3(crossing, x);
    }
    if (!candidate) {
      v = v1;
      continue;
    }
    // If segment 0-1 is crossed by segment 3-4, vertices 1, 2 and 3 all move to the crossing. The
    // count stays the same, which the caller's pairing relies on.
    for (StationVertex* u = v1;; u = u->next) {
      u->x = crossing[0];
      u->y = crossing[1];
      u->z = crossing[2];
      if (u == candidate) break;
    }
    // Resumes at the moved candidate, whose outgoing segment now starts at the crossing and may
    // itself be crossed further on.
    v = candidate;
  }
  for (StationVertex* v = foot; v && successor(v, foot); v = successor(v, foot)) {
    const double a[3] = {v->x, v->y, v->z};
    const double b[3] = {v->next->x, v->next->y, v->next->z};
    log.vector3(a, b, kCleanedLineColour);
  }
  return foot;
}

}  // namespace ov::terrain
