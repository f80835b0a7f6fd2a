/*
 * Turns single fixed-column text lines into points, line records and triangles, and builds such
 * lines from prepared fields. The parsers check length and record type first, pick fields by
 * 1-based column and report the outcome as a bit mask or a count, 0 for a line they reject. Record
 * 45 parses its point numbers, while records 49 and 58 keep theirs as text. For writing, numbers
 * and coordinates are first formatted to fixed widths, then joined by the record functions at the
 * columns the parsers read. Nothing is remembered from one line to the next.
 */
#include "terrain/exchange/reb/RebRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "terrain/profiles/core/Reb66Reader.h"
#include "terrain/tin/PointLibrary.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

constexpr int kNumberWidth = 7;

// Record lengths as the format counts them: the characters and the line feed.
std::size_t counted_length(std::string_view line) { return line.size() + 1; }

// An empty text counts as blank too, so a field beyond the line's end is treated like one filled
// with spaces.
bool is_blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// The characters of the 1-based columns first..first+width-1 the line has.
std::string_view columns(std::string_view line, std::size_t first, std::size_t width) {
  // Without this test substr would throw for a line that ends before the field. A field that
  // starts inside the line but runs past its end comes back shorter.
  if (first > line.size()) return {};
  return line.substr(first - 1, width);
}

// Number and coordinates of one point of a record 45.
bool read_point(std::string_view line, int number_column, int x_column, DtmPoint& point, bool& not_finite) {
  char number[kNumberWidth + 1] = {};
  if (reb_read_field(line, number_column, kNumberWidth, "%7s", number) != 1) return false;
  double xyz[3];
  for (int i = 0; i < 3; ++i) {
    if (reb_read_field(line, x_column + 10 * i, 10, "%lg", &xyz[i]) != 1) return false;
    // "nan" and "inf" scan as numbers, but no surface can hold them.
    if (!std::isfinite(xyz[i])) {
      not_finite = true;
      return false;
    }
  }
  // The number is parsed into a local point, so a failure here or above leaves the caller's point
  // untouched.
  DtmPoint read;
  if (parse_point_number(&read, number) < 0) return false;
  point.flags = read.flags;
  point.number = read.number;
  point.long_number = std::move(read.long_number);
  // The file holds millimetres: a field of 10000 becomes 10.0.
  point.x = xyz[0] / 1000.0;
  point.y = xyz[1] / 1000.0;
  point.z = xyz[2] / 1000.0;
  return true;
}

// The text right-aligned in the field, or its last 7 characters when longer.
std::string fitted(const std::string& text, bool& cut) {
  // Set on both paths, so callers need not reset it. A text of exactly 7 characters is neither cut
  // nor padded.
  cut = text.size() > kNumberWidth;
  if (cut) return text.substr(text.size() - kNumberWidth);
  return std::string(kNumberWidth - text.size(), ' ') + text;
}

std::string trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

RebNumberText::RebNumberText(std::string_view text) {
  // The cut to 7 characters keeps the copy inside the array. A full field has no terminating zero,
  // so its length comes from size_ alone.
  text = text.substr(0, chars_.size());
  std::copy(text.begin(), text.end(), chars_.begin());
  size_ = static_cast<std::uint8_t>(text.size());
}

int reb_record_type(std::string_view line) {
  int type = 0;
  return reb_read_field(line, 1, 2, "%2d", &type) == 1 ? type : -1;
}

int parse_reb45_line(std::string_view line, DtmPoint& first, DtmPoint& second) {
  if (counted_length(line) < 40 || reb_record_type(line) != 45) return 0;
  int read = 0;
  bool not_finite = false;
  if (read_point(line, 3, 11, first, not_finite)) read |= 1;
  // The second point is tried even when the first failed, so 2 alone is a possible answer. A good
  // first point beside a second with a nan coordinate gives 1 + 4 = 5.
  if (counted_length(line) >= 76 && read_point(line, 43, 51, second, not_finite)) read |= 2;
  if (not_finite) read |= kReb45NotFinite;
  return read;
}

