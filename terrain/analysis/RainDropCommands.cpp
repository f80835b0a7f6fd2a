#include "terrain/analysis/RainDropCommands.h"

#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/Input.h"
#include "terrain/analysis/core/RainDrop.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/TransientGraphics.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain {
namespace {

constexpr int kPathColour = 4;

// The current surface with its TIN and hull, or null after saying what is
// missing (the surface dialog opens first when none is current).
DtmSurface* surface_with_tin() {
  DtmSurface* surface = current_or_chosen_surface();
  const std::uint32_t loaded =
      surface ? load_surface_data(surface, kLoadPoints | kLoadTriangles | kLoadHull) : 0;
  if (!(loaded & kLoadTriangles) || !surface->triangles || surface->triangles->count() == 0) {
    ads_printf("\nNoch kein Dreiecksnetz erzeugt.");
    return nullptr;
  }
  if (!(loaded & kLoadHull) || !surface->hull || surface->hull->empty()) {
    ads_printf("\nKann keine Flächengrenze ermitteln.");
    return nullptr;
  }
  return surface;
}

void show_path(const TraceNode* last) {
  for (const TraceNode* n = last; n && n->next; n = n->next.get()) {
    const double from[3] = {n->x, n->y, n->z};
    const double to[3] = {n->next->x, n->next->y, n->next->z};
    draw_vector(from, to, kPathColour);
  }
}

// The path as a 3D polyline from its lowest point up, on the current layer.
// A user break ends the vertices early (after one at least); the polyline
// is still closed off.
void write_path(const TraceNode* last) {
  const double origin[3] = {0, 0, 0};
  if (ads_entmake(ResBufPtr(acutBuildList(RTDXF0, "POLYLINE", 66, 1, 10, origin, 70, 8, 0)).get()) != RTNORM)
    return;
  for (const TraceNode* n = last; n; n = n->next.get()) {
    const double at[3] = {n->x, n->y, n->z};
    ads_entmake(ResBufPtr(acutBuildList(RTDXF0, "VERTEX", 10, at, 70, 32, 0)).get());
    if (acedUsrBrk()) break;
  }
  ads_entmake(ResBufPtr(acutBuildList(RTDXF0, "SEQEND", 0)).get());
}

}  // namespace

int cmd_rain_drop() {
  DtmSurface* surface = surface_with_tin();
  if (!surface) return 0;
  undo_mark();
  ads_point start;
  if (ads_getpoint(nullptr, "\nPunkt wählen:", start) != RTNORM) return 0;
  Vec3 p = {start[0], start[1], start[2]};
  RainDropFailure failure;
  std::unique_ptr<TraceNode> path = trace_rain_drop(*surface->hull, p, &failure);
  if (!path) {
    ads_printf(failure == RainDropFailure::OutsideTin ? "\nPunkt ist kein Dreieck zuzuordnen"
                                                      : "\nFehler FD1");
    return 0;
  }
  show_path(path.get());
  if (ask_yes_no("\nZeichnen J / <N>ein:", YesNo::No) == YesNo::Yes) write_path(path.get());
  return 0;
}

int cmd_rain_drops_surface() {
  DtmSurface* surface = surface_with_tin();
  if (!surface) return 0;
  undo_mark();
  std::vector<std::unique_ptr<TraceNode>> paths;
  paths.reserve(surface->triangles->count());
  for (const DtmTriangle& t : surface->triangles->triangles()) {
    Vec3 centroid = {0, 0, 0};
    for (const DtmPoint* c : t.corners)
      for (int k = 0; k < 3; ++k) centroid[k] += (k == 0 ? c->x : k == 1 ? c->y : c->z) / 3.0;
    std::unique_ptr<TraceNode> path = trace_rain_drop(*surface->hull, centroid);
    if (path) paths.push_back(std::move(path));
  }
  for (const auto& path : paths) show_path(path.get());
  if (ask_yes_no("\nSpurlinien Zeichnen ? <J>a /Nein :", YesNo::Yes) != YesNo::Yes) return 0;
  for (const auto& path : paths) write_path(path.get());
  return 0;
}

}  // namespace ov::terrain
