// Window coordinates are ints, and a window can be placed anywhere in their
// range (a position from a damaged settings file, a far-off owner): a sum or
// difference of coordinates beyond the range ends at its end instead of
// overflowing.
#pragma once

#include <algorithm>
#include <climits>

namespace ov {

inline int windowCoordinate(long long value) {
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// a + b and a - b, ending at the ends of the range.
inline int coordinatePlus(int a, long long b) { return windowCoordinate(a + b); }
inline int coordinateMinus(int a, long long b) { return windowCoordinate(a - b); }

}  // namespace ov
