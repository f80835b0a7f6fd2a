/*
 * Builds, shows, draws, deletes and exports the TIN of a surface and sets points on its smooth
 * form. Apart from cmd_draw_tin, which takes what is in memory, the commands ask load_surface_data
 * for the parts they need and then test the returned mask or the part itself. Both ways of
 * building, triangulate and rebuild_tin, go through build_surface_tin, which puts a finished TIN
 * in place of the old one. Triangles in memory and faces in the drawing are separate things: a new
 * TIN has no faces until write_tin makes them.
 */
#include "terrain/commands/TinCommands.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/host/TransientGraphics.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/SmoothSurface.h"
#include "terrain/tin/TinBuilder.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {
namespace {

constexpr int kTinPreviewColour = 9;
constexpr int kShowTinColour = 1;
constexpr int kBreaklineColour = 2;
constexpr int kHullColour = 5;

// The weight of the smooth surface, kept while the module is loaded.
double g_smooth_weight = kDefaultSmoothWeight;

// Builds the TIN of the surface from its points and lines; replays what the
// build logged. The old TIN, its faces included, stays when the build fails
// or its faces cannot be erased.
bool build_surface_tin(DtmSurface& surface, const TinBuildOptions& options) {
  TinLog log;
  TinBuild build = build_tin(surface.points.get(), surface.lines.get(), options, log);
  // The log is replayed before the result is tested, so the messages of a failed build reach the
  // user too.
  replay_log(log);
  // The order matters: free_triangles is reached only once the new TIN is complete. Freeing first
  // would leave the surface without a TIN after a failed build.
  if (!build.ok || !free_triangles(surface)) return false;
  return adopt_tin(surface, std::move(build));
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
  // The surface is taken again from the working list after loading, so the steps below act on the
  // one that is current now; null is possible and is caught.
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
  // These triangles may become faces, and cmd_flip_tin_edge finds a triangle by the id stored in
  // its face. rebuild_tin leaves the numbering off because it works in memory.
  options.number_triangles = true;
  if (!build_surface_tin(*surface, options)) {
    ads_printf("\nKeine Fläche erzeugt.");
    return RTNORM;
  }
  DtmTriangleArray& tin = *surface->triangles;
  ads_printf("\nFläche mit %d Dreiecken erzeugt.", static_cast<int>(tin.count()));
  grdraw_plan_edges(std::as_const(tin).triangles(), kTinPreviewColour);
  // From here on the TIN is already adopted. Without the question, or when the answer is no, it
  // stays in memory and cmd_draw_tin can write its faces later.
  if (!ask_to_draw) return RTNORM;

  if (ask_yes_no("\nTIN Zeichnen ? <J>a /Nein :", YesNo::Yes) != YesNo::Yes) return RTNORM;
  write_tin(tin, *surface);
  return RTNORM;
}

}  // namespace

int cmd_triangulate() { return triangulate(true); }

int lisp_triangulate() {
  // Tested before triangulate, which would otherwise open the surface dialog through
  // surface_for_command.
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
  // Zero means that neither points nor triangles were loaded. One of the two is enough to go on,
  // so the triangles are tested separately below.
  if (load_surface_data(surface, kLoadPoints | kLoadTriangles) == 0) {
    ads_printf("\nKeine TIN-Daten zu löschen.");
    return RTNORM;
  }
  // Entries in faces_left_out are reason enough to call free_triangles, even when the surface has
  // no triangle array.
  if (surface->triangles || !surface->faces_left_out.empty()) free_triangles(*surface);
  return RTNORM;
}

int cmd_show_tin() {
  DtmSurface* surface = working_surfaces().current;
  if (!surface) {
    ads_printf("\nKeine Fläche aktiviert.");
    return RTNORM;
  }
  const std::uint32_t tin = kLoadPoints | kLoadTriangles;
  // Comparing with the whole mask demands both parts; a plain test for non-zero would let a
  // surface with points alone through to the dereference of triangles below.
  if ((load_surface_data(surface, tin) & tin) != tin) {
    ads_printf("\nKein TIN auf der aktuellen Fläche vorhanden.");
    return RTNORM;
  }
  grdraw_plan_edges(std::as_const(*surface->triangles).triangles(), kShowTinColour);
  return RTNORM;
}

