#include "terrain/analysis/core/RainDrop.h"

#include <cmath>

#include "terrain/tin/DtmPoint.h"
#include "terrain/tin/DtmTriangle.h"
#include "terrain/tin/TinNavigation.h"

namespace ov::terrain {
namespace {

Vec3 at(const DtmPoint& p) { return {p.x, p.y, p.z}; }

struct Drop {
  std::unique_ptr<TraceNode> last;
  void add(const Vec3& p, DtmTriangle* t) { last = new_trace_node(p, t, std::move(last)); }
  void move_last(const Vec3& p) {
    last->x = p[0];
    last->y = p[1];
    last->z = p[2];
  }
};

// The steepest falling edge from the corner `index` of t, turning left
// around it from t (t itself not visited): the triangle it starts in and
// the index of its lower end there; null when none falls (a pit or a flat
// place), or at the hull.
DtmTriangle* steepest_edge_down(DtmTriangle* t, int index, int& lower) {
  const DtmPoint* v = t->corners[index];
  double best = 0.0;
  DtmTriangle* found = nullptr;
  WalkGuard guard(t);
  int i = -1;
  for (DtmTriangle* n = next_L_T(t, v, &i); n && n != t; n = next_L_T(n, v, &i)) {
    if (!guard.step(n)) break;  // damaged links: the turn never comes back
    const DtmPoint& c = *n->corners[next_corner(i)];
    const double run = std::hypot(c.x - v->x, c.y - v->y);
    if (run == 0.0) continue;
    const double g = (c.z - v->z) / run;
    if (g < best) {
      best = g;
      found = n;
      lower = next_corner(i);
    }
  }
  return found;
}

}  // namespace

std::unique_ptr<TraceNode> trace_rain_drop(const DtmHull& hull, Vec3& start, RainDropFailure* failure) {
  if (failure) *failure = RainDropFailure::None;
  DtmTriangle* t = find_triangle(hull, start[0], start[1]);
  if (!t) {
    if (failure) *failure = RainDropFailure::OutsideTin;
    return nullptr;
  }
  triangle_height(*t, start[0], start[1], start[2]);
  Vec3 p = start;
  Drop drop;
  drop.add(p, t);
  const DtmTriangle* previous = nullptr;
  int vertex = -1;  // the corner of t the drop stands at, or none
  bool stood_still = false;
  while (t) {
    if (vertex < 0) {
      Vec3 n;
      triangle_normal(t, n);
      Vec3 q;
      const int code = triangle_exit(*t, p[0], p[1], n[0], n[1], q);
      if (n[0] == 0.0 && n[1] == 0.0) break;  // a flat face
      if (code < 4) {
        if (failure) *failure = RainDropFailure::ExitUnknown;
        return nullptr;
      }
      const int edge = code - 4;
      DtmTriangle* next = t->neighbours[edge];
      if (next && next == previous) {
        // The drop would flow back where it came from: the edge is a valley
        // line, followed to its lower end.
        const DtmPoint& a = *t->corners[edge];
        const DtmPoint& b = *t->corners[edge_end(edge)];
        drop.add(q, t);
        if (a.z == b.z) break;
        if (a.z < b.z) {
          p = at(a);
          vertex = corner_index(&a, next);
          t = next;
        } else {
          p = at(b);
          vertex = edge_end(edge);
        }
        drop.move_last(p);
        continue;
      }
      // A step that does not lower the drop ends it: only rounding can make
      // a steepest descent climb or stay level. A drop on an edge that
      // leaves its face through that very edge crosses into the neighbour
      // where it stands, once, and no node repeats
      // the point.
      const bool crossing_here = q[0] == p[0] && q[1] == p[1] && !stood_still;
      if (!(q[2] < p[2]) && !crossing_here) break;
      stood_still = !(q[2] < p[2]);
      if (!stood_still) drop.add(q, t);
      if (!next) break;  // left the TIN
      previous = t;
      t = next;
      p = q;
    } else {
      int lower = -1;
      DtmTriangle* n = steepest_edge_down(t, vertex, lower);
      if (!n) break;
      p = at(*n->corners[lower]);
      drop.add(p, n);
      t = n;
      vertex = lower;
      previous = nullptr;
    }
  }
  return std::move(drop.last);
}

}  // namespace ov::terrain
