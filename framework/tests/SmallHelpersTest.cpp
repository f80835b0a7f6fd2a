// Number texts, path parts and result-buffer texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "framework/PathHelpers.h"
#include "framework/ResbufText.h"
#include "framework/TextFormat.h"

namespace {

using ov::fw::cutToChars;
using ov::fw::scanDouble;
using ov::fw::scanInt;
using ov::fw::scanUInt;

// Leading blanks are skipped, one sign is allowed, and reading stops at the first character that
// does not fit: 0x10 gives 0, because the x ends the decimal number.
TEST(TextFormat, IntegersReadLikeScanf) {
  struct Case {
    const char* text;
    bool read;
    std::int32_t value;
  } const cases[] = {
      {"5", true, 5},
      {"  -12", true, -12},
      {"+7", true, 7},
      {"12abc", true, 12},
      {"0x10", true, 0},
      {"TRUE", false, 99},
      {"", false, 99},
      {"-", false, 99},
      {" \t", false, 99},
      {"+-1", false, 99},
      // At the ends of the range, and beyond them: the nearer end, never a
      // number wrapped into range (4294967297 is 2^32 + 1, not 1).
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", true, INT32_MAX},
      {"-2147483649", true, INT32_MIN},
      {"4294967297", true, INT32_MAX},
      {"99999999999", true, INT32_MAX},
      {"-99999999999999999999999", true, INT32_MIN},
  };
  for (const Case& c : cases) {
    // 99 is a marker: a text without a number must return false and leave the variable as it was.
    std::int32_t value = 99;
    EXPECT_EQ(scanInt(c.text, value), c.read) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(TextFormat, UnsignedTakesNegativeModulo) {
  std::uint32_t value = 0;
  // The minus sign is applied modulo 2^32, so -1 becomes 4294967296 - 1 = 4294967295.
  ASSERT_TRUE(scanUInt("-1", value));
  EXPECT_EQ(value, 4294967295u);
  ASSERT_TRUE(scanUInt("4294967295", value));
  EXPECT_EQ(value, 4294967295u);
  // A magnitude of 2^32 or more gives the largest value whatever the sign; -4294967296 does not
  // wrap round to 0.
  for (const char* beyond : {"4294967296", "99999999999", "-4294967296", "123456789012345678901234567890"}) {
    ASSERT_TRUE(scanUInt(beyond, value)) << beyond;
    EXPECT_EQ(value, 4294967295u) << beyond;
  }
}

// A comma is no decimal point here, so 1,5 stops after the 1, and -2.25e2x gives -225 with the x
// left over.
TEST(TextFormat, RealsReadLikeScanf) {
  struct Case {
    const char* text;
    bool read;
    double value;
  } const cases[] = {
      {"0.5", true, 0.5},
      {" -2.25e2x", true, -225},
      {".5", true, 0.5},
      {"+3", true, 3},
      {"1,5", true, 1},
      {"abc", false, -1},
      {"", false, -1},
      // Settings hold no value that is not finite: the setting keeps its own.
      {"1e999", false, -1},
      {"-1e999", false, -1},
      {"nan", false, -1},
      {"inf", false, -1},
      {"-infinity", false, -1},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(scanDouble(c.text, value), c.read) << c.text;
    // Exact comparison works because every expected value, such as 0.5 or -225, has an exact
    // binary form.
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(TextFormat, CutCountsCharactersNotBytes) {
  // Each of these letters takes two bytes in UTF-8, so three characters are six bytes; cutting
  // after three bytes would split the second letter.
  EXPECT_EQ(cutToChars("äöüß", 3), "äöü");
  EXPECT_EQ(cutToChars("abc", 3), "abc");
  EXPECT_EQ(cutToChars("abcd", 0), "");
}

TEST(TextFormat, ANumberGoesIntoATranslatedTextWithoutTheTextBeingAFormat) {
  struct Case {
    const char* text;
    const char* filled;
  } const cases[] = {
      {"\nEs sind maximal %d Stützpunkte möglich.", "\nEs sind maximal 255 Stützpunkte möglich."},
      {"At most %s points.", "At most 255 points."},
      {"%5.2lf points, 100%% sure", "255 points, 100% sure"},
      {"%n%s%s%p", "255%s%s%p"},
      {"no number here", "no number here"},
      {"100 %", "100 %"},
      {"ends in %l", "ends in %l"},
  };
  for (const Case& c : cases) EXPECT_EQ(ov::fw::fillInNumber(c.text, 255), c.filled) << c.text;
}

TEST(PathHelpers, PartsOfPaths) {
  struct Case {
    const char* path;
    const char* withoutExt;
    const char* nameExt;
    const char* ext;
    const char* dir;
  } const cases[] = {
      {"C:\\Prog\\Mod\\Veroduduvu.arx", "C:\\Prog\\Mod\\Veroduduvu", "Veroduduvu.arx", "arx",
       "C:\\Prog\\Mod\\"},
      {"/home/u/plan.v2.dwg", "/home/u/plan.v2", "plan.v2.dwg", "dwg", "/home/u/"},
      {"Drawing1.dwg", "Drawing1", "Drawing1.dwg", "dwg", ""},
      {"folder/noext", "folder/noext", "noext", "", "folder/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pathWithoutExt(c.path), c.withoutExt) << c.path;
    EXPECT_EQ(fileNameExt(c.path), c.nameExt) << c.path;
    EXPECT_EQ(fileExt(c.path), c.ext) << c.path;
    // The folder keeps its final separator, so driveDir followed by fileNameExt gives the path
    // again in every row.
    EXPECT_EQ(driveDir(c.path), c.dir) << c.path;
  }
}

TEST(PathHelpers, CwdPathPutsTheNameInTheWorkingDirectory) {
  const std::string path = cwdPath("Drawing1");
  EXPECT_EQ(fileNameExt(path), "Drawing1");
  EXPECT_FALSE(driveDir(path).empty());
}

TEST(ResbufText, ValuesByTypeCode) {
  const double pt[3] = {1.5, -2.25, 0};
  // The arguments are untyped pairs of code and value up to the closing 0, so reals must be
  // written as reals: 40, 2 would put an int where a double is read. The -3 stands alone, without
  // a value.
  ov::ResBufPtr list(acutBuildList(10, pt, 40, 2.5, 70, 7, 1071, 123456, 1, "Text", -3, 0));
  const auto text = [&](int code) {
    std::string out;
    EXPECT_TRUE(resbufToText(findResbuf(list.get(), code), out)) << code;
    return out;
  };
  EXPECT_EQ(text(10), "1.500000000000,-2.250000000000,0.000000000000");
  EXPECT_EQ(text(40), "2.500000000000");
  EXPECT_EQ(text(70), "7");
  EXPECT_EQ(text(1071), "123456");
  EXPECT_EQ(text(1), "Text");
  EXPECT_EQ(text(-3), "EED");

  ov::ResBufPtr other(acutBuildList(62, 3, 0));
  // Filled beforehand to show that a failed conversion empties the text.
  std::string out = "x";
  EXPECT_FALSE(resbufToText(other.get(), out));
  EXPECT_EQ(out, "");
  EXPECT_EQ(findResbuf(list.get(), 62), nullptr);
}

}  // namespace
