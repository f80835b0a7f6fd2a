// Reading a stored surface's survey points and the texts of their numbers.
#pragma once

#include <string>
#include <vector>

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

bool read_points(DtmSurface& surface);
// Links each point to its number TEXT; the number of linked texts.
int read_point_numbers(DtmPointArray& points, const std::string& layer);

// A copy of the points sorted by element id for lookups by id; the
// surface's array keeps its y/x order.
std::vector<DtmPoint*> points_by_id(const DtmPointArray& points);

}  // namespace ov::terrain
