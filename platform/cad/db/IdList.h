// A list of object ids that keeps its first id in place and more in a
// block of the small-block regions. Groups come by the hundred thousand
// (one per entity in some drawings) and most hold one member: as a vector
// each took a block of the C library's allocator (32 bytes for its one id,
// in fresh memory) and 24 bytes in the group; here the one id costs 16
// bytes in the group and nothing apart.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/db/ObjectMemory.h"

namespace ov::db {

class IdList {
 public:
  IdList() = default;
  IdList(const IdList& other) { assign(other); }
  IdList& operator=(const IdList& other) {
    if (this != &other) {
      clear();
      assign(other);
    }
    return *this;
  }
  IdList(IdList&& other) noexcept : store_(other.store_), size_(other.size_), capacity_(other.capacity_) {
    other.release();
  }
  IdList& operator=(IdList&& other) noexcept {
    if (this != &other) {
      clear();
      store_ = other.store_;
      size_ = other.size_;
      capacity_ = other.capacity_;
      other.release();
    }
    return *this;
  }
  ~IdList() { clear(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  AcDbObjectId* begin() { return data(); }
  AcDbObjectId* end() { return data() + size_; }
  const AcDbObjectId* begin() const { return data(); }
  const AcDbObjectId* end() const { return data() + size_; }
  AcDbObjectId& operator[](std::size_t i) { return data()[i]; }
  const AcDbObjectId& operator[](std::size_t i) const { return data()[i]; }
  std::span<const AcDbObjectId> span() const { return {data(), size_}; }

  void push_back(AcDbObjectId id) {
    if (size_ == capacity_) grow();
    data()[size_++] = id;
  }
  // Takes out the id at i; those after it move up.
  void eraseAt(std::size_t i) {
    AcDbObjectId* d = data();
    std::memmove(static_cast<void*>(d + i), d + i + 1, (size_ - i - 1) * sizeof(AcDbObjectId));
    --size_;
  }
  // Takes out every id equal to id, keeping the order of the others.
  void eraseAll(AcDbObjectId id) {
    AcDbObjectId* d = data();
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < size_; ++i)
      if (d[i] != id) d[kept++] = d[i];
    size_ = kept;
  }
  // Forgets every id and gives the block back.
  void clear() {
    if (capacity_ > 1) releaseSmall(store_.many, capacity_ * sizeof(AcDbObjectId));
    release();
  }

 private:
  static_assert(std::is_trivially_copyable_v<AcDbObjectId>);

  AcDbObjectId* data() { return capacity_ > 1 ? store_.many : &store_.one; }
  const AcDbObjectId* data() const { return capacity_ > 1 ? store_.many : &store_.one; }
  void release() {
    store_.many = nullptr;
    size_ = 0;
    capacity_ = 1;
  }
  void grow() {
    const std::uint32_t capacity = capacity_ * 2;
    auto* many = static_cast<AcDbObjectId*>(allocateSmall(capacity * sizeof(AcDbObjectId)));
    std::memcpy(static_cast<void*>(many), data(), size_ * sizeof(AcDbObjectId));
    if (capacity_ > 1) releaseSmall(store_.many, capacity_ * sizeof(AcDbObjectId));
    store_.many = many;
    capacity_ = capacity;
  }
  void assign(const IdList& other) {
    if (other.size_ > 1) {
      capacity_ = other.size_;
      store_.many = static_cast<AcDbObjectId*>(allocateSmall(capacity_ * sizeof(AcDbObjectId)));
    }
    std::memcpy(static_cast<void*>(data()), other.data(), other.size_ * sizeof(AcDbObjectId));
    size_ = other.size_;
  }

  // The one id in place while the capacity is 1, else the block.
  union Store {
    Store() : many(nullptr) {}
    AcDbObjectId one;
    AcDbObjectId* many;
  } store_;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 1;
};

}  // namespace ov::db
