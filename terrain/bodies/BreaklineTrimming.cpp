/*
 * Fits a surface's lines to the outline of a body laid into it. The work falls into two strands
 * that share the surface's point and line lists. In the first, breaklines are cut at the outline,
 * the points inside go, and lines that lost points are shortened or split. In the second, the old
 * boundary ring and the outline are given common crossing vertices, and the boundary is then
 * routed around the union of both. Lines are matched to points by pointer and rings to each other
 * by exact plan coordinates, so crossings must be inserted before routing.
 */
#include "terrain/bodies/BreaklineTrimming.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_set>

#include "terrain/bodies/core/PointInPolygon.h"
#include "terrain/commands/BreaklineEditing.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/LinePolylines.h"
#include "terrain/store/SurfaceEntities.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/SurveyPoints.h"
#include "terrain/tin/PointLibrary.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

// Tells the loop in trim_breaklines_at_ring where to go on: None and Next advance to the following
// line, Again and Removed look at the same index once more.
enum class LineTrim { None, Next, Again, Removed };

// Builds the record anew from the drawing, since a rebuilt polyline has other vertices than the
// old record. An entity that can't be read gives a record without vertices that still carries its
// name.
std::unique_ptr<DtmLine> reread_line(const DtmEntityName& name, const std::vector<DtmPoint*>& by_id) {
  std::optional<DtmLine> read = read_line_entity(name, by_id);
  auto record = std::make_unique<DtmLine>(read ? std::move(*read) : DtmLine{});
  record->polyline_entity = name;
  return record;
}

// Cuts the line at the first of its segments that crosses the ring: what
// became of it, and the lines in its place.
LineTrim trim_line(std::vector<std::unique_ptr<DtmLine>>& lines, std::size_t index, const CutRing& ring,
                   const std::vector<DtmPoint*>& by_id) {
  // One call makes at most one cut. Each successful cut replaces or erases the record behind this
  // reference, so the function returns right after it instead of continuing the loops.
  DtmLine& line = *lines[index];
  if (!line.polyline_entity) return LineTrim::None;
  const std::size_t segments = line.segment_count();
  for (std::size_t k = 0; k < segments; ++k) {
    const std::size_t j = line.next_vertex(k);
    const DtmLineVertex& from = line.vertices[k];
    const DtmLineVertex& to = line.vertices[j];
    // A segment needs points at both ends for its coordinates and vertex entities at both ends to
    // be named in the drawing; without them it is left uncut.
    if (!from.point || !to.point || !from.vertex_entity || !to.vertex_entity) continue;
    const double a[3] = {from.point->x, from.point->y, from.point->z};
    const double b[3] = {to.point->x, to.point->y, to.point->z};
    for (std::size_t r = 0; r < ring.size(); ++r) {
      const auto& c = ring[r];
      const auto& d = ring[(r + 1) % ring.size()];
      double x[3];
      const int bits = intersect_lines2d(a, b, c.data(), d.data(), x);
      if (!(bits & kInsideSegmentAB) || !(bits & kInsideSegmentCD)) continue;
      // A copy, because the name is still needed after the record that holds it has been replaced.
      DtmEntityName polyline = *line.polyline_entity;
      DtmEntityName second;
      const int result =
          rebuild_polyline_without_segment(polyline, *from.vertex_entity, *to.vertex_entity, second);
      // The drawing was left as it was, so the remaining ring segments are still tried against
      // this segment.
      if (result == kRebuildNothing) continue;
      if (result == kPolylineErased) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
        return LineTrim::Removed;
      }
      // What is left lies behind the cut and has not been tested yet, so the same index is
      // examined again.
      if (result == kRebuiltAfter) {
        lines[index] = reread_line(second, by_id);
        ads_printf(" Linienende gestutzt");
        return LineTrim::Again;
      }
      // The part before the cut takes the old place. Its segments were already tested in the loop
      // over k, so the caller may move on.
      lines[index] = reread_line(polyline, by_id);
      if (result == kRebuiltBefore) {
        ads_printf(" Linienanfang gestutzt");
        return LineTrim::Next;
      }
      // The part behind the cut goes directly after the first, where the caller's next step finds
      // it and tests its remaining segments.
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index) + 1, reread_line(second, by_id));
      ads_printf(" Segment herausgebrochen");
      return LineTrim::Next;
    }
  }
  return LineTrim::None;
}

