#include "framework/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/mfc/DataExchange.h"

namespace ov::fw {

namespace {

// The decimal number at the start of the text (after blanks) and the
// characters that formed it. Only decimal notation counts: "0x10" is the 0
// before the "x", and a negative zero is zero.
bool leadingNumber(const char* text, double& number, std::string& typed) {
  const char* start = text ? text : "";
  while (*start == ' ' || *start == '\t') ++start;
  const char* digits = start + (*start == '+' || *start == '-' ? 1 : 0);
  if (*digits == '+' || *digits == '-') return false;
  const char* end = digits + std::strlen(digits);
  double magnitude = 0.0;
  const auto [stop, ec] = std::from_chars(digits, end, magnitude, std::chars_format::general);
  if (stop == digits || ec != std::errc() || !std::isfinite(magnitude)) return false;
  number = (*start == '-' ? -magnitude : magnitude) + 0.0;
  typed.assign(start, stop);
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
    // A number so large that it has no decimals left to cut stays as it is
    // (scaled, it would not be finite).
    const double scale = std::pow(10.0, decimals);
    const double scaled = number * scale;
    value = std::isfinite(scaled) ? std::floor(scaled) / scale : number;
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

bool readWholeNumber(const char* text, double& value) {
  // The host's own rule for a number field, so that a field read here and
  // one the host exchanges take the same texts.
  double number = 0.0;
  if (!ov::readDoubleText(text ? text : "", number)) return false;
  value = number + 0.0;  // a negative zero is zero
  return true;
}

bool readWholeInteger(const char* text, long long low, long long high, long long& value) {
  return ov::readIntegerText(text ? text : "", low, high, value);
}

bool readNumberInRange(const char* text, double low, double high, double& value) {
  double number = 0.0;
  if (!readWholeNumber(text, number) || number < low || number > high) return false;
  value = number;
  return true;
}

}  // namespace ov::fw
