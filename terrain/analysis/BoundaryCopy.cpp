#include "terrain/analysis/BoundaryCopy.h"

#include <cstring>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/Graphics.h"
#include "terrain/analysis/core/BoundaryRuns.h"
#include "terrain/bodies/core/PointInPolygon.h"
#include "terrain/commands/TinCommands.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/profiles/PolylineIo.h"
#include "terrain/profiles/ProfileParams.h"
#include "terrain/profiles/SurfaceSection.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/LinePolylines.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceList.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/SurfaceWriters.h"
#include "terrain/store/SurveyPoints.h"

namespace ov::terrain {
namespace {

constexpr const char* kDefaultName = "COPY001";
constexpr std::int32_t kBoundaryNumbers = 1000000;

// A name or layer answer: Enter gives the default; false on a cancel.
bool ask_name(const char* prompt, std::string& answer) {
  if (ads_getstring(1, prompt, answer) != RTNORM) return false;
  if (answer.empty()) answer = kDefaultName;
  return true;
}

// The closed polyline the user picks as its vertices (the first repeated at
// the end); none, after saying why, otherwise.
VertexList pick_boundary() {
  ads_name entity;
  ads_point at;
  if (ads_entsel("\nPolylinie wählen:", entity, at) != RTNORM) return nullptr;
  ResBufPtr list(ads_entget(entity));
  const resbuf* type = rb_find(0, list.get());
  const std::string kind = type && type->resval.rstring ? type->resval.rstring : "";
  if (kind != "POLYLINE" && kind != "LWPOLYLINE") {
    ads_printf("\nKeine geschlossene Polylinie. Die Funktion wird abgebrochen.");
    return nullptr;
  }
  const resbuf* flags = rb_find(70, list.get());
  if (!flags || !(flags->resval.rint & 1)) {
    ads_printf("\nDie Polylinie ist nicht geschlossen.\nAbbruch.");
    return nullptr;
  }
  VertexList vertices = read_polyline_vertices(entity, nullptr, nullptr, nullptr, nullptr);
  if (!vertices) ads_printf("\nDie Polylinie konnte nicht projiziert werden.\nAbbruch.");
  return vertices;
}

// A copy of the point's POINT entity, with its data, on the layer.
void copy_point_entity(const DtmPoint& point, const std::string& layer) {
  if (point.point_entity.none()) return;
  ResBufPtr list = entget_dtm(point.point_entity);
  if (!list) return;
  // The copy is a new entity: no name or handle of the source.
  resbuf head{};
  head.rbnext = list.release();
  for (resbuf* rb = &head; rb->rbnext;) {
    resbuf* item = rb->rbnext;
    if (item->restype == -1 || item->restype == 5 || item->restype == 330) {
      rb->rbnext = item->rbnext;
      item->rbnext = nullptr;
      acutRelRb(item);
      continue;
    }
    rb = item;
  }
  ResBufPtr copy(head.rbnext);
  if (resbuf* group8 = rb_find(8, copy.get())) rbSetString(group8, layer);
  ads_entmake(copy.get());
}

}  // namespace

int write_surface_polyline(const std::vector<DtmPoint*>& points, const std::string& layer, bool closed,
                           std::uint32_t id, int kind) {
  DtmLine line;
  line.closed = closed;
  line.kind = static_cast<std::uint8_t>(kind);
  for (DtmPoint* p : points) line.vertices.push_back({p, {}, 0, {}, {}});
  return write_line_polyline(line, layer, kind, id) ? 1 : 0;
}

int cmd_copy_in_boundary() {
  ads_printf("\nErstellt eine neue Fläche innerhalb eines beliebigen Umrings");
  ensure_surfaces_read();
  SurfaceState& state = working_surfaces();
  if (!state.current) cmd_select_surface();
  if (state.surfaces.empty()) {
    ads_printf("\nKeine Flächen vorhanden.");
    return 0;
  }
  DtmSurface* source = state.current;
  if (!source) {
    ads_printf("\nKeine Fläche aktiviert.");
    return 0;
  }
  const std::uint32_t loaded = load_surface_data(source, kLoadPoints | kLoadLines | kLoadTriangles);
  if (!(loaded & kLoadPoints) || !source->points || source->points->count() == 0) {
    ads_printf("\nKeine Punkte auf der aktiven Fläche.\nAbbruch.\n");
    return 0;
  }
  if (!(loaded & kLoadTriangles) || !source->triangles || source->triangles->count() == 0) {
    ads_printf(
        "\nDie aktive Fläche hat kein TIN.\nZur Projektion der Umrisslinie ist das TIN "
        "erforderlich.\nAbbruch.");
    return 0;
  }
  std::uint32_t id = surface_id(*source, 0) + 1;
  VertexList boundary = pick_boundary();
  if (!boundary) return 0;
  std::string name, layer;
  // A cancelled answer ends the command before any surface is made.
  if (!ask_name("\nFlächen-Name für die zu erzeugende Teilfläche:<COPY001>", name)) return 0;
  if (!ask_name("\nLayer für die zu erzeugende Teilfläche:<COPY001>", layer)) return 0;
  // The surface is made before it is announced: a name or layer the
  // drawing refuses is said by itself, not after a message that it is made.
  DtmSurface* target = new_surface(layer.c_str(), name.c_str());
  if (!target) return 0;
  ads_printf("\nErzeuge neue Teilfläche %s auf Layer %s aus der gewählten Polylinie\n", name.c_str(),
             layer.c_str());

  profile_params_read();
  densify_arcs(boundary.get());
  if (!section_through_tin(boundary.get(), source)) return 0;
  ads_printf("\nbereinige Polygon..");
  drop_close_vertices(boundary.get(), 0.1);

  ads_printf("\n%d Punkte zu überprüfen", static_cast<int>(source->points->count()));
  const auto inside = [&](const DtmPoint& p) {
    const double at[2] = {p.x, p.y};
    return point_in_polygon(at, boundary.get(), nullptr, nullptr) != 0;
  };
  {
    LayerEditScope edit(target->layer);
    for (const DtmPoint* p : source->points->points())
      if (inside(*p)) copy_point_entity(*p, target->layer);
    if (source->lines)
      for (const auto& line : source->lines->lines)
        for (const LineRun& run : line_runs(*line, inside))
          write_surface_polyline(run.points, target->layer, run.closed, run.own_id ? line->element_id : ++id,
                                 line->kind);
    // The draped boundary as points of the new surface, from its second
    // vertex round to the closing repetition of the first.
    DtmPointArray ring;
    std::int32_t count = 0;
    for (const StationVertex* v = boundary->next; v; v = successor(v, boundary.get())) {
      DtmPoint& p = ring.add();
      p.x = v->x;
      p.y = v->y;
      p.z = v->z;
      p.element_id = ++id;
      p.set_integer_number(kBoundaryNumbers + ++count);
    }
    draw_points(ring, target->layer, true);
    const std::span<DtmPoint* const> made = ring.points();
    write_surface_polyline({made.begin(), made.end()}, target->layer, true, ++id, kBoundaryLine);
  }
  surface_id(*target, id);
  load_surface_data(target, kLoadForce);
  acedRedraw(nullptr, 0);
  state.current = target;
  cmd_triangulate();
  return 0;
}

}  // namespace ov::terrain
