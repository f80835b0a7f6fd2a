// Prints the projections of the points read from standard input ("lat lon"
// per line) as "utm_zone gk_zone utm_north utm_east gk_north gk_east", for
// the comparison with an independent projection library. Arguments: the
// UTM and the Gauss-Krüger zone to use (0: each point's own).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "terrain/exchange/datum/Projections.h"

int main(int argc, char** argv) {
  using namespace ov::terrain;
  const int utm = argc > 1 ? std::atoi(argv[1]) : 0;
  const int gk = argc > 2 ? std::atoi(argv[2]) : 0;
  double lat = 0, lon = 0;
  while (std::scanf("%lf %lf", &lat, &lon) == 2) {
    double un = 0, ue = 0, gn = 0, ge = 0;
    std::string zone;
    ll_to_utm(kWgs84Ellipsoid, lat, lon, un, ue, zone, utm);
    wgs84_to_gauss_krueger(kWgs84Ellipsoid, lat, lon, gn, ge, gk);
    std::printf("%d %d %.6f %.6f %.6f %.6f\n", utm > 0 ? utm : utm_zone(lat, lon),
                gk > 0 ? gk : gauss_krueger_zone(lat, lon), un, ue, gn, ge);
  }
  return 0;
}