int parse_reb49_line(std::string_view line, Reb49Record& out) {
  // The length test comes first so that both characters exist when they are compared.
  if (counted_length(line) < 15 || line[0] != '4' || line[1] != '9') return 0;
  Reb49Record record;
  if (reb_read_field(line, 3, 2, "%2d", &record.line_number) != 1) return 0;
  if (reb_read_field(line, 8, 2, "%2d", &record.horizon) != 1) return 0;
  // The results of these two reads are ignored: reb49_next_record leaves columns 6-7 blank, and
  // such a record must still be accepted.
  reb_read_field(line, 6, 2, "%2d", &record.point_count);
  reb_read_field(line, 11, 2, "%2d", &record.record_number);
  int filled = 0;
  for (std::size_t slot = 0; slot < record.slots.size(); ++slot) {
    // Slots start at columns 14, 24 and so on up to 74. Blank slots keep their place, and those
    // past the line's end stay empty.
    const std::size_t column = 14 + 10 * slot;
    if (column > line.size()) break;
    record.slots[slot] = std::string(columns(line, column, kNumberWidth));
    if (!is_blank(record.slots[slot])) ++filled;
  }
  if (filled == 0) return 0;
  out = std::move(record);
  return filled;
}

int parse_reb58_line(std::string_view line, RebTriangleText& first, RebTriangleText& second, int& horizon) {
  if (counted_length(line) < 50 || reb_record_type(line) != 58) return 0;
  int read_horizon = 0;
  if (reb_read_field(line, 8, 2, "%2d", &read_horizon) != 1) return 0;
  const RebNumberText p[4] = {RebNumberText(columns(line, 24, 7)), RebNumberText(columns(line, 34, 7)),
                              RebNumberText(columns(line, 44, 7)), RebNumberText(columns(line, 54, 7))};
  horizon = read_horizon;
  first.corners = {p[0], p[1], p[2]};
  // With a blank fourth number, second is left as it was.
  if (counted_length(line) <= 58 || is_blank(p[3].view())) return 1;
  // Both triangles share the edge p2-p3 and list it in the same direction, so they turn opposite
  // ways when p1 and p4 lie on either side of it. With p1 (0,0), p2 (10,0), p3 (0,10) and p4
  // (10,10) the first has cross product 100 and the second -100, which is why orientation must
  // follow.
  second.corners = {p[1], p[2], p[3]};
  return 3;
}

int orient_triangle_ccw(DtmTriangle& triangle) {
  const DtmPoint* a = triangle.corners[0];
  const DtmPoint* b = triangle.corners[1];
  const DtmPoint* c = triangle.corners[2];
  if (!a || !b || !c) return 0;
  // Twice the signed area in plan, z ignored. A value of 0 leaves the corners as they are and
  // still returns 1.
  const double cross = (b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x);
  if (cross < 0) std::swap(triangle.corners[1], triangle.corners[2]);
  return 1;
}

std::string format_reb_point_number(const DtmPoint* point, RebNumberCuts* cuts) {
  if (!point) return std::string(kNumberWidth + 1, ' ');
  std::string full;
  switch (point->number_kind()) {
    case PointNumberKind::Integer: {
      const std::int32_t value = point->integer_number();
      if (value >= -999999 && value <= 9999999) return format_text("%7d", value);
      bool cut = false;
      // The last characters survive: 12345678 becomes 2345678, so different numbers can end up
      // with the same field.
      const std::string field = fitted(format_text("%d", value), cut);
      if (cuts) {
        ++cuts->count;
        if (cuts->log)
          cuts->log->message(
              format_text("\nWarnung: Punktnummer wurde gekürzt !: %d -> [%s]", value, field.c_str()));
      }
      return field;
    }
    case PointNumberKind::Real:
      // The width of 16 pads with blanks; untrimmed, they would make every real look too long for
      // the field and count as cut.
      full = trimmed(format_text("%16.16lg", point->real_number()));
      // A real written without a point would read back as an integer.
      if (full.find_first_not_of("0123456789") == std::string::npos && full.size() < kNumberWidth)
        full += '.';
      break;
    case PointNumberKind::ShortText:
    case PointNumberKind::LongText:
      full = std::string(point->text_number());
      break;
  }
  bool cut = false;
  const std::string field = fitted(full, cut);
  if (cut && cuts) {
    ++cuts->count;
    if (cuts->log)
      cuts->log->message(
          format_text("\nWarnung: Punktnummer wurde gekürzt !: %s -> [%s]", full.c_str(), field.c_str()));
  }
  return field;
}

