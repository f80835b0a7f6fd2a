// The preview's colours along the ramp and the hill shading's light and
// shadow, on small height patterns inside a whole tile.
#include <gtest/gtest.h>

#include "terrain/exchange/srtm/SrtmPreview.h"
#include "terrain/exchange/srtm/tests/TileFixture.h"

namespace ov::terrain {
namespace {

SrtmTile coloured(const std::function<int(int, int)>& height) {
  SrtmTile tile;
  EXPECT_TRUE(srtm_take_tile_bytes(tile, test::tile_bytes(height)));
  EXPECT_EQ(srtm_alloc_image(tile), 1);
  EXPECT_EQ(srtm_colour_image(tile, srtm_ramp_colours(), srtm_ramp_bounds()), 1);
  return tile;
}

int pixel(const SrtmTile& tile, int r, int c) {
  const std::size_t i = (static_cast<std::size_t>(r) * kSrtmSide + c) * 3;
  return tile.image[i] << 16 | tile.image[i + 1] << 8 | tile.image[i + 2];
}

TEST(SrtmPreview, HeightsTakeTheirRampColours) {
  const int heights[] = {50, 100, 0, 10000, -100, 1600, 9999};
  SrtmTile tile = coloured([&](int r, int c) { return r == 0 && c < 7 ? heights[c] : 50; });
  EXPECT_EQ(pixel(tile, 0, 0), 0x4CC040);  // at a bound: the lower colour of its interval
  EXPECT_EQ(pixel(tile, 0, 1), 0x97C040);
  // 0 lies a tenth of the way (1/11) from 0x40C0BE to 0x40C05E.
  EXPECT_EQ(pixel(tile, 0, 2), 0x40C0B5);
  // 10000 lies in the last interval, between 0xE1DAD1 and 0xCCCCCC.
  const double t = (10000.0 - 9000.0) / 9000.0;
  EXPECT_EQ(pixel(tile, 0, 3) >> 16, static_cast<int>((1 - t) * 0xE1 + t * 0xCC));
  EXPECT_EQ(pixel(tile, 0, 5), 0xE3831D);

  SrtmTile empty;
  EXPECT_EQ(srtm_alloc_image(empty), 0);
  EXPECT_EQ(srtm_colour_image(empty, srtm_ramp_colours(), srtm_ramp_bounds()), 0);
  EXPECT_EQ(srtm_hill_shade(empty, 0, 30), 0);
}

TEST(SrtmPreview, ShadingLightsRisingSlopesAndKeepsFlatLand) {
  // Flat land keeps its colours; strength 0 changes nothing.
  SrtmTile flat = coloured([](int, int) { return 50; });
  EXPECT_EQ(srtm_hill_shade(flat, 0, 30), 1);
  EXPECT_EQ(pixel(flat, 600, 600), 0x4CC040);
  EXPECT_TRUE(flat.shade.empty());

  // Row 10 steps up eastwards at column 100 by 7 m (d = +10) and by 200 m,
  // which stays a rising slope (clamped, so it lightens to white); row 20
  // falls 7 m (d = -10).
  SrtmTile tile = coloured([](int r, int c) {
    if (r == 10 && c > 100) return 57;
    if (r == 10 && c == 100) return 50;
    if (r == 12 && c > 100) return 250;
    if (r == 20 && c > 100) return 43;
    return 50;
  });
  SrtmTile unshaded = tile;
  EXPECT_EQ(srtm_hill_shade(unshaded, 0, 0), 1);
  ASSERT_EQ(unshaded.image, tile.image);
  // The first pixels after the colour is set: (R,G,B) + d or saturated.
  auto set = [&](int r, int c, int rgb) {
    const std::size_t i = (static_cast<std::size_t>(r) * kSrtmSide + c) * 3;
    tile.image[i] = static_cast<std::uint8_t>(rgb >> 16);
    tile.image[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
    tile.image[i + 2] = static_cast<std::uint8_t>(rgb);
  };
  set(10, 100, 0xFA0A0A);  // (250, 10, 10) + 10: white
  set(20, 100, 0x056464);  // (5, 100, 100) - 10: black
  ASSERT_EQ(srtm_hill_shade(tile, 0, 30), 1);
  EXPECT_EQ(pixel(tile, 10, 100), 0xFFFFFF);
  EXPECT_EQ(pixel(tile, 20, 100), 0x000000);
  EXPECT_EQ(pixel(tile, 12, 100), 0xFFFFFF);  // +200 m: light, never shadow
  // The row above a step southwards: each channel 10 darker.
  const int before = pixel(unshaded, 19, 101);
  const int after = pixel(tile, 19, 101);
  EXPECT_EQ(before - after, 0x0A0A0A);
  // The southern row has no southern neighbour: flat there.
  EXPECT_EQ(pixel(tile, 1200, 5), 0x4CC040);
}

}  // namespace
}  // namespace ov::terrain
