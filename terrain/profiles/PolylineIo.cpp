/*
 * Moves polylines between the drawing and StationVertex lists, reverses them in place and draws
 * arrows for their direction. A list that has been read carries running stations and tangents, and
 * a closed line ends with a copy of its first vertex. The writers make the header, the vertices
 * and the SEQEND record in that order, which entity creation requires. They also accept a list
 * linked into a ring, which is why they step with successor() instead of following next. Reversal
 * edits the entity's own records and not such a list, so names and widths are preserved.
 */
#include "terrain/profiles/PolylineIo.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/Graphics.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/TransientGraphics.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

// Bits of group 70. They depend on the record: 32 marks a mesh in a header but a 3D vertex in a
// VERTEX.
constexpr int kClosedFlag = 1;
constexpr int kFrameVertexFlag = 16;  // a spline's frame control point
constexpr int k3dFlag = 8;
constexpr int kMeshFlags = 32 | 64;
constexpr int k3dVertexFlag = 32;

int int_of(const resbuf* list, int code, int fallback = 0) {
  const resbuf* rb = rb_find(code, list);
  return rb ? rb->resval.rint : fallback;
}

std::string text_of(const resbuf* list, int code) {
  const resbuf* rb = rb_find(code, list);
  return rb && rb->resval.rstring ? rb->resval.rstring : "";
}

// The list owns its first vertex and each vertex links to the next. The tail must start as null
// together with an empty list; it is moved on here, so appending needs no walk.
StationVertex* append(VertexList& list, StationVertex*& tail) {
  StationVertex* v = new_vertex();
  if (tail)
    tail->next = v;
  else
    list.reset(v);
  tail = v;
  return v;
}

// Stations, the closing copy and the tangents of a freshly read list.
void station_list(VertexList& list, StationVertex* tail, bool closed) {
  // Turns the closing segment into an ordinary one, with a length and a tangent of its own. The
  // list must hold at least one vertex.
  if (closed) {
    StationVertex* copy = append(list, tail);
    copy->x = list->x;
    copy->y = list->y;
    copy->z = list->z;
    copy->kind = kSourceVertex;
  }
  // A segment's length follows the arc if its start vertex has a bulge. A closed square with sides
  // of 10 ends with its copy 40 beyond the start.
  for (StationVertex* v = list.get(); v->next; v = v->next) {
    StationVertex* w = v->next;
    w->station = v->station + segment_length(std::hypot(w->x - v->x, w->y - v->y), v->bulge);
  }
  double tangent = 0.0;
  for (StationVertex* v = list.get(); v; v = v->next) {
    if (StationVertex* w = v->next) {
      if (v->bulge == 0.0) {
        tangent = std::atan2(w->y - v->y, w->x - v->x);
      } else {
        const double a[3] = {v->x, v->y, v->z}, b[3] = {w->x, w->y, w->z};
        double centre[3], radius;
        bulge_arc(a, b, v->bulge, centre, &radius);
        // The tangent stands square to the radius, to its left on a counter-clockwise arc and to
        // its right on a clockwise one. An arc that starts due east of its centre with a positive
        // bulge sets off at pi/2.
        tangent = std::atan2(v->y - centre[1], v->x - centre[0]) +
                  (v->bulge > 0.0 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0);
      }
    }
    v->tangent = tangent;  // the last takes the one before it
  }
}

// Common part of the 2D and 3D writers, on the current layer. Only 2D vertices carry a bulge, so
// arcs in a list written as 3D become chords. The first refused record ends the work with RTERROR.
int write_polyline(const StationVertex* first, bool closed, bool three_d) {
  if (!first) return RTERROR;
  std::string layer;
  read_text_variable("CLAYER", layer);
  const double origin[3] = {0, 0, 0};
  const double normal[3] = {0, 0, 1};
  const int flags = (closed ? kClosedFlag : 0) | (three_d ? k3dFlag : 0);
  if (!make_entity(
          ResBufPtr(acutBuildList(RTDXF0, "POLYLINE", 8, layer.c_str(), 66, 1, 10, origin, 70, flags, 40, 0.0,
                                  41, 0.0, 210, normal, 71, 0, 72, 0, 73, 0, 74, 0, 75, 0, 0))))
    return RTERROR;
  for (const StationVertex* v = first; v; v = successor(v, first)) {
    const double at[3] = {v->x, v->y, v->z};
    resbuf* vertex = three_d
                         ? acutBuildList(RTDXF0, "VERTEX", 8, layer.c_str(), 10, at, 70, k3dVertexFlag, 0)
                         : acutBuildList(RTDXF0, "VERTEX", 8, layer.c_str(), 10, at, 42, v->bulge, 70, 0, 0);
    if (!make_entity(ResBufPtr(vertex))) return RTERROR;
  }
  return make_entity(ResBufPtr(acutBuildList(RTDXF0, "SEQEND", 8, layer.c_str(), 0))) ? RTNORM : RTERROR;
}

