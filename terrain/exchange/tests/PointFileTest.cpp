// Point-file lines: the field rules (separators, comments, the fields that
// count, the automatic number) on a file with comments, ';', tabs, an
// umlaut, 4- and 6-field lines and no final line end; long lines whole and
// lines that are no point; written lines in their columns.
#include "terrain/exchange/PointFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace ov::terrain {
namespace {

struct Read {
  PointLine kind;
  std::string number;
  double x, y, z;
  std::uint32_t code;
};

std::vector<Read> read_all(const std::string& bytes, const PointFileLayout& layout, std::uint32_t first = 0) {
  std::FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  PointLineReader reader(file);
  std::vector<Read> out;
  std::string line;
  std::uint32_t number = first;
  while (reader.next(line)) {
    DtmPoint p;
    const PointLine kind = parse_point_line(line, layout, number, p);
    if (kind == PointLine::Skipped) {
      out.push_back({kind, "", 0, 0, 0, 0});
      continue;
    }
    ++number;
    out.push_back({kind, format_point_number(p), p.x, p.y, p.z, p.point_code()});
  }
  std::fclose(file);
  return out;
}

TEST(PointFile, FieldRulesOfTheReader) {
  const std::string file =
      "# a comment line\r\n"
      " #7 1.5 2.5 3.5\r\n"  // a blank first: no comment, "#7" is the number
      "\r\n"
      "12;;100.25;200.5;\t30\r\n"  // runs of ';' and a tab separate
      "Mü11 1 2 3\r\n"             // the umlaut splits the name: "M", "11", 1, 2 -> x=11 y=1 z=2
      "13 4 5\r\n"                 // fewer than three coordinates? number, x, y: no z
      "14 1 2 3 77 99\n"           // six fields: the sixth is ignored, code 77
      "15 7 8\n"
      "16 1 1 1 16385\n"  // code keeps 14 bits
      "17 9 9";           // no final line end
  PointFileLayout layout;
  const std::vector<Read> read = read_all(file, layout);
  ASSERT_EQ(read.size(), 10u);
  EXPECT_EQ(read[0].kind, PointLine::Skipped);
  EXPECT_EQ(read[1].kind, PointLine::Point);
  EXPECT_EQ(read[1].number, "0");  // "#7" gives no integer: atol reads nothing
  EXPECT_EQ(read[2].kind, PointLine::Skipped);
  EXPECT_EQ(read[3].kind, PointLine::Point);
  EXPECT_EQ(read[3].number, "12");
  EXPECT_EQ(read[3].x, 100.25);
  EXPECT_EQ(read[3].y, 200.5);
  EXPECT_EQ(read[3].z, 30);
  EXPECT_EQ(read[4].kind, PointLine::Point);
  EXPECT_EQ(read[4].number, "0");
  EXPECT_EQ(read[4].x, 11);
  EXPECT_EQ(read[4].y, 1);
  EXPECT_EQ(read[4].z, 2);
  EXPECT_EQ(read[4].code, 3u);
  EXPECT_EQ(read[5].kind, PointLine::NoPoint);
  EXPECT_EQ(read[6].kind, PointLine::Point);
  EXPECT_EQ(read[6].code, 77u);
  EXPECT_EQ(read[7].kind, PointLine::NoPoint);
  EXPECT_EQ(read[8].code, 1u);
  EXPECT_EQ(read[9].kind, PointLine::NoPoint);
}

TEST(PointFile, AutomaticNumbersCountEveryLineWithFieldsAndTypesShapeTheNumber) {
  // No number column: the lines take 100, 101, 102 (the second gives no point).
  PointFileLayout layout;
  layout.columns = {1, 2, 3, 5, 5};
  const std::vector<Read> read = read_all("1 2 3\n4 5\n# c\n7 8\n6 6 6 x y\n9 9 9\n", layout, 100);
  ASSERT_EQ(read.size(), 6u);
  EXPECT_EQ(read[0].number, "100");
  EXPECT_EQ(read[1].kind, PointLine::Skipped);
  EXPECT_EQ(read[3].kind, PointLine::Skipped);
  EXPECT_EQ(read[4].number, "101");
  EXPECT_EQ(read[5].number, "102");

  struct Case {
    int type;
    const char* field;
    PointNumberKind kind;
    const char* number;
  } cases[] = {
      {0, "42abc", PointNumberKind::Integer, "42"},
      {1, "4.25", PointNumberKind::Real, "4.25"},
      {2, "ABCDEFGHIJ", PointNumberKind::ShortText, "ABCDEFG"},
      {3, "Grenzstein12", PointNumberKind::LongText, "Grenzstein12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    PointFileLayout typed;
    typed.number_type = c.type;
    DtmPoint p;
    ASSERT_EQ(parse_point_line(std::string(c.field) + " 1 2 3", typed, 0, p), PointLine::Point);
    EXPECT_EQ(p.number_kind(), c.kind);
    EXPECT_EQ(format_point_number(p), c.number);
  }
}

TEST(PointFile, LongLinesAreOneLineAndLinesThatAreNoPointAreRefused) {
  const std::string comment = "# " + std::string(1500, 'c') + " 1 2 3";
  const std::string file = comment + "\r\n" + std::string(3000, '7') + "\n3 4 5\n";
  std::FILE* f = fmemopen(const_cast<char*>(file.data()), file.size(), "rb");
  PointLineReader reader(f);
  std::vector<std::string> lines;
  std::vector<std::size_t> numbers;
  std::string line;
  while (reader.next(line)) {
    lines.push_back(line);
    numbers.push_back(reader.line_number());
  }
  std::fclose(f);
  EXPECT_EQ(lines, (std::vector<std::string>{comment, std::string(3000, '7'), "3 4 5"}));
  EXPECT_EQ(numbers, (std::vector<std::size_t>{1, 2, 3}));

  // A coordinate field that is text, not a number or not finite makes the
  // line no point (and uses no number); the number and code fields keep
  // their lenient reading.
  const char* refused[] = {"Punkte der Vermessung Hang",
                           "1 2,5 3 4",
                           "1 nan 2 3",
                           "1 2 inf 3",
                           "1 2 3 -infinity",
                           "1 2 3 1e999",
                           "1 1e101 2 3",
                           "1 2 -1e300 3",
                           "1 0x 2 3"};
  for (const char* text : refused) {
    DtmPoint p;
    EXPECT_EQ(parse_point_line(text, PointFileLayout(), 0, p), PointLine::NotPoint) << text;
  }
  // A real point number no drawing can hold refuses its line too.
  PointFileLayout reals;
  reals.number_type = 1;
  for (const char* text : {"nan 1 2 3", "inf 1 2 3", "1e308 1 2 3", "-2e15 1 2 3"}) {
    DtmPoint p;
    EXPECT_EQ(parse_point_line(text, reals, 0, p), PointLine::NotPoint) << text;
  }
  DtmPoint real;
  ASSERT_EQ(parse_point_line("1001.5 1e100 2 3", reals, 0, real), PointLine::Point);
  EXPECT_EQ(real.real_number(), 1001.5);
  DtmPoint p;
  EXPECT_EQ(parse_point_line("7x 1e3 -2.5 0.125 9z", PointFileLayout(), 0, p), PointLine::Point);
  EXPECT_EQ(p.x, 1000.0);
  EXPECT_EQ(format_point_number(p), "7");
}

TEST(PointFile, WrittenLinesHaveTheirColumnsAndReadBack) {
  DtmPoint p;
  p.set_integer_number(1001);
  p.x = 4512345.125;
  p.y = 5412345.5;
  p.z = 101.25;
  p.set_point_code(12);
  EXPECT_EQ(point_file_line(p, 3), "1001            4512345.125     5412345.500     101.250    12\n");
  DtmPoint back;
  ASSERT_EQ(parse_point_line(point_file_line(p, 3), PointFileLayout(), 0, back), PointLine::Point);
  EXPECT_EQ(format_point_number(back), "1001");
  EXPECT_EQ(back.x, p.x);
  EXPECT_EQ(back.point_code(), 12u);
}

}  // namespace
}  // namespace ov::terrain
