// The surface file's fuzz entry run as an ordinary test: the seed files and
// damaged copies of them (cut, bytes flipped, counts and indices replaced
// by extreme values), made the same way on every run.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "terrain/exchange/SurfaceFile.h"
#include "terrain/exchange/tests/FileSurface.h"
#include "terrain/exchange/tests/SurfaceFileFuzz.h"

namespace ov::terrain {
namespace {

std::vector<std::string> damaged_copies(const std::string& good, int count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](std::size_t n) { return n == 0 ? std::size_t{0} : static_cast<std::size_t>(rng() % n); };
  static const std::uint32_t kWords[] = {0, 1, 2, 5, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x10000000u, 56, 40, 12};
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    std::string text = good;
    switch (i % 4) {
      case 0:
        text.resize(pick(good.size()));
        break;
      case 1:
        for (int k = 0; k < 4; ++k) text[pick(text.size())] ^= static_cast<char>(1 << pick(8));
        break;
      default: {
        // Words after the header: counts, sizes and indices.
        const std::size_t at = 1000 + pick((text.size() - 1004) / 4) * 4;
        const std::uint32_t word = kWords[pick(std::size(kWords))];
        for (int b = 0; b < 4; ++b)
          text[at + static_cast<std::size_t>(b)] = static_cast<char>(word >> (8 * b));
        break;
      }
    }
    out.push_back(std::move(text));
  }
  return out;
}

TEST(SurfaceFileFuzz, SeedsAndDamagedCopiesNeverCrashAndWhatReadsWritesStably) {
  DtmSurface empty;
  const std::string seeds[] = {test::file_bytes(*test::make_file_surface()), test::file_bytes(empty)};
  int read = 0, refused = 0;
  std::uint32_t seed = 0;
  for (const std::string& good : seeds) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(good.data());
    EXPECT_TRUE(surface_file_fuzz(data, good.size()));
    for (const std::string& bytes : damaged_copies(good, 400, ++seed)) {
      EXPECT_TRUE(surface_file_fuzz(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
      DtmSurface surface;
      TinLog log;
      read_surface_bytes(surface, test::span_of(bytes), "fuzz", log) ? ++read : ++refused;
    }
  }
  EXPECT_GT(read, 50);
  EXPECT_GT(refused, 50);
}

}  // namespace
}  // namespace ov::terrain
