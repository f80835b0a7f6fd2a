// Commands on the current surface as a whole: skirts down to a base height
// (relief-klotz), a zoom to its extent (relief-fzoom) and its entities
// written as a drawing file (relief-wblock).
#pragma once

namespace ov::terrain {

int cmd_skirts();
int cmd_zoom_surface();
int cmd_wblock_surface();

}  // namespace ov::terrain