bool format_reb_coordinate(double value, std::string& field) {
  const double millimetres = value * 1000.0;
  // Tested after the multiplication, so a huge finite value that overflows to infinity is refused
  // as well.
  if (!std::isfinite(millimetres)) return false;
  std::string text = format_text("%10.0lf", millimetres);
  // The 10 in the format is only a minimum width, so longer values show up here. 9999999999 still
  // fits; a negative value has one digit less.
  if (text.size() > 10) return false;
  field = std::move(text);
  return true;
}

std::string reb_header_record(const std::string& surface_name) {
  return "00                  REB Ausgabe Fläche " + surface_name + "\n";
}

std::string reb_end_record() { return "99\n"; }

std::string reb45_record(const std::string& number, const std::string xyz[3]) {
  return "45" + number + " " + xyz[0] + xyz[1] + xyz[2] + "\n";
}

// The second number starts at column 43 and its coordinates at 51, 61 and 71, as parse_reb45_line
// expects. Coordinates have no separator, so each must be exactly 10 characters wide.
std::string reb45_record(const std::string& number1, const std::string xyz1[3], const std::string& number2,
                         const std::string xyz2[3]) {
  return "45" + number1 + " " + xyz1[0] + xyz1[1] + xyz1[2] + "  " + number2 + " " + xyz2[0] + xyz2[1] +
         xyz2[2] + "\n";
}

// The integers must fit two characters, since %2d does not cut and a value of 100 would shift
// every later column. The horizon is written as 1.
std::string reb49_first_record(int line_number, int point_count, int record_number,
                               const std::array<std::string, 7>& s) {
  return format_text("49%2d %2d%2d %2d %s   %s   %s   %s   %s   %s   %s\n", line_number, point_count, 1,
                     record_number, s[0].c_str(), s[1].c_str(), s[2].c_str(), s[3].c_str(), s[4].c_str(),
                     s[5].c_str(), s[6].c_str());
}

std::string reb49_next_record(int line_number, int record_number, const std::array<std::string, 7>& s) {
  return format_text("49%2d   %2d %2d %s   %s   %s   %s   %s   %s   %s\n", line_number, 1, record_number,
                     s[0].c_str(), s[1].c_str(), s[2].c_str(), s[3].c_str(), s[4].c_str(), s[5].c_str(),
                     s[6].c_str());
}

std::string reb49_segment_record(int segment_number, const std::string& from, const std::string& to) {
  return format_text("49%2d  2%2d  1 %s   %s\n", segment_number, 1, from.c_str(), to.c_str());
}

std::string reb58_record(long triangle_number, const std::string& p1, const std::string& p2,
                         const std::string& p3) {
  return format_text("58     %2d%11ld   %s   %s   %s\n", 1, triangle_number, p1.c_str(), p2.c_str(),
                     p3.c_str());
}

// Reading this back yields (p1, p2, p3) and (p2, p3, p4), so the caller must pass the shared edge
// as p2 and p3.
std::string reb58_record(long triangle_number, const std::string& p1, const std::string& p2,
                         const std::string& p3, const std::string& p4) {
  return format_text("58     %2d%11ld   %s   %s   %s   %s\n", 1, triangle_number, p1.c_str(), p2.c_str(),
                     p3.c_str(), p4.c_str());
}

}  // namespace ov::terrain
