#include "terrain/commands/TinCommands.h"

#include <cctype>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TinBuilder.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

constexpr int kTinPreviewColour = 9;

// Builds the TIN of the surface from its points and lines; replays what the
// build logged. The old TIN, its faces included, stays when the build fails
// or its faces cannot be erased.
bool build_surface_tin(DtmSurface& surface, const TinBuildOptions& options) {
  TinLog log;
  TinBuild build = build_tin(surface.points.get(), surface.lines.get(), options, log);
  replay_log(log);
  if (!build.ok || !free_triangles(surface)) return false;
  return adopt_tin(surface, std::move(build));
}

bool answer_is_yes(const std::string& answer) {
  return answer.empty() || std::toupper(static_cast<unsigned char>(answer.front())) == 'J';
}

}  // namespace

DtmSurface* surface_for_command() {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface)
    ads_printf(working_surfaces().surfaces.empty() ? "\nKeine Flächen vorhanden."
                                                   : "\nKeine Fläche aktiviert.");
  return surface;
}

namespace {

// relief-tin; the LISP form builds without the drawing question.
int triangulate(bool ask_to_draw) {
  DtmSurface* surface = surface_for_command();
  if (!surface) return RTNORM;
  load_surface_data(surface, kLoadPoints | kLoadLines | kLoadTriangles);
  surface = working_surfaces().current;
  if (!surface) {
    ads_printf("\nKeine Fläche gewählt.");
    return RTNORM;
  }
  if (!surface->points) {
    ads_printf("\nKeine Punkte vorhanden");
    return RTNORM;
  }
  undo_mark();
  TinBuildOptions options;
  options.number_triangles = true;
  if (!build_surface_tin(*surface, options)) {
    ads_printf("\nKeine Fläche erzeugt.");
    return RTNORM;
  }
  DtmTriangleArray& tin = *surface->triangles;
  ads_printf("\nFläche mit %d Dreiecken erzeugt.", static_cast<int>(tin.count()));
  TinLog preview;
  grdraw_tin(tin, kTinPreviewColour, preview);
  replay_log(preview);
  if (!ask_to_draw) return RTNORM;

  std::string answer;
  if (ads_getstring(0, "\nTIN Zeichnen ? <J>a /Nein :", answer) != RTNORM) return RTNORM;
  if (!answer_is_yes(answer)) return RTNORM;
  write_tin(tin, *surface);
  return RTNORM;
}

}  // namespace

int cmd_triangulate() { return triangulate(true); }

int lisp_triangulate() {
  if (!working_surfaces().current) return RTNORM;
  return triangulate(false);
}

int cmd_delete_tin() {
  undo_mark();
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return RTNORM;
  }
  if (load_surface_data(surface, kLoadPoints | kLoadTriangles) == 0) {
    ads_printf("\nKeine TIN-Daten zu löschen.");
    return RTNORM;
  }
  if (surface->triangles || !surface->faces_left_out.empty()) free_triangles(*surface);
  return RTNORM;
}

void rebuild_tin() {
  // No surface dialog here: the callers are inside commands of their own.
  DtmSurface* surface = working_surfaces().current;
  if (surface) load_surface_data(surface, kLoadPoints | kLoadLines | kLoadTriangles | kLoadHull);
  if (!surface) {
    ads_printf("\nKeine Fläche gewählt.");
    return;
  }
  if (!surface->points) {
    ads_printf("\nKeine Punkte vorhanden");
    return;
  }
  TinBuildOptions options;
  options.make_hull = true;
  build_surface_tin(*surface, options);
}

}  // namespace ov::terrain
