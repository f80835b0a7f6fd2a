// Sorting the large key arrays of the TIN code (points by height, points by
// distance from a centre) without a comparison per pair: a million keys
// sort in a few passes over contiguous memory.
#pragma once

#include <cstdint>
#include <span>

namespace ov::terrain {

// A key and the slot of the record it stands for.
struct SortKey {
  double key;
  std::uint32_t slot;
};

// Sorts by key, ascending and stable (equal keys keep their order; -0 counts
// as +0), with the caller's memory: `buffer` holds at least as many keys as
// `keys`. Keys must not be NaN. Returns the keys sorted, which lie in
// either of the two.
std::span<SortKey> radix_sort(std::span<SortKey> keys, std::span<SortKey> buffer);

// An unsigned 32-bit key (a place along a curve) and the slot of its record.
struct CellKey {
  std::uint32_t key;
  std::uint32_t slot;
};

// The same for unsigned keys: three passes of 11-bit digits at most (one
// per digit in which the keys differ).
std::span<CellKey> radix_sort(std::span<CellKey> keys, std::span<CellKey> buffer);

}  // namespace ov::terrain
