/*
 * Sections surfaces along an axis polyline and square to it, leaving lists whose vertices carry
 * the station in x and the height in y. A longitudinal profile takes a copy of the axis list per
 * surface, sections it, shifts it by the zero station and cuts it. A cross profile joins two half
 * sections at their axis point into one list from -width to +width. Stations in the axis list
 * count from the axis start while requested ones include the zero station, so both paths convert
 * between them. The extents are reset first and then widened vertex by vertex.
 */
#include "terrain/profiles/ProfileComputation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>

#include "platform/cad/ed/Graphics.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/TransientGraphics.h"
#include "terrain/profiles/PolylineIo.h"
#include "terrain/profiles/SurfaceSection.h"
#include "terrain/profiles/core/Sections.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TriangleLocation.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

constexpr double kAxisSagitta = 0.1;  // the fixed arc limit of the longitudinal profile

// Stations 0 and 10 with heights 100 and 110 give 104 at station 4. Two vertices at one station
// give the first one's height instead of a division by zero.
double interpolate(const StationVertex& a, const StationVertex& b, double station) {
  const double span = b.station - a.station;
  return span != 0.0 ? a.z + (b.z - a.z) * (station - a.station) / span : a.z;
}

// Frees the vertices before the start and after the end; the vertex on
// each side of a cut takes the cut's station and the height there.
void cut_to(VertexList& list, double start, double end) {
  // If no vertex or segment meets the start, the front of the list stays as it is.
  for (StationVertex* v = list.get(); v; v = v->next) {
    StationVertex* w = v->next;
    const bool at = v->station == start;
    const bool across = w && v->station < start && w->station > start;
    if (!at && !across) continue;
    if (across) {
      // The height comes first, because the interpolation still needs the vertex's old station.
      v->z = interpolate(*v, *w, start);
      v->station = start;
    }
    StationVertex* first = list.release();
    StationVertex* rest = v;
    for (StationVertex* d = first; d != rest;) {
      StationVertex* next = d->next;
      delete d;
      d = next;
    }
    list.reset(rest);
    break;
  }
  // This pass sees the list already cut at the start, so a start equal to the end leaves one
  // vertex.
  for (StationVertex* v = list.get(); v; v = v->next) {
    StationVertex* w = v->next;
    StationVertex* last = nullptr;
    if (v->station == end) last = v;
    if (!last && w && v->station < end && w->station > end) {
      w->z = interpolate(*v, *w, end);
      w->station = end;
      last = w;
    }
    if (!last) continue;
    // The tail is freed before the link to it is cleared; the other way round it would be lost.
    free_vertex_list(last->next);
    last->next = nullptr;
    break;
  }
}

// Expects x and y to hold station and height already. A vertex off the surface widens the stations
// but not the heights, as its height comes from no triangle.
void widen(ProfileExtents& e, const StationVertex& v) {
  e.min_station = std::min(e.min_station, v.x);
  e.max_station = std::max(e.max_station, v.x);
  if (!v.triangle) return;
  e.min_height = std::min(e.min_height, v.y);
  e.max_height = std::max(e.max_height, v.y);
}

// The section of a surface from P along the direction for the width, as
// two vertices P (station 0) -> end (station width).
VertexList half_section(const double p[3], const double end[3], double width, DtmSurface& surface,
                        const DtmTriangle* under_p) {
  StationVertex* a = new_vertex();
  StationVertex* b = new_vertex();
  a->x = p[0], a->y = p[1], a->kind = kSourceVertex;
  b->x = end[0], b->y = end[1], b->kind = kSourceVertex, b->station = width;
  a->next = b;
  VertexList list(a);
  section_through_tin(list.get(), &surface, under_p);
  return list;
}

}  // namespace

