#include "framework/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace ov::fw {

namespace {

// The number at the start of the text (after blanks) and the characters
// that formed it.
bool leadingNumber(const char* text, double& number, std::string& typed) {
  const char* start = text ? text : "";
  while (*start == ' ' || *start == '\t') ++start;
  char* end = nullptr;
  number = std::strtod(start, &end);
  if (end == start || !std::isfinite(number)) return false;
  typed.assign(start, static_cast<const char*>(end));
  return true;
}

}  // namespace

bool readDecimals(const char* text, int decimals, double& value) {
  double number = 0.0;
  std::string typed;
  if (!leadingNumber(text, number, typed)) return false;
  // Decimals as typed, when the number is written plainly.
  const std::size_t point = typed.find('.');
  const bool plain = typed.find_first_of("eExXnN") == std::string::npos;
  const std::size_t typedDecimals = point == std::string::npos ? 0 : typed.size() - point - 1;
  if (plain && typedDecimals <= static_cast<std::size_t>(decimals)) {
    value = number;
  } else {
    const double scale = std::pow(10.0, decimals);
    value = std::floor(number * scale) / scale;
  }
  return true;
}

bool readNumber(const char* text, double& value) {
  double number = 0.0;
  std::string typed;
  if (!leadingNumber(text, number, typed)) return false;
  value = number;
  return true;
}

}  // namespace ov::fw
