// Reading a stored surface's triangles and the hull of its TIN.
#pragma once

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

bool read_triangles(DtmSurface& surface);
// The hull of the TIN, clockwise from its head; null without triangles.
const DtmHull* build_hull(DtmSurface& surface);

}  // namespace ov::terrain