bool compute_long_profiles(const ads_name axis, const std::vector<DtmSurface*>& surfaces, double zero_station,
                           double start, double end, ProfileList& profiles, ProfileExtents& extents) {
  VertexList line = read_polyline_vertices(axis, "DTM0001", nullptr, nullptr, nullptr);
  profiles.clear();
  extents = ProfileExtents{};
  if (!line) return false;
  for (DtmSurface* surface : surfaces) {
    if (!surface || !load_tin_for_section(*surface)) continue;
    ProfileNode node;
    node.surface = surface;
    node.colour = layer_colour(surface->layer);
    // Sectioning changes the list, so each surface starts from a fresh copy of the axis.
    node.vertices = copy_vertex_list(line.get());
    densify_arcs_to(node.vertices.get(), kAxisSagitta);
    section_through_tin(node.vertices.get(), surface);
    // The shift precedes the cut because start and end include the zero station: with a zero of
    // 100, a start of 110 cuts 10 along the axis.
    for (StationVertex* v = node.vertices.get(); v; v = v->next) v->station += zero_station;
    cut_to(node.vertices, start, end);
    for (StationVertex* v = node.vertices.get(); v; v = v->next) {
      v->x = v->station;
      v->y = v->z;
      widen(extents, *v);
    }
    profiles.insert(profiles.begin(), std::move(node));
  }
  return true;
}

int planned_cross_profiles(const CrossProfileRequest& request, double axis_length) {
  // Written as a negation so that an interval that is not a number is refused as well.
  if (!(request.interval > 0.0)) return 0;
  const double s0 = request.start - request.zero_station;
  const double e = std::min(request.end - request.zero_station, axis_length);
  // Start 0, end 95 and interval 10 give 10.5, truncated to 10 profiles at 0 to 90; the added 1
  // counts the one at the start.
  const double count = (e - s0) / request.interval + 1.0;
  return count > 0.0 ? static_cast<int>(count) : 0;
}

bool point_at_station(const StationVertex& a, double station, double point[3], double* direction) {
  const StationVertex* b = a.next;
  if (!b) return false;
  const double dx = b->x - a.x, dy = b->y - a.y;
  const double chord = std::hypot(dx, dy);
  if (chord == 0.0) return false;
  const double along = station - a.station;
  if (a.bulge == 0.0) {
    // From (0,0) at station 10 to (20,0), station 15 gives a fraction of 0.25 and the point (5,0).
    const double f = along / chord;
    point[0] = a.x + f * dx;
    point[1] = a.y + f * dy;
    point[2] = 0.0;
    *direction = std::atan2(dy, dx);
    return true;
  }
  const double from[3] = {a.x, a.y, 0.0}, to[3] = {b->x, b->y, 0.0};
  double centre[3], radius;
  bulge_arc(from, to, a.bulge, centre, &radius);
  // The radius is signed, so a negative one turns the angle clockwise. The point needs its
  // absolute value, and the tangent lies a quarter turn ahead in the sense of travel.
  const double angle = std::atan2(a.y - centre[1], a.x - centre[0]) + along / radius;
  point[0] = centre[0] + std::fabs(radius) * std::cos(angle);
  point[1] = centre[1] + std::fabs(radius) * std::sin(angle);
  point[2] = 0.0;
  *direction = radius > 0.0 ? angle + std::numbers::pi / 2.0 : angle - std::numbers::pi / 2.0;
  ads_point mid = {(a.x + b->x) / 2.0, (a.y + b->y) / 2.0, 0.0}, c = {centre[0], centre[1], 0.0};
  acedGrDraw(mid, c, 5, 0);
  return true;
}

