/*
 * Runs three interactive commands on one surface: 3DFACE skirts below the hull, a zoom to the
 * point extents and an export through WBLOCK. The skirts and the zoom take the current surface and
 * load the data they need before reading it. The export runs the surface selection first and puts
 * the previous current surface back at its end. All three return 0 on every path, so the result
 * says nothing about success.
 */
#include "terrain/analysis/WholeSurfaceCommands.h"

#include <algorithm>
#include <cstdlib>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "terrain/analysis/core/SkirtRing.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceEntities.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain {
namespace {

DtmSurface* current_surface_or_say_so() {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) ads_printf("\nKeine aktuelle Fläche. Abbruch");
  return surface;
}

// Puts the remembered surface back as the current one when the scope ends.
class CurrentSurfaceRestore {
 public:
  CurrentSurfaceRestore() : remembered_(working_surfaces().current) {}
  ~CurrentSurfaceRestore() { working_surfaces().current = remembered_; }
  CurrentSurfaceRestore(const CurrentSurfaceRestore&) = delete;
  CurrentSurfaceRestore& operator=(const CurrentSurfaceRestore&) = delete;

 private:
  DtmSurface* remembered_;
};

}  // namespace

int cmd_skirts() {
  DtmSurface* surface = current_surface_or_say_so();
  if (!surface) return 0;
  const std::uint32_t loaded = load_surface_data(surface, kLoadPoints | kLoadTriangles | kLoadHull);
  // One of the three parts is enough to pass here; the hull, from which the skirt is built, has
  // its own test next.
  if (!(loaded & (kLoadPoints | kLoadTriangles | kLoadHull))) {
    ads_printf("\nKeine TIN-Daten. Abbruch");
    return 0;
  }
  if (!(loaded & kLoadHull) || !surface->hull || surface->hull->empty()) {
    ads_printf("\nKeine Umringsdaten!");
    return 0;
  }
  undo_mark();
  double zmin = surface->hull->front().point->z;
  for (const DtmHullNode& node : *surface->hull) zmin = std::min(zmin, node.point->z);
  ads_printf("\nZmin:%lg", zmin);
  double base = zmin;
  // Any answer but a number, Enter included, leaves the lowest hull height as the base.
  if (ads_getreal("\nStarthöhe:", &base) != RTNORM) base = zmin;
  ads_printf("\rStarthöhe:%lf", base);
  const std::vector<SkirtNode> ring = skirt_ring(*surface->hull, base);
  if (!begin_anonymous_block()) return 0;
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const SkirtNode& p = ring[k];
    // The modulo closes the band: of 4 nodes, node 3 pairs with node 0.
    const SkirtNode& b = ring[(k + 1) % ring.size()];
    ads_entmake(ResBufPtr(acutBuildList(RTDXF0, "3DFACE", 10, p.top.data(), 11, b.top.data(), 12,
                                        b.base.data(), 13, p.base.data(), 0))
                    .get());
  }
  const double origin[3] = {0, 0, 0};
  end_block_insert(origin);
  return 0;
}

int cmd_zoom_surface() {
  DtmSurface* surface = current_surface_or_say_so();
  if (!surface) return 0;
  if (!(load_surface_data(surface, kLoadPoints) & kLoadPoints) || !surface->points) {
    ads_printf("\nKeine Objekte vorhanden.");
    return 0;
  }
  // Without points the 1e49 start values would survive and reach the zoom as its window.
  if (surface->points->count() == 0) return 0;
  double xmin = 1e49, ymin = 1e49, xmax = -1e49, ymax = -1e49;
  for (const DtmPoint* p : surface->points->points()) {
    xmin = std::min(xmin, p->x);
    ymin = std::min(ymin, p->y);
    xmax = std::max(xmax, p->x);
    ymax = std::max(ymax, p->y);
  }
  const double w = xmax - xmin;
  const double h = ymax - ymin;
  // A tenth of the extent is added on each side: x from 100 to 200 gives a window from 90 to 210.
  const double lower[3] = {xmin - 0.1 * w, ymin - 0.1 * h, 0.0};
  const double upper[3] = {xmax + 0.1 * w, ymax + 0.1 * h, 0.0};
  // Transparent, so that it also serves inside a running command.
  ads_command(RTSTR, "'._zoom", RT3DPOINT, lower, RT3DPOINT, upper, 0);
  return 0;
}

int cmd_wblock_surface() {
  // Must stand before the selection, which may change the current surface; each return below then
  // restores the old one.
  CurrentSurfaceRestore restore;
  cmd_select_surface();
  DtmSurface* surface = working_surfaces().current;
  if (!surface) return 0;
  const std::string layer = surface->layer;
  unlock_layer(layer.c_str());
  ads_printf("\nSchreibe Fläche .%s von Layer %s als WBLOCK", surface->name.c_str(), layer.c_str());
  undo_mark();
  ads_name ss;
  if (select_surface_set(nullptr, layer, ss) == RTNORM) {
    SelectionSetScope free_ss(ss);
    resbuf file{};
    // The dialog can also succeed with a short integer instead of a string, when the user asks to
    // type the name at the command line; nothing is written then.
    if (ads_getfiled("RELIEF-Wblock", "", "DWG", 1, &file) == RTNORM && file.restype == RTSTR) {
      // The caller owns the returned string, so it is copied before it is freed.
      const std::string path = file.resval.rstring ? file.resval.rstring : "";
      std::free(file.resval.rstring);
      // The host replaces an existing file only once the new one is
      // complete: a failed write keeps the old file.
      const double origin[3] = {0, 0, 0};
      ads_command(RTSTR, ".wblock", RTSTR, path.c_str(), RTSTR, "", RT3DPOINT, origin, RTPICKS, ss, RTSTR, "",
                  0);
    }
  }
  // Reached also when the selection or the dialog gave nothing, so those ways out lock the layer
  // too.
  lock_layer(layer.c_str());
  return 0;
}

}  // namespace ov::terrain
