#pragma once

#include <cstddef>
#include <cstdint>

namespace ov::terrain {

// The fuzz entry of the reader: any bytes are read without harm, and what is
// taken writes and reads back the same. False when that fails.
bool color_table_fuzz(const std::uint8_t* data, std::size_t size);

}  // namespace ov::terrain
