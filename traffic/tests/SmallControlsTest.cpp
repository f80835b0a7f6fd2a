// The traffic dialogs' small controls.
#include <gtest/gtest.h>

#include <string>

#include "traffic/SmallControls.h"

namespace {

// Runs cEditReal::ParseText over a table of typed texts and checks both its verdict and the number
// it hands back. Accepted values reach from 0.001 to 100000, both included, and an exact zero
// passes only when the caller allows it.
TEST(EditReal, ValidateAcceptsOnlyPlainNonNegativeNumbers) {
  struct Case {
    const char* text;
    bool zeroAllowed;
    bool valid;
    double value;
  };
  const Case cases[] = {
      {"  12.5  ", false, true, 12.5},
      {".5", false, true, 0.5},
      {"5.", false, true, 5.0},
      {"0.001", false, true, 0.001},
      {"0", true, true, 0.0},
      {"0.000", true, true, 0.0},
      {"0", false, false, 0},
      {"0.0009", false, false, 0},
      {"1,5", true, false, 0},
      {"1e3", true, false, 0},
      {"-1", true, false, 0},
      {"1.2.3", true, false, 0},
      {".", true, false, 0},
      {"", true, false, 0},
      {"1 2", true, false, 0},
      {"\f7.5\v", false, true, 7.5},
      {"\f\v", true, false, 0},
      // Shown as 0.000 without being 0, or no length at all.
      {"0.0005", true, false, 0},
      {"100000", true, true, 100000},
      {"100000.5", true, false, 0},
  };
  // This is 1e300, still a finite double, so it is the upper bound and not an overflow that
  // refuses it.
  const std::string huge = "1" + std::string(300, '0');
  double hugeValue = 42;
  EXPECT_FALSE(trf::cEditReal::ParseText(huge.c_str(), true, hugeValue));
  EXPECT_EQ(hugeValue, 0);
  for (const Case& c : cases) {
    // Starting at 42 shows that a refused text sets the output to 0.
    double value = 42;
    EXPECT_EQ(trf::cEditReal::ParseText(c.text, c.zeroAllowed, value), c.valid) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

}  // namespace
