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

// Loop on "\nElement wählen:" until the user picks an entity on the layer
// of a surface other than the excluded one (RTNORM, the surface set) or
// cancels (RTCAN, the surface as it was). A pick off every surface says so,
// in a message box with the caption or else in an alert, and asks again.
int pick_surface_by_element(DtmSurface*& surface, const DtmSurface* excluded = nullptr,
                            const char* caption = nullptr);

}  // namespace ov::terrain
