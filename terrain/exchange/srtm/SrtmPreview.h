// The tile's preview picture: every sample one pixel, coloured by height
// along a hypsometric ramp and lightened or darkened by a simple hill
// shading. Works on exactly one tile of samples, whatever the file held.
#pragma once

#include <span>

#include "terrain/exchange/srtm/SrtmTile.h"

namespace ov::terrain {

// The 14 ramp colours (0xRRGGBB) and the 13 height bounds in metres, each
// with its count in front as the colouring takes them.
std::span<const int> srtm_ramp_colours();
std::span<const int> srtm_ramp_bounds();

// Makes room for the picture (3 bytes a sample); 0 when the tile has no data.
int srtm_alloc_image(SrtmTile& tile);
// Colours the picture by height; 0 when a table, the heights or the picture is missing.
int srtm_colour_image(SrtmTile& tile, std::span<const int> colours, std::span<const int> bounds);
// Lightens slopes rising to the east or south and darkens those falling;
// 0 without a picture.
int srtm_hill_shade(SrtmTile& tile, int shift, int strength);

}  // namespace ov::terrain
