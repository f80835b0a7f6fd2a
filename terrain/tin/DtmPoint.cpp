#include "terrain/tin/DtmPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "terrain/tin/LargeAllocator.h"
#include "terrain/tin/RadixSort.h"

namespace ov::terrain {

void DtmPoint::set_kind(PointNumberKind kind) { flags = (flags & ~3u) | static_cast<std::uint32_t>(kind); }

void DtmPoint::set_point_code(std::uint32_t code) {
  flags = (flags & ~(kMaxPointCode << 2)) | ((code & kMaxPointCode) << 2);
}

void DtmPoint::set_integer_number(std::int32_t value) {
  number.fill(0);
  long_number.reset();
  std::memcpy(number.data(), &value, sizeof value);
  set_kind(PointNumberKind::Integer);
}

void DtmPoint::set_real_number(double value) {
  long_number.reset();
  std::memcpy(number.data(), &value, sizeof value);
  set_kind(PointNumberKind::Real);
}

void DtmPoint::set_text_number(std::string_view text) {
  number.fill(0);
  long_number.reset();
  if (text.size() <= kShortNumberLength) {
    std::memcpy(number.data(), text.data(), text.size());
    set_kind(PointNumberKind::ShortText);
    return;
  }
  long_number = std::make_unique<std::string>(text);
  set_kind(PointNumberKind::LongText);
}

std::int32_t DtmPoint::integer_number() const {
  std::int32_t value;
  std::memcpy(&value, number.data(), sizeof value);
  return value;
}

double DtmPoint::real_number() const {
  double value;
  std::memcpy(&value, number.data(), sizeof value);
  return value;
}

std::string_view DtmPoint::text_number() const {
  if (number_kind() == PointNumberKind::LongText)
    return long_number ? std::string_view(*long_number) : std::string_view();
  return std::string_view(number.data(), strnlen(number.data(), number.size()));
}

std::string format_point_number(const DtmPoint& point) {
  std::string text;
  char buffer[64];
  switch (point.number_kind()) {
    case PointNumberKind::Integer:
      std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(point.integer_number()));
      text = buffer;
      break;
    case PointNumberKind::Real:
      std::snprintf(buffer, sizeof buffer, "%-.14lg", point.real_number());
      text = buffer;
      break;
    case PointNumberKind::ShortText:
    case PointNumberKind::LongText:
      text = point.text_number();
      break;
  }
  auto ends_text = [](char c) { return static_cast<signed char>(c) < 33; };
  text.erase(std::find_if(text.begin(), text.end(), ends_text), text.end());
  return text;
}

DtmPoint& DtmPointArray::add() {
  if (used_in_last_block_ == kBlockSize) {
    blocks_.push_back(std::make_unique<DtmPoint[]>(kBlockSize));
    used_in_last_block_ = 0;
  }
  DtmPoint& point = blocks_.back()[used_in_last_block_++];
  order_.push_back(&point);
  return point;
}

bool DtmPointArray::remove(const DtmPoint* point) {
  auto it = std::find(order_.begin(), order_.end(), point);
  if (it == order_.end()) return false;
  (*it)->long_number.reset();
  (*it)->number_text.reset();
  order_.erase(it);
  return true;
}

void DtmPointArray::append(DtmPointArray&& other, std::size_t spare) {
  if (&other == this) return;
  order_.reserve(order_.size() + other.order_.size() + spare);
  blocks_.reserve(blocks_.size() + other.blocks_.size());
  // Nothing below allocates: the records change hands as whole blocks.
  for (auto& block : other.blocks_) blocks_.push_back(std::move(block));
  if (!other.blocks_.empty()) used_in_last_block_ = other.used_in_last_block_;
  order_.insert(order_.end(), other.order_.begin(), other.order_.end());
  other.blocks_.clear();
  other.order_.clear();
  other.used_in_last_block_ = kBlockSize;
}

void sort_points_yx(std::vector<DtmPoint*>& points) {
  // The keys are gathered once so the sort runs on contiguous memory
  // instead of following a pointer per comparison. The keys and the sort's
  // second array share one block, and the points in their new order are
  // gathered into the half the sorted keys leave free: no third block's
  // pages are touched.
  const std::size_t count = points.size();
  LargeBuffer<SortKey> block(2 * count);
  const std::span<SortKey> halves = block.records();
  std::span<SortKey> keys = halves.first(count);
  for (std::size_t i = 0; i < count; ++i) keys[i] = {points[i]->y, static_cast<std::uint32_t>(i)};
  keys = radix_sort(keys, halves.last(count));

  // Runs of y within 1e-7 of their first point take its y; every run of
  // equal y is then ordered by x (the slot keeps equal points in place).
  auto by_x = [&points](const SortKey& a, const SortKey& b) {
    double xa = points[a.slot]->x;
    double xb = points[b.slot]->x;
    return xa < xb || (xa == xb && a.slot < b.slot);
  };
  for (std::size_t i = 0; i < keys.size();) {
    std::size_t end = i + 1;
    while (end < keys.size() && std::fabs(keys[end].key - keys[i].key) < kEqualY) {
      if (keys[end].key != keys[i].key) {
        keys[end].key = keys[i].key;
        points[keys[end].slot]->y = keys[i].key;
      }
      ++end;
    }
    // A row of a grid mostly comes in order of x already: told in one pass
    // instead of sorted again.
    const auto first = keys.begin() + static_cast<std::ptrdiff_t>(i);
    const auto last = keys.begin() + static_cast<std::ptrdiff_t>(end);
    if (end - i > 1 && !std::is_sorted(first, last, by_x)) std::sort(first, last, by_x);
    i = end;
  }

  // Written back into the caller's vector: a block freed here would stay
  // with the heap, resident beside everything the caller does next.
  static_assert(sizeof(DtmPoint*) <= sizeof(SortKey), "a point's address fits in a key's place");
  const std::span<SortKey> free_half =
      keys.data() == halves.data() ? halves.last(count) : halves.first(count);
  DtmPoint** sorted = reinterpret_cast<DtmPoint**>(free_half.data());
  std::uninitialized_default_construct_n(sorted, count);
  for (std::size_t i = 0; i < count; ++i) sorted[i] = points[keys[i].slot];
  std::copy(sorted, sorted + count, points.begin());
}

bool is_sorted_yx(std::span<DtmPoint* const> points) {
  // The records lie in the order they were made, not in this one: those a
  // few steps ahead are fetched while these are compared.
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (i + kAhead < points.size()) __builtin_prefetch(&points[i + kAhead]->x);
    const DtmPoint& a = *points[i - 1];
    const DtmPoint& b = *points[i];
    if (b.y < a.y || (b.y == a.y && b.x < a.x)) return false;
  }
  return true;
}

}  // namespace ov::terrain
