// Surfaces for the earthworks tests: points on a grid or at random over a
// square (corners included), heights from a function, triangulated in
// memory with element ids 1 to n.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain::testing {

using HeightFunction = std::function<double(double x, double y)>;

// (n + 1) x (n + 1) points over [x0, x0 + size] x [y0, y0 + size].
std::unique_ptr<DtmSurface> grid_surface(int n, double size, const HeightFunction& height, double x0 = 0.0,
                                         double y0 = 0.0);
// The four corners and `count` random points over [0, size] x [0, size].
std::unique_ptr<DtmSurface> random_surface(std::size_t count, double size, const HeightFunction& height,
                                           std::uint32_t seed);

// Sum over the triangles of plan area times mean corner height: the volume
// under the surface down to height 0.
double volume_under(const DtmSurface& surface);
// Sum of the triangles' plan areas.
double tin_area(const DtmSurface& surface);

}  // namespace ov::terrain::testing