// A vertex as the reversal moves it: position, widths and bulge.
struct MovedVertex {
  double point[3] = {0, 0, 0};
  double start_width = 0.0;
  double end_width = 0.0;
  double bulge = 0.0;
};

// Old vertex n-1-i goes to place i with its widths exchanged; the segment
// from place i to i+1 is the old segment n-2-i run backwards, so its bulge
// changes sign (the last place takes the old closing segment's).
std::vector<MovedVertex> reversed(const std::vector<MovedVertex>& old) {
  const std::size_t n = old.size();
  std::vector<MovedVertex> result(n);
  for (std::size_t i = 0; i < n; ++i) {
    const MovedVertex& from = old[n - 1 - i];
    MovedVertex& to = result[i];
    std::copy(from.point, from.point + 3, to.point);
    to.start_width = from.end_width;
    to.end_width = from.start_width;
    // Old bulges 0.5, 0, -1 of a closed triangle become 0, -0.5, 1: the first two segments trade
    // places, and the closing one stays last.
    to.bulge = -(i + 1 < n ? old[n - 2 - i].bulge : old[n - 1].bulge);
  }
  return result;
}

// Without a point group the position stays at the origin.
MovedVertex moved_vertex(const resbuf* list, const resbuf* at) {
  MovedVertex v;
  if (at) std::copy(at->resval.rpoint, at->resval.rpoint + 3, v.point);
  v.start_width = real_of(list, 40);
  v.end_width = real_of(list, 41);
  v.bulge = real_of(list, 42);
  return v;
}

int reverse_old_polyline(const ads_name entity) {
  std::vector<ResBufPtr> chain = entity_chain(entity, nullptr, "SEQEND");
  if (chain.empty()) {
    ads_printf("\nEinlesefehler 1");
    return RTERROR;
  }
  if (text_of(chain.front().get(), 0) != "POLYLINE") {
    ads_printf("\nEinlesefehler 2");
    return RTERROR;
  }
  // Bit 16 in a header is a mesh type too, unlike bit 16 in a vertex.
  if (int_of(chain.front().get(), 70) & (16 | kMeshFlags)) {
    ads_alert("Kann diesen Polylinientyp nicht bearbeiten.");
    return RTERROR;
  }
  // These pointers refer to records owned by the chain, which must therefore live until the last
  // ads_entmod. Unlike the reader, this takes spline frame points as well, so each vertex finds
  // its mirror.
  std::vector<resbuf*> vertices;
  std::vector<MovedVertex> old;
  for (std::size_t i = 1; i < chain.size(); ++i) {
    if (text_of(chain[i].get(), 0) != "VERTEX") continue;
    vertices.push_back(chain[i].get());
    old.push_back(moved_vertex(chain[i].get(), rb_find(10, chain[i].get())));
  }
  const std::size_t n = vertices.size();
  if (n < 2) {
    ads_printf("\nZuwenig Stützpunkte");
    return RTERROR;
  }
  ads_printf("\n%d Stützpunkte", static_cast<int>(n));
  // Each vertex entity keeps its name and place in the chain and takes the
  // data of its mirror.
  const std::vector<MovedVertex> now = reversed(old);
  for (std::size_t i = 0; i < n; ++i) {
    set_point(vertices[i], 10, now[i].point);
    set_real(vertices[i], 40, now[i].start_width);
    set_real(vertices[i], 41, now[i].end_width);
    set_real(vertices[i], 42, now[i].bulge);
    // A refused vertex prints a mark and the loop goes on with the rest.
    if (ads_entmod(vertices[i]) != RTNORM) ads_printf("?");
  }
  // Changed vertices show on screen only after the polyline itself is updated.
  acdbEntUpd(entity);
  return RTNORM;
}

