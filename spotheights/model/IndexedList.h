// The model's lists of points and connections with an index by position in
// plan. A pick, the check of a picked position and a moved point ask for the
// record lying at a place; the list answers from a grid of cells instead of
// visiting every record, and gives the same record a walk through the list
// in its order would: candidates are tested in list order, the first whose
// test holds wins.
//
// The list keeps the grid current: a record entered or taken out goes into
// or out of its cells, and a record whose place changes tells the grid
// through its slot (IndexSlot::moved), which files it anew before the next
// look-up. The grid is built at the first look-up and again whenever the
// list has more than doubled, so that its cells fit the records' spread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/cad/ge/Point3d.h"

class IndexGrid;
template <class T>
class IndexedList;

// The box of a record in plan, or none (a record every look-up tests: an
// arc, whose curve lives in the drawing, or a place that is not finite).
struct PlanBox {
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
  bool everywhere = false;
};

// A record's place in its list and in the grid. A copy of a record is in no
// list: its slot starts empty.
class IndexSlot {
 public:
  IndexSlot() = default;
  IndexSlot(const IndexSlot&) {}
  IndexSlot& operator=(const IndexSlot&) { return *this; }
  ~IndexSlot();

  // The record's box changed: the grid files it anew before its next look-up.
  void moved();

 private:
  friend class IndexGrid;
  template <class T>
  friend class IndexedList;
  IndexGrid* grid_ = nullptr;
  void* record_ = nullptr;
  std::uint64_t order_ = 0;  // grows along the list
  std::int32_t cx0_ = 0, cy0_ = 0, cx1_ = 0, cy1_ = 0;
  std::size_t at_ = 0;  // its place among the grid's moved or everywhere slots
  bool everywhere_ = false;
  bool filed_ = false;
  bool dirty_ = false;
};

// The cells and their records, without the record type.
class IndexGrid {
 public:
  IndexGrid() = default;
  IndexGrid(const IndexGrid&) = delete;
  IndexGrid& operator=(const IndexGrid&) = delete;
  ~IndexGrid() { reset(); }

  bool built() const { return built_; }
  std::size_t builtFor() const { return builtFor_; }
  // Files a record by its box; the slot then names this grid.
  void enter(IndexSlot& slot, void* record, const PlanBox& box);
  // Takes the record out; its slot names no grid.
  void leave(IndexSlot& slot);
  void markMoved(IndexSlot& slot);
  // Empties the grid and lets go of every slot; the next look-up builds it.
  void reset();
  // Starts a grid whose cells fit boxes spread over `extent` for `count`
  // records.
  void start(const PlanBox& extent, std::size_t count);
  // The slots waiting to be filed anew, taken out of their cells.
  std::vector<IndexSlot*> takeMoved();
  // The records whose boxes may meet the box, in list order, into `out`;
  // false when the box covers too many cells to be worth it (the caller
  // walks the list).
  bool candidates(const PlanBox& box, std::vector<void*>& out);

 private:
  bool cellsOf(const PlanBox& box, std::int32_t& x0, std::int32_t& y0, std::int32_t& x1,
               std::int32_t& y1) const;
  static std::uint64_t key(std::int32_t x, std::int32_t y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
  }
  void unfile(IndexSlot& slot);

  // Every slot that names this grid is in cells, in everywhere_ or in moved_.
  std::unordered_map<std::uint64_t, std::vector<IndexSlot*>> cells_;
  std::vector<IndexSlot*> everywhere_;  // tested by every look-up
  std::vector<IndexSlot*> moved_;
  std::vector<std::pair<std::uint64_t, void*>> scratch_;
  double originX_ = 0.0, originY_ = 0.0, cell_ = 1.0;
  std::size_t builtFor_ = 0;
  bool built_ = false;
};

// The margin by which a position may lie outside a segment's box and still
// lie on it, as the look-ups' box test (mayLieOnSegment) allows.
double segmentBoxMargin(const AcGePoint3d& position, double tolerance);
// The box a look-up at a position asks the grid for: twice the margin, so
// that rounding cannot leave out a record the box test lets pass; none
// (every record) for a position that is not finite.
PlanBox lookupBox(const AcGePoint3d& position, double tolerance);
// The plan box of a point, or of the segment between two points; none when
// a coordinate is not finite.
PlanBox planBoxOf(const AcGePoint3d& a, const AcGePoint3d& b);

// A list of records owned by the model. T has a member `IndexSlot m_slot`
// and a function `PlanBox planBoxOf(const T&)` found by its argument.
template <class T>
class IndexedList {
 public:
  using value_type = T*;
  using const_iterator = typename std::vector<T*>::const_iterator;
  using iterator = const_iterator;

  IndexedList() = default;
  IndexedList(const IndexedList&) = delete;
  IndexedList& operator=(const IndexedList&) = delete;

  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  T* operator[](std::size_t i) const { return items_[i]; }
  T* front() const { return items_.front(); }
  T* back() const { return items_.back(); }
  operator const std::vector<T*>&() const { return items_; }
  friend bool operator==(const IndexedList& list, const std::vector<T*>& items) {
    return list.items_ == items;
  }

  void push_back(T* item) {
    item->m_slot.order_ = ++nextOrder_;
    items_.push_back(item);
    if (grid_.built()) grid_.enter(item->m_slot, item, planBoxOf(*item));
  }
  const_iterator erase(const_iterator at) {
    grid_.leave((*at)->m_slot);
    return items_.erase(at);
  }
  template <class Pred>
  std::size_t eraseIf(Pred pred) {
    for (T* item : items_)
      if (pred(item)) grid_.leave(item->m_slot);
    return std::erase_if(items_, pred);
  }
  void clear() {
    grid_.reset();
    items_.clear();
  }

  // The first record in list order whose test holds, among those whose box
  // meets the box given (a test that fails outside that box sees the same
  // records as in a walk through the list); null when none.
  template <class Test>
  T* findFirst(const PlanBox& near, Test test) {
    if (!near.everywhere && prepare() && grid_.candidates(near, found_)) {
      for (void* record : found_)
        if (test(static_cast<T*>(record))) return static_cast<T*>(record);
      return nullptr;
    }
    for (T* item : items_)
      if (test(item)) return item;
    return nullptr;
  }

 private:
  // Builds the grid when it is missing or the list has outgrown it, and
  // files the moved records anew; false when there is nothing to index.
  bool prepare() {
    if (items_.empty()) return false;
    if (!grid_.built() || items_.size() > 2 * grid_.builtFor() + 64) {
      grid_.reset();
      PlanBox extent;
      bool any = false;
      for (const T* item : items_) {
        const PlanBox b = planBoxOf(*item);
        if (b.everywhere) continue;
        if (!any) {
          extent = b;
          any = true;
          continue;
        }
        extent.x0 = std::min(extent.x0, b.x0);
        extent.y0 = std::min(extent.y0, b.y0);
        extent.x1 = std::max(extent.x1, b.x1);
        extent.y1 = std::max(extent.y1, b.y1);
      }
      grid_.start(extent, items_.size());
      for (T* item : items_) grid_.enter(item->m_slot, item, planBoxOf(*item));
    }
    for (IndexSlot* slot : grid_.takeMoved()) {
      T* item = static_cast<T*>(slot->record_);
      grid_.enter(*slot, item, planBoxOf(*item));
    }
    return true;
  }

  std::vector<T*> items_;
  IndexGrid grid_;
  std::vector<void*> found_;
  std::uint64_t nextOrder_ = 0;
};
