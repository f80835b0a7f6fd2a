/*
 * Shows the ridge and valley edges of one surface's triangles as transient vectors and, unless the
 * user declines, writes them to the drawing as LINE entities. Both passes go through the same edge
 * walk, which classifies each triangle edge and hands its ends and colour to a callback, so
 * preview and drawing agree in lines and colours. The surface data must be loaded before the first
 * pass, because the walk follows pointers from the triangles to their corner points.
 */
#include "terrain/analysis/RidgeValleyCommand.h"

#include "platform/cad/ads/EntityList.h"
#include "terrain/analysis/core/RidgesValleys.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/TransientGraphics.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain {
namespace {

constexpr int kValleyColour = 4;
constexpr int kRidgeColour = 1;
constexpr const char* kLineLayer = "GRATE_RINNEN";

// Calls `line` with the ends and colour of every ridge and valley line, in
// triangle order and edge order.
template <typename Line>
void for_each_line(const DtmTriangleArray& triangles, Line line) {
  for (const DtmTriangle& t : triangles.triangles())
    for (int e = 0; e < 3; ++e) {
      const EdgeLine kind = classify_edge(t, e);
      if (kind == EdgeLine::None) continue;
      const DtmPoint& a = *t.corners[e];
      const DtmPoint& b = *t.corners[edge_end(e)];
      const double from[3] = {a.x, a.y, a.z};
      const double to[3] = {b.x, b.y, b.z};
      line(from, to, kind == EdgeLine::Valley ? kValleyColour : kRidgeColour);
    }
}

}  // namespace

int cmd_ridges_valleys() {
  ensure_surfaces_read();
  if (working_surfaces().surfaces.empty()) return 0;
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) return 0;
  load_surface_data(surface, kLoadPoints | kLoadTriangles | kLoadHull);
  if (!surface->triangles) {
    ads_printf("\nNoch keine Fläche gebildet");
    return 0;
  }
  if (surface->triangles->count() == 0) return 0;
  for_each_line(*surface->triangles,
                [](const double* from, const double* to, int colour) { draw_vector(from, to, colour); });
  // A cancelled question draws the lines as a yes does.
  if (ask_yes_no("\nGrate und Rinnen Zeichnen ? <J>a /Nein :", YesNo::Yes) == YesNo::No) return 0;
  undo_mark();
  for_each_line(*surface->triangles, [](const double* from, const double* to, int colour) {
    // The colour sits on the entity itself, so ridges and valleys stay distinguishable although
    // they share one layer. The temporary list lives until ads_entmake has returned.
    ads_entmake(
        ResBufPtr(acutBuildList(RTDXF0, "LINE", 8, kLineLayer, 62, colour, 10, from, 11, to, 0)).get());
  });
  return 0;
}

}  // namespace ov::terrain