// A line of the same kind and element id with these vertices.
DtmLine line_of(const DtmLine& line, std::vector<DtmLineVertex> vertices, bool closed) {
  DtmLine part;
  part.vertices = std::move(vertices);
  part.closed = closed;
  part.kind = line.kind;
  part.element_id = line.element_id;
  return part;
}

// The boundary stays one ring of the vertices it keeps; none when fewer than
// three are left.
template <class Kept>
std::vector<DtmLine> boundary_without_lost_vertices(const DtmLine& line, const Kept& kept) {
  // Neighbours of a lost vertex become joined directly: a ring 1-2-3-4-5 that loses 3 becomes
  // 1-2-4-5, still closed.
  std::vector<DtmLineVertex> left;
  for (const DtmLineVertex& v : line.vertices)
    if (kept(v)) left.push_back(v);
  if (left.size() < 3) return {};
  std::vector<DtmLine> parts;
  parts.push_back(line_of(line, std::move(left), line.closed));
  return parts;
}

// The runs of consecutive kept vertices that still make a segment, as open
// lines; a closed line's run may pass through its first vertex.
template <class Kept>
std::vector<DtmLine> kept_runs(const DtmLine& line, const Kept& kept) {
  const std::size_t n = line.vertices.size();
  std::size_t start = 0;
  if (line.closed) {
    // Begin after a vertex that is lost, so that no run is cut at the seam.
    while (start < n && kept(line.vertices[start])) ++start;
    start = (start + 1) % n;
  }
  std::vector<DtmLine> parts;
  std::vector<DtmLineVertex> run;
  const auto close_run = [&] {
    // A single kept vertex between two lost ones makes no segment and is dropped. The clear is
    // needed in both cases, as a moved-from vector has no guaranteed content.
    if (run.size() >= 2) parts.push_back(line_of(line, std::move(run), false));
    run.clear();
  };
  for (std::size_t k = 0; k < n; ++k) {
    const DtmLineVertex& v = line.vertices[(start + k) % n];
    if (kept(v))
      run.push_back(v);
    else
      close_run();
  }
  close_run();
  return parts;
}

}  // namespace

// The vertices 1, 2, 3 give the ring 1, 3, 2, 1.
CutRing copy_to_cut_ring(const StationVertex* first) {
  CutRing ring;
  for (const StationVertex* v = first; v; v = successor(v, first)) ring.push_back({v->x, v->y, v->z});
  if (ring.empty()) return ring;
  std::reverse(ring.begin() + 1, ring.end());
  ring.push_back(ring.front());
  return ring;
}

void trim_breaklines_at_ring(DtmSurface& surface, const CutRing& ring) {
  if (!surface.lines || !surface.points || ring.size() < 2) return;
  // Points are not removed while lines are trimmed, so this sorted copy of the pointers serves
  // every line that has to be read again.
  std::vector<DtmPoint*> by_id(surface.points->points().begin(), surface.points->points().end());
  sort_points_by_id(by_id);
  LayerEditScope edit(surface.layer);
  auto& lines = surface.lines->lines;
  // The boundary is not cut into pieces: a surface has one boundary ring,
  // and an open piece of it would close straight across the surface. It
  // loses the vertices inside the ring in remove_orphan_breaklines.
  for (std::size_t i = surface.lines->boundary() ? 1 : 0; i < lines.size();) {
    // The index stays put after Again, because the new record sits in the same place, and after
    // Removed, because the next line has moved up into it. The line count is read anew on each
    // round, as a split makes the list longer.
    switch (trim_line(lines, i, ring, by_id)) {
      case LineTrim::None:
      case LineTrim::Next:
        ++i;
        break;
      case LineTrim::Again:
      case LineTrim::Removed:
        break;
    }
  }
}

void trim_breaklines_at_outline(DtmSurface& surface, const StationVertex* outline) {
  trim_breaklines_at_ring(surface, copy_to_cut_ring(outline));
}

