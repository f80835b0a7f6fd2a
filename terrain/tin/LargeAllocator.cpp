#include "terrain/tin/LargeAllocator.h"

#include <cstdlib>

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
  void* block = std::aligned_alloc(kHugePageSize, rounded);
  if (!block) throw std::bad_alloc();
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
    std::free(block);
}

}  // namespace ov::terrain
