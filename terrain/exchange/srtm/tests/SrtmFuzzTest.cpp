// The tile and zip readers' fuzz entries run as an ordinary test: seed
// tiles and archives and damaged copies of them, the same on every run.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "terrain/exchange/srtm/tests/SrtmFuzz.h"
#include "terrain/exchange/srtm/tests/TileFixture.h"

namespace ov::terrain {
namespace {

bool tile_fuzz(const std::string& bytes) {
  return srtm_tile_fuzz(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}
bool zip_fuzz(const std::string& bytes) {
  return srtm_zip_fuzz(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(SrtmFuzz, SeedsAndDamagedCopiesNeverCrash) {
  const std::string tile = test::tile_bytes([](int r, int c) { return (r * 31 + c * 17) % 40000 - 20000; });
  EXPECT_TRUE(tile_fuzz(tile));
  EXPECT_TRUE(tile_fuzz(tile.substr(0, 1000)));
  EXPECT_TRUE(tile_fuzz(""));
  // A tile and a byte more, and an SRTM-1 tile: neither is taken.
  EXPECT_TRUE(tile_fuzz(tile + "x"));
  EXPECT_TRUE(tile_fuzz(std::string(2u * 3601 * 3601, '\x01')));

  const std::string small = test::zip_bytes({{"a.hgt", "0123456789abcdef0123456789"}, {"b", "x"}});
  const std::string whole = test::zip_bytes({{"N51E014.hgt", tile}});
  EXPECT_TRUE(zip_fuzz(whole));
  std::mt19937 rng(160);
  for (const std::string* seed : {&small, &whole}) {
    for (int i = 0; i < (seed == &small ? 3000 : 60); ++i) {
      std::string bytes = *seed;
      if (i % 3 == 0) bytes.resize(rng() % bytes.size());
      for (int k = 0; k < 1 + i % 4 && !bytes.empty(); ++k)
        bytes[rng() % std::min<std::size_t>(bytes.size(), 120)] = static_cast<char>(rng());
      EXPECT_TRUE(zip_fuzz(bytes));
    }
  }
}

}  // namespace
}  // namespace ov::terrain
