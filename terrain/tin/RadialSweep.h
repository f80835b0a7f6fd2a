// The triangulation of large scattered point sets. The points join in the
// order of their distance from a centre inside the set, so the hull grows
// round and each new point meets only a few short hull edges; every new
// triangle is made Delaunay by flips at once. (The sweep by rows keeps a flat
// hull above the rows, under which long thin triangles are made and flipped
// again and again.) The result is the same TIN the sweep by rows makes
// wherever the Delaunay triangulation is unique, in the same order.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "terrain/tin/DtmTriangle.h"
#include "terrain/tin/PlanPoints.h"

namespace ov::terrain {

// The memory a radial triangulation works in and leaves its triangles in:
// room for every triangle a triangulation of the points can have and for
// the sweep's working arrays. The points' plan positions are made at its
// end, so their pages serve the triangles again instead of a block of
// their own (untouched, the rest of the room costs no memory).
class RadialBlock {
 public:
  // Whether a set of this many points fits the sweep's numbering (beyond a
  // quarter of a billion points the sweep by rows takes the set).
  static bool takes(std::size_t points);

  // The plan positions of the points (in the order of sort_points_yx), in
  // a new block.
  explicit RadialBlock(std::span<DtmPoint* const> points);

  std::span<const PlanPoint> plan() const { return plan_; }
  // The block as an array of triangles to be written anew, for the sweep
  // by rows once its positions are read: the pages they took serve the
  // triangles instead of a fresh block's.
  DtmTriangleArray release() && {
    plan_ = {};
    return std::move(storage_);
  }

 private:
  friend std::optional<DtmTriangleArray> radial_triangulation(RadialBlock block,
                                                              const std::vector<bool>& left_out,
                                                              std::span<DtmPoint* const> corners);
  friend std::optional<DtmTriangleArray> spatial_triangulation(std::optional<RadialBlock>& block,
                                                               const std::vector<bool>& left_out,
                                                               std::span<DtmPoint* const> corners);

  DtmTriangleArray storage_;
  std::span<PlanPoint> plan_;
};

// Triangulates the block's plan positions (those flagged in `left_out`
// taking no part); `corners` are the point records of the same positions.
// The sweep overwrites the positions once it has its own copy. The
// triangles are listed by their topmost corner (corner 0) in ascending
// order and counter-clockwise around it, linked to their neighbours. An
// empty array for fewer than three points or points on one line. No array
// when the sweep meets a point it cannot join (one inside the hull, which
// rounding in the order by distance can make), when its TIN fails the
// check of covers_hull, or for a coordinate beyond 1e100 in size: the
// caller then triangulates another way.
std::optional<DtmTriangleArray> radial_triangulation(RadialBlock block, const std::vector<bool>& left_out,
                                                     std::span<DtmPoint* const> corners);

}  // namespace ov::terrain
