#include "platform/cad/ed/Units.h"

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/Units.h"

namespace ov::units {

std::optional<double> distanceFromText(const std::string& text) {
  double v = 0;
  if (acdbDisToF(text.c_str(), -1, &v) != RTNORM) return std::nullopt;
  return v;
}

std::optional<double> angleFromText(const std::string& text) {
  // acdbAngToF reduces to [0, 2π); a typed minus sign still turns the other way.
  const bool negative = !text.empty() && text[0] == '-';
  double v = 0;
  if (acdbAngToF(negative ? text.c_str() + 1 : text.c_str(), -1, &v) != RTNORM) return std::nullopt;
  return negative ? -v : v;
}

}  // namespace ov::units
