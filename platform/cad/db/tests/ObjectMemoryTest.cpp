#include "platform/cad/db/ObjectMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

struct Block {
  unsigned char* at;
  std::size_t size;
  unsigned char fill;
};

}  // namespace

// Blocks of the sizes objects and their data take, small, odd, at and past
// the largest pooled size, made, given back and made again in turns: every
// live block keeps its bytes, none overlaps another, all are aligned for
// the doubles and pointers objects hold.
TEST(ObjectMemory, BlocksKeepTheirBytesApartThroughReuse) {
  const std::size_t sizes[] = {
      1, 7, 8, 9, 24, 56, 112, 176, 511, ov::db::kLargestSmallBlock, ov::db::kLargestSmallBlock + 1, 1000};
  std::vector<Block> live;
  unsigned char fill = 0;
  const auto make = [&](std::size_t size) {
    auto* at = static_cast<unsigned char*>(ov::db::allocateSmall(size));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % 8, 0u) << size;
    std::memset(at, ++fill, size);
    live.push_back({at, size, fill});
  };
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 3000; ++i) make(sizes[i % std::size(sizes)]);
    // Every third block given back; the next round takes their places.
    std::vector<Block> kept;
    for (std::size_t i = 0; i < live.size(); ++i) {
      if (i % 3 == 1)
        ov::db::releaseSmall(live[i].at, live[i].size);
      else
        kept.push_back(live[i]);
    }
    live = std::move(kept);
  }
  for (const Block& b : live)
    ASSERT_TRUE(std::all_of(b.at, b.at + b.size, [&](unsigned char c) { return c == b.fill; })) << b.size;
  std::sort(live.begin(), live.end(), [](const Block& a, const Block& b) { return a.at < b.at; });
  for (std::size_t i = 1; i < live.size(); ++i) ASSERT_LE(live[i - 1].at + live[i - 1].size, live[i].at);
  for (const Block& b : live) ov::db::releaseSmall(b.at, b.size);
}
