/*
 * Parses a typed number and cuts it to a given count of decimals, leaving the caller's value
 * untouched on failure.
 */
#include "traffic/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace trf {

bool readDecimals(const char* text, int decimals, double& value) {
  const char* start = text ? text : "";
  while (*start == ' ' || *start == '\t') ++start;
  char* end = nullptr;
  const double number = std::strtod(start, &end);
  if (end == start || !std::isfinite(number)) return false;
  // Decimals as typed, when the number is written plainly.
  const std::string typed(start, static_cast<const char*>(end));
  const std::size_t point = typed.find('.');
  const bool plain = typed.find_first_of("eExXnN") == std::string::npos;
  const std::size_t typedDecimals = point == std::string::npos ? 0 : typed.size() - point - 1;
  // Kept as parsed, because scaling can lose a step: 0.29 * 100 gives 28.999999999999996, which
  // floor() would turn into 0.28.
  if (plain && typedDecimals <= static_cast<std::size_t>(decimals)) {
    value = number;
  } else {
    const double scale = std::pow(10.0, decimals);
    // Rounds towards minus infinity: with two decimals 1.239 becomes 1.23 and -1.231 becomes
    // -1.24.
    value = std::floor(number * scale) / scale;
  }
  return true;
}

}  // namespace trf