// The box starts inside out so that the first vertex sets all four sides; it is handed to
// point_in_polygon along with the outline.
int cut_into_terrain(DtmSurface& terrain, const StationVertex* outline) {
  double min[2] = {1e64, 1e64};
  double max[2] = {-1e64, -1e64};
  for (const StationVertex* v = outline; v; v = successor(v, outline)) {
    min[0] = std::min(min[0], v->x);
    min[1] = std::min(min[1], v->y);
    max[0] = std::max(max[0], v->x);
    max[1] = std::max(max[1], v->y);
  }
  // The lines are cut while the points still exist, because the cut takes its coordinates from the
  // vertices' points and reads rebuilt polylines against the point list.
  if (terrain.lines && !terrain.lines->lines.empty()) trim_breaklines_at_outline(terrain, outline);
  if (!terrain.points) return 0;
  int removed = 0;
  // Slots count from 1. After a removal the same slot is tested again and the count is read anew;
  // a point that could not be removed is passed over, which keeps the loop from standing still.
  for (std::size_t i = 1; i <= terrain.points->count();) {
    const DtmPoint* p = terrain.points->slot(i);
    const double at[2] = {p->x, p->y};
    if (point_in_polygon(at, outline, min, max) && remove_point(terrain, p)) {
      ++removed;
      continue;
    }
    ++i;
  }
  return removed;
}

void remove_orphan_breaklines(DtmSurface& surface) {
  if (!surface.points || surface.points->count() == 0 || !surface.lines) return;
  // Membership is tested by address alone, so a vertex may still hold the pointer of a removed
  // point: it is compared here but not followed.
  const std::unordered_set<const DtmPoint*> present(surface.points->points().begin(),
                                                    surface.points->points().end());
  const auto kept = [&](const DtmLineVertex& v) { return present.count(v.point) != 0; };
  LayerEditScope edit(surface.layer);
  auto& lines = surface.lines->lines;
  for (std::size_t i = 0; i < lines.size();) {
    DtmLine& line = *lines[i];
    if (std::all_of(line.vertices.begin(), line.vertices.end(), kept)) {
      ++i;
      continue;
    }
    const bool boundary = i == 0 && surface.lines->boundary();
    // A line that keeps too little gives no parts. That isn't a failure: nothing is written, the
    // sizes below agree and the line is erased.
    std::vector<DtmLine> parts =
        boundary ? boundary_without_lost_vertices(line, kept) : kept_runs(line, kept);
    std::vector<std::unique_ptr<DtmLine>> made;
    for (DtmLine& part : parts) {
      // The new polylines are written before the old one is erased, so that a refusal halfway can
      // be undone by erasing those already made.
      std::optional<DtmEntityName> polyline =
          write_line_polyline(part, surface.layer, part.kind, part.element_id);
      if (!polyline) break;
      part.polyline_entity = polyline;
      made.push_back(std::make_unique<DtmLine>(std::move(part)));
    }
    if (made.size() != parts.size()) {
      // The drawing refused a part: the line stays as it was.
      for (const auto& m : made) erase_entities({*m->polyline_entity});
      ++i;
      continue;
    }
    if (line.polyline_entity) erase_entities({*line.polyline_entity});
    if (made.empty()) {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      ads_printf("\nBruchlinie im Damm entfernt");
      continue;
    }
    ads_printf(boundary ? "\nUmring im Damm gekürzt" : "\nBruchlinie im Damm gekürzt");
    const std::size_t count = made.size();
    lines[i] = std::move(made.front());
    for (std::size_t k = 1; k < count; ++k)
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i + k), std::move(made[k]));
    // The new parts hold kept vertices alone and need no second look.
    i += count;
  }
}

CutRing boundary_ring(const DtmSurface& surface) {
  CutRing ring;
  const DtmLine* boundary = surface.lines ? surface.lines->boundary() : nullptr;
  if (!boundary) return ring;
  // Vertices without a point are left out, so the ring can have fewer corners than the boundary
  // has vertices.
  for (const DtmLineVertex& v : boundary->vertices)
    if (v.point) ring.push_back({v.point->x, v.point->y, v.point->z});
  return ring;
}

