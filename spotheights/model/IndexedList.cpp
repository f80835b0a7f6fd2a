/*
 * Files records under the square plan cells their boxes touch, so that a look-up sorts and tests a
 * few candidates instead of the whole list. A slot that names a grid is either filed in cells,
 * filed in everywhere_, or waiting in moved_; enter, markMoved and leave carry it between these
 * states. Slots and grid point at each other, so whichever is destroyed first unhooks the other.
 * start must set the origin and cell size before records are entered, and the slots from takeMoved
 * must be entered again before candidates is asked.
 */
#include "spotheights/model/IndexedList.h"

namespace {

// A record spanning more cells than this is tested by every look-up
// instead (a long connection across a sparse grid).
constexpr std::int64_t kMostCellsFiled = 256;
// A look-up over more cells than this walks the list.
constexpr std::int64_t kMostCellsAsked = 64;
constexpr double kCellLimit = 1073741824.0;  // 2^30: cell numbers stay in 32 bits

bool isFinite(double v) { return std::isfinite(v); }

// Clamps before the cast, because converting a double outside the range of the integer is
// undefined. Places beyond the limit share the outermost cell, both when filed and when asked for,
// so they still meet.
std::int32_t cellOf(double v, double origin, double cell) {
  const double c = std::floor((v - origin) / cell);
  return static_cast<std::int32_t>(std::clamp(c, -kCellLimit, kCellLimit));
}

// Counts both ends, in 64 bits because clamped corners can span 2^31 cells a side: cells 0 to 2 by
// 0 to 1 give 3 * 2 = 6.
std::int64_t cellCount(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  return (std::int64_t{x1} - x0 + 1) * (std::int64_t{y1} - y0 + 1);
}

// Removes in constant time by moving the last element into the gap. The order changes, and a
// caller that keeps positions in at_ must correct the moved element's.
template <class V>
void dropAt(V& list, std::size_t at) {
  list[at] = list.back();
  list.pop_back();
}

}  // namespace

IndexSlot::~IndexSlot() {
  if (grid_) grid_->leave(*this);
}

void IndexSlot::moved() {
  if (grid_) grid_->markMoved(*this);
}

bool IndexGrid::cellsOf(const PlanBox& box, std::int32_t& x0, std::int32_t& y0, std::int32_t& x1,
                        std::int32_t& y1) const {
  if (box.everywhere || !isFinite(box.x0) || !isFinite(box.y0) || !isFinite(box.x1) || !isFinite(box.y1))
    return false;
  x0 = cellOf(box.x0, originX_, cell_);
  y0 = cellOf(box.y0, originY_, cell_);
  x1 = cellOf(box.x1, originX_, cell_);
  y1 = cellOf(box.y1, originY_, cell_);
  return true;
}

void IndexGrid::enter(IndexSlot& slot, void* record, const PlanBox& box) {
  if (slot.grid_) slot.grid_->leave(slot);
  slot.grid_ = this;
  slot.record_ = record;
  slot.filed_ = true;
  slot.dirty_ = false;
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!cellsOf(box, x0, y0, x1, y1) || cellCount(x0, y0, x1, y1) > kMostCellsFiled) {
    slot.everywhere_ = true;
    slot.at_ = everywhere_.size();
    everywhere_.push_back(&slot);
    return;
  }
  slot.everywhere_ = false;
  slot.cx0_ = x0;
  slot.cy0_ = y0;
  slot.cx1_ = x1;
  slot.cy1_ = y1;
  for (std::int32_t x = x0; x <= x1; ++x)
    for (std::int32_t y = y0; y <= y1; ++y) cells_[key(x, y)].push_back(&slot);
}

// Goes by the cell range stored at filing, not by the record's present box, which may already have
// changed when markMoved calls this.
void IndexGrid::unfile(IndexSlot& slot) {
  if (!slot.filed_) return;
  slot.filed_ = false;
  if (slot.everywhere_) {
    const std::size_t at = slot.at_;
    dropAt(everywhere_, at);
    // The former last slot now sits at this place and must know it. When the removed slot was
    // itself the last, there is nothing to correct.
    if (at < everywhere_.size()) everywhere_[at]->at_ = at;
    return;
  }
  for (std::int32_t x = slot.cx0_; x <= slot.cx1_; ++x)
    for (std::int32_t y = slot.cy0_; y <= slot.cy1_; ++y) {
      const auto cell = cells_.find(key(x, y));
      if (cell == cells_.end()) continue;
      std::vector<IndexSlot*>& list = cell->second;
      const auto it = std::find(list.begin(), list.end(), &slot);
      if (it != list.end()) dropAt(list, static_cast<std::size_t>(it - list.begin()));
      if (list.empty()) cells_.erase(cell);
    }
}

void IndexGrid::leave(IndexSlot& slot) {
  if (slot.grid_ != this) return;
  unfile(slot);
  if (slot.dirty_) {
    const std::size_t at = slot.at_;
    dropAt(moved_, at);
    if (at < moved_.size()) moved_[at]->at_ = at;
    slot.dirty_ = false;
  }
  slot.grid_ = nullptr;
}

