// The selected part of an SRTM tile: its grid range, the four fields of the
// chosen coordinate system and the point list the drawing modes draw. One
// run projects every point into one zone, the zone of the rectangle's
// centre, so that a selection across a zone border stays in one piece.
#pragma once

#include <cstdint>
#include <memory>

#include "terrain/exchange/srtm/SrtmTile.h"
#include "terrain/tin/DtmPoint.h"

namespace ov::terrain {

enum SrtmSystem { kSrtmDegrees = 0, kSrtmUtm = 1, kSrtmGaussKrueger = 2 };

// The rectangle in degrees (WGS 84).
struct SrtmRect {
  double south = 0, north = 0, west = 0, east = 0;
};

// Rows count from the southern edge, columns from the western; both ends
// included, inside the tile.
struct SrtmGrid {
  int r0 = 0, r1 = 0, c0 = 0, c1 = 0;
  int rows() const { return r1 - r0 + 1; }
  int columns() const { return c1 - c0 + 1; }
};

struct SrtmFields {
  double fromH = 0, toH = 0, fromR = 0, toR = 0;
};

// The samples of the rectangle, by truncation toward zero.
SrtmGrid srtm_grid_range(const SrtmTile& tile, const SrtmRect& rect);
// The zone every point of a run is projected into (0 for degrees).
int srtm_run_zone(int system, const SrtmRect& rect);
// x east, y north: degrees, or easting and northing in the run's zone.
void srtm_position(int system, int zone, double lat, double lon, double& x, double& y);
// From (south, west) and to (north, east): degrees, or whole metres.
SrtmFields srtm_fields(int system, const SrtmRect& rect);

// The points of the grid row by row from south to north, west to east
// within a row, numbered first_number + 1, + 2, ... with element ids
// counter + 1 + k; with densify a midpoint after each grid point that has
// one (the mean of the cell's four samples).
std::unique_ptr<DtmPointArray> srtm_selection_points(const SrtmTile& tile, const SrtmGrid& grid, int system,
                                                     int zone, bool densify, std::uint32_t counter,
                                                     std::int32_t first_number = 0);

}  // namespace ov::terrain
