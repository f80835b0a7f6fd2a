// What the surface readers share within one load: the points' lookup by id
// the triangles' read takes over from the points' read, the triangle array
// kept to be written over, and the faces read during the points' walk.
// Only the readers include this.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "terrain/host/EntityWalks.h"
#include "terrain/store/PointReaders.h"
#include "terrain/tin/DtmSurface.h"
#include "terrain/tin/IdTable.h"

namespace ov::terrain {

// Prints a message with blanks after it.
void print_padded(const char* text, int blanks);

inline std::uint32_t point_id(const DtmPoint* p) { return p->element_id; }

// A surface's points found by element id while its triangles are read. The
// points a read makes come in the order of their ids (the writers number
// them one after the other) and their records lie in runs of consecutive
// addresses (the array makes them in blocks): then a point's record is the
// first record of its run plus its place in it, and finding it reads no
// table. A face's corners lie anywhere on the surface, and a table of a
// slot per id would add a read from anywhere in memory to every corner,
// before the point's own. Other ids and layouts take the table by id.
class PointLookup {
 public:
  using Position = std::array<double, 3>;

  // The points in the order the read made them; none when their ids are
  // not each held once (the order then decides which is found).
  static std::optional<PointLookup> in_read_order(std::span<DtmPoint* const> points) {
    PointLookup lookup;
    if (lookup.take_runs(points)) return lookup;
    lookup.table_.emplace(points, point_id);
    if (!lookup.table_->unique()) return std::nullopt;
    return lookup;
  }
  // The surface's points in any order: an id held by several finds the
  // first of them in id order.
  explicit PointLookup(const DtmPointArray& points) {
    table_.emplace(points.points(), point_id);
    if (!table_->unique()) table_.emplace(points_by_id(points), point_id);
  }

  // Asks memory for what find(id) will read (inlined always, as the
  // table's prefetch is, or its call is dropped).
  [[gnu::always_inline]] void prefetch(std::uint32_t id) const {
    if (table_) table_->prefetch(id);
  }
  DtmPoint* find(std::uint32_t id) const {
    if (table_) return table_->find(id);
    if (id < low_ || id - low_ >= count_) return nullptr;
    const std::size_t i = id - low_;
    return runs_[i >> shift_] + (i & mask_);
  }
  bool copied() const { return coordinates_ != nullptr; }
  // The copy of the coordinates of the point find(id) found, or null when
  // none was made (see copy_coordinates).
  const Position* copied_position(std::uint32_t id) const {
    return coordinates_ ? &coordinates_[id - low_] : nullptr;
  }
  // Copies the points' coordinates, as they stand now, into one block in
  // the order of their ids, when they are found by their place. A face's
  // corners name points anywhere on the surface: each then reads 24 bytes
  // of a block a quarter the size of the records instead of a record, and
  // at a million points that block is still mostly at hand.
  void copy_coordinates() {
    if (table_ || runs_.empty() || coordinates_) return;
    // Written whole below: not cleared first.
    coordinates_ = std::make_unique_for_overwrite<Position[]>(count_);
    for (std::size_t i = 0; i < count_; ++i) {
      const DtmPoint* p = runs_[i >> shift_] + (i & mask_);
      coordinates_[i] = {p->x, p->y, p->z};
    }
  }

  // A point the copy held elsewhere than it stands now: its place in the
  // copy (by id) and the coordinates the copy held.
  using Moved = std::pair<std::size_t, Position>;

  // Brings the copy up to the points as they stand now (the points' sort
  // gives a y close to its row's the row's y); the points it held
  // elsewhere, with where.
  std::vector<Moved> refresh_copy() {
    std::vector<Moved> moved;
    if (!coordinates_) return moved;
    for (std::size_t i = 0; i < count_; ++i) {
      const DtmPoint* p = runs_[i >> shift_] + (i & mask_);
      Position& at = coordinates_[i];
      const Position now = {p->x, p->y, p->z};
      if (std::memcmp(&now, &at, sizeof now) == 0) continue;
      moved.emplace_back(i, at);
      at = now;
    }
    return moved;
  }
  // Puts the moved points back where the copy held them, and the points'
  // order back to the order they were read in, the order of their ids.
  void restore(std::span<const Moved> moved, std::vector<DtmPoint*>& order) {
    for (const auto& [i, at] : moved) {
      DtmPoint* p = runs_[i >> shift_] + (i & mask_);
      p->x = at[0];
      p->y = at[1];
      p->z = at[2];
      coordinates_[i] = at;
    }
    order.resize(count_);
    for (std::size_t i = 0; i < count_; ++i) order[i] = runs_[i >> shift_] + (i & mask_);
  }

