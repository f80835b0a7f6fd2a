// The reference ellipsoids and the map projections of the SRTM import:
// geographic WGS 84 to UTM, and to Gauss-Krüger on the Bessel ellipsoid
// through a fixed seven-parameter datum shift. Pure functions.
#pragma once

#include <array>
#include <string>

namespace ov::terrain {

struct Ellipsoid {
  int id = -1;
  const char* name = "";
  double equatorialRadius = 0.0;
  double eccentricitySquared = 0.0;
};

// Index 0 is a placeholder; the conversions are called with index 23 (WGS-84).
inline constexpr int kWgs84Ellipsoid = 23;
const std::array<Ellipsoid, 24>& ellipsoid_table();

// The UTM zone of a point (the exceptions of Norway and Svalbard included).
int utm_zone(double lat, double lon);
// The latitude band letter, 'Z' outside -80 to 84.
char utm_band_letter(double lat);

// UTM northing and easting in metres and the zone text ("%d%c"). With a
// zone above 0 the point is projected in that zone instead of its own, so
// that all points of one area share one grid.
void ll_to_utm(int ellipsoid, double lat, double lon, double& northing, double& easting, std::string& zone,
               int forced_zone = 0);

// The Gauss-Krüger zone (central meridian 3 k degrees) of a point.
int gauss_krueger_zone(double lat, double lon);
// Gauss-Krüger northing (Hochwert) and easting (Rechtswert) in metres; the
// ellipsoid index is not used. A zone above 0 is used in place of the
// point's own.
void wgs84_to_gauss_krueger(int ellipsoid, double lat, double lon, double& northing, double& easting,
                            int forced_zone = 0);

}  // namespace ov::terrain
