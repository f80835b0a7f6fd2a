#pragma once

#include <cstddef>
#include <cstdint>

namespace ov::terrain {

// The fuzz entry: the bytes read as one combined file and resolved; true
// unless a resolved triangle or line names a point outside the array.
bool reb_file_fuzz(const std::uint8_t* data, std::size_t size);

}  // namespace ov::terrain
