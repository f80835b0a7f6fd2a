/*
 * Checks both uses of radix_sort, on double keys and on unsigned 32-bit keys, against
 * std::stable_sort. Each test fills a vector from a seeded generator, copies it before sorting,
 * sorts the copy with the library and compares element by element. The result is read only through
 * the returned span, not from the key vector or the buffer handed in with it.
 */
#include "terrain/tin/RadixSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace ov::terrain {
namespace {

// The sort must give exactly what a stable sort by key gives, whatever the
// keys' spread: the TINs' order depends on it.
TEST(RadixSort, OrdersAsAStableSortByKeyForEverySpread) {
  struct Spread {
    const char* name;
    std::size_t count;
    double (*make)(std::mt19937_64&);
  };
  const Spread spreads[] = {
      {"uniform", 200000, [](std::mt19937_64& r) { return std::uniform_real_distribution<>(0, 1000)(r); }},
      {"few values, many ties", 150000,
       [](std::mt19937_64& r) { return static_cast<double>(r() % 37) * 0.5 - 4.0; }},
      {"signed zeros among others", 100000,
       [](std::mt19937_64& r) {
         // -0.0 and 0.0 compare equal under <, so they are ties and must stay in input order. The
         // key comparison below cannot tell them apart; the slots can.
         const auto k = r() % 4;
         return k == 0 ? -0.0 : k == 1 ? 0.0 : std::uniform_real_distribution<>(-1, 1)(r);
       }},
      {"crowded with far outliers", 120000,
       [](std::mt19937_64& r) {
         // About one key in a thousand is 0, 1e12 or 2e12, while the rest lie within 1e-9 of 5, a
         // tiny part of the whole range.
         return r() % 1000 == 0 ? 1e12 * static_cast<double>(r() % 3)
                                : 5.0 + 1e-9 * std::uniform_real_distribution<>(0, 1)(r);
       }},
      {"exponential", 100000,
       [](std::mt19937_64& r) { return std::exp(std::normal_distribution<>(0, 20)(r)); }},
      {"all equal", 80000, [](std::mt19937_64&) { return 3.25; }},
      {"small set", 1000, [](std::mt19937_64& r) { return static_cast<double>(r() % 50); }},
      {"huge range", 90000,
       [](std::mt19937_64& r) {
         // The largest key minus the smallest overflows a double here, so the range itself becomes
         // infinite.
         return r() % 2 ? -1.7e308 : std::uniform_real_distribution<>(0, 1.7e308)(r);
       }},
  };
  // One generator runs through all spreads, so adding or reordering a case changes the keys of
  // those after it.
  std::mt19937_64 random(7);
  for (const Spread& spread : spreads) {
    SCOPED_TRACE(spread.name);
    std::vector<SortKey> keys(spread.count);
    for (std::size_t i = 0; i < keys.size(); ++i)
      keys[i] = {spread.make(random), static_cast<std::uint32_t>(random() % 100000)};
    std::vector<SortKey> expected = keys;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const SortKey& a, const SortKey& b) { return a.key < b.key; });
    std::vector<SortKey> buffer(keys.size());
    const std::span<SortKey> sorted = radix_sort(keys, buffer);
    ASSERT_EQ(sorted.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(sorted[i].slot, expected[i].slot) << "at " << i;
      ASSERT_EQ(sorted[i].key, expected[i].key) << "at " << i;
    }
  }
}

// The unsigned keys the same way: keys differing in one digit only, in
// all of them, and ties.
TEST(RadixSort, OrdersUnsignedKeysAsAStableSort) {
  // The third mask leaves bits 0 to 10 constantly zero; the last allows eight key values for 70000
  // elements, so nearly all are ties.
  const std::uint32_t masks[] = {0x7FFu, 0xFFFFFFFFu, 0x80000000u | 0x3FF800u, 0x7u};
  std::mt19937_64 random(9);
  for (std::uint32_t mask : masks) {
    SCOPED_TRACE(mask);
    std::vector<CellKey> keys(70000);
    for (std::size_t i = 0; i < keys.size(); ++i)
      keys[i] = {static_cast<std::uint32_t>(random()) & mask, static_cast<std::uint32_t>(i)};
    std::vector<CellKey> expected = keys;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const CellKey& a, const CellKey& b) { return a.key < b.key; });
    std::vector<CellKey> buffer(keys.size());
    const std::span<CellKey> sorted = radix_sort(keys, buffer);
    ASSERT_EQ(sorted.size(), expected.size());
    // Slots are the input positions, hence unique, so equal slots alone prove the same
    // permutation.
    for (std::size_t i = 0; i < expected.size(); ++i)
      ASSERT_EQ(sorted[i].slot, expected[i].slot) << "at " << i;
  }
}

}  // namespace
}  // namespace ov::terrain
