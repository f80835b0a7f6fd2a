// The slots of one database in creation order (entity names index into
// it). Slots are made in blocks of many and never move: a drawing of a
// million objects would otherwise pay an allocation and its bookkeeping per
// slot, and a list of pointers besides. Each block starts with the
// database the slots belong to, which the slots find by their index.
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

#include "platform/cad/db/ObjectStub.h"

namespace ov::db {

// One slot of the list, used like a pointer to it (stub->handle, stub.get()).
class StubRef {
 public:
  explicit StubRef(ObjectStub* stub) : stub_(stub) {}
  ObjectStub* get() const { return stub_; }
  ObjectStub* operator->() const { return stub_; }
  ObjectStub& operator*() const { return *stub_; }

 private:
  ObjectStub* stub_;
};

class StubList {
  static constexpr std::size_t kBlockBits = ObjectStub::kBlockBits;
  static constexpr std::size_t kBlockSize = ObjectStub::kBlockSize;

 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = StubRef;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = StubRef;

    Iterator() = default;
    Iterator(const StubList* list, std::size_t index) : list_(list), index_(index) {}
    StubRef operator*() const { return (*list_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const StubList* list_ = nullptr;
    std::size_t index_ = 0;
  };

  StubList() = default;
  ~StubList();
  StubList(const StubList&) = delete;
  StubList& operator=(const StubList&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  StubRef operator[](std::size_t index) const {
    return StubRef(&blocks_[index >> kBlockBits][index & (kBlockSize - 1)]);
  }
  StubRef back() const { return (*this)[size_ - 1]; }
  // The slot at index, or null beyond the end.
  ObjectStub* at(std::size_t index) const { return index < size_ ? (*this)[index].get() : nullptr; }
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size_); }

  // A new empty slot at the end (its index set) of database's list.
  ObjectStub& append(AcDbDatabase* database);

 private:
  std::vector<ObjectStub*> blocks_;  // the first slot of each block, after its head
  std::size_t size_ = 0;
};

}  // namespace ov::db
