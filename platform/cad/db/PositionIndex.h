// An index of positions in a list, found by a hash of what the list holds
// there (a key, an object id). The list keeps the keys; the index keeps 8
// bytes per entry in one flat table probed in a line, so that a look-up in
// an index of a million costs one visit to the table and one to the list,
// and no block is made per entry (a node-based map took three visits to
// scattered memory and a block of about 80 bytes per entry).
//
// A large index (its table beyond the cache) keeps two more things, so that
// filling it does not pay a visit to memory outside the cache per entry:
// a filter of a few bits per slot that answers "not held" for most hashes
// never put in, and a short tail of positions put in but not yet placed in
// the table, placed in one batch whose slots are asked for ahead, so that
// their visits to memory overlap instead of adding up. Positions taken out
// of it wait in a short list the same way (see eraseLater). Those are kept
// apart, so that the index itself takes five words: groups and
// dictionaries, which hold one or two each, come by the hundred thousand.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace ov::db {

class PositionIndex {
 public:
  static constexpr std::int64_t kNone = -1;
  // From this many slots (a table of 1 MB) on, the index keeps its filter
  // and its tail: below, the table stays in the cache and a probe is cheap.
  static constexpr std::size_t kLargeFrom = std::size_t{1} << 17;

  // largeFrom: the table size from which the filter and the tail are kept
  // (tests set it low to try them on small indexes).
  explicit PositionIndex(std::size_t largeFrom = kLargeFrom) {
    while ((std::size_t{1} << largeFromBits_) < largeFrom) ++largeFromBits_;
  }
  PositionIndex(const PositionIndex& other)
      : slots_(other.slots_),
        large_(other.large_ ? std::make_unique<Large>(*other.large_) : nullptr),
        used_(other.used_),
        bits_(other.bits_),
        largeFromBits_(other.largeFromBits_) {}
  PositionIndex& operator=(const PositionIndex& other) {
    if (this != &other) *this = PositionIndex(other);
    return *this;
  }
  PositionIndex(PositionIndex&&) noexcept = default;
  PositionIndex& operator=(PositionIndex&&) noexcept = default;

  std::size_t size() const { return used_ - (large_ ? large_->gone.size() : 0); }
  bool empty() const { return size() == 0; }
  // Forgets every position and gives the table back.
  void clear() {
    std::vector<Slot>().swap(slots_);
    large_.reset();
    used_ = 0;
    bits_ = 0;
  }
  // Makes room for n positions without growing on the way.
  void reserve(std::size_t n) {
    if (slotsFor(n) > slots_.size()) rehash(slotsFor(n));
  }

  // False when no position is held under hash; true when one may be. Asks
  // only the filter of a large index (in the cache), never the table: a
  // caller about to add a key checks first whether it can be there at all.
  bool mayHold(std::uint64_t hash) const {
    if (!large_) return true;
    const std::uint32_t tag = tagOf(hash);
    if (large_->tailMarks & markOf(tag))
      for (const Slot& slot : large_->tail)
        if (slot.tag == tag) return true;
    const std::uint64_t bits = filterBits(tag);
    return (large_->filter[filterWord(tag)] & bits) == bits;
  }

