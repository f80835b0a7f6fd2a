// Point files: plain text, one survey point per line. Reading splits a line
// into at most five fields and gives each the meaning its column code says;
// writing prints a point's number, coordinates and code in fixed columns,
// which the default column codes read back.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "terrain/tin/DtmPoint.h"

namespace ov::terrain {

// What a field of a point-file line holds.
enum PointColumn : int {
  kColumnNumber = 0,
  kColumnX = 1,
  kColumnY = 2,
  kColumnZ = 3,
  kColumnCode = 4,
  kColumnEmpty = 5,
};
inline constexpr int kPointColumnCount = 6;
inline constexpr int kPointFields = 5;
// Number types: the kinds of PointNumberKind, 0 to 3.
inline constexpr int kPointNumberTypes = 4;
// A real point number is shown with "%f": beyond this its whole digits are
// no longer the number typed or read.
inline constexpr double kLargestRealPointNumber = 1e15;
// No drawing or triangulation takes a coordinate beyond this.
inline constexpr double kLargestCoordinate = 1e100;

struct PointFileLayout {
  int number_type = 0;
  std::array<int, kPointFields> columns = {0, 1, 2, 3, 4};

  // True when no field holds the point number: the numbers come from a counter.
  bool numbers_automatic() const;
  friend bool operator==(const PointFileLayout&, const PointFileLayout&) = default;
};

// Reads a point file line by line (CR LF or LF; the last line needs no line
// end). A line of any length is one line: a long comment never becomes
// lines of its own.
class PointLineReader {
 public:
  explicit PointLineReader(std::FILE* file) : file_(file) {}
  // The next line, without its line end; false at the end.
  bool next(std::string& line);
  // The number of the line next gave last, from 1.
  std::size_t line_number() const { return line_number_; }

 private:
  std::FILE* file_;
  std::size_t line_number_ = 0;
};

enum class PointLine {
  Skipped,   // comment, empty or fewer than three fields: no number used
  NoPoint,   // fields, but fewer than three coordinates: a number was used
  Point,     // the record holds a point
  NotPoint,  // a coordinate field is no finite number (text, nan, inf) or
             // beyond a drawing's range, or a real point number is none
             // within its range: not taken, no number used; the reader says
             // which line it was
};

// Interprets one line: the record starts at 0, 0, 0 with code 0 and the
// automatic number in the layout's type, then each field sets what its
// column code says. The automatic number is used for every line that is
// not skipped, as the counter advances for it.
PointLine parse_point_line(std::string_view line, const PointFileLayout& layout,
                           std::uint32_t automatic_number, DtmPoint& point);

// One line of a written point file with `decimals` decimals (LF end).
std::string point_file_line(const DtmPoint& point, int decimals);

}  // namespace ov::terrain
