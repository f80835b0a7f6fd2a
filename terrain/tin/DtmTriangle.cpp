/*
 * Manages the storage of a TIN's triangle records as one raw block, and orders, numbers, finds and
 * prints those records. Neighbour links are plain addresses into the block, so sorting must
 * rewrite them along with the records. Lookup by id relies on that order, which both sorting and
 * fresh numbering establish.
 */
#include "terrain/tin/DtmTriangle.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <type_traits>
#include <utility>

#include "terrain/tin/LargeAllocator.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {

// Codes 2, 0 and 5 pack to 2 * 256 + 0 * 16 + 5 = 517.
std::uint16_t pack_edge_codes(const DtmTriangle& triangle) {
  return static_cast<std::uint16_t>((triangle.codes[0] & 15) * 256 + (triangle.codes[1] & 15) * 16 +
                                    (triangle.codes[2] & 15));
}

static_assert(std::is_trivially_copyable_v<DtmTriangle> && std::is_trivially_destructible_v<DtmTriangle>,
              "triangle records are copied and released as plain memory");

// A count of 0 allocates nothing and leaves the block null.
DtmTriangleArray DtmTriangleArray::for_overwrite(std::size_t count) {
  DtmTriangleArray array;
  if (count > 0) array.records_ = static_cast<DtmTriangle*>(allocate_large(count * sizeof(DtmTriangle)));
  array.capacity_ = count;
  array.count_ = count;
  return array;
}

// Value construction zeroes the raw records, so ids start at 0 and links at null.
DtmTriangleArray::DtmTriangleArray(std::size_t count) : DtmTriangleArray(for_overwrite(count)) {
  std::uninitialized_value_construct_n(records_, count);
}

// The source is left null with zero counts, so its destructor does not release the block a second
// time.
DtmTriangleArray::DtmTriangleArray(DtmTriangleArray&& other) noexcept
    : records_(std::exchange(other.records_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      count_(std::exchange(other.count_, 0)) {}

DtmTriangleArray& DtmTriangleArray::operator=(DtmTriangleArray&& other) noexcept {
  if (this != &other) {
    // The size passed comes from the capacity, not the count, which set_count may have lowered
    // since the allocation.
    release_large(records_, capacity_ * sizeof(DtmTriangle));
    records_ = std::exchange(other.records_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
    count_ = std::exchange(other.count_, 0);
  }
  return *this;
}

DtmTriangleArray::~DtmTriangleArray() { release_large(records_, capacity_ * sizeof(DtmTriangle)); }

// Null gives 0 as well, so callers can pass an empty neighbour link.
std::size_t DtmTriangleArray::slot_of(const DtmTriangle* triangle) const {
  const DtmTriangle* first = records_;
  if (!first || triangle < first || triangle >= first + capacity_) return 0;
  return static_cast<std::size_t>(triangle - first) + 1;
}

void DtmTriangleArray::set_count(std::size_t count) {
  OV_TIN_CHECK(count <= capacity_, "a triangle array never grows");
  count_ = count;
}

void number_triangles(DtmTriangleArray& triangles) {
  std::uint32_t id = 0;
  for (DtmTriangle& triangle : triangles.triangles()) triangle.element_id = ++id;
}

void sort_triangles_by_id(DtmTriangleArray& triangles) {
  std::span<DtmTriangle> records = triangles.triangles();
  // A TIN read back from the drawing mostly comes in id order already.
  if (std::is_sorted(records.begin(), records.end(),
                     [](const DtmTriangle& a, const DtmTriangle& b) { return a.element_id < b.element_id; }))
    return;
  std::vector<std::size_t> order(records.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return records[a].element_id < records[b].element_id;
  });
  // The inverse of order, from old index to new. Ids 30, 10, 20 give order 1, 2, 0 and new_index
  // 2, 0, 1.
  std::vector<std::size_t> new_index(records.size());
  for (std::size_t i = 0; i < order.size(); ++i) new_index[order[i]] = i;

  // Links are rewritten in a copy, to the addresses the records will have after the copy back.
  // Null links and links outside the array give slot 0 and stay. Pointers held elsewhere are not
  // updated and will see whichever triangle lands at their address.
  std::vector<DtmTriangle> sorted(records.size());
  for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = records[order[i]];
  for (DtmTriangle& triangle : sorted) {
    for (DtmTriangle*& neighbour : triangle.neighbours) {
      std::size_t slot = triangles.slot_of(neighbour);
      if (slot != 0) neighbour = &records[new_index[slot - 1]];
    }
  }
  std::copy(sorted.begin(), sorted.end(), records.begin());
}

DtmTriangle* find_triangle_by_id(DtmTriangleArray& triangles, std::uint32_t id) {
  std::span<DtmTriangle> records = triangles.triangles();
  // Finds the first id not below the key, hence the equality test: among 10, 20, 30 a search for
  // 25 stops at 30 and returns null.
  auto it = std::lower_bound(records.begin(), records.end(), id,
                             [](const DtmTriangle& t, std::uint32_t key) { return t.element_id < key; });
  if (it == records.end() || it->element_id != id) return nullptr;
  return &*it;
}

std::string format_triangle_line(const DtmTriangle& triangle) {
  auto id_of = [](const DtmTriangle* t) { return t ? t->element_id : 0u; };
  // A missing corner prints as blanks, a missing neighbour as 0.
  std::string numbers[3];
  for (int i = 0; i < 3; ++i)
    if (triangle.corners[i]) numbers[i] = format_point_number(*triangle.corners[i]);
  return format_text(" %6u|  %6u  %6u   %6u | %5s %5s %5s |%1d:%1d:%1d| ", triangle.element_id,
                     id_of(triangle.neighbours[0]), id_of(triangle.neighbours[1]),
                     id_of(triangle.neighbours[2]), numbers[0].c_str(), numbers[1].c_str(),
                     numbers[2].c_str(), triangle.codes[0], triangle.codes[1], triangle.codes[2]);
}

}  // namespace ov::terrain
