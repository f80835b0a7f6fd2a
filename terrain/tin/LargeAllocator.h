// An allocator for the big arrays of the TIN code (triangle records, the
// sweep's working lists, sort keys). Blocks of 2 MiB and more are aligned to
// 2 MiB, mapped from the system directly (given back whole when released)
// and advised as huge pages where the system offers them: a million
// points touch a few hundred megabytes, and taking them in 4 KiB pages costs
// a page fault each, which on a virtual machine is a large share of the
// triangulation. Smaller blocks come from the ordinary heap.
#pragma once

#include <cstddef>
#include <new>
#include <span>
#include <type_traits>

namespace ov::terrain {

inline constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

// Raw memory for `bytes`; release it with release_large with the same size.
void* allocate_large(std::size_t bytes);
void release_large(void* block, std::size_t bytes) noexcept;

template <class T>
struct LargeAllocator {
  using value_type = T;

  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) {}

  T* allocate(std::size_t n) { return static_cast<T*>(allocate_large(n * sizeof(T))); }
  void deallocate(T* block, std::size_t n) noexcept { release_large(block, n * sizeof(T)); }

  template <class U>
  bool operator==(const LargeAllocator<U>&) const {
    return true;
  }
};

// Room for `count` plain records from allocate_large, left unwritten: a
// working array that is filled before it is read pays no pass writing zeros
// over pages the system has just cleared.
template <class T>
class LargeBuffer {
  static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>,
                "records that need no construction or destruction");

 public:
  explicit LargeBuffer(std::size_t count)
      : records_(static_cast<T*>(allocate_large(count * sizeof(T)))), count_(count) {}
  ~LargeBuffer() { release_large(records_, count_ * sizeof(T)); }
  LargeBuffer(const LargeBuffer&) = delete;
  LargeBuffer& operator=(const LargeBuffer&) = delete;

  std::span<T> records() { return {records_, count_}; }

 private:
  T* records_;
  std::size_t count_;
};

}  // namespace ov::terrain
