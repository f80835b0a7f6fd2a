// The description-file reader's fuzz entry as an ordinary test: the shipped
// file and damaged copies of it (cut, bytes flipped, separators and line
// ends thrown in), made the same way on every run.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "sysvars/tests/DescriptionFileFuzz.h"
#include "testing/TestSupport.h"

namespace {

TEST(DescriptionFileFuzz, TheShippedFileAndDamagedCopiesNeverCrash) {
  const std::string seed = ov::test::readBytes(std::string(OV_SYSVARS_DIR) + "/data/EnvReport.avl");
  ASSERT_FALSE(seed.empty());
  auto bytes = [](const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); };
  EXPECT_TRUE(descriptionFileFuzz(bytes(seed), seed.size()));
  EXPECT_TRUE(descriptionFileFuzz(nullptr, 0));
  std::mt19937 rng(50);
  const char inserts[] = {'#', ';', '\n', '\r', '\0', '+', '-', static_cast<char>(0xFF)};
  for (int i = 0; i < 200; ++i) {
    std::string copy = seed;
    if (i % 3 == 0) copy.resize(rng() % copy.size());
    for (int k = 0; k < 6 && !copy.empty(); ++k) {
      const std::size_t at = rng() % copy.size();
      copy[at] =
          i % 3 == 1 ? static_cast<char>(copy[at] ^ (1 << (rng() % 8))) : inserts[rng() % sizeof inserts];
    }
    EXPECT_TRUE(descriptionFileFuzz(bytes(copy), copy.size())) << i;
  }
  const std::string longLine(40000, 'x');
  EXPECT_TRUE(descriptionFileFuzz(bytes(longLine), longLine.size()));
}

}  // namespace