// An LWPOLYLINE keeps its vertices in one flat list: each group 10 starts a vertex, and the 40, 41
// and 42 that follow belong to it. The first pass collects them, the second writes the reversed
// values into the same cells.
int reverse_light_polyline(resbuf* data) {
  ads_printf("\nUmkehren %d Stützpunke", int_of(data, 90));
  std::vector<MovedVertex> old;
  for (const resbuf* rb = data; rb; rb = rb->rbnext) {
    if (rb->restype == 10) old.emplace_back();
    // Groups before the first point belong to the polyline as a whole and are left alone, here and
    // in the second pass.
    if (old.empty()) continue;
    MovedVertex& v = old.back();
    // Only x and y are copied, since these points are flat and the elevation is held once in group
    // 38.
    if (rb->restype == 10) std::copy(rb->resval.rpoint, rb->resval.rpoint + 2, v.point);
    if (rb->restype == 40) v.start_width = rb->resval.rreal;
    if (rb->restype == 41) v.end_width = rb->resval.rreal;
    if (rb->restype == 42) v.bulge = rb->resval.rreal;
  }
  if (old.size() < 2) {
    ads_printf("\nZuwenig Stützpunkte");
    return RTERROR;
  }
  const std::vector<MovedVertex> now = reversed(old);
  // Counts points exactly as the first pass did, so i stays within the reversed vertices. Values
  // go only into cells that exist; none are added.
  int i = -1;
  for (resbuf* rb = data; rb; rb = rb->rbnext) {
    if (rb->restype == 10) ++i;
    if (i < 0) continue;
    const MovedVertex& v = now[static_cast<std::size_t>(i)];
    if (rb->restype == 10) std::copy(v.point, v.point + 2, rb->resval.rpoint);
    if (rb->restype == 40) rb->resval.rreal = v.start_width;
    if (rb->restype == 41) rb->resval.rreal = v.end_width;
    if (rb->restype == 42) rb->resval.rreal = v.bulge;
  }
  return ads_entmod(data) == RTNORM ? RTNORM : RTERROR;
}

}  // namespace

// Returns null for an unreadable entity, another type, a mesh or a line without vertices. Each
// output pointer may be null. is_3d is written only for a POLYLINE, so a caller must preset it.
VertexList read_polyline_vertices(const ads_name entity, const char* application, double* length, int* is_3d,
                                  int* closed) {
  ResBufPtr data(ads_entget(entity));
  if (!data) return nullptr;
  const std::string type = text_of(data.get(), 0);
  VertexList list;
  StationVertex* tail = nullptr;
  bool is_closed = false;
  if (type == "LWPOLYLINE") {
    is_closed = int_of(data.get(), 70) & kClosedFlag;
    const double elevation = real_of(data.get(), 38);
    StationVertex* current = nullptr;
    // Only the first 42 after a point counts as its bulge; the flag is cleared again at the next
    // point.
    bool bulge_taken = true;
    for (const resbuf* rb = data.get(); rb; rb = rb->rbnext) {
      if (rb->restype == 10) {
        current = append(list, tail);
        current->x = rb->resval.rpoint[0];
        current->y = rb->resval.rpoint[1];
        current->z = elevation;
        current->kind = kSourceVertex;
        bulge_taken = false;
      } else if (rb->restype == 42 && current && !bulge_taken) {
        current->bulge = rb->resval.rreal;
        bulge_taken = true;
      }
    }
  } else if (type == "POLYLINE") {
    std::vector<ResBufPtr> chain = entity_chain(entity, application, "SEQEND");
    if (chain.empty()) return nullptr;
    const int flags = int_of(chain.front().get(), 70);
    if (flags & kMeshFlags) {
      ads_alert("Polygon-Netze nicht bearbeitbar");
      return nullptr;
    }
    is_closed = flags & kClosedFlag;
    if (is_3d) *is_3d = (flags & k3dFlag) ? 1 : 0;
    for (std::size_t i = 1; i < chain.size(); ++i) {
      const resbuf* vertex = chain[i].get();
      // Control points of a spline frame do not lie on the drawn curve and would distort the
      // lengths.
      if (text_of(vertex, 0) != "VERTEX" || (int_of(vertex, 70) & kFrameVertexFlag)) continue;
      const resbuf* at = rb_find(10, vertex);
      if (!at) continue;
      StationVertex* v = append(list, tail);
      v->x = at->resval.rpoint[0];
      v->y = at->resval.rpoint[1];
      v->z = at->resval.rpoint[2];
      v->bulge = real_of(vertex, 42);
      v->kind = kSourceVertex;
    }
  } else {
    return nullptr;
  }
  if (closed) *closed = is_closed ? 1 : 0;
  if (!list) return nullptr;
  station_list(list, tail, is_closed);
  // Taken after station_list, so the length of a closed line includes its closing segment.
  if (length) *length = last_vertex(list.get())->station;
  return list;
}

