// Where a slope line from a body's edge meets the terrain: the line through
// a point along a direction in space, tested triangle by triangle while the
// walk follows its plan direction over the TIN.
#pragma once

#include "terrain/tin/DtmTriangle.h"

namespace ov::terrain {

class TinLog;

// 1 when the whole line through the point along the direction (both ways)
// meets the triangle, with the hit point; 0 when it does not, its plan
// direction is zero or it runs parallel to the triangle's section ("\nF54545 "
// in the log then).
int slope_ray_hits_triangle(const DtmTriangle& triangle, const double point[3], const double direction[3],
                            double hit[3], TinLog& log);

// Walks from the start triangle across the edges where the line's plan ray
// leaves each triangle until one triangle holds the hit: 1 with the hit and,
// when asked, its triangle; 0 for no start triangle, a zero direction, a
// walk that reaches the hull or meets a triangle twice (damaged links).
int slope_ray_to_tin(const double point[3], const double direction[3], DtmTriangle* start, double hit[3],
                     DtmTriangle** hit_triangle, TinLog& log);

}  // namespace ov::terrain