int insert_ring_crossings(StationVertex* outline, CutRing& ring) {
  if (!outline || ring.size() < 3) return 0;
  // The vertices are collected before anything is inserted, so the loop runs over the original
  // segments and not over pieces made by earlier crossings.
  std::vector<StationVertex*> vertices;
  for (StationVertex* v = outline; v; v = successor(v, outline)) vertices.push_back(v);
  // A ring kept as a list whose last vertex repeats its first has no
  // closing segment of its own.
  const bool repeats_first =
      vertices.size() > 1 && vertices.back()->x == outline->x && vertices.back()->y == outline->y;
  const std::size_t segments = repeats_first ? vertices.size() - 1 : vertices.size();
  // The crossings on each ring segment, by their place along it.
  std::vector<std::vector<std::pair<double, std::array<double, 3>>>> on_ring(ring.size());
  int added = 0;
  for (std::size_t k = 0; k < segments; ++k) {
    StationVertex* v = vertices[k];
    const StationVertex* w = vertices[(k + 1) % vertices.size()];
    const double a[3] = {v->x, v->y, v->z};
    const double b[3] = {w->x, w->y, w->z};
    std::vector<std::pair<double, std::array<double, 3>>> here;
    for (std::size_t r = 0; r < ring.size(); ++r) {
      const auto& c = ring[r];
      const auto& d = ring[(r + 1) % ring.size()];
      double x[3];
      // Here AB is the ring segment and CD the outline segment, the reverse of the order in
      // trim_line. Both bits are required, so the test itself is the same.
      const int bits = intersect_lines2d(c.data(), d.data(), a, b, x);
      if (!(bits & kInsideSegmentAB) || !(bits & kInsideSegmentCD)) continue;
      const std::array<double, 3> at = {x[0], x[1], x[2]};
      // The same three numbers are stored for the outline and for the ring. The routing later
      // finds shared vertices by exact comparison, so they must not be computed twice.
      here.push_back({std::hypot(x[0] - a[0], x[1] - a[1]), at});
      on_ring[r].push_back({std::hypot(x[0] - c[0], x[1] - c[1]), at});
    }
    std::sort(here.begin(), here.end());
    // Crossings are found in ring order but must be chained in order along the outline. From (0,0)
    // at station 10 to (8,0), crossings at x = 5 and x = 2 are sorted to 2 and 5 and get the
    // stations 12 and 15.
    StationVertex* after = v;
    for (const auto& [distance, at] : here) {
      StationVertex* made = insert_copy_after(after, *v);
      made->x = at[0];
      made->y = at[1];
      made->z = at[2];
      made->station = v->station + distance;
      // The copied vertex could carry an arc, while the crossing was computed on the straight
      // segment.
      made->bulge = 0.0;
      after = made;
      ++added;
    }
  }
  // The ring is put together separately, because on_ring is indexed by the positions of the old
  // ring.
  CutRing with_crossings;
  for (std::size_t r = 0; r < ring.size(); ++r) {
    with_crossings.push_back(ring[r]);
    std::sort(on_ring[r].begin(), on_ring[r].end());
    for (const auto& [distance, at] : on_ring[r]) with_crossings.push_back(at);
  }
  ring = std::move(with_crossings);
  return added;
}

namespace {

// The sign gives the sense of rotation, positive for counter-clockwise: (0,0), (1,0), (1,1), (0,1)
// gives 2, twice the area of 1.
double doubled_area(const CutRing& ring) {
  double area = 0.0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const auto& a = ring[i];
    const auto& b = ring[(i + 1) % ring.size()];
    area += a[0] * b[1] - b[0] * a[1];
  }
  return area;
}

// The ring counter-clockwise, without a last point repeating the first.
CutRing counter_clockwise(CutRing ring) {
  // The repeated point goes first, since it would appear twice in the walk and make a segment
  // without length.
  if (ring.size() > 1 && ring.front()[0] == ring.back()[0] && ring.front()[1] == ring.back()[1])
    ring.pop_back();
  if (doubled_area(ring) < 0.0) std::reverse(ring.begin(), ring.end());
  return ring;
}

using PlanKey = std::pair<double, double>;

