// Memory for the small blocks a drawing holds by the million: its objects
// and their extended data. The C library's allocator puts a size word in
// front of every block and rounds to 16 bytes, which for a 3DFACE and its
// data came to a tenth of what they hold. Here blocks of one size are cut
// from larger regions and handed out again once freed, at their exact size
// rounded to 8 bytes. Regions stay with the program (a freed object's
// memory waits for the next object of its size).
//
// Blocks above kLargestSmallBlock, and every block in a sanitizer build
// (so that its checks see each object), come from operator new.
#pragma once

#include <cstddef>

namespace ov::db {

inline constexpr std::size_t kLargestSmallBlock = 512;

// A block of at least `bytes`; release it with the same size.
void* allocateSmall(std::size_t bytes);
void releaseSmall(void* block, std::size_t bytes) noexcept;

}  // namespace ov::db
