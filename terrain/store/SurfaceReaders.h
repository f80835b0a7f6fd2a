// Reading a stored surface's entities into its records on demand: the load
// that reads the parts a command asks for, each part by its reader
// (PointReaders.h, LineReaders.h, TriangleReaders.h).
#pragma once

#include <cstdint>

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// Makes the requested parts (DtmLoadFlag bits) available and answers the
// requested parts that are present. Null surface: the surface dialog runs
// first and the current surface is used.
std::uint32_t load_surface_data(DtmSurface* surface, std::uint32_t flags);

}  // namespace ov::terrain
