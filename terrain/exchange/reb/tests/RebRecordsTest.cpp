// The REB record rules: what a line gives, the point-number field and the
// write formats read back by the readers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "terrain/exchange/reb/RebRecords.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

// The record writers end each record with a line feed, while the parsers are given a line without
// one.
std::string cut_lf(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// A line with each text placed from its 1-based column, blanks between.
std::string placed(std::initializer_list<std::pair<std::size_t, std::string>> fields) {
  std::string line;
  for (const auto& [column, text] : fields) {
    // Columns count from 1, so a field at column 9 needs 8 characters before it. Where the line
    // already reaches further, the new text overwrites what stands there, which lets a later field
    // build on a ready-made beginning.
    if (line.size() < column - 1) line.resize(column - 1, ' ');
    line.replace(column - 1, text.size(), text);
  }
  return line;
}

// The result is a set of bits: 1 for the first point, 2 for the second, 3 for both. A point counts
// only when its number and all three coordinates are there.
TEST(RebRecords, Record45GivesEachPointThatReadsCompletely) {
  struct Case {
    std::string line;
    int read;
    double z2;
  };
  // The coordinates end in columns 20, 30 and 40 and are millimetres: 12345, 2000 and -15500 give
  // 12.345, 2.0 and -15.5. Cut to 38 characters the height would read -155, so the short line must
  // give no point rather than a wrong one.
  const std::string first_point = placed({{1, "45"}, {9, "1"}, {16, "12345"}, {27, "2000"}, {35, "-15500"}});
  const Case cases[] = {
      // two points
      {placed({{1, first_point}, {47, "A12"}, {57, "1000"}, {67, "2000"}, {77, "3000"}}), 3, 3.0},
      // a blank second number gives the first point only
      {placed({{1, first_point}, {57, "1000"}, {67, "2000"}, {77, "3000"}}), 1, 0.0},
      // a line of 38 characters and its line feed: no point
      {first_point.substr(0, 38), 0, 0},
      // a second point on a line shorter than 76 counts not
      {placed({{1, first_point}, {47, "A12"}, {57, "1000"}, {67, "2000"}, {74, "3"}}), 1, 0.0},
      // another record type
      {"46" + first_point.substr(2), 0, 0},
  };
  for (const Case& c : cases) {
    DtmPoint first, second;
    EXPECT_EQ(parse_reb45_line(c.line, first, second), c.read) << c.line;
    // A point is looked at only when its bit is set. Where the second point fails, the first must
    // still be complete.
    if (c.read & 1) {
      EXPECT_DOUBLE_EQ(first.x, 12.345);
      EXPECT_DOUBLE_EQ(first.y, 2.0);
      EXPECT_DOUBLE_EQ(first.z, -15.5);
      EXPECT_EQ(format_point_number(first), "1");
    }
    if (c.read & 2) {
      EXPECT_EQ(format_point_number(second), "A12");
      EXPECT_DOUBLE_EQ(second.z, c.z2);
    }
  }
}

TEST(RebRecords, Record49TakesFilledSlotsAndItsNumbers) {
  Reb49Record r;
  // The return value is the number of filled slots, here 3, and not the announced point count of
  // 9.
  EXPECT_EQ(
      parse_reb49_line(placed({{1, "49 3  9 1  1"}, {20, "1"}, {28, "102"}, {34, "A-3"}, {80, " "}}), r), 3);
  EXPECT_EQ(r.line_number, 3);
  EXPECT_EQ(r.horizon, 1);
  EXPECT_EQ(r.point_count, 9);
  // Slots are the raw seven characters of their columns, 14 to 20 for the first and 34 to 40 for
  // the third. Blanks stay on whichever side they stand, so A-3 keeps four behind it.
  EXPECT_EQ(r.slots[0], "      1");
  EXPECT_EQ(r.slots[2], "A-3    ");
  // A follow-up record has no point count.
  EXPECT_EQ(parse_reb49_line("49 3    1  2       7", r), 1);
  EXPECT_EQ(r.line_number, 3);
  EXPECT_EQ(r.point_count, 0);
  // Too short, only blank slots, or not 49.
  EXPECT_EQ(parse_reb49_line("49 3    1  2", r), 0);
  EXPECT_EQ(parse_reb49_line("49 3    1  2          ", r), 0);
  EXPECT_EQ(parse_reb49_line("45 3    1  2       7", r), 0);
}

// Bits again: 1 for the first triangle, 3 when a fourth corner adds a second one. A blank fourth
// field only means a single triangle, as in files padded to a fixed width.
TEST(RebRecords, Record58GivesOneOrTwoTrianglesAndBlankPaddingIsOne) {
  struct Case {
    std::string line;
    int read;
  };
  // The third corner ends in column 50, the shortest length that still gives a triangle.
  const std::string three = "58      1          7         1         2         3";
  const Case cases[] = {
      {three, 1},
      {three + "   " + "      4", 3},
      {three + std::string(20, ' '), 1},  // padded fixed-column file
      {three.substr(0, 48), 0},           // shorter than 50
  };
  for (const Case& c : cases) {
    RebTriangleText a, b;
    int horizon = 0;
    EXPECT_EQ(parse_reb58_line(c.line, a, b, horizon), c.read) << c.line;
    if (c.read == 0) continue;
    EXPECT_EQ(horizon, 1);
    EXPECT_EQ(a.corners[2], "      3");
    if (c.read & 2) {
      // The second triangle takes over the last two corners of the first: 1, 2, 3 and 4 in a
      // record mean 1-2-3 and 2-3-4.
      EXPECT_EQ(b.corners[0], "      2");
      EXPECT_EQ(b.corners[2], "      4");
    }
  }
}

// A number gets seven columns, right-aligned, and a longer one keeps its last seven characters:
// 123456789 becomes 3456789. The cases also show that the kind survives: 3.0 is written with its
// point, since a plain 3 would read back as an integer.
TEST(RebRecords, PointNumberFieldsFitAndReadBackAsTheSameNumber) {
  struct Case {
    int kind;  // 0 integer, 1 real, 2 text
    std::int32_t integer;
    double real;
    const char* text;
    const char* field;
    bool cut;
    bool reads_back = true;  // a minus sign makes a text of the number
  };
  const Case cases[] = {
      {0, 42, 0, "", "     42", false},
      {0, 9999999, 0, "", "9999999", false},
      {0, -999999, 0, "", "-999999", false, false},
      {0, 123456789, 0, "", "3456789", true},
      {1, 0, 12.5, "", "   12.5", false},
      {1, 0, 3.0, "", "     3.", false},  // a real keeps its kind
      {1, 0, 1234.5625, "", "34.5625", true},
      {2, 0, 0, "P7", "     P7", false},
      {2, 0, 0, "GRENZ-12345", "Z-12345", true},
  };
  TinLog log;
  // Collects the number of cuts over all cases and has the log that each warning goes to.
  RebNumberCuts cuts{&log, 0};
  int expected_cuts = 0;
  for (const Case& c : cases) {
    DtmPoint point;
    if (c.kind == 0) point.set_integer_number(c.integer);
    if (c.kind == 1) point.set_real_number(c.real);
    if (c.kind == 2) point.set_text_number(c.text);
    const std::string field = format_reb_point_number(&point, &cuts);
    if (c.cut) {
      ++expected_cuts;
      EXPECT_EQ(field, c.field);
      // A shortened number is a different number, so there is nothing to compare after reading it
      // back.
      continue;
    }
    EXPECT_EQ(field, c.field);
    if (!c.reads_back) continue;
    // Written into a record 45, the number reads back equal.
    const std::string xyz[3] = {"         0", "         0", "         0"};
    DtmPoint back, unused;
    // The field goes through a complete record with zero coordinates, so writer and reader are
    // checked against the same columns. The result 1 says that the blank second half gave no
    // point.
    ASSERT_EQ(parse_reb45_line(cut_lf(reb45_record(field, xyz)), back, unused), 1);
    EXPECT_EQ(back.number_kind(), point.number_kind()) << c.field;
    EXPECT_EQ(format_point_number(back), format_point_number(point));
  }
  EXPECT_EQ(cuts.count, expected_cuts);
  // One message for each cut and none for the numbers that fit.
  ASSERT_EQ(log.texts(TinEventKind::Message).size(), static_cast<std::size_t>(expected_cuts));
  EXPECT_EQ(log.texts(TinEventKind::Message)[0],
            "\nWarnung: Punktnummer wurde gekürzt !: 123456789 -> [3456789]");
  // Without a point the field is eight blanks, and the counter may be left out.
  EXPECT_EQ(format_reb_point_number(nullptr), std::string(8, ' '));
}

TEST(RebRecords, WriteFormatsHaveTheirColumnsAndCoordinatesTheirMillimetres) {
  std::string x, y, z;
  // Metres become whole millimetres by rounding, not by cutting off: 1234567.8 gives 1234568 and
  // 99999.6 gives 100000. Each text fills ten columns.
  ASSERT_TRUE(format_reb_coordinate(1234.5678, x));
  ASSERT_TRUE(format_reb_coordinate(-0.0004, y));
  ASSERT_TRUE(format_reb_coordinate(99.9996, z));
  EXPECT_EQ(x, "   1234568");
  EXPECT_EQ(z, "    100000");
  const std::string xyz[3] = {x, y, z};
  const std::string two = reb45_record("      1", xyz, "      2", xyz);
  // 80 columns and the line feed. Columns 41 to 43 stay blank between the two points.
  EXPECT_EQ(two.size(), 81u);
  EXPECT_EQ(two.substr(40, 3), "   ");
  DtmPoint a, b;
  EXPECT_EQ(parse_reb45_line(cut_lf(two), a, b), 3);
  EXPECT_DOUBLE_EQ(b.x, 1234.568);
  // Ten thousand kilometres need 11 columns; a NaN none.
  EXPECT_FALSE(format_reb_coordinate(1e7, x));
  // The minus sign takes a column too, so the negative range ends earlier: -1000000000 millimetres
  // already has 11 characters.
  EXPECT_FALSE(format_reb_coordinate(-1e6, x));
  EXPECT_FALSE(format_reb_coordinate(std::nan(""), x));

  std::array<std::string, 7> slots;
  // Slots without a point must be seven blanks wide, otherwise the columns behind them would move.
  slots.fill(std::string(7, ' '));
  slots[0] = "      1";
  EXPECT_EQ(reb49_first_record(5, 3, 1, slots).substr(0, 21), "49 5  3 1  1       1 ");
  // A follow-up record leaves the point count blank, which the parser reads as 0.
  EXPECT_EQ(reb49_next_record(5, 2, slots).substr(0, 21), "49 5    1  2       1 ");
  // A line number of two digits stands directly behind the record type, hence 4912.
  EXPECT_EQ(reb49_segment_record(12, "      1", "      2"), "4912  2 1  1       1         2\n");
  EXPECT_EQ(reb58_record(17, "      1", "      2", "      3"),
            "58      1         17         1         2         3\n");
  EXPECT_EQ(reb_header_record("Gelände"), "00                  REB Ausgabe Fläche Gelände\n");
}

// The result 1 means that the triangle is counter-clockwise afterwards, whether or not it had to
// be turned. The corners (0,0), (0,1), (1,0) run clockwise, so the first call swaps them and the
// second must leave them alone. A missing corner gives 0.
TEST(RebRecords, OrientTurnsClockwiseTrianglesAndNeedsAllCorners) {
  DtmPoint p[3];
  p[1].x = 1;
  p[2].y = 1;
  DtmTriangle t;
  t.corners = {&p[0], &p[2], &p[1]};
  EXPECT_EQ(orient_triangle_ccw(t), 1);
  EXPECT_EQ(t.corners[1], &p[1]);
  EXPECT_EQ(orient_triangle_ccw(t), 1);
  EXPECT_EQ(t.corners[1], &p[1]);
  t.corners[2] = nullptr;
  EXPECT_EQ(orient_triangle_ccw(t), 0);
}

}  // namespace
}  // namespace ov::terrain
