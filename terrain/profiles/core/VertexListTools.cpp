#include "terrain/profiles/core/VertexListTools.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

// Centre and radius (signed like the bulge) of the arc from v to w.
void arc_of(const StationVertex& v, const StationVertex& w, double bulge, double centre[3], double* radius) {
  const double a[3] = {v.x, v.y, v.z};
  const double b[3] = {w.x, w.y, w.z};
  bulge_arc(a, b, bulge, centre, radius);
}

double plan_chord(const StationVertex& a, const StationVertex& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Puts the midpoint of the segment from a to b (a's bulge) after a.
void halve_segment(StationVertex* a, const StationVertex& b) {
  StationVertex* mid = insert_copy_after(a, *a);
  mid->x = (a->x + b.x) / 2.0;
  mid->y = (a->y + b.y) / 2.0;
  mid->z = (a->z + b.z) / 2.0;
  mid->station = (a->station + b.station) / 2.0;
  if (a->bulge != 0.0) {
    // The arc's middle lies bulge times half the chord right of the chord.
    mid->x += a->bulge / 2.0 * (b.y - a->y);
    mid->y -= a->bulge / 2.0 * (b.x - a->x);
    a->bulge = std::tan(std::atan(a->bulge) / 2.0);
  }
  mid->bulge = a->bulge;
}

// Halves every segment from `from` up to (not including) the vertex `end`
// whose piece is longer than the step; `end` null means the list's end.
void split_run(double step, StationVertex* from, const StationVertex* end) {
  for (StationVertex* v = from; v && v->next && v != end;) {
    if (v->next->station - v->station > step)
      halve_segment(v, *v->next);
    else
      v = v->next;
  }
}

}  // namespace

StationVertex* insert_station_vertices(double step, StationVertex* first) {
  if (!first || !(step > 0.0)) return nullptr;
  long k = 0;
  for (StationVertex* v = first; v;) {
    StationVertex* w = successor(v, first);
    if (!w) break;
    // The first multiple of the step beyond the segment's start.
    while (k * step <= v->station) ++k;
    const double s = k * step;
    if (!(s < w->station)) {
      v = w;
      continue;
    }
    const double delta = s - v->station;
    StationVertex* made = new_vertex();
    made->station = s;
    made->kind = v->kind;
    if (v->bulge == 0.0) {
      const double c = std::hypot(w->x - v->x, w->y - v->y);
      const double f = c > 0.0 ? delta / c : 0.0;
      made->x = v->x + f * (w->x - v->x);
      made->y = v->y + f * (w->y - v->y);
      made->z = v->z + f * (w->z - v->z);
      made->tangent = v->tangent;
    } else {
      double centre[3], radius;
      arc_of(*v, *w, v->bulge, centre, &radius);
      const double length = w->station - v->station;
      const double f = delta / length;
      const double theta = 4.0 * std::atan(v->bulge);
      const double angle = std::atan2(v->y - centre[1], v->x - centre[0]) + theta * f;
      made->x = centre[0] + std::fabs(radius) * std::cos(angle);
      made->y = centre[1] + std::fabs(radius) * std::sin(angle);
      made->z = v->z + f * (w->z - v->z);
      made->bulge = std::tan(theta / 4.0 * (1.0 - f));
      v->bulge = std::tan(theta / 4.0 * f);
      made->tangent = angle + (v->bulge >= 0.0 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0);
    }
    made->next = v->next;
    v->next = made;
    v = made;
  }
  return first;
}

VertexList resample_vertex_list(double step, const StationVertex* first) {
  if (!first || !(step > 0.0)) return nullptr;
  VertexList result;
  StationVertex* tail = nullptr;
  auto append = [&](double x, double y, double z, double station) {
    StationVertex* made = new_vertex();
    made->x = x;
    made->y = y;
    made->z = z;
    made->station = station;
    made->kind = kSourceVertex;
    append_vertex(result, tail, made);
  };

  long k = 0;
  double walked = 0.0;
  const StationVertex* v = first;
  const StationVertex* end = first;
  while (v->next) {
    const StationVertex* w = v->next;
    const double c = std::hypot(w->x - v->x, w->y - v->y);
    const double length = segment_length(c, v->bulge);
    double centre[3] = {0.0, 0.0, 0.0}, radius = 0.0;
    if (v->bulge != 0.0) arc_of(*v, *w, v->bulge, centre, &radius);
    for (double s = k * step; s < walked + length; s = ++k * step) {
      const double delta = s - walked;
      const double f = length > 0.0 ? delta / length : 0.0;
      const double z = v->z + f * (w->z - v->z);
      if (v->bulge == 0.0) {
        append(v->x + f * (w->x - v->x), v->y + f * (w->y - v->y), z, s);
      } else {
        const double turn = v->bulge > 0.0 ? delta / std::fabs(radius) : -delta / std::fabs(radius);
        const double angle = std::atan2(v->y - centre[1], v->x - centre[0]) + turn;
        append(centre[0] + std::fabs(radius) * std::cos(angle),
               centre[1] + std::fabs(radius) * std::sin(angle), z, s);
      }
    }
    walked += length;
    end = w;
    if (w == first) break;  // a ring, once round
    v = w;
  }
  append(end->x, end->y, end->z, walked);

  double tangent = 0.0;
  for (StationVertex* p = result.get(); p; p = p->next) {
    if (p->next) tangent = std::atan2(p->next->y - p->y, p->next->x - p->x);
    p->tangent = tangent;  // the last takes its predecessor's
  }
  return result;
}

bool is_ring(const StationVertex* first) {
  return first && last_vertex(const_cast<StationVertex*>(first))->next;
}

double split_vertex_count(double step, const StationVertex* first) {
  if (!first) return 0.0;
  double count = 1.0;
  const bool ring = is_ring(first);
  for (const StationVertex* v = first; v; v = v->next == first ? nullptr : v->next) {
    const StationVertex* next = v->next;
    if (!next) break;
    const double length = segment_length(plan_chord(*v, *next), v->bulge);
    if (!std::isfinite(length)) return std::numeric_limits<double>::infinity();
    // Halving until no piece is longer than the step gives a power of two.
    count += step > 0.0 && length > step ? std::exp2(std::ceil(std::log2(length / step))) : 1.0;
  }
  return ring ? count - 1.0 : count;
}

VertexList split_long_segments(double step, const StationVertex* first) {
  if (!first || split_vertex_count(step, first) > kMaxSplitVertices) return nullptr;
  const bool ring = is_ring(first);
  VertexList copy = copy_vertex_list(first);
  StationVertex* head = copy.get();
  head->station = 0.0;
  StationVertex* last = head;
  for (; last->next; last = last->next)
    last->next->station = last->station + segment_length(plan_chord(*last, *last->next), last->bulge);
  if (step > 0.0) split_run(step, head, nullptr);
  if (!ring) return copy;
  // The closing segment: split towards a copy of the first vertex at the
  // whole length, which then gives way to the first vertex itself.
  last = last_vertex(head);
  StationVertex* closing = insert_copy_after(last, *head);
  closing->station = last->station + segment_length(plan_chord(*last, *head), last->bulge);
  if (step > 0.0) split_run(step, last, closing);
  StationVertex* before = last;
  while (before->next != closing) before = before->next;
  before->next = head;
  head->station = closing->station;
  delete closing;
  return copy;
}

}  // namespace ov::terrain
