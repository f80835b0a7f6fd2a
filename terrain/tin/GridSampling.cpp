#include "terrain/tin/GridSampling.h"

#include <cmath>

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

std::vector<GridSample> sample_grid(const DtmHull& hull, double x0, double y0, double dx, double dy,
                                    GridSize size) {
  std::vector<GridSample> samples;
  const DtmTriangle* hint = nullptr;
  for (int i = 0; i < size.nx; ++i) {
    const double x = x0 + i * dx;
    for (int j = 0; j < size.ny; ++j) {
      const double y = y0 + j * dy;
      DtmTriangle* t = find_triangle(hull, x, y, hint);
      if (!t) continue;
      hint = t;
      double z = 0;
      if (triangle_height(*t, x, y, z)) samples.push_back({x, y, z});
    }
  }
  return samples;
}

}  // namespace ov::terrain
