// The projections' zone rules and known points; the full comparison with an
// independent projection library is compare_projections.py.
#include <gtest/gtest.h>

#include <string>

#include "terrain/exchange/datum/Projections.h"

namespace ov::terrain {
namespace {

TEST(Projections, UtmZonesAndBandsFollowTheGridRules) {
  struct Case {
    double lat, lon;
    const char* zone;
  };
  const Case cases[] = {
      {51.0, 14.0, "33U"}, {60.0, 5.0, "32V"},  {75.0, 10.0, "33X"}, {-10.0, 14.0, "33L"},
      {84.0, 14.0, "33X"}, {84.5, 14.0, "33Z"}, {-80.0, 0.5, "31C"}, {-80.5, 0.5, "31Z"},
      {64.0, 5.0, "31W"},  {72.0, 20.0, "33X"}, {0.0, -20.0, "27N"}, {50.0, 180.0, "1U"},
  };
  for (const Case& c : cases) {
    double northing = 0, easting = 0;
    std::string zone;
    ll_to_utm(kWgs84Ellipsoid, c.lat, c.lon, northing, easting, zone);
    EXPECT_EQ(zone, c.zone) << c.lat << " " << c.lon;
  }
  double north = 0, south = 0, easting = 0;
  std::string zone;
  ll_to_utm(kWgs84Ellipsoid, 10.0, 14.0, north, easting, zone);
  ll_to_utm(kWgs84Ellipsoid, -10.0, 14.0, south, easting, zone);
  EXPECT_NEAR(north + south, 10000000.0, 1e-6);
}

TEST(Projections, KnownPointsAndTheZoneOfTheArea) {
  double northing = 0, easting = 0;
  std::string zone;
  ll_to_utm(kWgs84Ellipsoid, 51.0, 14.0, northing, easting, zone);
  EXPECT_NEAR(easting, 430000.0, 1000.0);
  wgs84_to_gauss_krueger(kWgs84Ellipsoid, 51.0, 14.0, northing, easting);
  EXPECT_EQ(static_cast<int>(easting / 1000000), 5);
  EXPECT_NEAR(northing, 5654000.0, 2000.0);

  // A tile's eastern column at 12 degrees belongs to UTM zone 33, the rest
  // to 32: projected in the zone of the area, the column stays beside its
  // neighbours instead of jumping by hundreds of kilometres.
  double e_inside = 0, e_border = 0, n = 0;
  ll_to_utm(kWgs84Ellipsoid, 50.5, 11.999, n, e_inside, zone, 32);
  ll_to_utm(kWgs84Ellipsoid, 50.5, 12.0, n, e_border, zone, 32);
  EXPECT_NEAR(e_border - e_inside, 0.001 * 70900, 5.0);
  EXPECT_EQ(utm_zone(50.5, 12.0), 33);
  EXPECT_EQ(gauss_krueger_zone(50.5, 11.5), 4);
  wgs84_to_gauss_krueger(kWgs84Ellipsoid, 50.5, 10.49, n, e_inside, 4);
  wgs84_to_gauss_krueger(kWgs84Ellipsoid, 50.5, 10.51, n, e_border, 4);
  EXPECT_EQ(static_cast<int>(e_inside / 1000000), 4);
  EXPECT_NEAR(e_border - e_inside, 0.02 * 70900, 5.0);
}

TEST(Projections, GaussKruegerZoneRoundsHalfUp) {
  // The Bessel longitude is about 1.4e-4 degrees east of the WGS 84 one
  // here; the zone follows the Bessel value / 3 rounded half up.
  EXPECT_EQ(gauss_krueger_zone(50.0, 10.49), 3);
  EXPECT_EQ(gauss_krueger_zone(50.0, 10.51), 4);
  EXPECT_EQ(gauss_krueger_zone(50.0, 14.0), 5);
  EXPECT_EQ(ellipsoid_table()[23].equatorialRadius, 6378137);
  EXPECT_STREQ(ellipsoid_table()[4].name, "Bessel 1841 (Nambia) ");
}

}  // namespace
}  // namespace ov::terrain
