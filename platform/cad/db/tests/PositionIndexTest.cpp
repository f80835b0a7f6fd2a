#include "platform/cad/db/PositionIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

using ov::db::PositionIndex;

// What the index must answer, kept the slow way: every (hash, position) in
// the order put in.
struct Reference {
  std::vector<std::pair<std::uint64_t, std::uint32_t>> entries;

  std::vector<std::uint32_t> positionsOf(std::uint64_t hash) const {
    std::vector<std::uint32_t> out;
    for (const auto& [h, p] : entries)
      if (h == hash) out.push_back(p);
    return out;
  }
};

std::vector<std::uint32_t> positionsOf(const PositionIndex& index, std::uint64_t hash) {
  std::vector<std::uint32_t> out;
  index.forEach(hash, [&](std::uint32_t p) {
    out.push_back(p);
    return true;
  });
  return out;
}

// Hashes that tell keys apart only in their high bits, or not at all, are
// what a weak caller's hash gives: they must still find their own positions.
// The same with the filter and the tail of a large index from the start:
// positions put in and not yet placed answer as placed ones, the filter
// never denies a hash held, and taking out leaves no stale answer, whether
// at once or later in a batch. A copy answers as the original.
TEST(PositionIndex, AnswersAsAListWouldThroughGrowthAndRemovals) {
  for (const std::size_t largeFrom : {PositionIndex::kLargeFrom, std::size_t{32}})
    for (const std::uint64_t spread : {std::uint64_t{1}, std::uint64_t{1} << 40}) {
      SCOPED_TRACE(spread);
      SCOPED_TRACE(largeFrom);
      std::mt19937_64 random(7);
      PositionIndex index(largeFrom);
      Reference reference;
      std::uint32_t next = 0;
      for (int step = 0; step < 40000; ++step) {
        // Few keys at first, so that one key comes many times; more later.
        const std::uint64_t keys = step < 20000 ? 64 : 5000;
        const std::uint64_t hash = (random() % keys) * spread;
        if (random() % 3 != 0 || reference.entries.empty()) {
          index.insert(hash, next);
          reference.entries.emplace_back(hash, next);
          ++next;
        } else {
          const auto& [h, p] = reference.entries[random() % reference.entries.size()];
          if (random() % 2 == 0) {
            index.eraseLater(h, p);
          } else {
            ASSERT_TRUE(index.erase(h, p));
            ASSERT_FALSE(index.erase(h, p + 1000000));
          }
          reference.entries.erase(
              std::find(reference.entries.begin(), reference.entries.end(), std::make_pair(h, p)));
        }
        if (step % 7 == 0) {
          const std::uint64_t probe = (random() % keys) * spread;
          const std::vector<std::uint32_t> expected = reference.positionsOf(probe);
          if (!expected.empty()) {
            ASSERT_TRUE(index.mayHold(probe)) << step;
          }
          ASSERT_EQ(positionsOf(index, probe), expected) << step;
          ASSERT_EQ(index.size(), reference.entries.size());
        }
      }
      const PositionIndex copy(index);
      for (std::uint64_t key = 0; key < 5000; ++key) {
        ASSERT_EQ(positionsOf(index, key * spread), reference.positionsOf(key * spread)) << key;
        ASSERT_EQ(positionsOf(copy, key * spread), reference.positionsOf(key * spread)) << key;
      }
    }
}

// A position waiting to be taken out and put back under the same hash (an
// entry renamed and renamed back) is held once, as before.
TEST(PositionIndex, PositionPutBackWhileWaitingIsHeldOnce) {
  PositionIndex index(32);
  for (std::uint32_t p = 0; p < 100; ++p) index.insert(p, p);
  index.eraseLater(7, 7);
  index.eraseLater(8, 8);
  EXPECT_EQ(index.find(7, [](std::uint32_t) { return true; }), PositionIndex::kNone);
  index.insert(7, 7);
  EXPECT_EQ(positionsOf(index, 7), std::vector<std::uint32_t>{7});
  EXPECT_EQ(index.size(), 99u);
  index.reserve(1000);  // takes out what waits
  EXPECT_EQ(positionsOf(index, 7), std::vector<std::uint32_t>{7});
  EXPECT_TRUE(positionsOf(index, 8).empty());
  EXPECT_EQ(index.size(), 99u);
}

TEST(PositionIndex, FindsTheFirstPositionTheCallerAccepts) {
  PositionIndex index;
  EXPECT_EQ(index.find(5, [](std::uint32_t) { return true; }), PositionIndex::kNone);
  EXPECT_FALSE(index.erase(5, 0));
  for (std::uint32_t p = 0; p < 100; ++p) index.insert(p % 4, p);
  // Positions 2, 6, 10, ... share hash 2; the caller rejects those below 50.
  EXPECT_EQ(index.find(2, [](std::uint32_t p) { return p >= 50; }), 50);
  EXPECT_TRUE(index.erase(2, 50));
  EXPECT_EQ(index.find(2, [](std::uint32_t p) { return p >= 50; }), 54);
  EXPECT_EQ(index.find(9, [](std::uint32_t) { return true; }), PositionIndex::kNone);
  index.clear();
  EXPECT_TRUE(index.empty());
  EXPECT_EQ(index.find(2, [](std::uint32_t) { return true; }), PositionIndex::kNone);
}

// A large index answers "not held" for most hashes never put in (that is
// what spares a visit to its table), and keeps doing so after most of its
// positions were taken out and others put in.
TEST(PositionIndex, FilterOfALargeIndexDeniesMostHashesNotHeld) {
  PositionIndex index(64);
  const auto deniedOf = [&](std::uint64_t from) {
    int denied = 0;
    for (std::uint64_t h = from; h < from + 10000; ++h) denied += index.mayHold(h) ? 0 : 1;
    return denied;
  };
  for (std::uint32_t p = 0; p < 20000; ++p) index.insert(p, p);
  for (std::uint32_t p = 0; p < 20000; ++p) ASSERT_TRUE(index.mayHold(p)) << p;
  EXPECT_GT(deniedOf(1'000'000), 8000);
  for (std::uint32_t p = 0; p < 19000; ++p) ASSERT_TRUE(index.erase(p, p));
  for (std::uint32_t p = 20000; p < 30000; ++p) index.insert(p, p);
  for (std::uint32_t p = 19000; p < 30000; ++p) ASSERT_TRUE(index.mayHold(p)) << p;
  EXPECT_GT(deniedOf(2'000'000), 8000);
  EXPECT_EQ(index.find(29999, [](std::uint32_t) { return true; }), 29999);
}

}  // namespace
