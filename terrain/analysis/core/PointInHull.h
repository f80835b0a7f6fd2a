// Whether a plan point lies inside a surface's hull ring, its edges and
// corners counting as inside: the test that decides which points of a base
// surface a merged surface replaces; and the hull edge a point lies on.
#pragma once

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// The plan bounding box of the ring's points (1e34 / -1e34 for an empty
// ring); 1.
int hull_bounds(const DtmHull& hull, double min[2], double max[2]);

// 1 when the plan point lies inside the ring or on it (within 1e-7), else
// 0; 0 for an empty ring. min and max are the ring's box.
int point_in_hull(const double point[2], const DtmHull& hull, const double min[2], const double max[2]);

// The node whose hull edge (from its point to the next node's) holds the
// plan point within 1e-7, its triangle being the one on that edge; null
// when the point lies on no hull edge.
const DtmHullNode* hull_edge_holding(const DtmHull& hull, double x, double y);

}  // namespace ov::terrain
