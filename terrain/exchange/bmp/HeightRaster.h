// A height raster as a 24-bit Windows bitmap: the heights of an
// interpolation grid resampled bilinearly to the pixels, each pixel
// coloured by a continuous gradient through colour steps (black below the
// lowest, white above the highest), and the bytes of the file: a 54-byte
// header, then rows of ((3 W + 3) / 4) 4 bytes, blue, green, red, the first
// stored row being the bottom one. Knows no host.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace ov::terrain {

// Heights at grid points, row after row from row 0.
struct HeightGrid {
  int columns = 0;
  int rows = 0;
  std::vector<double> heights;
  double at(int column, int row) const {
    return heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                   static_cast<std::size_t>(column)];
  }
};

// One entry of the gradient: the step's position between the lowest (0)
// and highest (1) height and its colour.
struct GradientEntry {
  double position = 0.0;
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// The entry of a step: its position (0 when not above low, 1 when not below
// high) and the colour's parts (0 to 1) times 255, truncated.
GradientEntry gradient_entry(double height, double low, double high, const double rgb[3]);

std::size_t bitmap_stride(int width);
// The whole file's size in bytes, header included; the header's size
// fields hold 32 bits, so a larger file cannot be written.
std::uint64_t bitmap_file_size(int width, int height);
inline constexpr std::uint64_t kLargestBitmapFile = 0xFFFFFFFFu;
std::array<std::uint8_t, 54> bitmap_header(int width, int height);

// Computes the pixel rows (row 0 first: the grid's row 0 edge) and hands
// each, stride bytes long, to the sink; stops when the sink answers false
// and answers false then. A size of 1 samples the first grid line.
bool render_height_bitmap(int width, int height, const HeightGrid& grid, double low, double high,
                          const std::vector<GradientEntry>& table,
                          const std::function<bool(const std::uint8_t*, std::size_t)>& sink);

}  // namespace ov::terrain
