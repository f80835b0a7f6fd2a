#include "platform/win/RealText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ov {
namespace {

// Every text reads to the very bits strtod gives it: the plain decimal
// forms take the shorter way, the rest go to strtod.
TEST(RealText, ReadsWhatStrtodReads) {
  const char* texts[] = {
      "0",
      "-0",
      "42",
      "-17",
      "12.5",
      "0.1",
      "-0.3",
      ".5",
      "-.5",
      "5.",
      "007",
      "123abc",
      "1.5e3",
      "2E-5",
      "1e",
      "1e+",
      "-",
      ".",
      "",
      "abc",
      " 12",      // blanks before it
      "+3.25",    // a plus sign
      "0x1A",     // hex
      "-0x1p-2",  // hex with a binary exponent
      "0x",       // a zero before an x that starts no hex number
      "inf",
      "-Infinity",
      "nan",
      "1e400",
      "-1e400",  // beyond the range
      "1e-400",
      "4.9406564584124654e-324",
      "2.2250738585072011e-308",  // below it and near its end
      "9007199254740993",         // one past what a double holds exactly
      "0.30000000000000004",
      "3.141592653589793238462643383279",
      "123456789012345678901234567890",
      "1.7976931348623157e308",
  };
  for (const char* text : texts) {
    const double want = std::strtod(text, nullptr);
    const double got = readReal(text);
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got)) << text;
      continue;
    }
    EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << text << ": " << got << " against " << want;
  }
  EXPECT_EQ(readReal(nullptr), 0.0);
}

}  // namespace
}  // namespace ov
