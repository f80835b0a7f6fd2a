// Whether a plan point lies inside a surface's hull ring, its edges and
// corners counting as inside: the test that decides which points of a base
// surface a merged surface replaces.
#pragma once

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// The plan bounding box of the ring's points (1e34 / -1e34 for an empty
// ring); 1.
int hull_bounds(const DtmHull& hull, double min[2], double max[2]);

// 1 when the plan point lies inside the ring or on it (within 1e-7), else
// 0; 0 for an empty ring. min and max are the ring's box.
int point_in_hull(const double point[2], const DtmHull& hull, const double min[2], const double max[2]);

}  // namespace ov::terrain
