// Whether a straight sight line between two eyes above a terrain section
// stays clear of it.
#pragma once

#include "terrain/profiles/core/StationVertex.h"

namespace ov::terrain {

struct SightBlock {
  double station = 0.0;  // where the terrain first rises above the line
  double terrain = 0.0;
  double sight = 0.0;  // the line's height there
};

// Walks the section (its first vertex under the start eye, its last under
// the end eye, every crossing of a terrain edge between them) and answers
// true when the line from ha above the first vertex to he above the last one
// runs below the terrain at some vertex, with the first such place. A line
// exactly at terrain height is clear. A section without length has the
// start eye's height all along.
bool sight_line_blocked(const StationVertex* section, double ha, double he, SightBlock* block = nullptr);

}  // namespace ov::terrain
