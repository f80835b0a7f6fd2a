// Drawing a picture of red, green and blue bytes (rows top-down) stretched
// into a rectangle of a device, through a device-independent bitmap.
#pragma once

#include <cstdint>

class CDC;
class CPalette;

namespace ov::terrain {

// 1 when drawn; 0 without pixels or when the device cannot take the bitmap
// or stretch it.
int draw_rgb_image(CDC* dc, const std::uint8_t* rgb, int width, int height, int x, int y, int targetWidth,
                   int targetHeight, CPalette* palette);

}  // namespace ov::terrain
