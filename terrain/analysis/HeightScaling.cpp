#include "terrain/analysis/HeightScaling.h"

#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceEntities.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain {
namespace {

// Multiplies the z of the point groups of an entity list and writes it back.
void scale_groups(resbuf* list, std::initializer_list<int> codes, double factor) {
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    for (int code : codes)
      if (rb->restype == code) rb->resval.rpoint[2] *= factor;
  ads_entmod(list);
}

}  // namespace

int cmd_scale_surface_z() {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return 0;
  }
  double factor = 1.0;
  // A cancelled factor leaves the surface as it is, as 1.0 does.
  if (ads_getdist(nullptr, "\nFlächenobjekte Z-Wert skalieren  Faktor:", &factor) != RTNORM) return 0;
  if (factor == 1.0) return 0;
  const std::string layer = surface->layer;
  ads_name ss;
  if (select_surface_set(nullptr, layer, ss) != RTNORM) return 0;
  SelectionSetScope free_ss(ss);
  std::int32_t count = 0;
  if (acedSSLength(ss, &count) != RTNORM || count == 0) return 0;
  undo_mark();
  unlock_layer(layer.c_str());
  for (std::int32_t i = 0; i < count; ++i) {
    ads_name entity;
    if (acedSSName(ss, i, entity) != RTNORM) continue;
    ResBufPtr list(ads_entget(entity));
    const resbuf* type = rb_find(0, list.get());
    if (!type || !type->resval.rstring) continue;
    const std::string kind = type->resval.rstring;
    if (kind == "POINT") {
      scale_groups(list.get(), {10}, factor);
    } else if (kind == "3DFACE") {
      scale_groups(list.get(), {10, 11, 12, 13}, factor);
    } else if (kind == "POLYLINE") {
      // The vertices carry the heights; the header's elevation stays.
      for (ResBufPtr& vertex : entity_chain(entity, kDtmApp, "SEQEND")) {
        const resbuf* vertex_type = rb_find(0, vertex.get());
        if (vertex_type && vertex_type->resval.rstring &&
            std::string(vertex_type->resval.rstring) == "VERTEX")
          scale_groups(vertex.get(), {10}, factor);
      }
    }
  }
  lock_layer(layer.c_str());
  cmd_regen();
  return 0;
}

}  // namespace ov::terrain