  // The copy's block, once the faces are read, as working memory for a
  // table: pages already touched instead of fresh ones. The copy is gone
  // afterwards (copied_position answers null); empty when none was made.
  std::span<std::byte> give_up_copy() {
    if (!coordinates_) return {};
    spare_ = std::move(coordinates_);
    return std::as_writable_bytes(std::span(spare_.get(), count_));
  }

 private:
  PointLookup() = default;

  // True when the i-th point holds id low + i and lies at its run's first
  // record plus its place in the run, all runs but the last of one length,
  // a power of two.
  bool take_runs(std::span<DtmPoint* const> points) {
    if (points.empty()) return false;
    const std::uint32_t low = points.front()->element_id;
    if (std::uint64_t{low} + points.size() - 1 > UINT32_MAX) return false;
    std::size_t run = 1;
    while (run < points.size() && address(points[run]) == address(points[run - 1]) + sizeof(DtmPoint)) ++run;
    if (run == points.size()) {
      shift_ = static_cast<unsigned>(std::bit_width(points.size()));
    } else {
      if (!std::has_single_bit(run)) return false;
      shift_ = static_cast<unsigned>(std::countr_zero(run));
    }
    mask_ = (std::size_t{1} << shift_) - 1;
    runs_.reserve((points.size() >> shift_) + 1);
    for (std::size_t i = 0; i < points.size(); ++i) {
      if ((i & mask_) == 0) runs_.push_back(points[i]);
      const std::uintptr_t at = address(runs_.back()) + (i & mask_) * sizeof(DtmPoint);
      if (address(points[i]) != at || points[i]->element_id != low + i) {
        runs_.clear();
        return false;
      }
    }
    low_ = low;
    count_ = points.size();
    return true;
  }

  static std::uintptr_t address(const DtmPoint* p) { return reinterpret_cast<std::uintptr_t>(p); }

  std::uint32_t low_ = 0;
  std::size_t count_ = 0;
  unsigned shift_ = 0;
  std::size_t mask_ = 0;
  std::vector<DtmPoint*> runs_;              // the first record of each run
  std::unique_ptr<Position[]> coordinates_;  // by id - low_, when copied
  std::unique_ptr<Position[]> spare_;        // the copy's block, given up
  std::optional<IdTable<DtmPoint>> table_;
};

using PointsById = std::optional<PointLookup>;

// The triangle array a surface gave up when it is read again, kept for the
// read of its faces to write over: a million triangles taken afresh cost a
// page fault per 4 KiB (or the zeroing of each huge page) where the old
// records are already at hand.
using SpareTriangles = std::unique_ptr<DtmTriangleArray>;

// The faces of the TIN read during the walk that reads the points (see
// TriangleReaders.cpp).
struct FacesAhead;
struct FreeFacesAhead {
  void operator()(FacesAhead* ahead) const;
};
std::unique_ptr<FacesAhead, FreeFacesAhead> make_faces_ahead(SpareTriangles* spare);
// Takes a face the points' walk met; points: those read so far.
void take_face_ahead(FacesAhead& ahead, DtmPointArray& points, const ads_name ent, const ads_point corners[4],
                     const WalkedXData& xdata);
// Tells that the points' walk met a point: the faces read before it are
// given up, the points left as read.
void point_after_faces(FacesAhead& ahead, DtmPointArray& points);
// True while the faces read in the points' walk stand (the points sorted).
bool faces_read_ahead(const FacesAhead* ahead);

bool read_points(DtmSurface& surface, PointsById* by_id, FacesAhead* ahead, SpareTriangles* spare);
bool read_triangles(DtmSurface& surface, PointsById* by_id, FacesAhead* ahead, SpareTriangles* spare);

}  // namespace ov::terrain
