/*
 * Turns a combo box entry or a picked entity into a surface of the drawing. Combo boxes are
 * matched by position: the filling and the reading function both rely on the order of
 * working_surfaces(). Picks are matched by the entity's layer.
 */
#include "terrain/earthworks/SurfaceChoice.h"

#include "platform/cad/ads/EntityList.h"
#include "platform/mfc/ComboBox.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain {

void fill_surface_combo(CComboBox* combo, const DtmSurface* preselected) {
  combo->ResetContent();
  int select = 0;
  int index = 0;
  for (const auto& s : working_surfaces().surfaces) {
    combo->AddString(ansi_to_wide(s->name).c_str());
    if (s.get() == preselected) select = index;
    ++index;
  }
  // Without a match the first surface is selected. The box must stay unsorted, since
  // surface_of_combo uses the selected index directly as an index into the surface list.
  combo->SetCurSel(index > 0 ? select : -1);
}

DtmSurface* surface_of_combo(const CComboBox* combo) {
  const int index = combo->GetCurSel();
  const auto& surfaces = working_surfaces().surfaces;
  // GetCurSel gives a negative index when nothing is selected.
  if (index < 0 || static_cast<std::size_t>(index) >= surfaces.size()) return nullptr;
  return surfaces[static_cast<std::size_t>(index)].get();
}

std::string entity_layer(const ads_name entity) {
  ResBufPtr list(ads_entget(entity));
  const resbuf* layer = rb_find(8, list.get());
  return layer && layer->resval.rstring ? layer->resval.rstring : "";
}

int pick_surface_by_element(DtmSurface*& surface, const DtmSurface* excluded, const char* caption) {
  for (;;) {
    ads_name entity;
    ads_point at;
    const int status = ads_entsel("\nElement wählen:", entity, at);
    if (status == RTCAN) return status;
    // A pick into empty space is no cancel, so the prompt simply returns.
    if (status != RTNORM) continue;
    DtmSurface* found = find_surface_by_layer(entity_layer(entity));
    // The null test comes first because excluded may be null as well; otherwise a pick off every
    // surface would be reported as already chosen.
    if (found && found == excluded) {
      ads_printf("\nDiese Fläche wurde bereits gewählt!");
      continue;
    }
    if (!found) {
      constexpr const char* kOffEverySurface = "Element gehört zu keiner Fläche !";
      if (caption)
        message_box(kOffEverySurface, caption, MB_OK | MB_ICONWARNING);
      else
        ads_alert(kOffEverySurface);
      continue;
    }
    surface = found;
    return RTNORM;
  }
}

}  // namespace ov::terrain
