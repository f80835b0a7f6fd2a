#include "terrain/analysis/core/RainDrop.h"

#include <cmath>
#include <limits>
#include <vector>

#include "terrain/tin/DtmPoint.h"
#include "terrain/tin/DtmTriangle.h"
#include "terrain/tin/TinNavigation.h"

namespace ov::terrain {
namespace {

// A point this near a corner, as a share of the edge it lies on, is taken
// for the corner: heights and neighbours there are exact, whereas deciding
// the side of two edges meeting at a hair's breadth is left to rounding.
constexpr double kCornerSnap = 1e-9;

// Moves in a row that do not lower the drop before it is given up: every
// move lowers it but for rounding, so only damaged links get this far.
constexpr int kLevelMoves = 64;

Vec3 at(const DtmPoint& p) { return {p.x, p.y, p.z}; }

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// The way water runs on a face: the plan part of its upward normal, and
// how much it falls per unit of plan distance along it. Flat when the face
// is level (or has no plan area).
struct Fall {
  double dx = 0.0;
  double dy = 0.0;
  double slope = 0.0;  // negative
  bool flat = true;
};

Fall fall_of(const DtmTriangle& t) {
  Vec3 n;
  Fall f;
  if (!triangle_normal(&t, n) || n[2] == 0.0) return f;
  if (n[2] < 0.0) n = {-n[0], -n[1], -n[2]};
  const double plan = std::hypot(n[0], n[1]);
  if (plan == 0.0) return f;
  f = {n[0] / plan, n[1] / plan, -plan / n[2], false};
  return f;
}

// +1 for a counter-clockwise triangle, -1 for a clockwise one.
double turn_of(const DtmTriangle& t) {
  const DtmPoint& a = *t.corners[0];
  const DtmPoint& b = *t.corners[1];
  const DtmPoint& c = *t.corners[2];
  return cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y) < 0.0 ? -1.0 : 1.0;
}

// Whether the direction leads from edge i into the triangle, strictly.
bool leads_in(const DtmTriangle& t, int edge, double dx, double dy) {
  const DtmPoint& a = *t.corners[edge];
  const DtmPoint& b = *t.corners[edge_end(edge)];
  return turn_of(t) * cross(b.x - a.x, b.y - a.y, dx, dy) > 0.0;
}

// Where the drop stands: inside a face or on an edge of `triangle` (edge
// -1 inside), or on its corner `corner`.
struct Place {
  DtmTriangle* triangle = nullptr;
  int edge = -1;
  int corner = -1;
  Vec3 p{};
};

// Where the ray from the place down the face's fall leaves the face: on an
// edge, or on a corner when it meets one; no place (triangle null) when
// the face is flat.
Place leave_face(DtmTriangle* t, const Vec3& p) {
  const Fall f = fall_of(*t);
  if (f.flat) return {};
  const double turn = turn_of(*t);
  double best = std::numeric_limits<double>::infinity();
  int exit = -1;
  for (int i = 0; i < 3; ++i) {
    const DtmPoint& a = *t->corners[i];
    const DtmPoint& b = *t->corners[edge_end(i)];
    const double towards = turn * cross(b.x - a.x, b.y - a.y, f.dx, f.dy);
    if (towards >= 0.0) continue;  // the ray does not leave through this edge
    const double inside = std::max(0.0, turn * cross(b.x - a.x, b.y - a.y, p[0] - a.x, p[1] - a.y));
    const double run = inside / -towards;
    if (run < best) {
      best = run;
      exit = i;
    }
  }
  if (exit < 0) return {};
  const DtmPoint& a = *t->corners[exit];
  const DtmPoint& b = *t->corners[edge_end(exit)];
  const double ex = b.x - a.x;
  const double ey = b.y - a.y;
  const double qx = p[0] + best * f.dx;
  const double qy = p[1] + best * f.dy;
  const double share = ((qx - a.x) * ex + (qy - a.y) * ey) / (ex * ex + ey * ey);
  if (share <= kCornerSnap) return {t, -1, exit, at(a)};
  if (share >= 1.0 - kCornerSnap) return {t, -1, edge_end(exit), at(b)};
  return {t, exit, -1, {a.x + share * ex, a.y + share * ey, a.z + share * (b.z - a.z)}};
}

// Every triangle around the corner of t: turning left until the turn comes
// back to t, and at the hull also turning right from t.
std::vector<DtmTriangle*> fan_around(DtmTriangle* t, const DtmPoint* v) {
  std::vector<DtmTriangle*> fan = {t};
  WalkGuard left(t);
  DtmTriangle* n = next_L_T(t, v);
  for (; n && n != t && left.step(n); n = next_L_T(n, v)) fan.push_back(n);
  if (n) return fan;
  WalkGuard right(t);
  for (n = next_R_T(t, v); n && n != t && right.step(n); n = next_R_T(n, v)) fan.push_back(n);
  return fan;
}

// The steepest way down from the corner: along an edge to its lower end,
// or into a face whose fall points between its two edges at the corner.
// No place when no neighbour of the corner lies lower (a pit).
Place leave_corner(DtmTriangle* t, int corner) {
  const DtmPoint* v = t->corners[corner];
  double best = 0.0;
  Place down;
  for (DtmTriangle* n : fan_around(t, v)) {
    const int i = corner_index(v, n);
    if (i < 0) continue;
    for (const int k : {next_corner(i), prev_corner(i)}) {
      const DtmPoint& c = *n->corners[k];
      const double run = std::hypot(c.x - v->x, c.y - v->y);
      if (run == 0.0) continue;
      const double g = (c.z - v->z) / run;
      if (g < best) {
        best = g;
        down = {n, -1, k, at(c)};
      }
    }
    const Fall f = fall_of(*n);
    if (f.flat || f.slope >= best) continue;
    if (leads_in(*n, i, f.dx, f.dy) && leads_in(*n, left_edge_at(i), f.dx, f.dy)) {
      best = f.slope;
      down = {n, -1, -1, at(*v)};  // from the corner across the face
    }
  }
  return down;
}

struct Drop {
  std::unique_ptr<TraceNode> last;
  void add(const Vec3& p, DtmTriangle* t) {
    if (last && last->x == p[0] && last->y == p[1] && last->z == p[2]) return;
    last = new_trace_node(p, t, std::move(last));
  }
};

// The start as a place in t: on a corner when it lies there (a survey
// point picked with a snap), else inside (or on an edge, which the first
// move sorts out).
Place start_place(DtmTriangle* t, const Vec3& p) {
  for (int i = 0; i < 3; ++i) {
    const DtmPoint& a = *t->corners[i];
    const DtmPoint& b = *t->corners[edge_end(i)];
    const double reach = kCornerSnap * std::hypot(b.x - a.x, b.y - a.y);
    if (std::hypot(p[0] - a.x, p[1] - a.y) <= reach) return {t, -1, i, at(a)};
  }
  return {t, -1, -1, p};
}

}  // namespace

