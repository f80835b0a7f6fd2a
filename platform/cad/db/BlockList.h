// A list kept in blocks of a fixed number of items, where an item stays
// where it was placed while the list grows. A vector of a million
// dictionary entries moved every entry into a new block at each growth, and
// a block that large comes fresh from the system, which clears it page by
// page, beside the old one; blocks of 1,024 items (40 KB of entries) come
// from memory the program gave back before, and growing adds one block. The
// first block grows as a vector does, so a list of a handful takes no more
// than a vector would.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace ov::db {

template <class T, unsigned kBlockBits = 10>
class BlockList {
  static constexpr std::size_t kBlock = std::size_t{1} << kBlockBits;

  template <bool kConst>
  class Iterator {
    using List = std::conditional_t<kConst, const BlockList, BlockList>;

   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<kConst, const T*, T*>;
    using reference = std::conditional_t<kConst, const T&, T&>;

    Iterator() = default;
    Iterator(List* list, std::size_t at) : list_(list), at_(at) {}
    reference operator*() const { return (*list_)[at_]; }
    pointer operator->() const { return &(*list_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    List* list_ = nullptr;
    std::size_t at_ = 0;
  };

 public:
  using value_type = T;
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  std::size_t size() const {
    return rest_.empty() ? head_.size() : kBlock * rest_.size() + rest_.back().size();
  }
  bool empty() const { return head_.empty(); }
  T& operator[](std::size_t i) {
    return i < kBlock ? head_[i] : rest_[(i >> kBlockBits) - 1][i & (kBlock - 1)];
  }
  const T& operator[](std::size_t i) const {
    return i < kBlock ? head_[i] : rest_[(i >> kBlockBits) - 1][i & (kBlock - 1)];
  }
  T& back() { return rest_.empty() ? head_.back() : rest_.back().back(); }
  const T& back() const { return rest_.empty() ? head_.back() : rest_.back().back(); }
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, size()}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  void push_back(T item) {
    if (head_.size() < kBlock) {
      // A copied list's first block holds exactly its items: it grows back
      // to the block's size, not beyond.
      if (head_.size() == head_.capacity())
        head_.reserve(std::min(kBlock, std::max<std::size_t>(1, 2 * head_.size())));
      head_.push_back(std::move(item));
      return;
    }
    if (rest_.empty() || rest_.back().size() == kBlock) {
      rest_.emplace_back();
      rest_.back().reserve(kBlock);
    }
    rest_.back().push_back(std::move(item));
  }
  void clear() {
    head_.clear();
    rest_.clear();
  }
  // Keeps the first n items.
  void truncate(std::size_t n) {
    if (n >= size()) return;
    if (n <= kBlock) {
      rest_.clear();
      head_.erase(head_.begin() + static_cast<std::ptrdiff_t>(n), head_.end());
      return;
    }
    const std::size_t inRest = n - kBlock;
    const std::size_t blocks = (inRest + kBlock - 1) >> kBlockBits;
    rest_.erase(rest_.begin() + static_cast<std::ptrdiff_t>(blocks), rest_.end());
    std::vector<T>& last = rest_.back();
    last.erase(last.begin() + static_cast<std::ptrdiff_t>(inRest - (blocks - 1) * kBlock), last.end());
  }
  // Takes out the items that drop accepts, the others keeping their order;
  // answers how many went.
  template <class Drop>
  std::size_t eraseIf(Drop&& drop) {
    const std::size_t n = size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
      T& item = (*this)[i];
      if (drop(std::as_const(item))) continue;
      if (kept != i) (*this)[kept] = std::move(item);
      ++kept;
    }
    truncate(kept);
    return n - kept;
  }
  // Takes out the item at i; the later ones move up.
  void eraseAt(std::size_t i) {
    const std::size_t n = size();
    for (std::size_t j = i + 1; j < n; ++j) (*this)[j - 1] = std::move((*this)[j]);
    truncate(n - 1);
  }

 private:
  std::vector<T> head_;
  // Full blocks of kBlock items but the last, which holds at least one.
  std::vector<std::vector<T>> rest_;
};

}  // namespace ov::db
