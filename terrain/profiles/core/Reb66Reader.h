// Reading REB data type 66 lines (profile points by offset and height) by
// the column table the writers use: the data type, the horizon, the station
// and the line number, then up to four points, all in thousandths.
#pragma once

#include <string_view>

namespace ov::terrain {

// One parsed REB 66 line, values in drawing units.
struct Reb66Line {
  double station = 0.0;
  unsigned horizon = 0;
  unsigned line_number = 0;  // must scan; not used further
  double distance[4] = {};
  double height[4] = {};
  int pair_count = 0;
};

// Scans the field of `width` characters from the 1-based column with the
// format; a line that ends inside the field gives only what it holds. The
// scan's result (1 when the field was read); 0 for a missing format or
// value, or a first column outside 1 to the line's length.
int reb_read_field(std::string_view line, int first_column, int width, const char* format, double* value);
int reb_read_field(std::string_view line, int first_column, int width, const char* format, int* value);
int reb_read_field(std::string_view line, int first_column, int width, const char* format, unsigned* value);
// A text field ("%7s" and the like): `value` has room for width + 1 characters.
int reb_read_field(std::string_view line, int first_column, int width, const char* format, char* value);

// The number of complete points (1 to 4) read into the record; 0 for a
// line that is no usable type 66 line (shorter than 35 characters, another
// data type, or a horizon, station, line number or first point that does
// not scan, or holds a number its digits cannot write: "nan", "inf", "1e300").
int parse_reb66_line(std::string_view line, Reb66Line& out);

}  // namespace ov::terrain