std::vector<CrossProfileRecord> compute_cross_profiles(const StationVertex* axis,
                                                       const std::vector<DtmSurface*>& surfaces,
                                                       const CrossProfileRequest& request, int planned,
                                                       ProfileExtents& extents) {
  std::vector<CrossProfileRecord> records;
  extents = ProfileExtents{};
  if (planned < 1 || !axis) return records;
  int count = planned;
  // One profile more for each vertex but one; the sum caps the records of both kinds together.
  if (request.at_vertices) count += static_cast<int>(vertex_count(axis)) - 1;
  double d = request.start - request.zero_station;
  double point[3] = {0, 0, 0}, direction = 0.0, previous_cross = 0.0;
  std::map<const DtmSurface*, DtmTriangle*> hints;
  bool has_previous = false;

  auto make_profile = [&](const StationVertex& v, double at, bool vertex_profile) {
    double cross = previous_cross;
    if (v.next) {
      if (!point_at_station(v, at, point, &direction)) return;
    } else if (vertex_profile) {
      point[0] = v.x, point[1] = v.y, point[2] = 0.0;
    }
    cross = direction - std::numbers::pi / 2.0;
    // At a vertex between two segments the profile halves the angle.
    if (vertex_profile && v.next && has_previous) {
      // Directions of 170 and -170 degrees average to 0, which points the opposite way; their
      // difference of 340 exceeds 180, so half a turn is added.
      double mean = (cross + previous_cross) / 2.0;
      if (std::fabs(cross - previous_cross) > std::numbers::pi) mean += std::numbers::pi;
      cross = mean;
    }
    CrossProfileRecord record;
    std::copy(point, point + 3, record.axis);
    const double w = request.width;
    // An axis running along +x has a cross direction of -90 degrees: at the origin with width 10,
    // right is (0,-10) and left is (0,10).
    double right[3] = {point[0] + w * std::cos(cross), point[1] + w * std::sin(cross), 0.0};
    double left[3] = {point[0] - w * std::cos(cross), point[1] - w * std::sin(cross), 0.0};
    if (request.mirrored) std::swap(left, right);
    std::copy(left, left + 3, record.left);
    std::copy(right, right + 3, record.right);
    record.station = at + request.zero_station;
    for (DtmSurface* surface : surfaces) {
      ProfileNode node;
      node.surface = surface;
      node.colour = layer_colour(surface->layer);
      // The triangle under the last axis point starts the search nearby.
      DtmTriangle*& hint = hints[surface];
      DtmTriangle* under_p = surface->hull && !surface->hull->empty() && surface->triangles
                                 ? find_triangle_on_surface(*surface->hull, point[0], point[1], hint)
                                 : nullptr;
      if (under_p) hint = under_p;
      if (!under_p) {
        draw_marker_circle(point, 1.0, 2);
        // The empty node keeps one entry per surface in the record.
        record.profiles.insert(record.profiles.begin(), std::move(node));
        continue;
      }
      VertexList to_left = half_section(point, left, w, *surface, under_p);
      VertexList to_right = half_section(point, right, w, *surface, under_p);
      // The left half runs from L (offset -w) to P: reversed, stations negated.
      StationVertex* reversed = nullptr;
      // Stations 0, 4, 10 going outward become -10, -4, 0, ascending from L to P.
      for (StationVertex* v = to_left.release(); v;) {
        StationVertex* next = v->next;
        v->station = -v->station;
        v->next = reversed;
        reversed = v;
        v = next;
      }
      // Joined at P, which the right half brings.
      StationVertex* last_left = reversed;
      StationVertex* before_p = nullptr;
      while (last_left && last_left->next) before_p = last_left, last_left = last_left->next;
      if (before_p) {
        // The left half's copy of P goes, since the right half starts with its own.
        delete last_left;
        before_p->next = to_right.release();
        node.vertices.reset(reversed);
      } else {
        delete reversed;
        node.vertices = std::move(to_right);
      }
      for (StationVertex* v = node.vertices.get(); v; v = v->next) {
        v->x = v->station;
        v->y = v->z;
        widen(extents, *v);
      }
      record.profiles.insert(record.profiles.begin(), std::move(node));
    }
    records.push_back(std::move(record));
    previous_cross = cross;
    has_previous = true;
  };

  for (const StationVertex* v = axis; v && static_cast<int>(records.size()) < count; v = v->next) {
    if (request.at_vertices) make_profile(*v, v->station, true);
    // The small tolerance absorbs the error of repeated addition: 0.1 added three times exceeds
    // 0.3. A station on a segment's end belongs to that segment, so the axis end is reached before
    // its last vertex.
    while (static_cast<int>(records.size()) < count && d <= request.end - request.zero_station + 1e-9 &&
           (!v->next || d <= v->next->station)) {
      if (!v->next) break;
      make_profile(*v, d, false);
      d += request.interval;
    }
  }
  return records;
}

}  // namespace ov::terrain