std::unique_ptr<TraceNode> trace_rain_drop(const DtmHull& hull, Vec3& start, RainDropFailure* failure) {
  if (failure) *failure = RainDropFailure::None;
  DtmTriangle* t = find_triangle_on_surface(hull, start[0], start[1]);
  if (!t) {
    if (failure) *failure = RainDropFailure::OutsideTin;
    return nullptr;
  }
  triangle_height(*t, start[0], start[1], start[2]);
  Drop drop;
  drop.add(start, t);
  Place here = start_place(t, start);
  if (here.corner >= 0) drop.add(here.p, t);
  bool crossing = here.corner < 0;  // a face move from the start
  int level = 0;
  for (;;) {
    const double before = here.p[2];
    Place next;
    if (here.corner >= 0) {
      next = leave_corner(here.triangle, here.corner);
      if (!next.triangle) break;  // a pit
      if (next.corner < 0) next = leave_face(next.triangle, here.p);
    } else if (crossing) {
      next = leave_face(here.triangle, here.p);
      if (!next.triangle) break;  // a flat face
    } else {
      // On an edge the face has just been left by: water goes on into the
      // neighbour when that one's fall leads away from the edge; it runs
      // along the edge to its lower end when both faces drain into it.
      DtmTriangle* t = here.triangle;
      DtmTriangle* n = t->neighbours[here.edge];
      if (!n) break;  // on the hull
      const int back = edge_index_any(t->corners[here.edge], t->corners[edge_end(here.edge)], n) - 1;
      const Fall fall = fall_of(*n);
      if (back < 0 || fall.flat) break;  // a flat face (or damaged links)
      if (leads_in(*n, back, fall.dx, fall.dy)) {
        here.triangle = n;
        here.edge = -1;
        crossing = true;
        continue;
      }
      const DtmPoint& a = *t->corners[here.edge];
      const DtmPoint& b = *t->corners[edge_end(here.edge)];
      // A level edge: its ends lie as high as the drop; the corner decides.
      next = {t, -1, b.z < a.z ? edge_end(here.edge) : here.edge, b.z < a.z ? at(b) : at(a)};
    }
    if (!next.triangle) break;
    drop.add(next.p, next.triangle);
    crossing = false;
    here = next;
    level = next.p[2] < before ? 0 : level + 1;
    if (level > kLevelMoves) {
      if (failure) *failure = RainDropFailure::ExitUnknown;
      return nullptr;
    }
  }
  return std::move(drop.last);
}

}  // namespace ov::terrain
