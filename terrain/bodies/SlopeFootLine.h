// The foot line of an embankment along a polyline, as the commands use it:
// the geometry of bodies/core/FootLine with the terrain loaded and what it
// logs shown on the host.
#pragma once

#include "terrain/bodies/core/FootLine.h"

namespace ov::terrain {

// prepare_slope_line with its alert shown.
VertexList prepare_slope_line(const StationVertex* first, double step, double turn_limit, int turn_mode,
                              bool closed);

// Loads the terrain's points, triangles and hull and builds the foot line
// of the prepared line on the side (slope_foot_line_on_tin), showing its
// messages, alerts and vectors. Null without a terrain.
VertexList slope_foot_line(DtmSurface* terrain, const StationVertex* prepared, const FootLineAngles& angles,
                           int side, bool closed);

}  // namespace ov::terrain
