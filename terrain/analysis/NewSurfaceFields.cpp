#include "terrain/analysis/NewSurfaceFields.h"

#include "platform/mfc/Dialog.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/host/TerrainHelpers.h"

namespace ov::terrain {
namespace {

std::string numbered(const char* stem) {
  return stem + std::to_string(working_surfaces().surfaces.size() + 1);
}

}  // namespace

std::string default_surface_name() { return numbered("Fläche_"); }
std::string default_surface_layer() { return numbered("RELIEF_"); }

bool new_surface_names_acceptable(const std::string& name, const std::string& layer) {
  if (!valid_name(layer.c_str())) {
    warn("Kein gültiger Layername.\nWählen Sie einen anderen Layernamen um fortzufahren");
    return false;
  }
  if (layer_exists(layer.c_str())) {
    warn(
        "Der Layer für die Anlage der neuen Fläche ist bereits vorhanden.\nWählen Sie einen anderen "
        "Layernamen "
        "um fortzufahren");
    return false;
  }
  for (const auto& s : working_surfaces().surfaces)
    if (s->name == name) {
      warn("Der Flächenname ist bereits verwendet.\nWählen Sie einen anderen Flächennamen um fortzufahren");
      return false;
    }
  return true;
}

std::string dialog_surface_name(const CDialog& dialog, int id) {
  return item_text(&dialog, id).substr(0, kNewSurfaceNameLength);
}
std::string dialog_surface_layer(const CDialog& dialog, int id) {
  return item_text(&dialog, id).substr(0, kNewSurfaceLayerLength);
}

}  // namespace ov::terrain
