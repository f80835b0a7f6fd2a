// Vertex-list helpers of the polyline tools that the earthworks and the
// bodies share: vertices at every multiple of a step, a list resampled at a
// step, and a list whose long segments are halved until they fit a step.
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

// True for a list whose last vertex links back to the first (a ring).
bool is_ring(const StationVertex* first);

// The most vertices a split may make: a step far below the line's length
// would otherwise take all memory.
inline constexpr double kMaxSplitVertices = 1e6;

// How many vertices split_long_segments(step, first) makes, counted before
// any is made (a double: it may be far beyond any list; infinite for a
// length that is no number).
double split_vertex_count(double step, const StationVertex* first);

// A copy of the list with running stations (plan chords, arcs by their
// length); with a positive step every segment longer than the step is
// halved until no piece is: straight ones at the midpoint in x, y and z,
// arcs at their arc midpoint with the bulge of the half arc. A ring gives a
// ring whose first vertex carries the whole length as station. Null for no
// list, and for a step that would make more than kMaxSplitVertices.
VertexList split_long_segments(double step, const StationVertex* first);

}  // namespace ov::terrain
