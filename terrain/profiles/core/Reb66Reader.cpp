/*
 * Takes a type 66 line apart by column positions instead of by blanks, because neighbouring fields
 * may touch. Each field goes through read_field, which cuts it out and scans it alone;
 * parse_reb66_line checks the head fields first and then collects points until one is incomplete.
 * It fills a local record and hands it over only when at least one point was read.
 */
#include "terrain/profiles/core/Reb66Reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "terrain/profiles/core/ProfileFiles.h"

namespace ov::terrain {
namespace {

// The longest field the reader ever cuts.
constexpr int kMaxField = 252;
// 20 characters of head and the first point, whose height ends in column 35.
constexpr std::size_t kShortestLine = 35;

template <typename T>
int read_field(std::string_view line, int first_column, int width, const char* format, T* value) {
  if (!format || !value || width <= 0) return 0;
  if (first_column < 1 || static_cast<std::size_t>(first_column) > line.size()) return 0;
  const std::size_t start = static_cast<std::size_t>(first_column - 1);
  const std::size_t take =
      std::min({static_cast<std::size_t>(std::min(width, kMaxField)), line.size() - start});
  // The copy ends the text where the field ends, so that the scan cannot run on into the next
  // column. A blank field makes a numeric scan return EOF, which is negative, so callers compare
  // the result with 1.
  const std::string field(line.substr(start, take));
  return std::sscanf(field.c_str(), format, value);
}

// A length or station in thousandths: true when the field holds a number
// its digits can write ("nan", "inf" and "1e300" are none: they would reach
// the drawing as points no one drew).
bool read_thousandths(std::string_view line, int first_column, int width, double& value) {
  // A NaN fails the comparison as well; with width 7 the value has to stay below 10000000 either
  // way.
  return reb_read_field(line, first_column, width, "%lg", &value) == 1 &&
         std::fabs(value) < std::pow(10.0, width);
}

}  // namespace

int reb_read_field(std::string_view line, int first_column, int width, const char* format, double* value) {
  return read_field(line, first_column, width, format, value);
}
int reb_read_field(std::string_view line, int first_column, int width, const char* format, int* value) {
  return read_field(line, first_column, width, format, value);
}
int reb_read_field(std::string_view line, int first_column, int width, const char* format, unsigned* value) {
  return read_field(line, first_column, width, format, value);
}

int reb_read_field(std::string_view line, int first_column, int width, const char* format, char* value) {
  return read_field(line, first_column, width, format, value);
}

int parse_reb66_line(std::string_view line, Reb66Line& out) {
  if (line.size() < kShortestLine) return 0;
  int type = 0;
  Reb66Line parsed;
  double station = 0.0;
  if (reb_read_field(line, 1, 2, "%2d", &type) != 1 || type != 66) return 0;
  if (reb_read_field(line, 9, 2, "%2u", &parsed.horizon) != 1) return 0;
  if (!read_thousandths(line, 11, 8, station)) return 0;
  if (reb_read_field(line, 19, 2, "%2u", &parsed.line_number) != 1) return 0;
  parsed.station = station / 1000.0;
  for (const RebPointColumns& c : kReb66Points) {
    double distance = 0.0;
    double height = 0.0;
    // A point counts only with both its fields, and the first incomplete one ends the line, so the
    // arrays have no gaps: a line of 50 characters holds at most two points.
    if (!read_thousandths(line, c.first_start, c.width, distance) ||
        !read_thousandths(line, c.second_start, c.width, height))
      break;
    parsed.distance[parsed.pair_count] = distance / 1000.0;
    parsed.height[parsed.pair_count] = height / 1000.0;
    ++parsed.pair_count;
  }
  if (parsed.pair_count == 0) return 0;
  // A rejected line leaves the caller's record as it was.
  out = parsed;
  return parsed.pair_count;
}

}  // namespace ov::terrain
