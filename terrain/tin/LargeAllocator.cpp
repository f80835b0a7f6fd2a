#include "terrain/tin/LargeAllocator.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ov::terrain {

namespace {

std::size_t huge_rounded(std::size_t bytes) {
  return (bytes + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
}

// Large blocks are mapped from the system directly where that is possible:
// released, they are given back whole at once. From the C library's heap a
// block below its (moving) mapping threshold would stay resident after its
// release and add to the peak of every step after it. The sanitizer build
// keeps operator new, which watches the blocks' bounds.
#if defined(__linux__) && defined(MADV_HUGEPAGE) && !defined(__SANITIZE_ADDRESS__)
constexpr bool kMapped = true;

void* mapped_block(std::size_t rounded) {
  // One huge page more than asked, so an aligned start lies inside; the
  // rest on either side goes back at once.
  const std::size_t span = rounded + kHugePageSize;
  void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kHugePageSize - 1) & ~(std::uintptr_t{kHugePageSize} - 1);
  if (aligned > start) munmap(raw, aligned - start);
  const std::uintptr_t tail = start + span - (aligned + rounded);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + rounded), tail);
  return reinterpret_cast<void*>(aligned);
}

void unmap_block(void* block, std::size_t rounded) { munmap(block, rounded); }
#else
constexpr bool kMapped = false;

void* mapped_block(std::size_t) { return nullptr; }
void unmap_block(void*, std::size_t) {}
#endif

}  // namespace

void* allocate_large(std::size_t bytes) {
  if (bytes < kHugePageSize) return ::operator new(bytes);
  const std::size_t rounded = huge_rounded(bytes);
  void* block;
  if constexpr (kMapped) {
    block = mapped_block(rounded);
    if (!block) {
      // Refused by the system: asked again through operator new, so the
      // request fails as any other (the program may note its size). Should
      // the heap still have room, the block is not kept: release_large
      // gives back mapped blocks only.
      void* heap_block = ::operator new (rounded, std::align_val_t{kHugePageSize});
      ::operator delete (heap_block, std::align_val_t{kHugePageSize});
      throw std::bad_alloc();
    }
  } else {
    // The aligned operator new, so a request that cannot be met fails as
    // any other (the program may note its size).
    block = ::operator new (rounded, std::align_val_t{kHugePageSize});
  }
#if defined(MADV_HUGEPAGE)
  // Only advice: without huge pages the block works the same.
  madvise(block, rounded, MADV_HUGEPAGE);
#endif
  return block;
}

void release_large(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes < kHugePageSize) {
    ::operator delete(block);
    return;
  }
  if constexpr (kMapped)
    unmap_block(block, huge_rounded(bytes));
  else
    ::operator delete (block, std::align_val_t{kHugePageSize});
}

}  // namespace ov::terrain
