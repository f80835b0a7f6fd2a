#include "terrain/analysis/Visibility.h"

#include <cmath>
#include <cstdio>

#include "platform/cad/app/Lisp.h"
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
  static double height = 1.5;
  return height;
}
double& end_height() {
  static double height = 1.5;
  return height;
}

bool lisp_mode = false;

bool is_point(const resbuf* rb) { return rb && (rb->restype == RTPOINT || rb->restype == RT3DPOINT); }
bool is_real(const resbuf* rb) {
  return rb && (rb->restype == RTREAL || rb->restype == RTSHORT || rb->restype == RTLONG);
}
double real_of(const resbuf* rb) {
  return rb->restype == RTREAL    ? rb->resval.rreal
         : rb->restype == RTSHORT ? rb->resval.rint
                                  : rb->resval.rlong;
}

// The points (and heights, when given) of the LISP call; false when the
// call has no two points.
bool points_from_arguments(ads_point pa, ads_point pe) {
  const resbuf* arg = ads_getargs();
  const resbuf* second = arg ? arg->rbnext : nullptr;
  if (!is_point(arg) || !is_point(second)) {
    ads_printf("\nLispaufruf mit (relief-vis pa pe ha he)");
    return false;
  }
  for (int k = 0; k < 2; ++k) {
    pa[k] = arg->resval.rpoint[k];
    pe[k] = second->resval.rpoint[k];
  }
  const resbuf* ha = second->rbnext;
  const resbuf* he = ha ? ha->rbnext : nullptr;
  if (is_real(ha)) start_height() = real_of(ha);
  if (is_real(he)) end_height() = real_of(he);
  return true;
}

bool points_from_user(ads_point pa, ads_point pe) {
  if (ads_getpoint(nullptr, "\nPA:", pa) != RTNORM) return false;
  if (ads_getpoint(pa, "\nPE:", pe) != RTNORM) return false;
  char prompt[80];
  std::snprintf(prompt, sizeof prompt, "\nStartpunkt Beobachtungshöhe:  %lf", start_height());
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
  const bool lisp = lisp_mode;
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
  // A LISP call without two points goes on as the command does.
  const bool from_lisp = lisp && points_from_arguments(pa, pe);
  if (!from_lisp && !points_from_user(pa, pe)) return 0;
  const bool talk = !from_lisp;
  VertexList section(vertex_at(pa, 0.0));
  section->next = vertex_at(pe, std::hypot(pe[0] - pa[0], pe[1] - pa[1]));
  if (!section_through_tin(section.get(), surface)) return 0;
  const StationVertex* first = section.get();
  const StationVertex* last = last_vertex(section.get());
  const double ha = start_height();
  const double he = end_height();
  if (talk) {
    ads_printf("\nStrecke:%lf", last->station);
    ads_printf("\nA:  %lf %lf %lf  H:%lf", pa[0], pa[1], first->z, ha);
    ads_printf("\nE:  %lf %lf %lf  H:%lf", pe[0], pe[1], last->z, he);
    ads_printf("\nLA:  %lf %lf %lf", first->x, first->y, first->z);
    ads_printf("\nLE:  %lf %lf %lf", last->x, last->y, last->z);
  }
  SightBlock block;
  const bool blocked = sight_line_blocked(first, ha, he, &block);
  if (talk) {
    if (blocked)
      ads_printf("\nS: %lf H: %lf Hmax:%lf Diff:%lf", block.station, block.terrain, block.sight,
                 block.sight - block.terrain);
    ads_printf(blocked ? "Keine Sichtverbindung" : "\nSichtverbindung vorhanden");
  }
  if (from_lisp) acedRetInt(blocked ? 0 : 1);
  return 1;
}

int lisp_visibility() {
  lisp_mode = true;
  cmd_visibility();
  lisp_mode = false;
  return 0;
}

}  // namespace ov::terrain
