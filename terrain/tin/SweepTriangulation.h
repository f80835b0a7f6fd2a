// The sweep that turns points into a Delaunay TIN, and its variant that
// triangulates the polygon on one side of a breakline segment.
//
// Large scattered sets are triangulated by insertion in spatial order (see
// SpatialInsertion.h) where their Delaunay triangulation is unique, else by
// the radial sweep (see RadialSweep.h); the sweep by rows below takes small
// sets, sets whose points mostly lie in rows of equal y (grids, where it is
// fastest and keeps its diagonals), and any set the radial sweep cannot
// finish. All give the same TIN wherever the Delaunay triangulation is
// unique.
//
// The points arrive in the order of sort_points_yx. Each point is joined to
// the point before it and to every point of the current hull it can see on
// either side; the new edges are then made Delaunay by flipping the edge
// across from the new point while the point lies strictly inside the circle
// of the triangle beyond; a point on the row of the point before it takes
// over the end of that point's fan in one piece instead, so a row of a grid
// costs its length, not its square. Each point keeps the list of its lower
// neighbours, counter-clockwise around it; the lists then become triangles,
// listed by their topmost corner (corner 0) in ascending order and
// counter-clockwise around it.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "terrain/tin/DtmTriangle.h"

namespace ov::terrain {

class TinLog;

// A point left out of the TIN because the point before it in the sweep has
// the same plan position; `kept` is the point that stands for both.
struct DuplicatePoint {
  DtmPoint* point = nullptr;
  DtmPoint* kept = nullptr;
};

// Which sweep triangulate_points runs.
enum class SweepKind { Chosen, Rows, Radial, Spatial };

// Triangulates the points, which must be in the order of sort_points_yx.
// Fewer than three points, or points on one line, give an empty array.
// Points at the plan position of their predecessor are left out and listed
// in `duplicates` when it is given. No array (with the messages in the log)
// when the points are not in order or the neighbour lists come out
// inconsistent. `kind` chooses the sweep (as described above unless told);
// Radial still falls back to the rows where it cannot finish, Spatial (see
// SpatialInsertion.h) to the radial sweep where the TIN is not unique.
std::optional<DtmTriangleArray> triangulate_points(std::span<DtmPoint* const> points, TinLog& log,
                                                   std::vector<DuplicatePoint>* duplicates = nullptr,
                                                   SweepKind kind = SweepKind::Chosen);

// Triangulates the polygon whose corners are the points in this order (the
// outline of one side of a breakline segment, counter-clockwise). Only the
// clockwise walk of the sweep runs, and the owner of an edge is found from
// the lists. No array for fewer than three points.
std::optional<DtmTriangleArray> triangulate_chain(std::span<DtmPoint* const> chain, TinLog& log);

}  // namespace ov::terrain
