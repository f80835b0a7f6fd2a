/*
 * Labels the triangles of a surface with their element ids as TEXT entities, and erases those
 * labels again. Both commands take the surface from current_or_chosen_surface and work on its
 * layer. The link between them is the DTM0001 data on each text: drawing writes
 * kTriangleNumberMark as the first 1070 item, and deletion looks at that item to tell the texts
 * apart.
 */
#include "terrain/commands/TriangleNumbers.h"

#include <string>

#include "platform/cad/ads/EntityList.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain {
namespace {

// The first 1070 item of a triangle number.
constexpr int kTriangleNumberMark = 1;

DtmSurface* surface_or_cancel() {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) ads_printf("\nKeine aktuelle Fläche. Abbruch");
  return surface;
}

}  // namespace

int cmd_draw_triangle_numbers() {
  const double height = read_real_variable("TEXTSIZE");
  DtmSurface* surface = surface_or_cancel();
  if (!surface) return 0;
  if (load_surface_data(surface, kLoadPoints | kLoadTriangles) == 0) {
    ads_printf("\nKeine TIN-Daten vorhanden.");
    return 0;
  }
  undo_mark();
  if (!surface->triangles || surface->triangles->count() == 0) return 0;
  const unsigned count = static_cast<unsigned>(surface->triangles->count());
  ads_printf("\nNumeriere %u Dreiecke auf Layer:%s ", count, surface->layer.c_str());
  // The application name has to be registered before ads_entmake, because the host refuses
  // extended data under an unknown name.
  ads_regapp(kDtmApp);
  LayerEditScope edit(surface->layer);
  const double normal[3] = {0, 0, 1};
  int made = 0;
  for (const DtmTriangle& t : surface->triangles->triangles()) {
    double at[3] = {0, 0, 0};
    // Each corner adds a third of its coordinates: x values 0, 3 and 6 add 0, 1 and 2, so the text
    // sits at x = 3.
    for (const DtmPoint* corner : t.corners) {
      if (!corner) continue;  // a corner the TIN was read without
      at[0] += corner->x / 3;
      at[1] += corner->y / 3;
      at[2] += corner->z / 3;
    }
    const std::string text = std::to_string(t.element_id);
    // Codes 72 = 1 and 73 = 2 centre the text both ways, which makes the host place it by point
    // 11; that is why the centroid is given there as well as in 10.
    ResBufPtr list(acutBuildList(RTDXF0, "TEXT", 8, surface->layer.c_str(), 10, at, 40, height, 1,
                                 text.c_str(), 50, 0.0, 51, 0.0, 71, 0, 72, 1, 11, at, 210, normal, 73, 2, -3,
                                 1001, kDtmApp, 1070, kTriangleNumberMark, 0));
    if (ads_entmake(list.get()) == RTNORM) ++made;
  }
  return made;
}

int cmd_delete_triangle_numbers() {
  DtmSurface* surface = surface_or_cancel();
  if (!surface) return RTNORM;
  undo_mark();
  unlock_layer(surface->layer.c_str());
  for (const DtmEntityName& name : select_surface_entities("TEXT", surface->layer)) {
    // A text with no 1070 item at all gives a null mark and is erased too.
    ResBufPtr list = entget_dtm(name);
    const resbuf* mark = first_item_of(dtm_items(list.get()), 1070);
    // The point numbers carry the same data, marked 177: they stay.
    if (mark && mark->resval.rint == kPointNumberMark) continue;
    ads_name ent;
    to_name(name, ent);
    acdbEntDel(ent);
  }
  return RTNORM;
}

}  // namespace ov::terrain
