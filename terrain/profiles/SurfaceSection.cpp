/*
 * Fetches the stored TIN of a surface and cuts a stationed list with it. A list of fewer than two
 * vertices is turned away before any dialog or loading; after that the surface is settled, its
 * parts are loaded, and only then does cut_with_tin run.
 */
#include "terrain/profiles/SurfaceSection.h"

#include "terrain/host/HostCalls.h"
#include "terrain/profiles/ProfileParams.h"
#include "terrain/profiles/core/Sections.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {

bool load_tin_for_section(DtmSurface& surface) {
  constexpr std::uint32_t kTinParts = kLoadPoints | kLoadTriangles | kLoadHull;
  // One missing part makes the masked value differ from kTinParts. The hull is tested as well
  // because section_through_tin dereferences it.
  if ((load_surface_data(&surface, kTinParts) & kTinParts) == kTinParts && surface.hull &&
      !surface.hull->empty())
    return true;
  ads_alert("\nKeine TIN-Daten. Abbruch");
  return false;
}

StationVertex* section_through_tin(StationVertex* first, DtmSurface* surface, const DtmTriangle* hint) {
  if (!first || !successor(first, first)) return nullptr;
  if (!surface) surface = current_or_chosen_surface();
  if (!surface) {
    ads_alert("\nKeine aktuelle Fläche. Abbruch");
    return nullptr;
  }
  if (!load_tin_for_section(*surface)) return nullptr;
  TinLog log;
  const bool cut = cut_with_tin(first, *surface->hull, log, hint);
  // Replayed before the result is returned, so the log of a failed cut comes out too.
  replay_log(log);
  return cut ? first : nullptr;
}

StationVertex* densify_arcs(StationVertex* first) { return densify_arcs(first, profile_params().maxangseg); }

}  // namespace ov::terrain
