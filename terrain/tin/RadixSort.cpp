#include "terrain/tin/RadixSort.h"

#include <algorithm>
#include <cmath>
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

// Least-significant digit first, 11 bits at a time; a digit that all keys
// share costs no pass. The counts of all digits are taken in one pass over
// the keys.
// `bits` gives a key's unsigned bits in their order, of `kKeyBits` bits.
template <int kKeyBits, class Key, class Bits>
std::span<Key> by_digits(std::span<Key> keys, std::span<Key> buffer, Bits bits) {
  constexpr int kBits = 11;
  constexpr int kDigits = (kKeyBits + kBits - 1) / kBits;
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  std::vector<std::size_t> counts(kDigits * kBuckets);
  for (const Key& key : keys) {
    const std::uint64_t b = bits(key);
    for (int digit = 0; digit < kDigits; ++digit)
      ++counts[digit * kBuckets + ((b >> (digit * kBits)) & (kBuckets - 1))];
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
    for (const Key& key : keys) buffer[count[(bits(key) >> shift) & (kBuckets - 1)]++] = key;
    std::swap(keys, buffer);
  }
  return keys;
}

std::span<SortKey> by_digits(std::span<SortKey> keys, std::span<SortKey> buffer) {
  return by_digits<64>(keys, buffer, [](const SortKey& key) { return ordered_bits(key.key); });
}

// Stable; for the few keys a bucket holds.
void by_insertion(std::span<SortKey> keys) {
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const SortKey key = keys[i];
    std::size_t j = i;
    for (; j > 0 && keys[j - 1].key > key.key; --j) keys[j] = keys[j - 1];
    keys[j] = key;
  }
}

// Buckets by value: the keys' range cut into equal parts. (k - low) * scale
// never falls as k rises, so bucket by bucket the keys are in order; a
// bucket keeps the order its keys came in.
struct ValueBuckets {
  double low;
  double scale;
  std::size_t count;

  std::size_t of(double key) const {
    const auto b = static_cast<std::size_t>((key - low) * scale);
    return b < count ? b : count - 1;
  }
};

// The buckets for keys from low to high, or none where the range cannot
// be cut (all keys equal, or a range beyond the doubles).
bool value_buckets(double low, double high, std::size_t count, ValueBuckets& buckets) {
  const double range = high - low;
  if (!(range > 0.0) || !std::isfinite(range)) return false;
  const double scale = static_cast<double>(count) / range;
  if (!std::isfinite(scale)) return false;
  buckets = {low, scale, count};
  return true;
}

// Moves `from` into `to` bucket by bucket, stably; `starts` gets each
// bucket's first place and, last, the end.
void scatter(std::span<const SortKey> from, std::span<SortKey> to, const ValueBuckets& buckets,
             std::vector<std::uint32_t>& starts, std::vector<std::uint32_t>& next) {
  starts.assign(buckets.count + 1, 0);
  for (const SortKey& key : from) ++starts[buckets.of(key.key) + 1];
  for (std::size_t b = 0; b < buckets.count; ++b) starts[b + 1] += starts[b];
  next.assign(starts.begin(), starts.end() - 1);
  for (const SortKey& key : from) to[next[buckets.of(key.key)]++] = key;
}

// A bucket of keys already in `keys`, with room of the same size in
// `buffer`, sorted in place in `keys`.
void sort_bucket(std::span<SortKey> keys, std::span<SortKey> buffer) {
  const std::span<SortKey> sorted = by_digits(keys, buffer);
  if (sorted.data() != keys.data()) std::copy(sorted.begin(), sorted.end(), keys.begin());
}

}  // namespace

// Many keys are cut into buckets by value twice, the second time within
// each bucket of the first (which fits in the cache), and the few keys of
// each final bucket are sorted by insertion: three passes over the keys
// instead of the six the 64 bits take in digits of 11. A bucket that the
// keys' spread leaves crowded is sorted by digits, so no spread costs more
// than that. Either way the order is the one a stable sort by key gives.
std::span<SortKey> radix_sort(std::span<SortKey> keys, std::span<SortKey> buffer) {
  constexpr std::size_t kByValueFrom = std::size_t{1} << 16;
  constexpr std::size_t kFirstBuckets = 2048;
  constexpr std::size_t kPerBucket = 1;    // keys per bucket of the second cut, on average
  constexpr std::size_t kCrowded = 64;     // more keys than this in a final bucket: by digits
  constexpr std::size_t kSecondFrom = 32;  // fewer keys in a first bucket: by insertion at once
  const std::size_t n = keys.size();
  // (Places are 32-bit counts.)
  if (n < kByValueFrom || n >= (std::size_t{1} << 32)) return by_digits(keys, buffer);
  double low = keys[0].key, high = low;
  for (const SortKey& key : keys) {
    low = key.key < low ? key.key : low;
    high = key.key > high ? key.key : high;
  }
  ValueBuckets first;
  if (!value_buckets(low, high, kFirstBuckets, first)) return by_digits(keys, buffer);
  buffer = buffer.first(n);
  std::vector<std::uint32_t> first_starts, starts, next;
  scatter(keys, buffer, first, first_starts, next);

  for (std::size_t b = 0; b < kFirstBuckets; ++b) {
    const std::size_t begin = first_starts[b];
    const std::size_t size = first_starts[b + 1] - begin;
    const std::span<SortKey> from = buffer.subspan(begin, size);
    const std::span<SortKey> to = keys.subspan(begin, size);
    if (size <= kSecondFrom) {
      std::copy(from.begin(), from.end(), to.begin());
      by_insertion(to);
      continue;
    }
    double bucket_low = from[0].key, bucket_high = bucket_low;
    for (const SortKey& key : from) {
      bucket_low = key.key < bucket_low ? key.key : bucket_low;
      bucket_high = key.key > bucket_high ? key.key : bucket_high;
    }
    ValueBuckets second;
    if (!value_buckets(bucket_low, bucket_high, std::min<std::size_t>(size / kPerBucket, 1 << 16), second)) {
      // All keys of the bucket are equal: their order is already the one
      // they came in.
      std::copy(from.begin(), from.end(), to.begin());
      continue;
    }
    scatter(from, to, second, starts, next);
    for (std::size_t s = 0; s < second.count; ++s) {
      const std::span<SortKey> part = to.subspan(starts[s], starts[s + 1] - starts[s]);
      if (part.size() <= kCrowded)
        by_insertion(part);
      else
        sort_bucket(part, from.subspan(starts[s], part.size()));
    }
  }
  return keys;
}

std::span<CellKey> radix_sort(std::span<CellKey> keys, std::span<CellKey> buffer) {
  return by_digits<32>(keys, buffer, [](const CellKey& key) { return std::uint64_t{key.key}; });
}

}  // namespace ov::terrain
