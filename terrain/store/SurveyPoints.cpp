/*
 * Ties a surface's point array to the POINT entities that stand for it in the drawing. A surface
 * is fetched with its points loaded, and points are then found, drawn or removed in that array, or
 * the array is swapped whole. The surface owns the array, so a point's address is good only until
 * that point is removed or the array replaced.
 */
#include "terrain/store/SurveyPoints.h"

#include <algorithm>

#include "platform/cad/ads/EntityList.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain {

DtmPoint* find_point_by_number(std::span<DtmPoint* const> points, const char* text) {
  if (!text) return nullptr;
  for (std::size_t i = 0; i < points.size(); ++i) {
    DtmPoint* point = points[i];
    if (!point) {
      ads_printf("\n P[%d]== NULL !!!!! ", static_cast<int>(i + 1));
      return nullptr;
    }
    // Compared as text: the same number written in another form than format_point_number gives is
    // not found.
    const std::string number = format_point_number(*point);
    if (number != text) continue;
    ads_printf("\nPunkt:%s %.20lg %.20lg %.20lg", number.c_str(), point->x, point->y, point->z);
    return point;
  }
  return nullptr;
}

int draw_points(DtmPointArray& points, const std::string& layer, bool with_data) {
  ads_regapp(kDtmApp);
  return write_points(points, layer, with_data);
}

int remove_point(DtmSurface& surface, const DtmPoint* point) {
  if (!surface.points) load_surface_data(&surface, kLoadPoints);
  if (!surface.points || !point) return 0;
  const auto& order = surface.points->points();
  // Compares addresses only, so the point is not read before it is known to be in this array.
  if (std::find(order.begin(), order.end(), point) == order.end()) return 0;
  // The entity goes before the record, so a refusal leaves both in place; a point without an
  // entity skips this.
  if (!point->point_entity.none()) {
    LayerEditScope edit(surface.layer);
    if (!erase_entities({point->point_entity})) {
      ads_printf("\nPunkt %s kann nicht gelöscht werden.", format_point_number(*point).c_str());
      return 0;
    }
  }
  return surface.points->remove(point) ? 1 : 0;
}

DtmSurface* surface_with_points(std::uint32_t flags) {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine Fläche aktiviert.");
    return nullptr;
  }
  load_surface_data(surface, flags | kLoadPoints);
  if (!surface->points || surface->points->count() == 0) {
    ads_printf("\nKeine Punkte auf aktiver Fläche.");
    return nullptr;
  }
  return surface;
}

void replace_points(DtmSurface& surface, std::unique_ptr<DtmPointArray> points) {
  surface.hull.reset();
  surface.triangles.reset();
  surface.lines.reset();
  surface.points = std::move(points);
  // The points' own bit is left as it was.
  surface.loaded_parts &= ~static_cast<std::uint32_t>(kLoadLines | kLoadTriangles | kLoadHull);
}

}  // namespace ov::terrain
