// The bitmap's header and rows, the gradient between two steps and the
// bilinear resampling of the grid.
#include "terrain/exchange/bmp/HeightRaster.h"

#include <gtest/gtest.h>

namespace ov::terrain {
namespace {

std::vector<std::vector<std::uint8_t>> rows_of(int width, int height, const HeightGrid& grid,
                                               const std::vector<GradientEntry>& table, double low,
                                               double high) {
  std::vector<std::vector<std::uint8_t>> rows;
  EXPECT_TRUE(render_height_bitmap(width, height, grid, low, high, table,
                                   [&](const std::uint8_t* row, std::size_t n) {
                                     rows.emplace_back(row, row + n);
                                     return true;
                                   }));
  return rows;
}

TEST(HeightRaster, HeaderAndStride) {
  EXPECT_EQ(bitmap_stride(1023), 3072u);
  EXPECT_EQ(bitmap_stride(1024), 3072u);
  EXPECT_EQ(bitmap_stride(5), 16u);
  const auto h = bitmap_header(5, 3);
  const std::uint8_t expected[54] = {'B', 'M', 54 + 48, 0, 0, 0, 0, 0, 0, 0,  54, 0, 0, 0, 40, 0,  0, 0, 5,
                                     0,   0,   0,       3, 0, 0, 0, 1, 0, 24, 0,  0, 0, 0, 0,  48, 0, 0, 0};
  EXPECT_TRUE(std::equal(h.begin(), h.end(), expected));
}

TEST(HeightRaster, TheGradientRunsThroughTheStepsWithBlackBelowAndWhiteAbove) {
  const double red[3] = {1, 0, 0}, blue[3] = {0, 0, 1};
  const std::vector<GradientEntry> table{gradient_entry(100, 100, 200, red),
                                         gradient_entry(200, 100, 200, blue)};
  EXPECT_EQ(table[0].position, 0.0);
  EXPECT_EQ(table[1].position, 1.0);
  // A 5 x 1 grid from 99 to 201 sampled at its points.
  const HeightGrid grid{5, 1, {99, 100, 150, 200, 201}};
  const auto rows = rows_of(5, 1, grid, table, 100, 200);
  ASSERT_EQ(rows.size(), 1u);
  const std::vector<std::uint8_t> expected{0, 0, 0, 0, 0, 255, 127, 0, 127, 255, 0, 0, 255, 255, 255, 0};
  EXPECT_EQ(rows[0], expected);  // blue, green, red; padded to 16 bytes
}

TEST(HeightRaster, ResamplingIsBilinearAndRowZeroComesFirst) {
  const double grey[3] = {1, 1, 1}, black[3] = {0, 0, 0};
  const std::vector<GradientEntry> table{gradient_entry(0, 0, 255, black), gradient_entry(255, 0, 255, grey)};
  // Rows of the grid at 0 and 255 high: the image ramps from row 0 upward.
  const HeightGrid grid{2, 2, {0, 0, 255, 255}};
  const auto rows = rows_of(2, 4, grid, table, 0, 255);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][0], 0);
  EXPECT_EQ(rows[1][0], 85);
  EXPECT_EQ(rows[2][1], 170);
  EXPECT_EQ(rows[3][5], 255);
  // Single pixel sizes sample the first line instead of dividing by zero.
  EXPECT_EQ(rows_of(1, 1, grid, table, 0, 255).size(), 1u);
  // Without steps low lies above high: every pixel is black.
  const auto dark = rows_of(2, 2, grid, {}, 1e99, -1e99);
  for (const auto& row : dark)
    for (std::uint8_t b : row) EXPECT_EQ(b, 0);
}

}  // namespace
}  // namespace ov::terrain
