// relief-ucopy: a new surface from the part of the current surface inside
// a closed polyline. The points and line runs inside are copied; the
// polyline, draped on the TIN, becomes the new surface's boundary.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terrain/tin/DtmPoint.h"

namespace ov::terrain {

// A 3D polyline of a surface on the layer: colour and DTM0001 kind as
// given, the id, one vertex per point with the point's id. 1, or 0 when
// the host refuses it.
int write_surface_polyline(const std::vector<DtmPoint*>& points, const std::string& layer, bool closed,
                           std::uint32_t id, int kind);

int cmd_copy_in_boundary();

}  // namespace ov::terrain
