#include "terrain/tin/GridSampling.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {

std::optional<GridSize> grid_size(double width, double height, double dx, double dy, std::string& reason) {
  if (!(dx > 0) || !(dy > 0)) {
    reason = "\nDer Rasterabstand muss größer als 0 sein.";
    return std::nullopt;
  }
  const double nx = std::floor(width / dx) + 1;
  const double ny = std::floor(height / dy) + 1;
  if (!(nx * ny <= kMaxGridPoints)) {
    reason = "\nZu viele Rasterpunkte: höchstens 25000000 Punkte.";
    return std::nullopt;
  }
  return GridSize{static_cast<int>(nx), static_cast<int>(ny)};
}

void for_each_grid_sample(const DtmHull& hull, double x0, double y0, double dx, double dy, GridSize size,
                          const std::function<void(const GridSample&)>& take) {
  if (size.nx <= 0 || size.ny <= 0) return;
  const auto nx = static_cast<std::size_t>(size.nx);
  const auto ny = static_cast<std::size_t>(size.ny);
  // The heights by grid point, in making order (i * ny + j).
  std::vector<double> heights(nx * ny);
  std::vector<std::uint8_t> on_tin(nx * ny);
  // The walk goes along the rows, forth and back in turn: each search starts
  // one step from the point before, and a row meets the triangles the row
  // before left in the cache. A TIN's records lie largely in the order of y
  // (as its points were swept or inserted), so along a row they lie close
  // together, where a column would take each step far away. The triangle
  // found does not depend on where the search starts, so the heights are
  // those the making order would find.
  const DtmTriangle* hint = nullptr;
  for (int j = 0; j < size.ny; ++j) {
    const double y = y0 + j * dy;
    const bool back = j % 2 == 1;
    for (int k = 0; k < size.nx; ++k) {
      const int i = back ? size.nx - 1 - k : k;
      const double x = x0 + i * dx;
      DtmTriangle* t = find_triangle(hull, x, y, hint);
      if (!t) continue;
      hint = t;
      const std::size_t at = static_cast<std::size_t>(i) * ny + static_cast<std::size_t>(j);
      if (triangle_height(*t, x, y, heights[at])) on_tin[at] = 1;
    }
  }
  for (int i = 0; i < size.nx; ++i) {
    const double x = x0 + i * dx;
    for (int j = 0; j < size.ny; ++j) {
      const std::size_t at = static_cast<std::size_t>(i) * ny + static_cast<std::size_t>(j);
      if (on_tin[at]) take({x, y0 + j * dy, heights[at]});
    }
  }
}

std::vector<GridSample> sample_grid(const DtmHull& hull, double x0, double y0, double dx, double dy,
                                    GridSize size) {
  std::vector<GridSample> samples;
  for_each_grid_sample(hull, x0, y0, dx, dy, size, [&](const GridSample& s) { samples.push_back(s); });
  return samples;
}

}  // namespace ov::terrain
