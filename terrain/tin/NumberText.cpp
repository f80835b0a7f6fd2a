#include "terrain/tin/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace ov::terrain {
namespace {

constexpr const char* kBlanks = " \t\r\n";

// After the number only blanks and the unit's sign as the dialog shows it.
bool nothing_after(const char* rest, const char* sign) {
  rest += std::strspn(rest, kBlanks);
  if (sign && std::strncmp(rest, sign, std::strlen(sign)) == 0) rest += std::strlen(sign);
  return rest[std::strspn(rest, kBlanks)] == '\0';
}

}  // namespace

std::optional<double> read_whole_number(const char* text, const char* sign) {
  double value = 0.0;
  int used = 0;
  if (!text || std::sscanf(text, "%lf%n", &value, &used) != 1 || !nothing_after(text + used, sign) ||
      !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace ov::terrain
