// REB records of data types 45 (points), 49 (lines by point numbers) and 58
// (triangles by point numbers): reading one line into records, writing the
// records, and the 7-character point-number field. Knows the records only.
//
// A line is handed over without its line feed (and without a carriage
// return before it); the lengths the record rules name count the line feed,
// so a line of n characters here is n + 1 long for them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "terrain/tin/DtmPoint.h"
#include "terrain/tin/DtmTriangle.h"

namespace ov::terrain {

class TinLog;

// The record type of a line (columns 1-2 as "%2d"), or -1 when they do not scan.
int reb_record_type(std::string_view line);

// Bit 0 when the first point of a record 45 was read completely (number and
// three coordinates), bit 1 when the second was; 0 for neither. A point
// with a coordinate that reads as nan or inf is not read, and the answer
// then holds kReb45NotFinite as well.
inline constexpr int kReb45NotFinite = 4;
int parse_reb45_line(std::string_view line, DtmPoint& first, DtmPoint& second);

// A record 49 as read: the slots hold up to 7 characters each.
struct Reb49Record {
  int line_number = 0;
  int point_count = 0;  // read, not used
  int horizon = 0;
  int record_number = 0;  // read, not used
  std::array<std::string, 7> slots;
};
// The number of slots that are not blank; 0 for a line that is no valid
// record 49 (other type, shorter than 15, line number or horizon unreadable).
int parse_reb49_line(std::string_view line, Reb49Record& out);

// A point-number field as read: up to 7 characters, kept in place so that
// large files cost no allocation per field.
class RebNumberText {
 public:
  RebNumberText() = default;
  explicit RebNumberText(std::string_view text);
  std::string_view view() const { return {chars_.data(), size_}; }
  std::string str() const { return std::string(view()); }
  friend bool operator==(const RebNumberText& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, 7> chars_{};
  std::uint8_t size_ = 0;
};

// A triangle of a record 58 before its corners are resolved: the three
// point-number texts as read.
struct RebTriangleText {
  std::array<RebNumberText, 3> corners;
};
// Bit 0 when triangle (p1, p2, p3) was read, bit 1 when (p2, p3, p4) was:
// the fourth number must stand in columns 54-60, blanks there (padded
// fixed-column files) mean a single triangle.
int parse_reb58_line(std::string_view line, RebTriangleText& first, RebTriangleText& second, int& horizon);

// Swaps corners 1 and 2 when the triangle runs clockwise in plan; 0 when a
// corner is missing, else 1.
int orient_triangle_ccw(DtmTriangle& triangle);

// Point numbers shortened to fit their field while writing, with a warning
// for each on the log.
struct RebNumberCuts {
  TinLog* log = nullptr;  // warnings go here; null: counted only
  int count = 0;
};

// The 7-character field of the point's number; 8 blanks for no point. An
// integer from -999999 to 9999999 is "%7d"; reals ("%16.16lg", with a point
// added so that they read back as reals) and texts are right-aligned; what
// does not fit keeps its last 7 characters and is counted in `cuts`.
std::string format_reb_point_number(const DtmPoint* point, RebNumberCuts* cuts = nullptr);

// A coordinate in whole millimetres as its 10-character field ("%10.0lf" of
// value x 1000); false when the millimetre value needs more than 10
// characters (then nothing is written).
bool format_reb_coordinate(double value, std::string& field);

// The record lines, each with its line feed.
std::string reb_header_record(const std::string& surface_name);
std::string reb_end_record();
// Point fields are format_reb_point_number texts, coordinate fields
// format_reb_coordinate texts (x, y, z).
std::string reb45_record(const std::string& number, const std::string xyz[3]);
std::string reb45_record(const std::string& number1, const std::string xyz1[3], const std::string& number2,
                         const std::string xyz2[3]);
// Records of a line: first or follow-up record with seven slots (empty
// slots 7 blanks), and the single-column segment record.
std::string reb49_first_record(int line_number, int point_count, int record_number,
                               const std::array<std::string, 7>& slots);
std::string reb49_next_record(int line_number, int record_number, const std::array<std::string, 7>& slots);
std::string reb49_segment_record(int segment_number, const std::string& from, const std::string& to);
std::string reb58_record(long triangle_number, const std::string& p1, const std::string& p2,
                         const std::string& p3);
std::string reb58_record(long triangle_number, const std::string& p1, const std::string& p2,
                         const std::string& p3, const std::string& p4);

}  // namespace ov::terrain
