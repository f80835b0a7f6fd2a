#include "terrain/earthworks/SurfaceChoice.h"

#include "platform/cad/ads/EntityList.h"
#include "platform/mfc/ComboBox.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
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
  combo->SetCurSel(index > 0 ? select : -1);
}

DtmSurface* surface_of_combo(const CComboBox* combo) {
  const int index = combo->GetCurSel();
  const auto& surfaces = working_surfaces().surfaces;
  if (index < 0 || static_cast<std::size_t>(index) >= surfaces.size()) return nullptr;
  return surfaces[static_cast<std::size_t>(index)].get();
}

std::string entity_layer(const ads_name entity) {
  ResBufPtr list(ads_entget(entity));
  const resbuf* layer = rb_find(8, list.get());
  return layer && layer->resval.rstring ? layer->resval.rstring : "";
}

DtmSurface* pick_surface_on_layer(const char* caption) {
  for (;;) {
    ads_name entity;
    ads_point at;
    const int status = ads_entsel("\nElement wählen:", entity, at);
    if (status == RTCAN) return nullptr;
    if (status != RTNORM) continue;
    if (DtmSurface* surface = find_surface_by_layer(entity_layer(entity))) return surface;
    message_box("Layer gehört zu keiner Fläche !", caption, MB_OK | MB_ICONWARNING);
  }
}

}  // namespace ov::terrain
