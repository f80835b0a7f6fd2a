#include "terrain/exchange/PointFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

// Field separators: ';' and every byte whose value as a signed byte is 32
// or less (blanks, control characters and every byte from 128 on).
bool separates(char c) { return c == ';' || static_cast<signed char>(c) <= 32; }

// strtod on a field that is not NUL-terminated; 0 when nothing parses.
double real_of(std::string_view field) {
  const std::string text(field);
  return std::strtod(text.c_str(), nullptr);
}

// A coordinate: the whole field a finite number no larger than a drawing
// holds; none for text, "nan", "inf" or a number out of range.
std::optional<double> coordinate_of(std::string_view field) {
  const std::string text(field);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !(std::fabs(value) <= kLargestCoordinate)) return std::nullopt;
  return value;
}

// atol: leading digits with an optional sign, held to the range of an int.
std::int32_t integer_of(std::string_view field) {
  const std::string text(field);
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<std::int32_t>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// False for a real number that is no finite number within the range a
// point number keeps ("nan", "inf", "1e308"): the point is not taken.
bool set_number(DtmPoint& point, int type, std::string_view field) {
  switch (type) {
    case 0:
      point.set_integer_number(integer_of(field));
      return true;
    case 1: {
      const double value = real_of(field);
      if (!(std::fabs(value) <= kLargestRealPointNumber)) return false;
      point.set_real_number(value);
      return true;
    }
    case 2:
      point.set_text_number(field.substr(0, kShortNumberLength));
      return true;
    default:
      point.set_text_number(field);
      return true;
  }
}

}  // namespace

bool PointFileLayout::numbers_automatic() const {
  return std::none_of(columns.begin(), columns.end(), [](int c) { return c == kColumnNumber; });
}

bool PointLineReader::next(std::string& line) {
  line.clear();
  char buffer[1024];
  bool read = false;
  while (std::fgets(buffer, sizeof buffer, file_)) {
    read = true;
    const std::size_t size = std::strlen(buffer);
    line.append(buffer, size);
    if (size > 0 && buffer[size - 1] == '\n') break;
  }
  if (!read) return false;
  ++line_number_;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return true;
}

PointLine parse_point_line(std::string_view line, const PointFileLayout& layout,
                           std::uint32_t automatic_number, DtmPoint& point) {
  if (line.empty() || line.front() == '#') return PointLine::Skipped;
  std::string_view fields[kPointFields];
  int count = 0;
  std::size_t at = 0;
  while (count < kPointFields) {
    while (at < line.size() && separates(line[at])) ++at;
    if (at == line.size()) break;
    const std::size_t start = at;
    while (at < line.size() && !separates(line[at])) ++at;
    fields[count++] = line.substr(start, at - start);
  }
  if (count < 3) return PointLine::Skipped;

  point = DtmPoint();
  if (layout.number_type == 0)
    point.set_integer_number(static_cast<std::int32_t>(automatic_number));
  else if (layout.number_type == 1)
    point.set_real_number(automatic_number);
  else
    set_number(point, layout.number_type, format_text("%u", automatic_number));
  bool coordinate[3] = {false, false, false};
  for (int i = 0; i < count; ++i) {
    const std::string_view field = fields[i];
    switch (layout.columns[static_cast<std::size_t>(i)]) {
      case kColumnNumber:
        if (!set_number(point, layout.number_type, field)) return PointLine::NotPoint;
        break;
      case kColumnX:
      case kColumnY:
      case kColumnZ: {
        const int axis = layout.columns[static_cast<std::size_t>(i)] - kColumnX;
        const std::optional<double> value = coordinate_of(field);
        if (!value) return PointLine::NotPoint;
        (axis == 0 ? point.x : axis == 1 ? point.y : point.z) = *value;
        coordinate[axis] = true;
        break;
      }
      case kColumnCode:
        // A code that does not parse is 0.
        point.set_point_code(
            static_cast<std::uint32_t>(std::strtoul(std::string(field).c_str(), nullptr, 10)));
        break;
      default:
        break;
    }
  }
  return coordinate[0] && coordinate[1] && coordinate[2] ? PointLine::Point : PointLine::NoPoint;
}

std::string point_file_line(const DtmPoint& point, int decimals) {
  decimals = std::clamp(decimals, 0, 8);
  char format[80];
  std::snprintf(format, sizeof format, "%%-15s %%-15.%dlf %%-15.%dlf %%-10.%dlf %%d\n", decimals, decimals,
                decimals);
  std::vector<char> line(400 + kShortNumberLength);
  const std::string number = format_point_number(point);
  for (;;) {
    const int size = std::snprintf(line.data(), line.size(), format, number.c_str(), point.x, point.y,
                                   point.z, static_cast<int>(point.point_code()));
    if (size >= 0 && static_cast<std::size_t>(size) < line.size()) return std::string(line.data(), size);
    line.resize(static_cast<std::size_t>(size) + 1);
  }
}

}  // namespace ov::terrain
