// Drawing elements as a whole: their corner and end points taken over as
// survey points of the current surface (relief-ehol), and survey points and
// lines erased with the triangulation of their surface (relief-elösch).
#pragma once

#include <cstdint>

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// Appends a point to the surface's array (made when there is none): the
// element id is counter + 1 and the counter advances; an integer number.
// Nothing without a surface.
void add_point_record(DtmSurface* surface, std::uint32_t& counter, std::int32_t number, double x, double y,
                      double z, std::uint32_t code, bool on_line);

int cmd_take_element_points();  // relief-ehol
int cmd_delete_elements();      // relief-elösch

}  // namespace ov::terrain
