#pragma once

#include <cstddef>
#include <cstdint>

namespace ov::terrain {

// The fuzz entry: reads the bytes as a surface file and, when that works,
// writes the surface and reads the result, which must give the same bytes
// when written again. False only when that fails: a fault of this code.
bool surface_file_fuzz(const std::uint8_t* data, std::size_t size);

}  // namespace ov::terrain
