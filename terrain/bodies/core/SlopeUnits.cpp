/*
 * Turns slope texts into angles in radians and back, where any unit other than ratio or percent is
 * handled as degrees. Reading does not check the range, so slope_angle_allowed is a separate step
 * on the result.
 */
#include "terrain/bodies/core/SlopeUnits.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

}  // namespace

std::optional<double> slope_text_to_angle(int unit, const char* text) {
  if (!text) return std::nullopt;
  switch (unit) {
    case kSlopeRatio: {
      if (!std::strchr(text, ':')) return read_whole_number(text);
      double n = 0.0;
      int used = 0;
      // For "5 :2" sscanf still returns 1 but stops before %n, so used stays 0 and shows that no
      // colon directly followed the number.
      if (std::sscanf(text, "%lf:%n", &n, &used) != 1 || used == 0) return std::nullopt;
      const std::optional<double> m = read_whole_number(text + used);
      if (!m) return std::nullopt;
      // "1:2" gives atan(0.5), about 0.4636. "1:0" gives a right angle and "0:0" NaN;
      // slope_angle_allowed turns down both.
      return std::atan(n / *m);
    }
    case kSlopePercent: {
      const std::optional<double> percent = read_whole_number(text, "%");
      if (!percent) return std::nullopt;
      return std::atan(*percent / 100.0);
    }
    default: {
      const std::optional<double> degrees = read_whole_number(text, "°");
      if (!degrees) return std::nullopt;
      return *degrees / kDegreesPerRadian;
    }
  }
}

std::string slope_angle_to_text(int unit, double angle) {
  switch (unit) {
    case kSlopeRatio:
      // The tangent of 0 would make the quotient below infinite.
      if (angle == 0.0) return "0:1";
      return format_text("1:%.2lf", 1.0 / std::tan(angle));
    case kSlopePercent:
      return format_text("%.2lf%%", std::tan(angle) * 100.0);
    default:
      return format_text("%.2lf°", angle * kDegreesPerRadian);
  }
}

bool slope_angle_allowed(double angle) { return angle >= 0.0 && angle < 1.570796; }

}  // namespace ov::terrain
