// The profile file texts: the REB 66 layout read back with the column table
// every reader uses, millimetre values, the type 45 lines and the plain
// profile files.
#include "terrain/profiles/core/ProfileFiles.h"

#include "terrain/profiles/core/Reb66Reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace ov::terrain {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A field cut out by columns counted from 1, as the reader cuts it.
long long field(const std::string& line, int start, int width) {
  return std::strtoll(
      line.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(width)).c_str(), nullptr, 10);
}

TEST(ProfileFilesTest, RebLinesReadBackWithTheOneColumnTable) {
  ProfilePoints profile{
      "Gelände",
      {{-2.5, 101.25}, {-1.001, 101.005}, {0, 100.999}, {1.25, 99.5}, {2.5, -3.25}, {1234.567, 9999.999}}};
  const std::vector<std::string> lines =
      lines_of(reb66_profile_lines(profile, true, 1, to_thousandths(10.5)));
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) EXPECT_EQ(line.size(), kRebLineLength);
  EXPECT_EQ(lines[0].substr(0, 2), "66");
  EXPECT_EQ(field(lines[0], 9, 2), 1);       // horizon
  EXPECT_EQ(field(lines[0], 11, 8), 10500);  // station 10.5
  EXPECT_EQ(field(lines[0], 19, 2), 1);      // line numbers 1 and 2
  EXPECT_EQ(field(lines[1], 19, 2), 2);
  EXPECT_EQ(lines[1].substr(51), std::string(29, ' '));  // two points, then blanks
  // The reader takes back every digit the writer put.
  std::vector<std::array<double, 2>> read;
  for (const std::string& line : lines) {
    Reb66Line parsed;
    const int pairs = parse_reb66_line(line, parsed);
    EXPECT_EQ(parsed.station, 10.5);
    EXPECT_EQ(parsed.horizon, 1u);
    for (int k = 0; k < pairs; ++k) read.push_back({parsed.distance[k], parsed.height[k]});
  }
  EXPECT_EQ(read, profile.points);

  // The longitudinal profile writes horizon and station as one zero field.
  const std::vector<std::string> long_lines = lines_of(reb66_profile_lines({"A", {{10.5, 1}}}, false, 0, 0));
  ASSERT_EQ(long_lines.size(), 1u);
  EXPECT_EQ(long_lines[0].substr(0, 20), "66               0 1");
}

TEST(ProfileFilesTest, RebLinesThatCannotBeReadOrEndEarly) {
  // 1 2 3 4 5 6 7 8
  // 12345678901234567890123456789012345678901234567890123456789012345678901234567890
  const std::string full = "66       2   12345 3   -5000 108000       0 110500    5000 113000   10000 114000";
  const struct {
    std::string line;
    int pairs;
  } cases[] = {
      {full, 4},
      {full.substr(0, 50), 2},  // ends after the second point
      {full.substr(0, 48), 2},  // the second height is what the line holds of it
      {full.substr(0, 40), 1},  // ends in the second offset's blanks
      {full.substr(0, 35), 1},
      {full.substr(0, 34), 0},                                 // too short for one point
      {"67" + full.substr(2), 0},                              // another data type
      {full.substr(0, 10) + "   abcde" + full.substr(18), 0},  // station
      {full.substr(0, 21) + "       " + full.substr(28), 0},   // first offset blank
      {full.substr(0, 36) + "   x   " + full.substr(43), 1},   // second point unreadable
      // Numbers the digits of a field cannot hold are none.
      {full.substr(0, 10) + "     nan" + full.substr(18), 0},  // station
      {full.substr(0, 10) + "1e999999" + full.substr(18), 0},  // station
      {full.substr(0, 21) + "    inf" + full.substr(28), 0},   // first offset
      {full.substr(0, 28) + "  1e300" + full.substr(35), 0},   // first height
      {full.substr(0, 36) + "  1e300" + full.substr(43), 1},   // second offset
      {full.substr(0, 43) + "   -nan" + full.substr(50), 1},   // second height
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Reb66Line parsed;
    EXPECT_EQ(parse_reb66_line(c.line, parsed), c.pairs);
    if (c.pairs == 0) continue;
    EXPECT_EQ(parsed.horizon, 2u);
    EXPECT_EQ(parsed.station, 12.345);
    EXPECT_EQ(parsed.line_number, 3u);
    EXPECT_EQ(parsed.distance[0], -5.0);
    EXPECT_EQ(parsed.height[0], 108.0);
  }
  // A field is cut at the end of the line, never read beyond it.
  double value = 0.0;
  EXPECT_EQ(reb_read_field("66 12", 4, 8, "%lg", &value), 1);
  EXPECT_EQ(value, 12.0);
  EXPECT_EQ(reb_read_field("66 12", 6, 2, "%lg", &value), 0);
  EXPECT_EQ(reb_read_field("66 12", 0, 2, "%lg", &value), 0);
}

