// How the earthworks dialogs let the user choose a surface: a combo box of
// the drawing's surfaces, and a pick of any entity on a surface's layer.
#pragma once

#include <string>

#include "platform/cad/ads/ResBuf.h"

class CComboBox;

namespace ov::terrain {

struct DtmSurface;

// The surfaces' names in list order into the combo box; the preselected
// surface, else the first, selected (none when there is no surface).
void fill_surface_combo(CComboBox* combo, const DtmSurface* preselected);
// The surface of the combo box's selection, or null.
DtmSurface* surface_of_combo(const CComboBox* combo);

// The layer of an entity, or "" when it cannot be read.
std::string entity_layer(const ads_name entity);

// Loop on "\nElement wählen:" until the user picks an entity on a
// surface's layer (that surface) or cancels (null). A pick off every
// surface says so in a message box with the caption and asks again.
DtmSurface* pick_surface_on_layer(const char* caption);

}  // namespace ov::terrain