// The outline of the union of two counter-clockwise rings that share their
// crossings as vertices: along the first from a point outside the second
// (the outline of the second ring's stationed vertices), over to the other
// ring at each shared point. Empty when the walk does not come back.
CutRing union_outline(const CutRing& first, const CutRing& second, const StationVertex* second_outline) {
  // Take first as (0,0), (4,0), (4,1), (4,3), (4,4), (0,4) and second as (2,1), (4,1), (6,1),
  // (6,3), (4,3), (2,3). The walk starts at (0,0), changes to second at (4,1), passes (6,1) and
  // (6,3), changes back at (4,3) and ends over (4,4) and (0,4). The inner corners (2,1) and (2,3)
  // are not visited.
  std::map<PlanKey, std::size_t> in_second;
  for (std::size_t i = 0; i < second.size(); ++i) in_second[{second[i][0], second[i][1]}] = i;
  std::map<PlanKey, std::size_t> in_first;
  for (std::size_t i = 0; i < first.size(); ++i) in_first[{first[i][0], first[i][1]}] = i;
  std::size_t start = first.size();
  for (std::size_t i = 0; i < first.size() && start == first.size(); ++i)
    if (!in_second.count({first[i][0], first[i][1]}) &&
        !point_in_polygon(first[i].data(), second_outline, nullptr, nullptr))
      start = i;
  // Every point of the first ring is shared or inside the second, so there is no place on it that
  // surely belongs to the union's outline.
  if (start == first.size()) return {};
  CutRing outline;
  const CutRing* ring = &first;
  std::size_t i = start;
  const std::size_t limit = first.size() + second.size();
  do {
    const auto& p = (*ring)[i];
    outline.push_back(p);
    // A route longer than both rings together has been caught in a loop that misses the start.
    if (outline.size() > limit) return {};
    const PlanKey key{p[0], p[1]};
    const auto& other = ring == &first ? in_second : in_first;
    // With both rings counter-clockwise, changing at each shared point keeps the walk on the outer
    // side. The step after the change leaves the shared point, so it is written once.
    if (const auto shared = other.find(key); shared != other.end()) {
      ring = ring == &first ? &second : &first;
      i = shared->second;
    }
    i = (i + 1) % ring->size();
  } while (ring != &first || i != start);
  return outline;
}

}  // namespace

bool route_boundary_around_outline(DtmSurface& surface, const CutRing& old_ring,
                                   const StationVertex* outline) {
  if (!surface.lines || !surface.lines->boundary() || !surface.points || old_ring.size() < 3) return false;
  CutRing body;
  for (const StationVertex* v = outline; v; v = successor(v, outline)) body.push_back({v->x, v->y, v->z});
  if (body.size() < 3) return false;
  const CutRing first = counter_clockwise(old_ring);
  const CutRing second = counter_clockwise(body);
  std::set<PlanKey> on_first;
  for (const auto& p : first) on_first.insert({p[0], p[1]});
  // Without a shared vertex the walk could not change rings and would return the old boundary.
  if (std::none_of(second.begin(), second.end(), [&](const auto& p) { return on_first.count({p[0], p[1]}); }))
    return false;
  const CutRing route = union_outline(first, second, outline);
  if (route.size() < 3) return false;

  std::map<PlanKey, DtmPoint*> points;
  // Of several points at the same plan position, the first in the list is used.
  for (DtmPoint* p : surface.points->points()) points.emplace(PlanKey{p->x, p->y}, p);
  DtmLine& boundary = *surface.lines->lines.front();
  // A vertex the boundary keeps keeps its data (the slope angles of a body's
  // boundary among them).
  std::map<const DtmPoint*, const DtmLineVertex*> kept;
  for (const DtmLineVertex& v : boundary.vertices) kept[v.point] = &v;
  DtmLine routed = line_of(boundary, {}, true);
  for (const auto& p : route) {
    const auto found = points.find({p[0], p[1]});
    // Nothing has been written up to here, so a route vertex without a point in the surface leaves
    // drawing and record untouched.
    if (found == points.end()) return false;
    DtmLineVertex v;
    if (const auto was = kept.find(found->second); was != kept.end()) {
      v = *was->second;
      // The copied vertex entity belongs to the old polyline, which is erased below.
      v.vertex_entity.reset();
    }
    v.point = found->second;
    routed.vertices.push_back(v);
  }
  LayerEditScope edit(surface.layer);
  std::optional<DtmEntityName> polyline =
      write_line_polyline(routed, surface.layer, routed.kind, routed.element_id);
  if (!polyline) return false;
  // The old polyline goes once the new one exists, so a refused write leaves the surface with its
  // boundary.
  if (boundary.polyline_entity) erase_entities({*boundary.polyline_entity});
  routed.polyline_entity = polyline;
  boundary = std::move(routed);
  return true;
}

}  // namespace ov::terrain