int write_polyline_2d(const StationVertex* first, bool closed) {
  return write_polyline(first, closed, false);
}

int write_polyline_3d(const StationVertex* first, bool closed) { return write_polyline(first, closed, true); }

// Returns 1 for success and 0 for failure, not RTNORM like the other writers. Needs two vertices
// or more; a null layer means the current one, and made may be null.
int write_3d_polyline(const StationVertex* first, ads_name made, const char* layer) {
  if (!first || !successor(first, first)) return 0;
  std::string on = layer ? layer : "";
  if (!layer) read_text_variable("CLAYER", on);
  // A ring is recognised by its last vertex pointing back to the first; it is written as a closed
  // polyline.
  const bool ring = last_vertex(const_cast<StationVertex*>(first))->next == first;
  const double origin[3] = {0, 0, 0};
  if (!make_entity(ResBufPtr(acutBuildList(RTDXF0, "POLYLINE", 8, on.c_str(), 66, 1, 10, origin, 70,
                                           k3dFlag | (ring ? kClosedFlag : 0), 0))))
    return 0;
  for (const StationVertex* v = first; v; v = successor(v, first)) {
    const StationVertex* next = v->next;
    // Of two vertices that nearly coincide in plan the later one is kept: x = 0, 5, 5, 10 loses
    // the first 5. The height of the later one therefore counts, and an open line keeps its last
    // vertex.
    if (next && std::hypot(next->x - v->x, next->y - v->y) <= kMinimumSegment) continue;
    const double at[3] = {v->x, v->y, v->z};
    make_entity(ResBufPtr(acutBuildList(RTDXF0, "VERTEX", 8, on.c_str(), 10, at, 70, k3dVertexFlag, 0)));
  }
  make_entity(ResBufPtr(acutBuildList(RTDXF0, "SEQEND", 8, on.c_str(), 0)));
  // The last entity is the polyline just completed, not its SEQEND, as acdbEntLast does not return
  // subentities.
  if (made) acdbEntLast(made);
  return 1;
}

// Draws the first unbroken run of vertices that lie on a triangle, or the whole list with
// every_vertex. Vertices before the run are skipped, and the first one off the surface ends it.
// The new entity is returned in made.
int draw_profile_polyline(const StationVertex* first, ads_name made, bool every_vertex) {
  auto on_surface = [&](const StationVertex* v) { return every_vertex || v->triangle != nullptr; };
  const StationVertex* start = first;
  while (start && !on_surface(start)) start = successor(start, first);
  if (!start) return RTERROR;
  const StationVertex* last = last_vertex(const_cast<StationVertex*>(first));
  // The list counts as closed when its last vertex matches the start exactly in plan. The start is
  // then left out, because the last vertex stands at the same place: A B C A' is written as B C A'
  // with the closed flag.
  const bool closed = last != start && last->x == start->x && last->y == start->y;
  if (closed) start = successor(start, first);
  if (!start) return RTERROR;

  // Extended data is accepted only for a registered application, so this must precede the first
  // record that carries kSectionApp.
  ads_regapp(kSectionApp);
  const double origin[3] = {0, 0, 0};
  const double normal[3] = {0, 0, 1};
  if (!make_entity(ResBufPtr(acutBuildList(
          RTDXF0, "POLYLINE", 66, 1, 10, origin, 70, k3dFlag | (closed ? kClosedFlag : 0), 40, 0.0, 41, 0.0,
          210, normal, 71, 0, 72, 0, 73, 0, 74, 0, 75, 0, -3, 1001, kSectionApp, 1071, 1, 0))))
    return RTERROR;
  for (const StationVertex* v = start; v && on_surface(v); v = successor(v, first)) {
    const double at[3] = {v->x, v->y, v->z};
    if (!make_entity(ResBufPtr(
            acutBuildList(RTDXF0, "VERTEX", 10, at, 70, k3dVertexFlag, -3, 1001, kSectionApp, 1071, 1, 0))))
      return RTERROR;
  }
  if (!make_entity(ResBufPtr(acutBuildList(RTDXF0, "SEQEND", 0)))) return RTERROR;
  acdbEntLast(made);
  return RTNORM;
}

