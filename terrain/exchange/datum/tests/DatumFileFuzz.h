#pragma once

#include <cstddef>
#include <cstdint>

namespace ov::terrain {

// The fuzz entry: any bytes parsed; false when a limit is broken.
bool datum_file_fuzz(const std::uint8_t* data, std::size_t size);

}  // namespace ov::terrain
