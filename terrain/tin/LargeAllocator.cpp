#include "terrain/tin/LargeAllocator.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ov::terrain {

namespace {

std::size_t huge_rounded(std::size_t bytes) {
  return (bytes + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
}

}  // namespace

void* allocate_large(std::size_t bytes) {
  if (bytes < kHugePageSize) return ::operator new(bytes);
  const std::size_t rounded = huge_rounded(bytes);
  // The aligned operator new rather than aligned_alloc itself, so a request
  // that cannot be met fails as any other (the program may note its size).
  void* block = ::operator new (rounded, std::align_val_t{kHugePageSize});
#if defined(MADV_HUGEPAGE)
  // Only advice: without huge pages the block works the same.
  madvise(block, rounded, MADV_HUGEPAGE);
#endif
  return block;
}

void release_large(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes < kHugePageSize)
    ::operator delete(block);
  else
    ::operator delete (block, std::align_val_t{kHugePageSize});
}

}  // namespace ov::terrain
