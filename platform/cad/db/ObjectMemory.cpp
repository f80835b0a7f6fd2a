#include "platform/cad/db/ObjectMemory.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>

namespace ov::db {

namespace {

constexpr std::size_t kGrain = 8;
constexpr std::size_t kClasses = kLargestSmallBlock / kGrain;
// Regions small enough to come from the C library's heap (larger ones it
// maps one by one, in small pages) and large enough that the unused tail
// of the last one per size is no matter. A size's first region is small
// and each next one twice as large up to kRegion: a drawing holds only a
// few objects of most classes (tables, dictionaries, styles), and their
// empty full-sized regions came to close to a megabyte, resident where the
// heap lies in large pages.
constexpr std::size_t kFirstRegion = std::size_t{4} << 10;
constexpr std::size_t kRegion = std::size_t{64} << 10;

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;  // blocks given back, reused first
  char* at = nullptr;         // the rest of the current region
  char* end = nullptr;
  std::size_t nextRegion = kFirstRegion;
};

struct Pool {
  std::mutex mutex;
  std::array<SizeClass, kClasses> classes;
};

// Never destroyed: objects of static databases are freed after it would be.
Pool& pool() {
  static Pool* p = new Pool();
  return *p;
}

constexpr bool kPooled =
#if defined(__SANITIZE_ADDRESS__)
    false;
#else
    true;
#endif

}  // namespace

void* allocateSmall(std::size_t bytes) {
  if (!kPooled || bytes == 0 || bytes > kLargestSmallBlock) return ::operator new(bytes);
  const std::size_t size = (bytes + kGrain - 1) / kGrain * kGrain;
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  SizeClass& c = p.classes[size / kGrain - 1];
  if (FreeBlock* block = c.free) {
    c.free = block->next;
    return block;
  }
  if (static_cast<std::size_t>(c.end - c.at) < size) {
    // The tail of the old region (less than one block) is left unused.
    const std::size_t region = c.nextRegion;
    c.nextRegion = std::min(kRegion, 2 * region);
    c.at = static_cast<char*>(::operator new(region));
    c.end = c.at + region / size * size;
  }
  void* block = c.at;
  c.at += size;
  return block;
}

void releaseSmall(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (!kPooled || bytes == 0 || bytes > kLargestSmallBlock) {
    ::operator delete(block);
    return;
  }
  const std::size_t size = (bytes + kGrain - 1) / kGrain * kGrain;
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  SizeClass& c = p.classes[size / kGrain - 1];
  c.free = new (block) FreeBlock{c.free};
}

}  // namespace ov::db
