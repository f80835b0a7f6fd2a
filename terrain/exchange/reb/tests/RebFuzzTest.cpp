// The REB reader's fuzz entry run as an ordinary test: seed files and
// damaged copies of them (lines cut, characters replaced), the same on every run.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "terrain/exchange/reb/RebImport.h"
#include "terrain/exchange/reb/tests/RebFuzz.h"

namespace ov::terrain {
namespace {

bool fuzz(const std::string& text) {
  return reb_file_fuzz(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(RebFuzz, SeedsAndDamagedCopiesNeverCrash) {
  const std::string seed =
      "45      1          0         0      1000        2      10000         0      2000\n"
      "45      3          0     10000      3000        4      10000     10000      4000\r\n"
      "49 7  3 1  1       1         2\n"
      "49 7    1  2       4         3         1\n"
      "49 0  2-3  1       4         5\n"
      "58      1          1         1         2         3         4\n"
      "58    255          2         4         2         3\n"
      "99\n";
  EXPECT_TRUE(fuzz(seed));
  std::mt19937 rng(45);
  const char replacements[] = {' ', '-', '9', '.', 'e', '\n', '\r', '\0', '\xff', 'A'};
  for (int i = 0; i < 2000; ++i) {
    std::string text = seed;
    if (i % 3 == 0) text.resize(rng() % text.size());
    for (int k = 0; k < 1 + i % 5; ++k)
      if (!text.empty()) text[rng() % text.size()] = replacements[rng() % sizeof replacements];
    EXPECT_TRUE(fuzz(text));
  }
}

}  // namespace
}  // namespace ov::terrain
