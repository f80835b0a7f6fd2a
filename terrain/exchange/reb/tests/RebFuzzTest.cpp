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
  // Every line-end convention, coordinates that are no numbers, triangles
  // without area and given twice.
  std::string cr = seed, lfcr;
  for (char& ch : cr)
    if (ch == '\n') ch = '\r';
  for (char ch : seed) lfcr += ch == '\n' ? std::string("\n\r") : std::string(1, ch);
  const std::string odd =
      "45      1        nan         0      1000        2      10000      -inf      2000\r"
      "45      3          0     10000  infinity        4          0     10000      4000\n\r"
      "58      1          1         1         2         3\r\n"
      "58      1          2         3         2         1\n"
      "58      1          3         1         1         4\n"
      "99\r";
  // The files of two exports read as one set: breaklines and triangles of
  // a newer surface beside the points of an older one name points that are
  // not there.
  const std::string mixed =
      "45      1          0         0      1000        2      10000         0      2000\r\n"
      "49 7  3 1  7       8         9\r\n"
      "58      1          5         6         7         8\r\n"
      "58      1          1         2         9\r\n"
      "99\r\n";
  const std::string seeds[] = {seed, cr, lfcr, odd, mixed};
  std::mt19937 rng(45);
  for (const std::string& s : seeds) EXPECT_TRUE(fuzz(s));
  for (const std::string& s : {cr, lfcr, odd, mixed})
    for (int i = 0; i < 300; ++i) {
      std::string text = s;
      for (int k = 0; k < 1 + i % 5; ++k)
        if (!text.empty()) text[rng() % text.size()] = "\r\n9 -ni"[rng() % 7];
      EXPECT_TRUE(fuzz(text));
    }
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
