// Whether a plan point lies in a ring of stationed vertices: the even-odd
// test the earth bodies use to find the survey points under a body's
// outline, with points on the outline counted as inside.
#pragma once

#include "terrain/profiles/core/StationVertex.h"

namespace ov::terrain {

// How close to a ring edge or vertex a point counts as on it.
inline constexpr double kRingTolerance = 1e-7;

// 1 when the plan point (x, y) lies inside the ring or within 1e-7 of one
// of its edges or vertices, 0 outside. The ring may also be an open list:
// its last vertex then joins its first. No ring counts every point as
// inside. A point beyond the box of min and max (x and y each) is outside
// without a look at the ring; a null box is no limit.
int point_in_polygon(const double point[2], const StationVertex* ring, const double min[2],
                     const double max[2]);

}  // namespace ov::terrain
