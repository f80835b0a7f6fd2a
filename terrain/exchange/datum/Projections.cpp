#include "terrain/exchange/datum/Projections.h"

#include <cmath>
#include <cstdio>

namespace ov::terrain {
namespace {

// UTM converts degrees with pi taken as 3.14159265, as its published
// tables were computed; Gauss-Krüger uses the full value.
constexpr double kUtmDegreesToRadians = 3.14159265 / 180.0;
constexpr double kPi = 3.14159265358979323846;

int truncated(double value) { return static_cast<int>(value); }

// The two ellipsoids and the shift between them; everything that does not
// depend on the point is computed once.
constexpr double kWgs84A = 6378137.0, kWgs84B = 6356752.314;
constexpr double kWgs84E2 = (kWgs84A * kWgs84A - kWgs84B * kWgs84B) / (kWgs84A * kWgs84A);
constexpr double kBesselA = 6377397.155, kBesselB = 6356078.962;
constexpr double kBesselE2 = (kBesselA * kBesselA - kBesselB * kBesselB) / (kBesselA * kBesselA);

// The Bessel latitude and longitude (radians) of a WGS 84 point, through
// geocentric coordinates; tan_lat is the tangent of the latitude, which the
// projection uses in place of the trigonometry of the angle.
void wgs84_to_bessel(double lat, double lon, double& bessel_lat, double& bessel_lon, double& tan_lat) {
  const double phi = lat * kPi / 180.0;
  const double lambda = lon * kPi / 180.0;
  const double sin_phi = std::sin(phi), cos_phi = std::cos(phi);
  const double sin_lambda = std::sin(lambda), cos_lambda = std::cos(lambda);
  const double n = kWgs84A / std::sqrt(1.0 - kWgs84E2 * sin_phi * sin_phi);
  const double x = n * cos_phi * cos_lambda;
  const double y = n * cos_phi * sin_lambda;
  const double z = (1.0 - kWgs84E2) * n * sin_phi;

  // The shift as the survey authorities publish it for this area; its
  // rotation signs are those of the published parameter set.
  const double s = 0.99999122;
  const double rx = 2.540423689e-6, ry = 7.514612057e-7, rz = 1.368144208e-5;
  const double xs = s * (x - rz * y - ry * z) - 585.7;
  const double ys = s * (rz * x + y + rx * z) - 87.0;
  const double zs = s * (ry * x - rx * y + z) - 409.2;

  // The latitude by fixed-point iteration from 50 degrees, until a step is
  // below 1e-9 rad. It runs on the tangent: tan(phi) = (z / p) / (1 - e2 N
  // cos(phi) / p), with sin and cos from the tangent, so a step costs two
  // square roots instead of four trigonometric calls; the step between two
  // tangents is the tangent of the angle between them.
  const double p = std::sqrt(xs * xs + ys * ys);
  const double zp = zs / p;
  double t = 1.19175359259421;  // tan(50 degrees)
  for (int i = 0; i < 100; ++i) {
    const double t2 = t * t;
    const double cos_k = 1.0 / std::sqrt(1.0 + t2);
    const double sin2_k = t2 * cos_k * cos_k;
    const double nk = kBesselA / std::sqrt(1.0 - kBesselE2 * sin2_k);
    const double next = zp / (1.0 - kBesselE2 * nk * cos_k / p);
    const bool done = std::fabs((t - next) / (1.0 + t * next)) < 1e-9;
    t = next;
    if (done) break;
  }
  tan_lat = t;
  bessel_lat = std::atan(t);
  bessel_lon = std::atan(ys / xs);
}

// The zone by rounding the Bessel longitude in degrees / 3: half up, a
// negative value truncated toward zero.
int rounded_zone(double bessel_lon) {
  const double value = bessel_lon * 180.0 / kPi / 3.0;
  const int whole = truncated(value);
  return value - whole >= 0.5 ? whole + 1 : whole;
}

}  // namespace

const std::array<Ellipsoid, 24>& ellipsoid_table() {
  static const std::array<Ellipsoid, 24> table = {{
      {-1, "Placeholder", 0, 0},
      {1, "Airy", 6377563, 0.00667054},
      {2, "Australian National", 6378160, 0.006694542},
      {3, "Bessel 1841", 6377397, 0.006674372},
      {4, "Bessel 1841 (Nambia) ", 6377484, 0.006674372},
      {5, "Clarke 1866", 6378206, 0.006768658},
      {6, "Clarke 1880", 6378249, 0.006803511},
      {7, "Everest", 6377276, 0.006637847},
      {8, "Fischer 1960 (Mercury) ", 6378166, 0.006693422},
      {9, "Fischer 1968", 6378150, 0.006693422},
      {10, "GRS 1967", 6378160, 0.006694605},
      {11, "GRS 1980", 6378137, 0.00669438},
      {12, "Helmert 1906", 6378200, 0.006693422},
      {13, "Hough", 6378270, 0.00672267},
      {14, "International", 6378388, 0.00672267},
      {15, "Krassovsky", 6378245, 0.006693422},
      {16, "Modified Airy", 6377340, 0.00667054},
      {17, "Modified Everest", 6377304, 0.006637847},
      {18, "Modified Fischer 1960", 6378155, 0.006693422},
      {19, "South American 1969", 6378160, 0.006694542},
      {20, "WGS 60", 6378165, 0.006693422},
      {21, "WGS 66", 6378145, 0.006694542},
      {22, "WGS-72", 6378135, 0.006694318},
      {23, "WGS-84", 6378137, 0.00669438},
  }};
  return table;
}

namespace {
double normalised_longitude(double lon) { return (lon + 180) - 360 * truncated((lon + 180) / 360) - 180; }
}  // namespace

int utm_zone(double lat, double lon) {
  const double l = normalised_longitude(lon);
  int zone = truncated((l + 180) / 6) + 1;
  if (lat >= 56.0 && lat < 64.0 && l >= 3.0 && l < 12.0) zone = 32;
  if (lat >= 72.0 && lat < 84.0) {
    if (l >= 0.0 && l < 9.0)
      zone = 31;
    else if (l >= 9.0 && l < 21.0)
      zone = 33;
    else if (l >= 21.0 && l < 33.0)
      zone = 35;
    else if (l >= 33.0 && l < 42.0)
      zone = 37;
  }
  return zone;
}

char utm_band_letter(double lat) {
  if (lat <= 84 && lat >= 72) return 'X';
  static const char kBands[] = "CDEFGHJKLMNPQRSTUVW";  // from -80 up in 8-degree steps
  if (lat < 72 && lat >= -80) return kBands[truncated(std::floor((lat + 80) / 8))];
  return 'Z';
}

void ll_to_utm(int ellipsoid, double lat, double lon, double& northing, double& easting,
               std::string& zone_text, int forced_zone) {
  const Ellipsoid& e = ellipsoid_table()[static_cast<std::size_t>(ellipsoid)];
  const double a = e.equatorialRadius;
  const double e2 = e.eccentricitySquared;
  const double k0 = 0.9996;
  const double ep2 = e2 / (1 - e2);
  const double l = normalised_longitude(lon);
  const int zone = forced_zone > 0 ? forced_zone : utm_zone(lat, lon);
  const double l0 = (zone - 1) * 6 - 180 + 3;
  char text[16];
  std::snprintf(text, sizeof text, "%d%c", zone, utm_band_letter(lat));
  zone_text = text;

  const double phi = lat * kUtmDegreesToRadians;
  const double lambda = l * kUtmDegreesToRadians;
  const double lambda0 = l0 * kUtmDegreesToRadians;
  const double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
  const double t = std::tan(phi) * std::tan(phi);
  const double c = ep2 * std::cos(phi) * std::cos(phi);
  const double aa = std::cos(phi) * (lambda - lambda0);
  const double e4 = e2 * e2, e6 = e4 * e2;
  const double m =
      a * ((1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256) * phi -
           (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024) * std::sin(2 * phi) +
           (15 * e4 / 256 + 45 * e6 / 1024) * std::sin(4 * phi) - (35 * e6 / 3072) * std::sin(6 * phi));
  easting = k0 * n *
                (aa + (1 - t + c) * aa * aa * aa / 6 +
                 (5 - 18 * t + t * t + 72 * c - 58 * ep2) * aa * aa * aa * aa * aa / 120) +
            500000.0;
  northing = k0 * (m + n * std::tan(phi) *
                           (aa * aa / 2 + (5 - t + 9 * c + 4 * c * c) * aa * aa * aa * aa / 24 +
                            (61 - 58 * t + t * t + 600 * c - 330 * ep2) * aa * aa * aa * aa * aa * aa / 720));
  if (lat < 0) northing += 10000000.0;
}

int gauss_krueger_zone(double lat, double lon) {
  double bessel_lat = 0, bessel_lon = 0, tan_lat = 0;
  wgs84_to_bessel(lat, lon, bessel_lat, bessel_lon, tan_lat);
  return rounded_zone(bessel_lon);
}

void wgs84_to_gauss_krueger(int, double lat, double lon, double& northing, double& easting, int forced_zone) {
  double phi = 0, lambda = 0, t = 0;
  wgs84_to_bessel(lat, lon, phi, lambda, t);
  constexpr double a = kBesselA, b = kBesselB;
  const int k = forced_zone > 0 ? forced_zone : rounded_zone(lambda);
  const double l = lambda - 3.0 * k * kPi / 180.0;
  // cos, sin and the sines of 2, 4 and 6 phi from the tangent.
  const double c = 1.0 / std::sqrt(1.0 + t * t), sn = t * c;
  const double sin2 = 2 * sn * c, cos2 = c * c - sn * sn;
  const double sin4 = 2 * sin2 * cos2, cos4 = cos2 * cos2 - sin2 * sin2;
  const double sin6 = sin4 * cos2 + cos4 * sin2;
  constexpr double ep2 = (a * a - b * b) / (b * b);
  const double v2 = 1 + ep2 * c * c;
  const double n = a * a / (b * std::sqrt(v2));
  constexpr double nn = (a - b) / (a + b);
  const double g = (phi + sin2 * (-3 * nn / 2 + 9 * nn * nn * nn / 16) + sin4 * (15 * nn * nn / 16) -
                    sin6 * (35 * nn * nn * nn / 48)) *
                   180 / kPi * 111120.6196;
  const double l2 = l * l;
  northing = g + n * t * c * c * l2 / 2 + n * t * (9 * v2 - t * t - 4) * c * c * c * c * l2 * l2 / 24;
  easting = k * 1000000.0 + 500000.0 + n * c * l + (v2 - t * t) * n * c * c * c * l2 * l / 6 +
            (5 - 18 * t * t + t * t * t * t) * n * c * c * c * c * c * l2 * l2 * l / 120;
}

}  // namespace ov::terrain
