// The fuzz entries of the tile and zip readers: any bytes read as a tile,
// and as a zipped tile, with every result checked against its bounds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ov::terrain {

bool srtm_tile_fuzz(const std::uint8_t* bytes, std::size_t size);
bool srtm_zip_fuzz(const std::uint8_t* bytes, std::size_t size);

}  // namespace ov::terrain
