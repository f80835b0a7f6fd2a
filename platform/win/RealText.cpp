#include "platform/win/RealText.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace ov {

double readReal(const char* text) {
  if (!text) return 0.0;
  const char first = *text;
  // from_chars rounds as strtod does; it knows no blanks, '+' or hex, and
  // leaves a value out of range to strtod's answer.
  if ((first >= '0' && first <= '9') || first == '-' || first == '.') {
    const char* end = text + std::strlen(text);
    double value = 0;
    const auto [stop, ec] = std::from_chars(text, end, value);
    if (ec == std::errc() && *stop != 'x' && *stop != 'X') return value;
  }
  return std::strtod(text, nullptr);
}

}  // namespace ov
