/*
 * Lays out a raster by linear interpolation, first the ends of a row and then the points along it,
 * finds the triangle under each point and numbers the points that have one.
 */
#include "terrain/analysis/core/GridLocation.h"

#include "terrain/tin/GridSampling.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {

std::optional<std::size_t> grid_point_count(long long nu, long long nv, std::string& reason) {
  if (nu < 1 || nv < 1) {
    reason = "\nStützpunktzahl 0.";
    return std::nullopt;
  }
  // Multiplied as doubles, since the integer product could overflow before the comparison.
  if (static_cast<double>(nu) * static_cast<double>(nv) > kMaxGridPoints) {
    reason = "\nZu viele Rasterpunkte: höchstens 25000000 Punkte.";
    return std::nullopt;
  }
  return static_cast<std::size_t>(nu) * static_cast<std::size_t>(nv);
}

GridPoint grid_row_point(const GridPoint& s, const GridPoint& e, int i, int nu) {
  if (nu <= 1) return {e.x, e.y, 0.0};
  const double fu = nu - 1;
  // The weights meet both ends exactly; with nu = 5, point 1 is 0.75 s + 0.25 e.
  return {((fu - i) / fu) * s.x + (i / fu) * e.x, ((fu - i) / fu) * s.y + (i / fu) * e.y, 0.0};
}

GridPoint grid_row_end(const GridPoint& a, const GridPoint& b, int j, int nv) {
  if (nv <= 1) return {a.x, a.y, 0.0};
  const double fv = nv - 1;
  return {((fv - j) / fv) * a.x + (j / fv) * b.x, ((fv - j) / fv) * a.y + (j / fv) * b.y, 0.0};
}

std::optional<std::vector<const DtmTriangle*>> locate_grid_points(const DtmHull& hull,
                                                                  const std::vector<GridPoint>& grid,
                                                                  const std::function<bool()>& interrupted) {
  std::vector<const DtmTriangle*> found(grid.size(), nullptr);
  const DtmTriangle* hint = nullptr;
  for (std::size_t k = 0; k < grid.size(); ++k) {
    if (interrupted && interrupted()) return std::nullopt;
    const DtmTriangle* t = find_triangle_on_surface(hull, grid[k].x, grid[k].y, hint);
    found[k] = t;
    // A miss keeps the last triangle found, so the search after a gap in the TIN still starts
    // nearby.
    if (t) hint = t;
  }
  return found;
}

std::vector<std::uint32_t> grid_vertex_numbers(const std::vector<const DtmTriangle*>& triangles) {
  std::vector<std::uint32_t> numbers(triangles.size(), 0);
  // Misses use up no number: found, null, found gives 1, 0, 2.
  std::uint32_t numbered = 0;
  for (std::size_t k = 0; k < triangles.size(); ++k)
    if (triangles[k]) numbers[k] = ++numbered;
  return numbers;
}

}  // namespace ov::terrain
