// Raster points over a rectangle and the triangles under them: the plan
// positions of a grid of nu points per row and nv rows, and each point's
// triangle found by walking from its neighbour's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

struct GridPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// nu * nv when both are at least 1 and the grid can be held (no more points
// than a drawing could take as vertices); none, with the reason, otherwise.
std::optional<std::size_t> grid_point_count(long long nu, long long nv, std::string& reason);

// Point i of the row from s to e, of nu points (a row of one point lies at
// its end e).
GridPoint grid_row_point(const GridPoint& s, const GridPoint& e, int i, int nu);
// The start (or end) of row j of nv between the base corner a and the
// opposite corner b; a single row lies on the base line.
GridPoint grid_row_end(const GridPoint& a, const GridPoint& b, int j, int nv);

// The triangle under each point (null off the TIN), each search starting
// from the previous point's triangle. None when `interrupted` says so; it
// is asked once per point.
std::optional<std::vector<const DtmTriangle*>> locate_grid_points(const DtmHull& hull,
                                                                  const std::vector<GridPoint>& grid,
                                                                  const std::function<bool()>& interrupted);

// The point numbers of a grid: 0 where no triangle lies under the point,
// else its running number 1, 2, ... in grid order (the index of its vertex
// in a polyface mesh).
std::vector<std::uint32_t> grid_vertex_numbers(const std::vector<const DtmTriangle*>& triangles);

}  // namespace ov::terrain
