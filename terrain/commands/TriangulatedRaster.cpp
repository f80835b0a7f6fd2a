/*
 * Turns a TIN into a regular grid of survey points stored as a new surface. The source is loaded
 * first, and triangulated in memory if it has points but no triangles. The user's spacing and the
 * extent of the points then fix the grid, whose samples go straight into the drawing. Afterwards
 * the old surface's polylines are handed to take_breaklines and the new surface is loaded back
 * from the drawing. Checks and prompts come before new_surface, so cancelling a prompt creates
 * nothing.
 */
#include "terrain/commands/TriangulatedRaster.h"

#include <algorithm>
#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "terrain/commands/BreaklineTakeoverCommands.h"
#include "terrain/commands/TinCommands.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceEntities.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/GridSampling.h"

namespace ov::terrain {

int cmd_triangulated_raster() {
  undo_mark();
  ads_printf("\nTGRD Bruchkantenraster erzeugen:");
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return RTNORM;
  }
  load_surface_data(surface, kLoadForce | kLoadPoints | kLoadLines | kLoadTriangles | kLoadHull);
  // rebuild_tin takes no argument, so the surface has to be made current before the call. The
  // triangle and hull checks below then also cover a rebuild that gave no result.
  if (!surface->triangles && surface->points) {
    working_surfaces().current = surface;
    rebuild_tin();  // in memory, with the hull
  }
  if (!surface->triangles || surface->triangles->count() == 0) {
    ads_alert("\nKeine TIN-Daten vorhanden");
    return RTNORM;
  }
  if (!surface->hull) {
    ads_alert("\nKeine Boundary-Information vorhanden");
    return RTNORM;
  }
  double dx = 0, dy = 0;
  if (ads_getdist(nullptr, "\nRasterabstand X:", &dx) != RTNORM) return RTNORM;
  // Enter at this prompt takes over the X spacing: 5 followed by an empty answer gives a 5 by 5
  // grid. Cancelling ends the command.
  const int answer = ads_getdist(nullptr, "\nRasterabstand Y:", &dy);
  if (answer == RTNONE)
    dy = dx;
  else if (answer != RTNORM)
    return RTNORM;

  const auto points = surface->points->points();
  double min_x = points.front()->x, max_x = min_x, min_y = points.front()->y, max_y = min_y;
  for (const DtmPoint* p : points) {
    min_x = std::min(min_x, p->x);
    max_x = std::max(max_x, p->x);
    min_y = std::min(min_y, p->y);
    max_y = std::max(max_y, p->y);
  }
  std::string reason;
  const std::optional<GridSize> size = grid_size(max_x - min_x, max_y - min_y, dx, dy, reason);
  if (!size) {
    ads_printf("%s", reason.c_str());
    return RTNORM;
  }
  ads_printf("\n%d X %d Rasterpunkte", size->nx, size->ny);

  const std::string old_layer = surface->layer;
  DtmSurface* grid = new_surface((surface->layer + "TG").c_str(), (surface->name + "TG").c_str());
  if (!grid) {
    ads_alert("Kann neue Fläche nicht anlegen!");
    return RTNORM;
  }
  // Ids continue from the value surface_id returns, while point numbers start at 1. If it returns
  // 10, three samples get ids 11, 12, 13 and numbers 1, 2, 3, and 13 is handed back after the
  // loop.
  std::uint32_t counter = surface_id(*grid, 0);
  std::int32_t number = 0;
  SurveyPointWriter writer(grid->layer, true);
  // Each point is written as it is sampled: no list of them all is made.
  for_each_grid_sample(*surface->triangles, *surface->hull, min_x, min_y, dx, dy, *size,
                       [&](const GridSample& s) {
                         DtmPoint point;
                         point.x = s.x;
                         point.y = s.y;
                         point.z = s.z;
                         point.element_id = ++counter;
                         point.set_integer_number(++number);
                         writer.write(point);
                       });
  surface_id(*grid, counter);

  ads_name lines;
  if (select_surface_set("POLYLINE", old_layer, lines) == RTNORM) {
    take_breaklines(grid, lines, false, 1);
    acedSSFree(lines);
  }
  // The samples were written to the drawing and not kept in memory, so the grid's points and lines
  // are read from there; triangles are not asked for.
  load_surface_data(grid, kLoadForce | kLoadPoints | kLoadLines);
  working_surfaces().current = grid;
  return RTNORM;
}

}  // namespace ov::terrain
