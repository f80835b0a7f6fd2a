/*
 * Turns a rectangle in degrees into sample indices of one tile and into positions in the chosen
 * coordinate system. The zone from srtm_run_zone and the grid from srtm_grid_range go into
 * srtm_selection_points, which walks the grid and sends its positions through srtm_position.
 * srtm_fields takes the zone the same way for the two corners. No state is kept between calls.
 */
#include "terrain/transfer/SrtmSelection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "terrain/exchange/datum/Projections.h"

namespace ov::terrain {
namespace {

int grid_index(double offset) { return std::clamp(static_cast<int>(std::trunc(1200.0 * offset)), 0, 1200); }

}  // namespace

SrtmGrid srtm_grid_range(const SrtmTile& tile, const SrtmRect& rect) {
  SrtmGrid g;
  g.c0 = grid_index(rect.west - tile.lon);
  g.c1 = grid_index(rect.east - tile.lon);
  g.r0 = grid_index(rect.south - tile.lat);
  g.r1 = grid_index(rect.north - tile.lat);
  // A rectangle with its sides exchanged still gives an ascending range, so the loops over the
  // grid run at least once.
  if (g.c1 < g.c0) std::swap(g.c0, g.c1);
  if (g.r1 < g.r0) std::swap(g.r0, g.r1);
  return g;
}

int srtm_run_zone(int system, const SrtmRect& rect) {
  const double lat = (rect.south + rect.north) / 2;
  const double lon = (rect.west + rect.east) / 2;
  if (system == kSrtmUtm) return utm_zone(lat, lon);
  if (system == kSrtmGaussKrueger) return gauss_krueger_zone(lat, lon);
  return 0;
}

void srtm_position(int system, int zone, double lat, double lon, double& x, double& y) {
  double northing = 0;
  double easting = 0;
  if (system == kSrtmUtm) {
    std::string zoneText;
    // zoneText has to be supplied but is not used further; the zone that counts is the one handed
    // in.
    ll_to_utm(kWgs84Ellipsoid, lat, lon, northing, easting, zoneText, zone);
  } else if (system == kSrtmGaussKrueger) {
    wgs84_to_gauss_krueger(kWgs84Ellipsoid, lat, lon, northing, easting, zone);
  } else {
    x = lon;
    y = lat;
    return;
  }
  x = easting;
  y = northing;
}

SrtmFields srtm_fields(int system, const SrtmRect& rect) {
  // The braces fill fromH, toH, fromR, toR in that order, so H takes the latitudes and R the
  // longitudes, untruncated.
  if (system != kSrtmUtm && system != kSrtmGaussKrueger)
    return {rect.south, rect.north, rect.west, rect.east};
  const int zone = srtm_run_zone(system, rect);
  SrtmFields f;
  srtm_position(system, zone, rect.south, rect.west, f.fromR, f.fromH);
  srtm_position(system, zone, rect.north, rect.east, f.toR, f.toH);
  for (double* v : {&f.fromH, &f.fromR, &f.toH, &f.toR}) *v = std::trunc(*v);
  return f;
}

std::unique_ptr<DtmPointArray> srtm_selection_points(const SrtmTile& tile, const SrtmGrid& grid, int system,
                                                     int zone, bool densify, std::uint32_t counter,
                                                     std::int32_t first_number) {
  auto points = std::make_unique<DtmPointArray>();
  std::int32_t k = 0;
  auto add = [&](double x, double y, double z) {
    DtmPoint& p = points->add();
    // k is raised before it is used: with counter 100 and first_number 0 the first point gets
    // number 1 and element id 102.
    ++k;
    p.set_integer_number(first_number + k);
    p.x = x;
    p.y = y;
    p.z = z;
    p.element_id = counter + 1 + static_cast<std::uint32_t>(k);
    p.on_line = false;
  };
  for (int r = grid.r0; r <= grid.r1; ++r) {
    const int row = 1200 - r;  // the file's rows run from north to south
    const double lat = tile.lat + r / 1200.0;
    const double lat2 = tile.lat + (r + 1) / 1200.0;
    for (int c = grid.c0; c <= grid.c1; ++c) {
      const double lon = tile.lon + c / 1200.0;
      double x = 0;
      double y = 0;
      srtm_position(system, zone, lat, lon, x, y);
      add(x, y, tile.sample(row, c));
      // The limits keep r + 1 and c + 1 inside the grid, so the samples read below exist in the
      // tile.
      if (!densify || r >= grid.r1 - 1 || c >= grid.c1 - 1) continue;
      double x2 = 0;
      double y2 = 0;
      srtm_position(system, zone, lat2, tile.lon + (c + 1) / 1200.0, x2, y2);
      // The sum of four 16-bit heights needs more than 16 bits.
      const int sum = tile.sample(row, c) + tile.sample(row, c + 1) + tile.sample(row - 1, c) +
                      tile.sample(row - 1, c + 1);
      // The position is the mean of two projected opposite corners of the cell. Dividing by 4.0
      // keeps the fraction: heights 100, 101, 101 and 103 give 405 and so 101.25.
      add((x + x2) / 2, (y + y2) / 2, sum / 4.0);
    }
  }
  return points;
}

}  // namespace ov::terrain
