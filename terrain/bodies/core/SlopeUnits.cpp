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
  double a = 0.0;
  double b = 0.0;
  switch (unit) {
    case kSlopeRatio:
      if (std::strchr(text, ':')) {
        if (std::sscanf(text, "%lf:%lf", &a, &b) != 2) return std::nullopt;
        return std::atan(a / b);
      }
      if (std::sscanf(text, "%lf", &a) != 1) return std::nullopt;
      return a;
    case kSlopePercent:
      if (std::sscanf(text, "%lf", &a) != 1) return std::nullopt;
      return std::atan(a / 100.0);
    default:
      if (std::sscanf(text, "%lf", &a) != 1) return std::nullopt;
      return a / kDegreesPerRadian;
  }
}

std::string slope_angle_to_text(int unit, double angle) {
  switch (unit) {
    case kSlopeRatio:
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
