// Vertex-list helpers of the polyline tools that the earthworks share:
// vertices at every multiple of a step, and a list resampled at a step.
#pragma once

#include "terrain/profiles/core/StationVertex.h"

namespace ov::terrain {

// Inserts a vertex at every station 0, step, 2 step, ... that falls
// strictly inside a segment; arcs are split on their circle with bulges
// that keep both pieces on it. Answers the list; null for no list or a step
// of 0 or less.
StationVertex* insert_station_vertices(double step, StationVertex* first);

// A new linear list with a vertex every step along the line (arcs by their
// length) and one at its end; tangents point to the next vertex. A ring is
// walked once round, its closing segment included. Null for no list or a
// step of 0 or less.
VertexList resample_vertex_list(double step, const StationVertex* first);

}  // namespace ov::terrain
