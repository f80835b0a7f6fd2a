/*
 * Turns the heights of one tile into an RGB picture in three steps that share tile.image: room is
 * made, the pixels are coloured by height, and a hill shading is laid over the colours. The order
 * matters, because colouring overwrites every pixel and would wipe out an earlier shading. Each
 * step returns 0 when what it needs from the step before is missing. Progress goes out through the
 * tile.
 */
#include "terrain/exchange/srtm/SrtmPreview.h"

#include <algorithm>
#include <array>

namespace ov::terrain {
namespace {

constexpr std::array<int, 15> kColours = {14,       0x4040C0, 0x406AC0, 0x40C0BE, 0x40C05E,
                                          0x4CC040, 0x97C040, 0xC0B540, 0xC09140, 0xC08240,
                                          0xE3831D, 0xE0D0B8, 0xE1DAD1, 0xCCCCCC, 0xEEEEEE};
constexpr std::array<int, 14> kBounds = {13,  -1000, -30, -1,   10,   50,   100,
                                         200, 400,   800, 1600, 6400, 9000, 18000};

int channel(int colour, int shift) { return (colour >> shift) & 0xFF; }

}  // namespace

std::span<const int> srtm_ramp_colours() { return kColours; }
std::span<const int> srtm_ramp_bounds() { return kBounds; }

// An earlier picture is thrown away first, so a tile without heights ends up with no picture. The
// new one starts black.
int srtm_alloc_image(SrtmTile& tile) {
  tile.image.clear();
  if (!tile.has_heights()) return 0;
  tile.image.assign(static_cast<std::size_t>(kSrtmSamples) * 3, 0);
  return 1;
}

int srtm_colour_image(SrtmTile& tile, std::span<const int> colours, std::span<const int> bounds) {
  if (colours.empty() || bounds.empty() || !tile.has_heights() || tile.image.empty()) return 0;
  // Slot 0 holds the count. It is limited to what the span really contains, so a count that is too
  // large cannot lead past the table.
  const int colourCount = std::min<int>(colours[0], static_cast<int>(colours.size()) - 1);
  const int boundCount = std::min<int>(bounds[0], static_cast<int>(bounds.size()) - 1);
  // Intervals k run from bound k to bound k + 1 and blend colours k and k + 1.
  const int intervals = std::min(boundCount - 1, colourCount - 1);
  if (intervals < 1) return 0;
  std::array<double, 32> bound{};
  for (int k = 0; k <= intervals && k < 32; ++k) bound[k] = bounds[1 + k];

  std::uint8_t* pixel = tile.image.data();
  for (std::int16_t sample : tile.heights) {
    const double h = sample;
    // Height 75 lies between the bounds 50 and 100, so k is 4 and t is 0.5. Red then blends 0x4C
    // and 0x97, 76 and 151, to 113. The search stops at the last interval at the latest, so k + 1
    // stays within the bounds in use.
    int k = 0;
    while (k < intervals - 1 && !(bound[k] <= h && h < bound[k + 1])) ++k;
    const double t = (h - bound[k]) / (bound[k + 1] - bound[k]);
    const int low = colours[1 + k];
    const int high = colours[2 + k];
    for (int shift : {16, 8, 0})
      *pixel++ = static_cast<std::uint8_t>(
          static_cast<int>((1.0 - t) * channel(low, shift) + t * channel(high, shift)));
  }
  tile.report(100);
  return 1;
}

int srtm_hill_shade(SrtmTile& tile, int shift, int strength) {
  if (tile.image.empty()) return 0;
  // Strength 0 leaves the colours as they are and still counts as success.
  if (strength == 0) return 1;
  tile.shade.assign(static_cast<std::size_t>(kSrtmSamples), 0);
  // Clamped because shifting an int by a negative amount or by its full width is undefined.
  const int divisor = 1 << std::clamp(shift, 0, 30);
  for (int r = 0; r < kSrtmSide; ++r) {
    // Below the southern row lies nothing: that row has no southern slope.
    const int south = r + 1 < kSrtmSide ? r + 1 : r;
    for (int c = 0; c < kSrtmSide; ++c) {
      const int h = tile.sample(r, c);
      // East of the last column the first sample of the next row, as the
      // samples lie in the file; the last sample of the tile has no east.
      const std::size_t index = static_cast<std::size_t>(r) * kSrtmSide + c;
      const int east = index + 1 < tile.heights.size() ? tile.heights[index + 1] : h;
      // With a height of 100, 140 to the east, 120 to the south and a shift of 1, this is (40 +
      // 20) / 2 = 30.
      const int g = ((east - h) + (tile.sample(south, c) - h)) / divisor;
      // A steep slope keeps its direction: clamped, not wrapped into a byte.
      tile.shade[index] = static_cast<std::uint8_t>(static_cast<std::int8_t>(std::clamp(g, -128, 127)));
    }
  }
  tile.report(50);
  const double factor = strength / 20.0;
  std::uint8_t* pixel = tile.image.data();
  for (std::uint8_t byte : tile.shade) {
    // The byte is read back as signed, so falling slopes darken. At strength 10 the factor is 0.5
    // and a slope value of 30 adds 15.
    const int d = static_cast<int>(static_cast<std::int8_t>(byte) * factor);
    const int highest = std::max({pixel[0], pixel[1], pixel[2]});
    const int lowest = std::min({pixel[0], pixel[1], pixel[2]});
    // One amount goes on all three channels, which keeps their differences. If any channel would
    // leave the byte range, the whole pixel turns white or black instead.
    if (highest + d >= 256) {
      pixel[0] = pixel[1] = pixel[2] = 255;
    } else if (lowest + d >= 0) {
      for (int i = 0; i < 3; ++i) pixel[i] = static_cast<std::uint8_t>(pixel[i] + d);
    } else {
      pixel[0] = pixel[1] = pixel[2] = 0;
    }
    pixel += 3;
  }
  tile.shade.clear();
  // clear() alone would keep the memory reserved.
  tile.shade.shrink_to_fit();
  tile.report(100);
  return 1;
}

}  // namespace ov::terrain
