#include "terrain/profiles/core/VertexListTools.h"

#include <cmath>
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

}  // namespace ov::terrain
