// A surface's breaklines against a body's outline: cut where they cross
// it (the crossed segment leaves the line, which may split in two), and
// dropped when a vertex's point has been removed from the surface.
#pragma once

#include <array>
#include <vector>

#include "terrain/profiles/core/StationVertex.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// The points of a cutting ring, the last joining the first.
using CutRing = std::vector<std::array<double, 3>>;

// The cutting ring of an outline: its vertices backwards from the first,
// which comes twice (at both ends).
CutRing copy_to_cut_ring(const StationVertex* first);

// Every breakline segment (a closed line's closing one included) that
// crosses a segment of the ring strictly inside both leaves its line: the
// polyline is made again without it, the part before replaces the line
// (" Linienanfang gestutzt"), or the part after (" Linienende gestutzt",
// and the rest is examined again), or both parts become two lines
// (" Segment herausgebrochen"; the second is examined next). A line of
// which nothing is left goes. The boundary is not cut.
void trim_breaklines_at_ring(DtmSurface& surface, const CutRing& ring);
void trim_breaklines_at_outline(DtmSurface& surface, const StationVertex* outline);

// Cuts a body's outline into the terrain: the breaklines are cut at the
// outline (when the surface has any), then every point inside or on it
// leaves the surface. The number of points removed.
int cut_into_terrain(DtmSurface& terrain, const StationVertex* outline);

// Takes from the surface's lines the vertices whose points are no longer
// among the surface's points (a vertex without a point counts as such).
// What is left of a line in runs of two vertices or more stays, each run an
// open line of its own ("\nBruchlinie im Damm gekürzt"); a line with no
// such run goes ("\nBruchlinie im Damm entfernt"). The boundary stays one
// ring of the vertices it keeps ("\nUmring im Damm gekürzt") while three
// are left. A line the drawing refuses to make again stays as it was.
// Nothing without points or lines.
void remove_orphan_breaklines(DtmSurface& surface);

// The plan ring of the surface's boundary as it stands (its vertices'
// points); empty for a surface without one.
CutRing boundary_ring(const DtmSurface& surface);

// Gives the body's outline (a ring) a vertex wherever it crosses the ring
// strictly inside a segment of both, z along the outline; the crossings
// added, each also put into `ring` between the ends of the segment it lies
// on, so that both rings share them exactly.
int insert_ring_crossings(StationVertex* outline, CutRing& ring);

// Routes the boundary around what the outline adds to the surface: the new
// boundary is the outline of the area inside the old ring or inside the
// body's outline, running along the old boundary where it lies outside the
// body and along the outline where that lies outside the old boundary; both
// rings must share their crossings (insert_ring_crossings) and every vertex
// of the new ring must be a point of the surface. The surface's boundary
// line is written anew; nothing changes where the rings do not cross or the
// route cannot be followed. True when the boundary was routed.
bool route_boundary_around_outline(DtmSurface& surface, const CutRing& old_ring,
                                   const StationVertex* outline);

}  // namespace ov::terrain
