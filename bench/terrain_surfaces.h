// Random TINs for the terrain benchmarks: the four corners of the 1000 by
// 1000 square and uniform random points, heights from a function,
// triangulated with numbered triangles and a hull.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "terrain/tin/DtmSurface.h"

namespace ov::bench {

using HeightFunction = double (*)(double x, double y);

// About 2 * points triangles.
std::unique_ptr<terrain::DtmSurface> random_tin(std::size_t points, std::uint32_t seed,
                                                HeightFunction height);

}  // namespace ov::bench
