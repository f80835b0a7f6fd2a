// The selected samples as points: order from the southern row, the
// midpoints of "Netz verdichten", element ids after the surface's counter,
// and one zone for a whole run across a zone border.
#include <gtest/gtest.h>

#include <cmath>

#include "terrain/exchange/datum/Projections.h"
#include "terrain/exchange/srtm/tests/TileFixture.h"
#include "terrain/transfer/SrtmSelection.h"

namespace ov::terrain {
namespace {

SrtmTile tile_at(int lat, int lon, const std::function<int(int, int)>& height) {
  SrtmTile tile;
  EXPECT_TRUE(srtm_take_tile_bytes(tile, test::tile_bytes(height)));
  tile.lat = lat;
  tile.lon = lon;
  return tile;
}

TEST(SrtmSelection, GridPointsRunFromTheSouthAndMidpointsFollowTheirCorner) {
  // Heights tell the file row and column apart; the four samples of the
  // south-west cell are 8500 m (their sum needs more than 16 bits).
  const SrtmTile tile = tile_at(51, 14, [](int r, int c) {
    if (r >= 1199 && c <= 1) return 8500;
    return r * 2 + c;
  });
  const SrtmGrid grid{0, 2, 0, 2};
  auto points = srtm_selection_points(tile, grid, kSrtmDegrees, 0, true, 500);
  ASSERT_EQ(points->count(), 10u);
  const DtmPoint& first = *points->slot(1);
  EXPECT_EQ(first.integer_number(), 1);
  EXPECT_EQ(first.element_id, 502u);
  EXPECT_DOUBLE_EQ(first.x, 14.0);
  EXPECT_DOUBLE_EQ(first.y, 51.0);
  EXPECT_EQ(first.z, 8500);
  const DtmPoint& mid = *points->slot(2);
  EXPECT_DOUBLE_EQ(mid.x, 14.0 + 0.5 / 1200);
  EXPECT_DOUBLE_EQ(mid.y, 51.0 + 0.5 / 1200);
  EXPECT_EQ(mid.z, 8500);
  EXPECT_EQ(mid.element_id, 503u);
  // The last point: row r = 2 (file row 1198), column 2.
  EXPECT_EQ(points->slot(10)->z, 1198 * 2 + 2);
  EXPECT_DOUBLE_EQ(points->slot(10)->y, 51.0 + 2.0 / 1200);

  // Without densify, the whole tile: 1201 x 1201 points, the north row last.
  auto all = srtm_selection_points(tile, SrtmGrid{0, 1200, 0, 1200}, kSrtmDegrees, 0, false, 1);
  ASSERT_EQ(all->count(), 1201u * 1201u);
  EXPECT_EQ(all->slot(all->count())->z, 1200);
  EXPECT_DOUBLE_EQ(all->slot(all->count())->y, 52.0);
}

TEST(SrtmSelection, RangesTruncateAndStayInsideTheTile) {
  const SrtmTile tile = tile_at(47, 11, [](int, int) { return 0; });
  const SrtmGrid g = srtm_grid_range(tile, SrtmRect{47.25, 47.75, 11.0004, 12.2});
  EXPECT_EQ(g.r0, 300);
  EXPECT_EQ(g.r1, 900);
  EXPECT_EQ(g.c0, 0);
  EXPECT_EQ(g.c1, 1200);
  EXPECT_EQ(g.rows(), 601);
}

TEST(SrtmSelection, ARunAcrossAZoneBorderStaysInOneZone) {
  // Tile 47/11 with its eastern column on 12 degrees, the border of UTM
  // zones 32 and 33; Gauss-Krüger zones meet at 10.5 degrees in 47/10.
  struct Case {
    int system, lon;
    SrtmRect rect;
  };
  for (const Case& c : {Case{kSrtmUtm, 11, SrtmRect{47.5, 47.6, 11.9, 12.0}},
                        Case{kSrtmGaussKrueger, 10, SrtmRect{47.5, 47.6, 10.45, 10.55}}}) {
    const SrtmTile tile = tile_at(47, c.lon, [](int, int) { return 0; });
    const SrtmGrid grid = srtm_grid_range(tile, c.rect);
    const int zone = srtm_run_zone(c.system, c.rect);
    auto points = srtm_selection_points(tile, grid, c.system, zone, false, 0);
    // Within each row the easting grows by about one sample's width (60 m
    // or less), with no jump of a zone.
    const int columns = grid.columns();
    for (std::size_t i = 2; i <= static_cast<std::size_t>(columns); ++i) {
      const double step = points->slot(i)->x - points->slot(i - 1)->x;
      EXPECT_GT(step, 40) << c.system << " " << i;
      EXPECT_LT(step, 70) << c.system << " " << i;
    }
    // The four fields use the same zone as the points.
    const SrtmFields f = srtm_fields(c.system, c.rect);
    double x = 0, y = 0;
    srtm_position(c.system, zone, c.rect.south, c.rect.west, x, y);
    EXPECT_EQ(f.fromR, std::trunc(x));
    EXPECT_EQ(f.fromH, std::trunc(y));
  }
  EXPECT_EQ(srtm_run_zone(kSrtmUtm, SrtmRect{47.5, 47.6, 11.9, 12.0}), 32);
}

}  // namespace
}  // namespace ov::terrain
