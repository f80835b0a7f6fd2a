// The triangulation of large scattered point sets by insertion in spatial
// order: the points join in the order of a Hilbert curve over their extent
// (one in sixteen in a first round, the rest in a second), so each is found
// by a short walk from the triangle made for the point before it, and the
// triangles it splits and flips lie in memory the point before it has just
// used. (The radial sweep's points join by distance from a centre, at
// random places on the hull ring, and each of its circle tests waits for
// memory outside the cache.) Each point splits the triangle it lies in, and
// the new triangles are made Delaunay by flips with the exact predicates.
//
// Its TIN is taken only where the Delaunay triangulation is unique: no
// circle test met four points on one circle and no three points of the
// hull lie on one line. Elsewhere the radial sweep decides the diagonals,
// as it always did.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "terrain/tin/DtmTriangle.h"
#include "terrain/tin/RadialSweep.h"

namespace ov::terrain {

// The place of the cell (x, y) of a 65536 by 65536 grid along a Hilbert
// curve through all its cells: cells one step apart on the curve share a
// side.
std::uint32_t hilbert_index(std::uint32_t x, std::uint32_t y);

// Triangulates the block's plan positions (those flagged in `left_out`
// taking no part; `corners` are the point records of the same positions)
// into the block's triangles, listed as radial_triangulation lists them.
// An empty array for fewer than three points or points on one line. No
// array when the Delaunay triangulation of the points is not unique, when
// a point lies on an edge, or for a coordinate beyond 1e100 in size: the
// block then holds its plan positions again, for the radial sweep. No
// array and no block (its triangles taken) when the TIN fails the check of
// covers_hull: the sweep by rows then decides.
std::optional<DtmTriangleArray> spatial_triangulation(std::optional<RadialBlock>& block,
                                                      const std::vector<bool>& left_out,
                                                      std::span<DtmPoint* const> corners);

}  // namespace ov::terrain