TEST(ProfileFilesTest, ThousandthsTruncateExactMillimetresToThemselves) {
  const struct {
    double value;
    long long thousandths;
  } cases[] = {{1.001, 1001}, {1.005, 1005}, {-1.005, -1005}, {0.0009, 0}, {2.0006, 2000},
               {-2.5, -2500}, {10.5, 10500}, {4.35, 4350},    {-0.0004, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(to_thousandths(c.value), c.thousandths);
  }
}

TEST(ProfileFilesTest, CrossProfilesWriteTheirHorizonsAndTheAxisPoints) {
  std::vector<CrossProfileData> records(3);
  records[0] = {10.5, {100, 200}, {95, 200}, {105, 200}, {{"A", {{-5, 1}, {5, 2}}}, {"B", {{-5, 3}}}}};
  records[1] = {20.0, {100, 210}, {95, 210}, {105, 210}, {{"A", {{-5, 1}}}, {"B", {}}}};
  records[2] = {30.0, {}, {}, {}, {}};  // no profiles: the output ends before it
  std::optional<RebOverflow> overflow;
  const std::vector<std::string> d66 = lines_of(cross_profile_d66(records, &overflow));
  EXPECT_FALSE(overflow);
  ASSERT_EQ(d66.size(), 4u);
  EXPECT_EQ(field(d66[0], 9, 2), 1);
  EXPECT_EQ(field(d66[1], 9, 2), 2);
  EXPECT_EQ(field(d66[2], 11, 8), 20000);
  EXPECT_EQ(d66[3], "99");

  const std::optional<std::string> d45 = cross_profile_d45(records, &overflow);
  ASSERT_TRUE(d45);
  const std::vector<std::string> lines = lines_of(*d45);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "00                  Altivex Querprofile: pnr0=Achse pnr1=L pnr3=R");
  EXPECT_EQ(lines[1], "45 105000        100       200         0");
  EXPECT_EQ(lines[3], "45 105002        105       200         0");
  EXPECT_EQ(lines[6], "45 200002        105       210         0");
  EXPECT_EQ(lines[7], "99");

  // A station of 1000 or more would shift the columns: no file.
  records[1].station = 1000.0;
  EXPECT_FALSE(cross_profile_d45(records, &overflow));
  ASSERT_TRUE(overflow);
  EXPECT_EQ(overflow->value, 1000.0);

  const std::vector<std::string> prf = lines_of(cross_profile_prf(records));
  ASSERT_GE(prf.size(), 9u);
  EXPECT_EQ(prf[0], "Profildaten");
  EXPECT_EQ(prf[1], "");
  EXPECT_EQ(prf[2], "Station: 0+010.500");
  EXPECT_EQ(prf[3], "P: 100.000 200.000");
  EXPECT_EQ(prf[6],
            "Fl\xE4"
            "che:A");
  EXPECT_EQ(prf[7], "     1     -5.000      1.000");
}

TEST(ProfileFilesTest, ValuesBeyondSevenColumnsAreReported) {
  std::optional<RebOverflow> overflow;
  long_profile_d66({{"A", {{12000.0, 100.0}}}}, &overflow);
  ASSERT_TRUE(overflow);
  EXPECT_EQ(overflow->value, 12000.0);
  overflow.reset();
  EXPECT_EQ(long_profile_d66({{"A", {{9999.999, -999.999}}}}, &overflow).size(), 81u + 3u);
  EXPECT_FALSE(overflow);
  EXPECT_EQ(long_profile_prf({{"A", {{0, 1}, {2.5, 3}}}}),
            "Profildaten\nFl\xE4"
            "che:A\n     1      0.000      1.000\n     2      2.500      3.000\n");
}

}  // namespace
}  // namespace ov::terrain