void IndexGrid::markMoved(IndexSlot& slot) {
  if (slot.grid_ != this || slot.dirty_) return;
  // Must come before at_ is overwritten: for a slot in everywhere_, at_ still holds its place
  // there, and afterwards it holds the place in moved_.
  unfile(slot);
  slot.dirty_ = true;
  slot.at_ = moved_.size();
  moved_.push_back(&slot);
}

// The slots still name this grid but are in none of its lists, so reset would not reach them; the
// caller has to enter each one at once.
std::vector<IndexSlot*> IndexGrid::takeMoved() {
  std::vector<IndexSlot*> moved;
  moved.swap(moved_);
  for (IndexSlot* slot : moved) slot->dirty_ = false;
  return moved;
}

void IndexGrid::reset() {
  const auto release = [](IndexSlot* slot) {
    slot->grid_ = nullptr;
    slot->filed_ = slot->dirty_ = false;
  };
  // A slot filed in several cells is released several times, which changes nothing after the
  // first.
  for (auto& [key, list] : cells_)
    for (IndexSlot* slot : list) release(slot);
  for (IndexSlot* slot : everywhere_) release(slot);
  for (IndexSlot* slot : moved_) release(slot);
  cells_.clear();
  everywhere_.clear();
  moved_.clear();
  built_ = false;
  builtFor_ = 0;
}

void IndexGrid::start(const PlanBox& extent, std::size_t count) {
  reset();
  // About two records to a cell over the extent; a set along a line gets
  // cells as long as the distance between its records.
  const double w = extent.x1 - extent.x0, h = extent.y1 - extent.y0;
  const double n = static_cast<double>(std::max<std::size_t>(count, 1));
  const double longest = std::max(w, h);
  const double area = std::max(w * h, longest * longest / n);
  // For 200 records over 100 by 50, area is 5000 and the cell is 1.5 * sqrt(25) = 7.5. For 100
  // records along a line of length 100, w * h is 0, so area becomes 100 * 100 / 100 = 100 and the
  // cell 1.5.
  const double cell = 1.5 * std::sqrt(area / n);
  // A single point, or records all at one place, give a cell of 0, which cellOf could not divide
  // by.
  cell_ = isFinite(cell) && cell > 0.0 ? cell : 1.0;
  originX_ = isFinite(extent.x0) ? extent.x0 : 0.0;
  originY_ = isFinite(extent.y0) ? extent.y0 : 0.0;
  builtFor_ = count;
  built_ = true;
}

bool IndexGrid::candidates(const PlanBox& box, std::vector<void*>& out) {
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!cellsOf(box, x0, y0, x1, y1) || cellCount(x0, y0, x1, y1) > kMostCellsAsked) return false;
  scratch_.clear();
  for (std::int32_t x = x0; x <= x1; ++x)
    for (std::int32_t y = y0; y <= y1; ++y) {
      const auto cell = cells_.find(key(x, y));
      if (cell == cells_.end()) continue;
      for (IndexSlot* slot : cell->second) scratch_.emplace_back(slot->order_, slot->record_);
    }
  for (IndexSlot* slot : everywhere_) scratch_.emplace_back(slot->order_, slot->record_);
  // A record filed in several cells turns up several times. Sorting by order_ brings its copies
  // together for unique and restores list order, on which the first match depends.
  std::sort(scratch_.begin(), scratch_.end());
  scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
  out.clear();
  for (const auto& [order, record] : scratch_) out.push_back(record);
  return true;
}

double segmentBoxMargin(const AcGePoint3d& position, double tolerance) {
  // The second term grows with the coordinates, as rounding does: at (1000, 2000, 0) with
  // tolerance 0.001 the margin is 0.001 + 0.000003001.
  return std::fabs(tolerance) +
         1e-9 * (1.0 + std::fabs(position.x) + std::fabs(position.y) + std::fabs(position.z));
}

PlanBox lookupBox(const AcGePoint3d& position, double tolerance) {
  PlanBox box;
  const double reach = 2.0 * segmentBoxMargin(position, tolerance);
  if (!isFinite(position.x) || !isFinite(position.y) || !isFinite(reach)) {
    box.everywhere = true;
    return box;
  }
  box.x0 = position.x - reach;
  box.x1 = position.x + reach;
  box.y0 = position.y - reach;
  box.y1 = position.y + reach;
  return box;
}

PlanBox planBoxOf(const AcGePoint3d& a, const AcGePoint3d& b) {
  PlanBox box;
  if (!isFinite(a.x) || !isFinite(a.y) || !isFinite(b.x) || !isFinite(b.y)) {
    box.everywhere = true;
    return box;
  }
  box.x0 = std::min(a.x, b.x);
  box.x1 = std::max(a.x, b.x);
  box.y0 = std::min(a.y, b.y);
  box.y1 = std::max(a.y, b.y);
  return box;
}