  // Asks for the slot where a look-up of hash starts, so that the visit to
  // it overlaps what the caller does before the look-up.
  void prefetch(std::uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[home(tagOf(hash))]);
  }

  // The first position met under hash that matches(position) accepts, or
  // kNone. Positions of one key come out in the order they were put in
  // unless some were taken out in between.
  template <class Matches>
  std::int64_t find(std::uint64_t hash, Matches&& matches) const {
    std::int64_t found = kNone;
    forEach(hash, [&](std::uint32_t position) {
      if (!matches(position)) return true;
      found = position;
      return false;
    });
    return found;
  }
  // Calls visit(position) for every position under hash until it answers
  // false; the caller tells apart the keys that only share the hash.
  template <class Visit>
  void forEach(std::uint64_t hash, Visit&& visit) const {
    if (slots_.empty()) return;
    placeTail();
    const std::uint32_t tag = tagOf(hash);
    for (std::size_t i = home(tag);; i = (i + 1) & mask()) {
      const Slot& slot = slots_[i];
      if (slot.position == 0) return;
      if (slot.tag == tag && !isGone(slot) && !visit(slot.position - 1)) return;
    }
  }

  // Adds position under hash; the same key may come more than once.
  void insert(std::uint64_t hash, std::uint32_t position) {
    const Slot slot{tagOf(hash), position + 1};
    if (large_) {
      // Put back while waiting to be taken out (an entry renamed there and
      // back): it stays where it is.
      std::vector<Slot>& gone = large_->gone;
      if (large_->goneMarks & markOf(slot.tag))
        if (const auto at = std::find(gone.begin(), gone.end(), slot); at != gone.end()) {
          gone.erase(at);
          return;
        }
    }
    if (slotsFor(used_ + 1) > slots_.size()) rehash(slotsFor(used_ + 1));
    ++used_;
    if (!large_) {
      place(slot);
      return;
    }
    large_->tail.push_back(slot);
    large_->tailMarks |= markOf(slot.tag);
    if (large_->tail.size() == kTailLength) placeTail();
  }
  // Takes position out from under hash; false when it was not there.
  bool erase(std::uint64_t hash, std::uint32_t position) {
    if (slots_.empty()) return false;
    placeTail();
    eraseGone();
    return eraseSlot(Slot{tagOf(hash), position + 1});
  }
  // Takes out position, which the caller put in under hash and has not
  // taken out since. A large index leaves it in the table a while (it is
  // found no more) and takes such positions out in a batch whose slots are
  // asked for ahead: taking out keys asked for in another order than the
  // table's is then no longer one visit to memory outside the cache after
  // another.
  void eraseLater(std::uint64_t hash, std::uint32_t position) {
    if (!large_) {
      erase(hash, position);
      return;
    }
    const Slot slot{tagOf(hash), position + 1};
    std::vector<Slot>& tail = large_->tail;
    if (large_->tailMarks & markOf(slot.tag))
      if (const auto put = std::find(tail.begin(), tail.end(), slot); put != tail.end()) {
        tail.erase(put);
        --used_;
        return;
      }
    large_->gone.push_back(slot);
    large_->goneMarks |= markOf(slot.tag);
    if (large_->gone.size() == kTailLength) eraseGone();
  }

 private:
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t position = 0;  // position + 1; 0 marks a free slot
    bool operator==(const Slot&) const = default;
  };
  // What only a large index keeps.
  struct Large {
    // See filterWord.
    std::vector<std::uint64_t> filter;
    // Positions put in and not yet placed in the table.
    std::vector<Slot> tail;
    // Positions taken out and not yet taken out of the table.
    std::vector<Slot> gone;
    // A bit (markOf) for each tag put in the tail or the gone list since
    // it was last emptied: a slot whose bit is clear is not there, known
    // without reading the list (a rename puts one slot in each and asks
    // both).
    std::uint64_t tailMarks = 0;
    std::uint64_t goneMarks = 0;
    std::uint32_t erasedSinceFilter = 0;
  };
  static std::uint64_t markOf(std::uint32_t tag) { return std::uint64_t{1} << (tag >> 26); }

  // The table is at most half full: a miss ends after a short run.
  static std::size_t slotsFor(std::size_t n) {
    std::size_t slots = 16;
    while (slots < 2 * n) slots *= 2;
    return slots;
  }
  // The hash mixed (a caller's hash may vary in its high bits only) and cut
  // to the 32 bits kept; the home slot comes from those bits alone, so that
  // a slot's home can be found again when taking out.
  static std::uint32_t tagOf(std::uint64_t hash) {
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return static_cast<std::uint32_t>(hash);
  }
  std::size_t home(std::uint32_t tag) const {
    return static_cast<std::size_t>((tag * 0x9e3779b9u) >> (32 - bits_));
  }
  std::size_t mask() const { return slots_.size() - 1; }
  void place(Slot slot) const {
    std::size_t i = home(slot.tag);
    while (slots_[i].position != 0) i = (i + 1) & mask();
    slots_[i] = slot;
  }
  // Places the tail in the order it was put in (positions of one key keep
  // their order) and marks it in the filter, having asked for every slot
  // and word of the filter first.
  void placeTail() const {
    if (!large_ || large_->tail.empty()) return;
    std::vector<std::uint64_t>& filter = large_->filter;
    for (const Slot& slot : large_->tail) {
      __builtin_prefetch(&slots_[home(slot.tag)], 1);
      __builtin_prefetch(&filter[filterWord(slot.tag)], 1);
    }
    for (const Slot& slot : large_->tail) {
      place(slot);
      filter[filterWord(slot.tag)] |= filterBits(slot.tag);
    }
    large_->tail.clear();
    large_->tailMarks = 0;
  }

  bool isGone(const Slot& slot) const {
    return large_ && (large_->goneMarks & markOf(slot.tag)) &&
           std::find(large_->gone.begin(), large_->gone.end(), slot) != large_->gone.end();
  }
  // Takes the positions waiting out of the table, having asked for their
  // slots first.
  void eraseGone() const {
    if (!large_ || large_->gone.empty()) return;
    std::vector<Slot> gone;
    gone.swap(large_->gone);
    large_->goneMarks = 0;
    for (const Slot& slot : gone) __builtin_prefetch(&slots_[home(slot.tag)], 1);
    for (const Slot& slot : gone) eraseSlot(slot);
    // The list keeps its block for the next batch (a new filter made on
    // the way leaves it as it is).
    gone.clear();
    if (large_->gone.empty()) gone.swap(large_->gone);
  }
  bool eraseSlot(const Slot wanted) const {
    std::size_t i = home(wanted.tag);
    for (;; i = (i + 1) & mask()) {
      if (slots_[i].position == 0) return false;
      if (slots_[i] == wanted) break;
    }
    // Moves later slots of the run back over the hole, so that no look-up
    // stops short at it (no tombstones to clean up later).
    for (std::size_t j = (i + 1) & mask();; j = (j + 1) & mask()) {
      if (slots_[j].position == 0) break;
      const std::size_t h = home(slots_[j].tag);
      const bool between = i <= j ? (i < h && h <= j) : (i < h || h <= j);
      if (between) continue;
      slots_[i] = slots_[j];
      i = j;
    }
    slots_[i] = Slot{};
    --used_;
    // The filter keeps the bits of positions taken out; once those are as
    // many as the positions held it is made again, so that it keeps
    // answering "not held" for most new keys.
    if (large_ && ++large_->erasedSinceFilter > slots_.size() / 4) makeFilter();
    return true;
  }

  // The filter: one word of 64 bits per 16 slots (8 to 16 bits per position
  // held), two bits of it set per position; both set when the hash may be
  // held. About one new key in twenty finds both set by others.
  std::size_t filterWord(std::uint32_t tag) const {
    return static_cast<std::size_t>((tag * 0x85ebca6bu) >> (32 - (bits_ - 4)));
  }
  static std::uint64_t filterBits(std::uint32_t tag) {
    return (std::uint64_t{1} << (tag & 63)) | (std::uint64_t{1} << ((tag >> 6) & 63));
  }
  void makeFilter() const {
    placeTail();
    large_->filter.assign(slots_.size() / 16, 0);
    large_->erasedSinceFilter = 0;
    for (const Slot& slot : slots_)
      if (slot.position != 0) large_->filter[filterWord(slot.tag)] |= filterBits(slot.tag);
  }

  void rehash(std::size_t slots) {
    placeTail();
    eraseGone();
    std::vector<Slot> old(slots, Slot{});
    old.swap(slots_);
    bits_ = 0;
    while ((std::size_t{1} << bits_) < slots) ++bits_;
    // Placed again in the order of their old runs, so that the positions of
    // one key keep their order.
    std::size_t start = 0;
    while (start < old.size() && old[start].position != 0) ++start;
    // Table sizes are powers of two: a mask, not a division per slot.
    const std::size_t oldMask = old.size() - 1;
    for (std::size_t k = 1; k <= old.size(); ++k) {
      const Slot& slot = old[(start + k) & oldMask];
      if (slot.position != 0) place(slot);
    }
    if (bits_ >= largeFromBits_ && bits_ >= 5) {
      if (!large_) {
        large_ = std::make_unique<Large>();
        large_->tail.reserve(kTailLength);
        large_->gone.reserve(kTailLength);
      }
      makeFilter();
    } else {
      large_.reset();
    }
  }

  // Positions placed or taken out in one batch: enough to overlap their
  // visits to memory, few enough to stay in the cache.
  static constexpr std::size_t kTailLength = 16;

  // Look-ups place the tail and take out what waits, so the table changes
  // under const.
  mutable std::vector<Slot> slots_;
  mutable std::unique_ptr<Large> large_;
  mutable std::uint32_t used_ = 0;
  std::uint8_t bits_ = 0;
  std::uint8_t largeFromBits_ = 0;
};

}  // namespace ov::db
