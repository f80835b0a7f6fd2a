/*
 * Resamples a grid of heights to pixel rows and colours them, and builds the header that goes in
 * front of those rows. The sample positions are worked out once per column and once per row, then
 * each pixel blends four grid heights and looks up the result in the gradient table. Rows go one
 * at a time through a single reused buffer to the sink, which decides whether to go on.
 */
#include "terrain/exchange/bmp/HeightRaster.h"

#include <cmath>

namespace ov::terrain {
namespace {

void put16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}
void put32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Where a pixel falls between two grid lines: the lower line, the upper
// one (the same at the last line) and the fraction between them.
struct Sample {
  int low = 0;
  int high = 0;
  double fraction = 0.0;
};

std::vector<Sample> samples(int pixels, int lines) {
  std::vector<Sample> result(static_cast<std::size_t>(pixels));
  for (int p = 0; p < pixels; ++p) {
    const double t = pixels > 1 ? static_cast<double>(p) / (pixels - 1) : 0.0;
    const double g = t * (lines - 1);
    Sample& s = result[static_cast<std::size_t>(p)];
    s.low = static_cast<int>(std::floor(g));
    if (s.low < 0) s.low = 0;
    if (s.low > lines - 1) s.low = lines - 1;
    s.high = s.low + 1 < lines ? s.low + 1 : s.low;
    s.fraction = s.high == s.low ? 0.0 : (g - s.low) / (s.high - s.low);
  }
  return result;
}

}  // namespace

GradientEntry gradient_entry(double height, double low, double high, const double rgb[3]) {
  GradientEntry e;
  // The negated tests also catch NaN, which gets position 0.
  if (!(height > low))
    e.position = 0.0;
  else if (!(height < high))
    e.position = 1.0;
  else
    e.position = low < high ? (height - low) / (high - low) : 0.0;
  e.red = static_cast<std::uint8_t>(255.0 * rgb[0]);
  e.green = static_cast<std::uint8_t>(255.0 * rgb[1]);
  e.blue = static_cast<std::uint8_t>(255.0 * rgb[2]);
  return e;
}

// Rounds the row up to a multiple of 4 bytes: width 5 needs 15 and gets 16.
std::size_t bitmap_stride(int width) { return ((3 * static_cast<std::size_t>(width) + 3) / 4) * 4; }

std::uint64_t bitmap_file_size(int width, int height) {
  if (width < 1 || height < 1) return 54;
  return 54 + static_cast<std::uint64_t>(bitmap_stride(width)) * static_cast<std::uint64_t>(height);
}

std::array<std::uint8_t, 54> bitmap_header(int width, int height) {
  std::array<std::uint8_t, 54> h{};
  const auto image = static_cast<std::uint32_t>(bitmap_stride(width) * static_cast<std::size_t>(height));
  h[0] = 'B';
  h[1] = 'M';
  put32(&h[2], 54 + image);
  put32(&h[10], 54);
  put32(&h[14], 40);
  put32(&h[18], static_cast<std::uint32_t>(width));
  // A positive height declares the rows bottom first, so the grid's row 0 ends up at the bottom of
  // the image.
  put32(&h[22], static_cast<std::uint32_t>(height));
  put16(&h[26], 1);
  put16(&h[28], 24);
  put32(&h[34], image);
  return h;
}

bool render_height_bitmap(int width, int height, const HeightGrid& grid, double low, double high,
                          const std::vector<GradientEntry>& table,
                          const std::function<bool(const std::uint8_t*, std::size_t)>& sink) {
  if (width < 1 || height < 1 || grid.columns < 1 || grid.rows < 1) return false;
  const std::vector<Sample> across = samples(width, grid.columns);
  const std::vector<Sample> along = samples(height, grid.rows);
  // The pixel loop writes 3 bytes per pixel, so the padding keeps the zeros set here. A sink that
  // keeps a row must copy it, as the next one overwrites it.
  std::vector<std::uint8_t> row(bitmap_stride(width), 0);
  const std::size_t entries = table.size();
  for (int y = 0; y < height; ++y) {
    const Sample& r = along[static_cast<std::size_t>(y)];
    std::uint8_t* out = row.data();
    for (int x = 0; x < width; ++x, out += 3) {
      const Sample& c = across[static_cast<std::size_t>(x)];
      const double z =
          (1 - r.fraction) *
              ((1 - c.fraction) * grid.at(c.low, r.low) + c.fraction * grid.at(c.high, r.low)) +
          r.fraction * ((1 - c.fraction) * grid.at(c.low, r.high) + c.fraction * grid.at(c.high, r.high));
      if (z < low || entries == 0) {
        out[0] = out[1] = out[2] = 0;
        continue;
      }
      if (z > high) {
        out[0] = out[1] = out[2] = 255;
        continue;
      }
      // If low equals high, u is NaN here; the search then stops at once and the first entry's
      // colour is used.
      const double u = (z - low) / (high - low);
      // Finds the neighbours of u; positions must ascend. For positions 0, 0.5, 1 and u = 0.7 it
      // ends with k0 = 1, k1 = 2, so f is 0.4.
      std::size_t k0 = 0, k1 = 0;
      while (k1 < entries && table[k1].position < u) k0 = k1++;
      // Past the last entry both indexes name it, giving its plain colour.
      if (k1 == entries) k1 = k0;
      const GradientEntry& a = table[k0];
      const GradientEntry& b = table[k1];
      const double f = a.position == b.position ? 0.0 : (u - a.position) / (b.position - a.position);
      out[0] = static_cast<std::uint8_t>((1 - f) * a.blue + f * b.blue);
      out[1] = static_cast<std::uint8_t>((1 - f) * a.green + f * b.green);
      out[2] = static_cast<std::uint8_t>((1 - f) * a.red + f * b.red);
    }
    if (!sink(row.data(), row.size())) return false;
  }
  return true;
}

}  // namespace ov::terrain
