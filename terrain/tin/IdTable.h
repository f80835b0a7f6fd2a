// Records found by their element id. The writers number a surface's
// points and triangles one after the other, so the ids of a stored TIN lie
// close together: then one slot per id answers a look-up with one read
// instead of a binary search over records spread through memory. Ids
// spread wide (a damaged or hand-made drawing) fall back to the search.
// Either way an id held by several records answers the first of them in
// the order the table was given.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ov::terrain {

template <class Record>
class IdTable {
 public:
  // The records in the order that decides which of an id's records is
  // found; id_of gives a record's element id.
  template <class Range, class IdOf>
  IdTable(const Range& records, IdOf id_of) {
    std::size_t count = 0;
    std::uint32_t low = UINT32_MAX;
    std::uint32_t high = 0;
    for (Record* record : records) {
      const std::uint32_t id = id_of(record);
      low = std::min(low, id);
      high = std::max(high, id);
      ++count;
    }
    if (count == 0) return;
    const std::uint64_t range = std::uint64_t{high} - low + 1;
    if (range <= 4 * std::uint64_t{count} + 1024) {
      low_ = low;
      slots_.assign(static_cast<std::size_t>(range), nullptr);
      for (Record* record : records) {
        Record*& slot = slots_[id_of(record) - low];
        if (slot) unique_ = false;
        if (!slot) slot = record;
      }
      return;
    }
    sorted_.reserve(count);
    for (Record* record : records) sorted_.emplace_back(id_of(record), record);
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](const Entry& a, const Entry& b) { return a.first < b.first; });
    unique_ = std::adjacent_find(sorted_.begin(), sorted_.end(), [](const Entry& a, const Entry& b) {
                return a.first == b.first;
              }) == sorted_.end();
  }

  // True when no two records hold one id: then the order the records came
  // in decides nothing.
  bool unique() const { return unique_; }

  // Asks memory for the slot of id, for a find some steps later: ids read
  // off a drawing's faces name points anywhere in the table. Inlined
  // always: as a call, a function whose only effect is a prefetch counts
  // as having none, and the compiler drops the call.
  [[gnu::always_inline]] void prefetch(std::uint32_t id) const {
    if (!slots_.empty() && id >= low_ && id - low_ < slots_.size()) __builtin_prefetch(&slots_[id - low_]);
  }

  Record* find(std::uint32_t id) const {
    if (!slots_.empty()) {
      if (id < low_ || id - low_ >= slots_.size()) return nullptr;
      return slots_[id - low_];
    }
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), id,
                               [](const Entry& e, std::uint32_t value) { return e.first < value; });
    return it != sorted_.end() && it->first == id ? it->second : nullptr;
  }

 private:
  using Entry = std::pair<std::uint32_t, Record*>;
  std::uint32_t low_ = 0;
  std::vector<Record*> slots_;  // dense: slot id - low_
  std::vector<Entry> sorted_;   // spread: by id, the given order kept among equals
  bool unique_ = true;
};

}  // namespace ov::terrain