int cmd_draw_tin() {
  DtmSurface* surface = working_surfaces().current;
  // Nothing is loaded here: without triangles in memory the command ends silently.
  if (!surface || !surface->triangles) return RTNORM;
  if (surface->file_reference) {
    ads_printf(
        "Die RElief-Fläche ist referenziert. \nSie können referenzierte Dreiecksnetze nicht zeichnen oder "
        "ändern. Importieren Sie hierzu die referenzierte Fläche mit dem Befehl relief-import");
    return RTNORM;
  }
  undo_mark();
  // Faces written before would stay beside the new ones, and the next read
  // would mix two TINs.
  if (!erase_tin_faces(*surface)) return RTNORM;
  write_tin(*surface->triangles, *surface);
  return RTNORM;
}

int cmd_write_tin_file() {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return RTNORM;
  }
  if (load_surface_data(surface, kLoadPoints | kLoadTriangles) == 0) {
    ads_printf("\nKeine TIN-Daten.");
    return RTNORM;
  }
  undo_mark();
  std::string path;
  if (ads_getstring(0, "\nAusgabe auf Datei:", path) != RTNORM) return RTNORM;
  std::string text;
  // The whole text is gathered before the file is touched. Without triangles it stays empty and is
  // passed on like that.
  if (surface->triangles)
    for (const DtmTriangle& t : surface->triangles->triangles()) text += format_triangle_line(t) + "\n";
  if (!ansi_write_text(path.c_str(), text))
    ads_printf("\nDie Datei %s ist nicht geschrieben: %s.", path.c_str(),
               ansi_write_failure(path.c_str()).c_str());
  return RTNORM;
}

int cmd_point_on_spline_surface() {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return RTNORM;
  }
  const std::uint32_t tin = kLoadPoints | kLoadTriangles | kLoadHull;
  // The lookup below dereferences the hull, so the pointer is tested besides the mask.
  if ((load_surface_data(surface, tin) & tin) != tin || !surface->hull) {
    ads_printf("\nKeine TIN-Daten. Abbruch");
    return RTNORM;
  }
  ads_printf("\nGewicht der Tangentialflächen <%lf", g_smooth_weight);
  double weight = 0;
  // The prompt with the current weight is already printed, hence the empty one here. Return
  // (RTNONE) keeps that weight, a number replaces it for later calls as well, and anything else
  // ends the command.
  const int answer = ads_getreal("", &weight);
  if (answer == RTNORM)
    g_smooth_weight = weight;
  else if (answer != RTNONE)
    return RTNORM;
  ads_point p;
  while (ads_getpoint(nullptr, "\nPunkt im Grundriß wählen:", p) == RTNORM) {
    const DtmTriangle* t = find_triangle_on_surface(*surface->hull, p[0], p[1]);
    // A pick outside the TIN makes no point; the prompt simply comes again.
    if (!t) continue;
    spline_surface_height(p, *t, g_smooth_weight);
    ads_printf("p: %lf %lf %lf", p[0], p[1], p[2]);
    ResBufPtr point(acutBuildList(RTDXF0, "POINT", 10, p, 0));
    ads_entmake(point.get());
  }
  return RTNORM;
}

int cmd_show_breaklines() {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) return RTNORM;
  load_surface_data(surface, kLoadPoints | kLoadLines | kLoadHull);
  if (!surface->lines) return RTNORM;
  auto draw = [](const DtmPoint* from, const DtmPoint* to, int colour) {
    if (!from || !to) return;  // a vertex without its point
    const double a[3] = {from->x, from->y, from->z};
    const double b[3] = {to->x, to->y, to->z};
    draw_vector(a, b, colour);
  };
  for (const auto& line : surface->lines->lines)
    for (std::size_t v = 0; v < line->vertices.size(); ++v) {
      const std::size_t next = line->next_vertex(v);
      // An open line has no vertex after its last one, which npos reports. The second test keeps a
      // vertex from being joined to itself by a line of zero length.
      if (next != DtmLine::npos && next != v)
        draw(line->vertices[v].point, line->vertices[next].point, kBreaklineColour);
    }
  if (surface->hull) {
    const DtmHull& hull = *surface->hull;
    // The modulo closes the ring: with four hull nodes, k = 3 joins node 3 to node 0. An empty
    // hull never enters the loop, so there is no division by zero.
    for (std::size_t k = 0; k < hull.size(); ++k)
      draw(hull[k].point, hull[(k + 1) % hull.size()].point, kHullColour);
  }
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
  // The hull is asked for at once because the callers look points up through it.
  options.make_hull = true;
  // The result is not passed on. After a failed build the surface keeps what it had, possibly no
  // TIN at all, so a caller has to test triangles and hull itself.
  build_surface_tin(*surface, options);
}

}  // namespace ov::terrain
