#include "terrain/commands/TinCommands.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <string>
#include <utility>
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

// Erases the faces of the surface's TIN in the drawing, and the damaged
// faces it was read without, all or none; the records stay. False, with a
// message and the faces in place, when the host refuses one.
bool erase_faces(DtmSurface& surface) {
  if (!surface.triangles && surface.faces_left_out.empty()) return true;
  std::vector<DtmEntityName> faces = surface.faces_left_out;
  if (surface.triangles)
    for (const DtmTriangle& t : surface.triangles->triangles())
      if (!t.face_entity.none()) faces.push_back(t.face_entity);
  LayerEditScope edit(surface.layer);
  if (!erase_entities(faces)) {
    ads_printf("\nDie Dreiecke der Fläche %s können nicht gelöscht werden.", surface.name.c_str());
    return false;
  }
  if (surface.triangles)
    for (DtmTriangle& t : surface.triangles->triangles()) t.face_entity = DtmEntityName{};
  surface.faces_left_out.clear();
  lock_layer(surface.layer.c_str());
  return true;
}

// Builds the TIN of the surface from its points and lines; replays what the
// build logged. The old TIN, its faces included, stays when the build fails
// or its faces cannot be erased.
bool build_surface_tin(DtmSurface& surface, const TinBuildOptions& options) {
  TinLog log;
  TinBuild build = build_tin(surface.points.get(), surface.lines.get(), options, log);
  replay_log(log);
  if (!build.ok || !erase_faces(surface)) return false;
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
  // Shown in parts: the vectors of a large TIN are not all logged first.
  constexpr std::size_t kPreviewPart = 4096;
  const std::span<const DtmTriangle> triangles = std::as_const(tin).triangles();
  for (std::size_t at = 0; at < triangles.size(); at += kPreviewPart) {
    TinLog preview;
    grdraw_triangles(triangles.subspan(at, std::min(kPreviewPart, triangles.size() - at)), kTinPreviewColour,
                     preview);
    replay_log(preview);
  }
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
