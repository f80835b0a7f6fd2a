// Numbers typed into dialog fields: decimals kept as typed up to the limit,
// cut beyond it, and text around the number.
#include "framework/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(NumberText, DecimalsUpToTheLimitStayAsTypedFurtherOnesAreCut) {
  struct Case {
    const char* text;
    bool read;
    double value;
  } const cases[] = {
      {"1.001", true, 1.001},        // floor(1.001 * 1000) would give 1.000
      {"  2.34567m", true, 2.345},   // blanks before, letters after
      {"99.999", true, 99.999},      //
      {"0.0019", true, 0.001},       //
      {"-2.5", true, -2.5},          // the sign is the caller's business
      {"1e-4", true, 0.0},           // not written plainly: cut
      {"m2", false, 7.0},            // no number: the value stays
      {"", false, 7.0},              //
      {"0x10", true, 0.0},           // decimal only: the 0 before the letter
      {"+4.5", true, 4.5},           //
      {"+-1", false, 7.0},           // one sign at most
      {"--1", false, 7.0},           //
      {"inf", false, 7.0},           // no finite number
      {"nan", false, 7.0},           //
      {"1e999", false, 7.0},         //
      {"1e308", true, 1e308},        // too large for decimals to matter: cut nothing
      {"-1.5e306", true, -1.5e306},  //
  };
  for (const Case& c : cases) {
    double value = 7.0;
    EXPECT_EQ(ov::fw::readDecimals(c.text, 3, value), c.read) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
  // A negative zero is zero, so it neither passes as negative nor shows a sign.
  for (const char* zero : {"-0", "-0.000", " -0.0"}) {
    double value = 7.0;
    ASSERT_TRUE(ov::fw::readDecimals(zero, 3, value)) << zero;
    EXPECT_FALSE(std::signbit(value)) << zero;
  }
}

// A field takes a number only when the whole text is that number: a rest
// after it would be dropped without the user knowing.
TEST(NumberText, AWholeNumberIsTheWholeText) {
  struct Case {
    const char* text;
    bool read;
    double value;
  } const cases[] = {
      {" 12.5 ", true, 12.5}, {"1e2", true, 100.0}, {"-3", true, -3.0},   {"1e308", true, 1e308},
      {"5abc", false, 7.0},   {"1,5", false, 7.0},  {"2 3", false, 7.0},  {"", false, 7.0},
      {"  ", false, 7.0},     {"nan", false, 7.0},  {"inf", false, 7.0},  {"1e400", false, 7.0},
      {"--1", false, 7.0},    {"0x10", false, 7.0}, {"1.5.", false, 7.0},
  };
  for (const Case& c : cases) {
    double value = 7.0;
    EXPECT_EQ(ov::fw::readWholeNumber(c.text, value), c.read) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

// A number field with its range: the bounds belong to it, anything beyond
// them or no number at all leaves the value as it was.
TEST(NumberText, ANumberInRangeIsTheWholeTextWithinItsBounds) {
  struct Case {
    const char* text;
    double low, high;
    bool read;
    double value;
  } const cases[] = {
      {"5", 0, 10, true, 5.0},      {" 10 ", 0, 10, true, 10.0}, {"0", 0, 10, true, 0.0},
      {"10.0001", 0, 10, false, 7}, {"-1e-9", 0, 10, false, 7},  {"5abc", 0, 10, false, 7},
      {"inf", 0, 1e308, false, 7},  {"-0", 0, 0, true, 0.0},     {"1e-9", 0.001, 10, false, 7},
  };
  for (const Case& c : cases) {
    double value = 7.0;
    EXPECT_EQ(ov::fw::readNumberInRange(c.text, c.low, c.high, value), c.read) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_FALSE(std::signbit(value)) << c.text;
  }
}

// A whole-number field's text: one decimal integer with blanks around it,
// inside the field's bounds, or nothing is taken.
TEST(NumberText, AWholeIntegerIsTheWholeTextWithinItsBounds) {
  struct Case {
    const char* text;
    long long low, high;
    bool read;
    long long value;
  } const cases[] = {
      {"5", 0, 10, true, 5},
      {" 10\t", 0, 10, true, 10},
      {"+3", 0, 10, true, 3},
      {"-0", 0, 10, true, 0},
      {"11", 0, 10, false, 7},
      {"-1", 0, 10, false, 7},
      {"", 0, 10, false, 7},
      {"5abc", 0, 10, false, 7},
      {"2.5", 0, 10, false, 7},
      {"1e3", 0, 5000, false, 7},
      {"0x10", 0, 100, false, 7},
      {"nan", 0, 10, false, 7},
      {"99999999999999999999", 0, 9223372036854775807LL, false, 7},
      {"4294967295", 0, 4294967295LL, true, 4294967295LL},
  };
  for (const Case& c : cases) {
    long long value = 7;
    EXPECT_EQ(ov::fw::readWholeInteger(c.text, c.low, c.high, value), c.read) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

}  // namespace
