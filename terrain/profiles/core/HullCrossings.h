// The points where a stationed line crosses the hull of a TIN, inserted
// into its vertex list before the line is walked through the triangles:
// they carry a triangle of the surface already, so that the walk can start
// again where the line re-enters, and their kind says whether the line
// enters (4), leaves (8) or touches (12) the surface there.
#pragma once

#include "terrain/profiles/core/StationVertex.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// Inserts the crossings of every segment of the list with every hull edge,
// in order along each segment; a source vertex on the hull gets its kind
// raised by 4, 8 or 12 and the hull edge's triangle instead. Arcs are split
// with bulges that keep their pieces on the arc.
void insert_hull_crossings(StationVertex* first, const DtmHull& hull);

}  // namespace ov::terrain
