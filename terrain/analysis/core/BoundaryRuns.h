// What of a surface lies inside a closed boundary: the boundary cleaned of
// vertices too close to their predecessor, and the runs of a line whose
// vertices lie inside, each with the id it is written under.
#pragma once

#include <functional>
#include <vector>

#include "terrain/profiles/core/StationVertex.h"
#include "terrain/tin/DtmLine.h"

namespace ov::terrain {

// Removes every vertex whose plan distance from the vertex kept before it
// is less than the distance; the first vertex stays. The list.
StationVertex* drop_close_vertices(StationVertex* first, double distance);

// A run of consecutive vertices of one line inside the boundary.
struct LineRun {
  std::vector<DtmPoint*> points;
  bool own_id = false;  // written under the line's own id, else a new one
  bool closed = false;  // a closed line wholly inside
};

// The runs of the line in the order they are written. A run ended by a
// vertex outside takes a new id; the run still open when the walk ends
// keeps the line's id. On a closed line that run goes on across the ring's
// start into the first run, joined as one open run (the line has no edge
// between their far ends). Runs of fewer than two vertices make no line.
std::vector<LineRun> line_runs(const DtmLine& line, const std::function<bool(const DtmPoint&)>& inside);

}  // namespace ov::terrain