int reverse_polyline_entity(const ads_name entity) {
  ResBufPtr data(ads_entget(entity));
  if (!data) {
    ads_printf("\nEinlesefehler 1");
    return RTERROR;
  }
  if (text_of(data.get(), 0) == "LWPOLYLINE") return reverse_light_polyline(data.get());
  return reverse_old_polyline(entity);
}

// Without a pick point each segment gets a triangle at its middle; with one, a single arrow is
// drawn at the pick, pointing along the nearest segment.
void show_polyline_direction(const ads_name entity, const double* pick_point, int colour) {
  VertexList list = read_polyline_vertices(entity, nullptr, nullptr, nullptr, nullptr);
  if (!list) return;
  if (!pick_point) {
    for (const StationVertex* v = list.get(); v->next; v = v->next) {
      const StationVertex* w = v->next;
      // An arc's height over its chord is the bulge times half the chord, and a positive bulge
      // lies to the right of the direction. From (0, 0) to (10, 0) with bulge 1 the middle is (5,
      // -5).
      const double vx = w->x - v->x, vy = w->y - v->y;
      // The middle of the chord, moved to the arc's middle for a bulge.
      const double m[3] = {(v->x + w->x) / 2.0 + v->bulge / 2.0 * vy,
                           (v->y + w->y) / 2.0 - v->bulge / 2.0 * vx, (v->z + w->z) / 2.0};
      // The triangle scales with the chord. On a straight segment from (0, 0) to (10, 0) the base
      // runs from (5, 2.5) to (5, -2.5) and the tip is at (8.8, 0).
      const double a[3] = {m[0] - 0.25 * vy, m[1] + 0.25 * vx, m[2]};
      const double b[3] = {m[0] + 0.25 * vy, m[1] - 0.25 * vx, m[2]};
      const double c[3] = {m[0] + 0.38 * vx, m[1] + 0.38 * vy, m[2]};
      draw_vector(a, b, kComplementColour);
      draw_vector(b, c, kComplementColour);
      draw_vector(c, a, kComplementColour);
    }
    return;
  }
  const StationVertex* nearest = nullptr;
  double best = 1e12;
  for (const StationVertex* v = list.get(); v->next; v = v->next) {
    const StationVertex* w = v->next;
    const double length = std::hypot(w->x - v->x, w->y - v->y);
    // Skipping segments without length avoids dividing by zero here and again where the arrow is
    // scaled.
    if (length == 0.0) continue;
    const double ux = (w->x - v->x) / length, uy = (w->y - v->y) / length;
    const double t = (pick_point[0] - v->x) * ux + (pick_point[1] - v->y) * uy;
    // The foot of the pick may lie up to a quarter of the length beyond either end: for a segment
    // of 10, from just above -2.5 to 12.5. Without this limit a distant segment could win merely
    // because its extension passes near the pick.
    if (!(t > -length / 4.0 && t <= 1.25 * length)) continue;
    // Distance square to the chord, in plan, also for arcs. On a tie the earlier segment stays.
    const double off = std::fabs((pick_point[1] - v->y) * ux - (pick_point[0] - v->x) * uy);
    if (off < best) best = off, nearest = v;
  }
  if (!nearest) return;
  resbuf view;
  const double view_size = ads_getvar("VIEWSIZE", &view) == RTNORM ? view.resval.rreal : 1.0;
  const StationVertex* w = nearest->next;
  const double length = std::hypot(w->x - nearest->x, w->y - nearest->y);
  // Makes the arrow a tenth of the view height long in plan, whatever the segment's length: with a
  // view of 200 it measures 20.
  const double k = 0.1 * view_size / length;
  const double d[3] = {(w->x - nearest->x) * k, (w->y - nearest->y) * k, (w->z - nearest->z) * k};
  const double p[3] = {pick_point[0], pick_point[1], pick_point[2]};
  const double tip[3] = {p[0] + d[0], p[1] + d[1], p[2] + d[2]};
  // The barbs begin at 0.7 of the arrow and stand 0.2 of its length to each side: for a length of
  // 20, at 14 along and 4 out.
  const double back[3] = {p[0] + 0.7 * d[0], p[1] + 0.7 * d[1], p[2] + 0.7 * d[2]};
  const double left[3] = {back[0] - 0.2 * d[1], back[1] + 0.2 * d[0], back[2]};
  const double right[3] = {back[0] + 0.2 * d[1], back[1] - 0.2 * d[0], back[2]};
  draw_vector(p, tip, colour);
  draw_vector(tip, left, colour);
  draw_vector(tip, right, colour);
}

}  // namespace ov::terrain
