// Texts typed by users and read from files reach the parsers and pattern
// matcher unchecked: random texts from the characters they care about, plus
// stray bytes, must give an answer, never a crash or a non-finite value.
#include "platform/cad/ads/Units.h"
#include "platform/cad/ads/WildcardMatch.h"

#include "platform/cad/ads/ResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace {

TEST(TextInputRobustness, RandomTextsGetAnAnswer) {
  const std::string alphabet = "0123456789.'\"-+/ eEdDgGrRNSEWnsew`*?[]~,#@\xC2\xB0\xFF";
  std::mt19937 random(12345);
  int accepted = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string text(random() % 14, ' ');
    for (auto& c : text) c = alphabet[random() % alphabet.size()];
    double v = 0;
    if (acdbDisToF(text.c_str(), 4, &v) == RTNORM) {
      ++accepted;
      EXPECT_TRUE(std::isfinite(v)) << text;
      char buf[132];
      for (int unit = 1; unit <= 5; ++unit) acdbRToS(v, unit, 8, buf);
    }
    if (acdbAngToF(text.c_str(), 1, &v) == RTNORM) {
      EXPECT_TRUE(v >= 0 && v < 2 * std::numbers::pi) << text;
    }
    acutWcMatchEx(text.c_str(), text.c_str(), true);
    acutWcMatch("ABC123.dwg", text.c_str());
  }
  EXPECT_GT(accepted, 100);  // the generator does reach the valid forms
}

}  // namespace
