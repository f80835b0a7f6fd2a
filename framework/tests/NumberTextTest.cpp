// Numbers typed into dialog fields: decimals kept as typed up to the limit,
// cut beyond it, and text around the number.
#include "framework/NumberText.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberText, DecimalsUpToTheLimitStayAsTypedFurtherOnesAreCut) {
  struct Case {
    const char* text;
    bool read;
    double value;
  } const cases[] = {
      {"1.001", true, 1.001},       // floor(1.001 * 1000) would give 1.000
      {"  2.34567m", true, 2.345},  // blanks before, letters after
      {"99.999", true, 99.999},     //
      {"0.0019", true, 0.001},      //
      {"-2.5", true, -2.5},         // the sign is the caller's business
      {"1e-4", true, 0.0},          // not written plainly: cut
      {"m2", false, 7.0},           // no number: the value stays
      {"", false, 7.0},             //
  };
  for (const Case& c : cases) {
    double value = 7.0;
    EXPECT_EQ(ov::fw::readDecimals(c.text, 3, value), c.read) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

}  // namespace
