#include "terrain/tin/RadixSort.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ov::terrain {

namespace {

// The bits of a key as an unsigned number that orders like the key.
std::uint64_t ordered_bits(double key) {
  key += 0.0;
  std::uint64_t bits;
  std::memcpy(&bits, &key, sizeof bits);
  return (bits & 0x8000000000000000ull) ? ~bits : bits | 0x8000000000000000ull;
}

}  // namespace

// Least-significant digit first, 11 bits at a time; a digit that all keys
// share costs no pass. The counts of all digits are taken in one pass over
// the keys.
std::span<SortKey> radix_sort(std::span<SortKey> keys, std::span<SortKey> buffer) {
  constexpr int kBits = 11;
  constexpr int kDigits = (64 + kBits - 1) / kBits;
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  std::vector<std::size_t> counts(kDigits * kBuckets);
  for (const SortKey& key : keys) {
    const std::uint64_t bits = ordered_bits(key.key);
    for (int digit = 0; digit < kDigits; ++digit)
      ++counts[digit * kBuckets + ((bits >> (digit * kBits)) & (kBuckets - 1))];
  }
  buffer = buffer.first(keys.size());
  for (int digit = 0; digit < kDigits; ++digit) {
    const auto count = counts.begin() + static_cast<std::ptrdiff_t>(digit * kBuckets);
    if (std::find(count, count + kBuckets, keys.size()) != count + kBuckets) continue;
    std::size_t start = 0;
    for (auto c = count; c != count + kBuckets; ++c) {
      std::size_t n = *c;
      *c = start;
      start += n;
    }
    const int shift = digit * kBits;
    for (const SortKey& key : keys) buffer[count[(ordered_bits(key.key) >> shift) & (kBuckets - 1)]++] = key;
    std::swap(keys, buffer);
  }
  return keys;
}

}  // namespace ov::terrain
