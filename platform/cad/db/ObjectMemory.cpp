#include "platform/cad/db/ObjectMemory.h"

#include <array>
#include <mutex>
#include <new>

namespace ov::db {

namespace {

constexpr std::size_t kGrain = 8;
constexpr std::size_t kClasses = kLargestSmallBlock / kGrain;
// Regions small enough to come from the C library's heap (larger ones it
// maps one by one, in small pages) and large enough that the unused tail
// of the last one per size is no matter.
constexpr std::size_t kRegion = std::size_t{64} << 10;

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;  // blocks given back, reused first
  char* at = nullptr;         // the rest of the current region
  char* end = nullptr;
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
    c.at = static_cast<char*>(::operator new(kRegion));
    c.end = c.at + kRegion / size * size;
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
