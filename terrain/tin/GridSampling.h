// Sampling a TIN on a regular grid: the heights of the grid points that lie
// on the TIN, in making order (along x outer, along y inner), each found in
// the triangle a search from the hull finds.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// More grid points than this are refused: each becomes an entity.
inline constexpr double kMaxGridPoints = 25'000'000.0;

struct GridSize {
  int nx = 0;
  int ny = 0;
};

// nx = (max x - min x)/dx + 1 and ny likewise, cut towards zero; none, with
// the reason, for a spacing of 0 or less (or not a number) and for a grid
// of more than kMaxGridPoints points.
std::optional<GridSize> grid_size(double width, double height, double dx, double dy, std::string& reason);

struct GridSample {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// The points (x0 + i dx, y0 + j dy) for i < nx (outer) and j < ny (inner)
// that lie in a triangle of the TIN with a height there, given to `take` one
// by one in that order (the search itself goes its own way). The hull is
// that of the triangles.
void for_each_grid_sample(const DtmTriangleArray& triangles, const DtmHull& hull, double x0, double y0,
                          double dx, double dy, GridSize size,
                          const std::function<void(const GridSample&)>& take);
// The same points as a list.
std::vector<GridSample> sample_grid(const DtmTriangleArray& triangles, const DtmHull& hull, double x0,
                                    double y0, double dx, double dy, GridSize size);

}  // namespace ov::terrain
