// Carrying the edge of a raised or sunken area to the terrain:
// relief-bschnitt cuts the slopes of an embankment surface's boundary with
// a base surface and draws the cut lines; relief-plateau builds the slope
// of a closed 3D polyline outward to the current surface and takes plateau
// and foot line into it.
#pragma once

#include <vector>

#include "terrain/bodies/core/EmbankmentIntersection.h"

namespace ov::terrain {

// relief-bschnitt. 0.
int cmd_intersect_embankment();
// relief-plateau. 0.
int cmd_plateau();

// The values relief-plateau keeps while the module is loaded.
struct PlateauValues {
  double slope_angle = 0.7853981633974483;
  double segment_length = 5.0;
  double segment_angle = 0.39269908169872414;
};
PlateauValues& plateau_values();

// Writes one cut line as a 3D polyline on the current layer (closed where
// its end meets its start) and prints its vertices.
void draw_cut_polyline(const std::vector<Vec3>& points);

}  // namespace ov::terrain
