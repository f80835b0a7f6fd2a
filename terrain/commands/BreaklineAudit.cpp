/*
 * Checks the breaklines of a surface against its points and each other, repairs some errors and
 * marks others with circles. The audit command runs three passes in a fixed order: vertex links,
 * double segments, crossings. The first two change the drawing and keep the line set in memory in
 * step, so that the next pass works on what they left. The markers are circles on the surface's
 * layer, which the zoom and erase commands find again by selection; only the index of the one
 * shown last is kept between calls.
 */
#include "terrain/commands/BreaklineAudit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "terrain/commands/BreaklineEditing.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/LinePolylines.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/SegmentCrossings.h"

namespace ov::terrain {
namespace {

constexpr int kMarkerColour = 3;
// A vertex further than this from its survey point in plan has drifted.
constexpr double kDriftTolerance = 1e-7;
// The marker of a boundary that runs twice over a point: radius 10.
constexpr double kBoundaryMarkerHalfRadius = 5.0;

// The marker index relief-blfehlzeig showed last.
int shown_marker = 0;

// Empty when there is no name. A marker stores the handle (group 5) because, unlike an entity
// name, it outlasts the session.
std::string handle_of(const std::optional<DtmEntityName>& name) {
  if (!name) return {};
  ads_name ent;
  to_name(*name, ent);
  ResBufPtr list(ads_entget(ent));
  return text_of(rb_find(5, list.get()));
}

void erase(const DtmEntityName& name) {
  ads_name ent;
  to_name(name, ent);
  acdbEntDel(ent);
}

// Takes the line out of the list; the boundary takes its inside points
// with it, or the next TIN would keep only those.
void drop_line(DtmLineSet& set, std::size_t at) {
  // Asked before the erase, while the boundary is still the first line. The lines behind move down
  // by one, so a loop has to look at the same index again.
  if (at == 0 && set.boundary()) set.inside.reset();
  set.lines.erase(set.lines.begin() + static_cast<std::ptrdiff_t>(at));
}

// Compares the survey points themselves, not their coordinates, and in either direction: P1-P2
// equals P2-P1. Vertices without a point match nothing.
bool same_segment(const DtmPoint* a, const DtmPoint* b, const DtmPoint* c, const DtmPoint* d) {
  return a && b && ((a == c && b == d) || (a == d && b == c));
}

// Whether a segment of the line from vertex `from` on equals a-b; the walk
// stops at the end, on coming back to the first vertex, or at `stop`.
bool has_segment(const DtmLine& line, std::size_t from, std::size_t stop, const DtmPoint* a,
                 const DtmPoint* b) {
  for (std::size_t w = from; w != DtmLine::npos; w = line.next_vertex(w)) {
    const std::size_t next = line.next_vertex(w);
    if (next == DtmLine::npos) break;
    if (same_segment(a, b, line.vertices[w].point, line.vertices[next].point)) return true;
    // next == 0 means the closing segment of a closed line has just been compared; going on would
    // circle through the line again.
    if (next == 0 || next == stop) break;
  }
  return false;
}

// The run of a line to cut: from the start vertex of its first segment that
// another equals to the end vertex of its last; `other` is the line of the
// first find.
struct Cut {
  // npos when nothing was found. A find in the closing segment sets end to 0, so end can be
  // smaller than start.
  std::size_t start = DtmLine::npos;
  std::size_t end = DtmLine::npos;
  std::size_t other = 0;
};

// Searches forward only, through the rest of the line and then the lines after it, so a double
// segment is found at its earlier copy. In an open line over the points A, B, C, A, B the first
// A-B equals the last one: start is 0, end is 1 and other is the line's own index.
Cut find_cut(const DtmLineSet& set, std::size_t at) {
  const DtmLine& line = *set.lines[at];
  Cut cut;
  for (std::size_t v = 0; v < line.vertices.size(); ++v) {
    const std::size_t next = line.next_vertex(v);
    if (next == DtmLine::npos || next == v) break;
    const DtmPoint* a = line.vertices[v].point;
    const DtmPoint* b = line.vertices[next].point;
    // The closing segment isn't searched for in its own line, since each segment before it was
    // already compared with it.
    bool found = next != 0 && has_segment(line, next, v, a, b);
    std::size_t other = at;
    // Other lines are searched only until the line's first find.
    for (std::size_t k = at + 1; !found && cut.start == DtmLine::npos && k < set.lines.size(); ++k)
      if (!set.lines[k]->vertices.empty() && has_segment(*set.lines[k], 0, DtmLine::npos, a, b)) {
        found = true;
        other = k;
      }
    if (!found) continue;
    if (cut.start == DtmLine::npos) {
      cut.start = v;
      cut.other = other;
    }
    // A later find moves the end on, and what lies between the finds goes with the cut.
    cut.end = next;
    if (next == 0) break;
  }
  return cut;
}

// The markers on the current surface's layer, in selection order.
std::vector<DtmEntityName> error_markers() {
  const DtmSurface* surface = working_surfaces().current;
  if (!surface) return {};
  return select_surface_entities("CIRCLE", surface->layer);
}

}  // namespace

// The circle's radius is twice half_radius. The handles of the two entities go into its extended
// data, empty where there is none. The application has to be registered first, or the host refuses
// that data.
void make_error_marker(const std::string& layer, const double at[3], double half_radius, int colour,
                       const std::optional<DtmEntityName>& first,
                       const std::optional<DtmEntityName>& second) {
  ads_regapp(kDtmApp);
  const std::string one = handle_of(first);
  const std::string two = handle_of(second);
  ResBufPtr circle(acutBuildList(RTDXF0, "CIRCLE", 8, layer.c_str(), 10, at, 40, 2.0 * half_radius, 62,
                                 colour, -3, 1001, kDtmApp, 1005, one.c_str(), 1005, two.c_str(), 0));
  ads_entmake(circle.get());
}

// Returns the lines removed plus the vertices moved. A line is removed whole if one of its
// vertices has no entity; otherwise its vertices are compared with their points one by one.
int BrklAuditPointLinks(DtmSurface& surface) {
  if (!surface.lines) return 0;
  int count = 0;
  auto& lines = surface.lines->lines;
  std::size_t at = 0;
  while (at < lines.size()) {
    DtmLine& line = *lines[at];
    // Erased once, whatever number of vertices lack their entity: a second
    // erase would bring the polyline back.
    const bool unassigned = std::any_of(line.vertices.begin(), line.vertices.end(),
                                        [](const DtmLineVertex& v) { return !v.vertex_entity; });
    if (unassigned && line.polyline_entity) {
      ads_printf("\nDefiniertes Bruchliniensegment hat keine Elementzuweisung! Bruchlinie wird entfernt.");
      erase(*line.polyline_entity);
      drop_line(*surface.lines, at);
      ++count;
      continue;
    }
    for (DtmLineVertex& vertex : line.vertices) {
      if (!vertex.vertex_entity || !vertex.point) continue;
      ResBufPtr list = entget_dtm(*vertex.vertex_entity);
      resbuf* position = rb_find(10, list.get());
      if (!position) continue;
      const DtmPoint& p = *vertex.point;
      double* was = position->resval.rpoint;
      // Measured in plan only: a vertex that differs just in height stays as it is, but one that
      // is moved takes the height of its point too.
      if (std::hypot(was[0] - p.x, was[1] - p.y) <= kDriftTolerance) continue;
      ads_printf(
          "\nLinienpunkt von  %8.3lf %8.3lf %8.3lf an vorgegebenen Punkt angepasst: %8.3lf %8.3lf %8.3lf",
          p.x, p.y, p.z, was[0], was[1], was[2]);
      was[0] = p.x;
      was[1] = p.y;
      was[2] = p.z;
      if (ads_entmod(list.get()) != RTNORM) continue;
      if (line.polyline_entity) update_entity(*line.polyline_entity);
      ++count;
    }
    ++at;
  }
  return count;
}

// Returns the number of cuts, or -1 when the boundary is involved and the audit has to stop.
int audit_duplicate_segments(DtmSurface& surface) {
  if (!surface.lines || !surface.points) return 0;
  DtmLineSet& set = *surface.lines;
  const std::vector<DtmPoint*> by_id = points_by_id(*surface.points);
  int count = 0;
  std::size_t at = 0;
  while (at < set.lines.size()) {
    DtmLine& line = *set.lines[at];
    const Cut cut = line.vertices.empty() ? Cut{} : find_cut(set, at);
    if (cut.start == DtmLine::npos) {
      ++at;
      continue;
    }
    // The boundary stands first, so a breakline lying on it is found from the boundary's side, and
    // a cut would open the boundary. Instead that whole breakline goes; if the boundary doubles
    // itself or the other line has no polyline, a circle marks the place.
    if (at == 0 && line.kind == kBoundaryLine) {
      const DtmLine& other = *set.lines[cut.other];
      if (cut.other == 0 || !other.polyline_entity) {
        ads_alert(
            "\nDie Umringslinie beinhaltet einen Punkt mehrmals.\nDer Fehler ist durch einen Kreis "
            "markiert.\nVerschieben oder entfernen Sie den Stützpunkt.");
        const DtmPoint* p = line.vertices[cut.start].point;
        const double where[3] = {p ? p->x : 0, p ? p->y : 0, p ? p->z : 0};
        make_error_marker(surface.layer, where, kBoundaryMarkerHalfRadius, kMarkerColour, std::nullopt,
                          std::nullopt);
      } else {
        erase(*other.polyline_entity);
        drop_line(set, cut.other);
        ads_alert(
            "\nDie Umringslinie wird von einem Bruchliniensegment überlagert.\nDie gesamte Bruchlinie wird "
            "entfernt.\nStarten Sie die Bruchlinienüberprüfung danach erneut.");
      }
      return -1;
    }
    ads_printf("\nEntferne doppeltes Segment:");
    const auto& from = line.vertices[cut.start].vertex_entity;
    const auto& to = line.vertices[cut.end].vertex_entity;
    DtmEntityName polyline = line.polyline_entity.value_or(DtmEntityName{});
    DtmEntityName second;
    const int result = line.polyline_entity && from && to
                           ? rebuild_polyline_without_segment(polyline, *from, *to, second)
                           : kRebuildNothing;
    // The step to the next line matters: the unchanged line would give the same cut again without
    // end.
    if (result == kRebuildNothing) {
      ads_printf("\nKonnte Bruchlinie nicht auftrennen.");
      ++at;
      continue;
    }
    at = follow_polyline_rebuild(set, at, result, polyline, second, by_id);
    ++count;
  }
  return count;
}

// Marks and does not repair. The caller sets the segment boxes before and frees them after. A
// crossing whose longer is 16 gets half_radius 1 and so a circle of radius 2.
int audit_crossings(DtmSurface& surface) {
  if (!surface.lines) return 0;
  int count = 0;
  for (const SegmentCrossing& crossing : find_segment_crossings(*surface.lines)) {
    const auto& first = surface.lines->lines[crossing.first.line]->vertices[crossing.first.vertex];
    const auto& second = surface.lines->lines[crossing.second.line]->vertices[crossing.second.vertex];
    make_error_marker(surface.layer, crossing.at, crossing.longer / 16.0, kMarkerColour, first.vertex_entity,
                      second.vertex_entity);
    ads_printf("\nSchnitt zwischen zwei Segmenten markiert an Koordinate %12.3lf %12.3lf", crossing.at[0],
               crossing.at[1]);
    ++count;
  }
  return count;
}

void delete_error_markers() {
  const DtmSurface* surface = working_surfaces().current;
  if (!surface) return;
  const std::vector<DtmEntityName> markers = error_markers();
  if (markers.empty()) return;
  // The host refuses to erase on a locked layer.
  LayerEditScope edit(surface->layer);
  for (auto it = markers.rbegin(); it != markers.rend(); ++it) erase(*it);
}

int cmd_audit_breaklines() {
  ads_printf("\nAltivex Bruchlinienüberprüfung");
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) return RTNORM;
  load_surface_data(surface, kLoadForce | kLoadPoints | kLoadLines);
  if (!surface->lines || surface->lines->lines.empty()) {
    ads_printf("\nKeine Bruchlinien vorhanden");
    return RTNORM;
  }
  // From here on each way out has to lock the layer again.
  unlock_layer(surface->layer.c_str());
  // Old circles would otherwise stand beside the new ones and be shown by the zoom command.
  delete_error_markers();
  ads_printf("\nBruchlinien: Überprüfe Punktverweise");
  const int moved = BrklAuditPointLinks(*surface);
  ads_printf("\nBruchlinien: Überprüfe doppelte Linienabschnitte");
  const int cut = audit_duplicate_segments(*surface);
  if (cut < 0) {
    // No summary; the layer is locked again all the same.
    lock_layer(surface->layer.c_str());
    return RTNORM;
  }
  // Set only now, as the passes before may have removed or cut lines.
  set_segment_boxes(*surface->lines);
  ads_printf("\nBruchlinien: Überprüfe Überschneidungen");
  const int crossings = audit_crossings(*surface);
  free_segment_boxes(*surface->lines);
  lock_layer(surface->layer.c_str());
  const int errors = moved + cut + crossings;
  if (errors == 0)
    ads_printf("\nBruchlinien: Keine Fehler gefunden");
  else
    ads_printf("\nBruchlinien: %d Fehler gefunden", errors);
  return RTNORM;
}

int cmd_zoom_marker() {
  if (!surface_with_lines()) return RTNORM;
  const std::vector<DtmEntityName> markers = error_markers();
  if (markers.empty()) {
    ads_printf("\nKeine Markierung gefunden");
    return RTNORM;
  }
  // With three markers the calls show index 1, 2, 0, 1. The index outlives the circles, so the
  // comparison also brings it back into range when there are fewer than last time.
  if (++shown_marker >= static_cast<int>(markers.size())) shown_marker = 0;
  ResBufPtr list = entget_dtm(markers[static_cast<std::size_t>(shown_marker)]);
  const resbuf* centre = rb_find(10, list.get());
  const resbuf* radius = rb_find(40, list.get());
  if (!centre || !radius) return RTNORM;
  // The last value is the view height: a circle of radius 10 is shown in a height of 120, its
  // diameter a sixth of that.
  set_cmdecho(0);
  ads_command(RTSTR, "_zoom", RTSTR, "_c", RT3DPOINT, centre->resval.rpoint, RTREAL,
              12.0 * radius->resval.rreal, 0);
  set_cmdecho(1);
  return RTNORM;
}

int cmd_erase_markers() {
  delete_error_markers();
  return RTNORM;
}

}  // namespace ov::terrain
