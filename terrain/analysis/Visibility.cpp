/*
 * Tells whether two picked points can see each other over the current surface, and prints the
 * answer without drawing anything. The two points become the ends of a vertex list, the section
 * through the TIN is built on that list, and the sight line between the two eye heights is tested
 * against it.
 */
#include "terrain/analysis/Visibility.h"

#include <cmath>
#include <cstdio>

#include "terrain/analysis/core/SightLine.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/profiles/SurfaceSection.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain {
namespace {

// The eye heights over start and end, kept while the module is loaded.
double& start_height() {
  // Returned by reference so that the prompt can write into it directly; the next run then offers
  // the value entered last.
  static double height = 1.5;
  return height;
}
double& end_height() {
  static double height = 1.5;
  return height;
}

bool points_from_user(ads_point pa, ads_point pe) {
  if (ads_getpoint(nullptr, "\nPA:", pa) != RTNORM) return false;
  if (ads_getpoint(pa, "\nPE:", pe) != RTNORM) return false;
  char prompt[80];
  std::snprintf(prompt, sizeof prompt, "\nStartpunkt Beobachtungshöhe:  %lf", start_height());
  // The result is not checked: an empty reply keeps the height shown in the prompt, and only a
  // missing point ends the command.
  ads_getdist(nullptr, prompt, &start_height());
  std::snprintf(prompt, sizeof prompt, "\n  Endpunkt Beobachtungshöhe:  %lf", end_height());
  ads_getdist(nullptr, prompt, &end_height());
  return true;
}

StationVertex* vertex_at(const ads_point p, double station) {
  StationVertex* v = new_vertex();
  v->x = p[0];
  v->y = p[1];
  v->station = station;
  v->kind = kSourceVertex;
  return v;
}

}  // namespace

int cmd_visibility() {
  ensure_surfaces_read();
  if (working_surfaces().surfaces.empty()) return 0;
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return 0;
  }
  if (!(load_surface_data(surface, kLoadPoints | kLoadTriangles | kLoadHull) &
        (kLoadPoints | kLoadTriangles | kLoadHull))) {
    ads_printf("\nKeine TIN-Daten. Abbruch");
    return 0;
  }
  ads_point pa = {0, 0, 0}, pe = {0, 0, 0};
  if (!points_from_user(pa, pe)) return 0;
  VertexList section(vertex_at(pa, 0.0));
  // Stations are plan distances from PA: from (0, 0) to (30, 40) the end lies at 50.
  section->next = vertex_at(pe, std::hypot(pe[0] - pa[0], pe[1] - pa[1]));
  if (!section_through_tin(section.get(), surface)) return 0;
  // Taken after the section is built, because vertex_at sets no height and the z values are
  // printed below.
  const StationVertex* first = section.get();
  const StationVertex* last = last_vertex(section.get());
  const double ha = start_height();
  const double he = end_height();
  ads_printf("\nStrecke:%lf", last->station);
  ads_printf("\nA:  %lf %lf %lf  H:%lf", pa[0], pa[1], first->z, ha);
  ads_printf("\nE:  %lf %lf %lf  H:%lf", pe[0], pe[1], last->z, he);
  ads_printf("\nLA:  %lf %lf %lf", first->x, first->y, first->z);
  ads_printf("\nLE:  %lf %lf %lf", last->x, last->y, last->z);
  SightBlock block;
  const bool blocked = sight_line_blocked(first, ha, he, &block);
  // block is read only when the line is blocked. Diff is negative when the terrain stands above
  // the sight line: 101.2 against 103.0 gives -1.8.
  if (blocked)
    ads_printf("\nS: %lf H: %lf Hmax:%lf Diff:%lf", block.station, block.terrain, block.sight,
               block.sight - block.terrain);
  ads_printf(blocked ? "Keine Sichtverbindung" : "\nSichtverbindung vorhanden");
  return 1;
}

}  // namespace ov::terrain
