/*
 * Draws the dialog's pictures in memory, pixel by pixel, and registers them as resources of the
 * module. Each picture starts as a magenta field from blank, and pixel then sets the visible
 * parts. The order of drawing matters only where shapes overlap, since a later colour replaces an
 * earlier one.
 */
#include "roofoptions/TileCraftPictures.h"

#include <cstdlib>

#include "platform/mfc/Resources.h"

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRoofRed = RGB(190, 40, 20);
constexpr COLORREF kLayerBlue = RGB(40, 90, 200);

ov::mfc::ResourceImage blank(int width, int height) {
  ov::mfc::ResourceImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kMagenta);
  return image;
}

void pixel(ov::mfc::ResourceImage& image, int x, int y, COLORREF colour) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
               static_cast<std::size_t>(x)] = colour;
}

// A gable roof: two slopes meeting at the ridge, hatched.
ov::mfc::ResourceImage dialogIcon() {
  ov::mfc::ResourceImage image = blank(32, 32);
  // Row y = 4 stays empty (x from 16 to 15), y = 5 sets 15 and 16, and y = 27 asks for -7 to 38,
  // which pixel cuts to 0 to 31.
  for (int y = 4; y < 28; ++y)
    for (int x = 16 - (y - 4); x <= 15 + (y - 4); ++x)
      pixel(image, x, y, (x + y) % 4 == 0 ? kBlack : kRoofRed);
  return image;
}

// Image 0: a measuring arrow between two ticks; image 1: three stacked layers.
ov::mfc::ResourceImage buttonStrip() {
  ov::mfc::ResourceImage image = blank(32, 16);
  for (int x = 2; x <= 13; ++x) pixel(image, x, 8, kBlack);
  for (int y = 4; y <= 12; ++y) {
    pixel(image, 1, y, kBlack);
    pixel(image, 14, y, kBlack);
  }
  for (int d = 1; d <= 3; ++d) {
    pixel(image, 2 + d, 8 - d, kBlack);
    pixel(image, 2 + d, 8 + d, kBlack);
    pixel(image, 13 - d, 8 - d, kBlack);
    pixel(image, 13 - d, 8 + d, kBlack);
  }
  // Each layer lies four rows lower and one pixel further right; the third ends at x = 31, the
  // strip's last column.
  for (int layer = 0; layer < 3; ++layer)
    for (int x = 18; x <= 29; ++x)
      for (int y = 3 + 4 * layer; y <= 4 + 4 * layer; ++y) pixel(image, x + layer, y, kLayerBlue);
  return image;
}

}  // namespace

void registerTileCraftPictures(HINSTANCE module) {
  ov::mfc::setIconResource(7002, dialogIcon(), module);
  ov::mfc::setBitmapResource(7003, buttonStrip(), module);
}
