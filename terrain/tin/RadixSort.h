// Sorting the large key arrays of the TIN code (points by height, points by
// distance from a centre) without a comparison per pair: a million keys
// sort in a few passes over contiguous memory.
#pragma once

#include <cstdint>
#include <vector>

#include "terrain/tin/LargeAllocator.h"

namespace ov::terrain {

// A key and the slot of the record it stands for.
struct SortKey {
  double key;
  std::uint32_t slot;
};

using SortKeys = std::vector<SortKey, LargeAllocator<SortKey>>;

// Sorts by key, ascending and stable (equal keys keep their order; -0 counts
// as +0). Keys must not be NaN.
void radix_sort(SortKeys& keys);

}  // namespace ov::terrain
