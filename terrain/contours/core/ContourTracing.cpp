#include "terrain/contours/core/ContourTracing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <utility>

#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinNavigation.h"

namespace ov::terrain {

// ---- ranges ----------------------------------------------------------------------

bool triangle_z_range(const DtmTriangle* triangle, int index, double& lowest, double& highest) {
  if (!triangle) return false;
  auto coordinate = [index](const DtmPoint* p) { return index == 0 ? p->x : index == 1 ? p->y : p->z; };
  lowest = highest = coordinate(triangle->corners[0]);
  for (int i = 1; i < 3; ++i) {
    double value = coordinate(triangle->corners[i]);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  return true;
}

TriangleRanges::TriangleRanges(DtmTriangleArray& triangles) : triangles_(&triangles) {
  // Each slot is written once, as it is read, not cleared first.
  slots_.reserve(triangles.count() + 1);
  slots_.emplace_back();
  if (triangles.count() == 0) return;
  lowest_ = highest_ = triangles.slot(1)->corners[0]->z;
  const std::span<DtmTriangle> all = triangles.triangles();
  // The corners lie anywhere in the points' memory: asked for some
  // triangles ahead, a large TIN is read at the speed of a small one.
  constexpr std::size_t kAhead = 8;
  for (std::size_t k = 0; k < all.size(); ++k) {
    if (k + kAhead < all.size())
      for (const DtmPoint* corner : all[k + kAhead].corners) __builtin_prefetch(&corner->z);
    TriangleRange& range = slots_.emplace_back();
    range.triangle = &all[k];
    triangle_z_range(&all[k], 2, range.lowest, range.highest);
    lowest_ = std::min(lowest_, range.lowest);
    highest_ = std::max(highest_, range.highest);
  }
}

namespace {

using Index = std::ptrdiff_t;

// Slots are looked at up to kBlock at a time from each end of a range, in
// blocks that halve as the slots left to scan run short, down to kLeast.
constexpr Index kBlock = 128;
constexpr Index kLeast = 8;

// One partition of the quicksort around the middle slot's height: from the
// left the slots not below the pivot, from the right those not above it,
// the k-th of the one swapped with the k-th of the other for as long as the
// first lies left of the second; then i and j where the two scans crossed.
//
// That pairing is what the plain loop at the end does, one comparison and
// one branch per slot, and its branches are mispredicted about every other
// slot on heights in no order. A long range is first taken a block from
// each end at a time: the stoppers of a block are noted without a branch,
// then swapped in pairs. The plain loop finishes from the i and j of the
// last pair, so the swaps, and with them the order of equal heights, are
// the same as the plain loop's alone.
std::pair<Index, Index> partition(TriangleRange* a, Index lo, Index hi) {
  const double pivot = a[(lo + hi) / 2].lowest;
  Index i = lo;
  Index j = hi;
  // Slots left to scan by the blocks: left to right, both included.
  Index left = lo;
  Index right = hi;
  Index stops_left[kBlock];
  Index stops_right[kBlock];
  int count_left = 0, used_left = 0, count_right = 0, used_right = 0;
  Index block = kBlock;
  for (;;) {
    while (right - left + 1 < 2 * block && block > kLeast) block /= 2;
    if (right - left + 1 < 2 * block) break;
    if (used_left == count_left) {
      count_left = used_left = 0;
      for (Index k = 0; k < block; ++k) {
        stops_left[count_left] = left + k;
        count_left += !(a[left + k].lowest < pivot);
      }
      left += block;
    }
    if (used_right == count_right) {
      count_right = used_right = 0;
      for (Index k = 0; k < block; ++k) {
        stops_right[count_right] = right - k;
        count_right += !(a[right - k].lowest > pivot);
      }
      right -= block;
    }
    const int pairs = std::min(count_left - used_left, count_right - used_right);
    for (int m = 0; m < pairs; ++m) std::swap(a[stops_left[used_left + m]], a[stops_right[used_right + m]]);
    if (pairs == 0) continue;
    used_left += pairs;
    used_right += pairs;
    i = stops_left[used_left - 1] + 1;
    j = stops_right[used_right - 1] - 1;
  }
  while (i <= j) {
    while (a[i].lowest < pivot && i < hi) ++i;
    while (a[j].lowest > pivot && j > lo) --j;
    if (i <= j) {
      std::swap(a[i], a[j]);
      ++i;
      --j;
    }
  }
  return {i, j};
}

void sort_slots(TriangleRange* a, Index lo, Index hi) {
  // The smaller side recurses, the larger one loops: the same order as
  // sorting both sides recursively, without a deep stack.
  while (lo < hi) {
    const auto [i, j] = partition(a, lo, hi);
    const bool left = lo < j;
    const bool right = i < hi;
    if (left && right && j - lo < hi - i) {
      sort_slots(a, lo, j);
      lo = i;
    } else if (left && right) {
      sort_slots(a, i, hi);
      hi = j;
    } else if (left) {
      hi = j;
    } else if (right) {
      lo = i;
    } else {
      return;
    }
  }
}

}  // namespace

void sort_ranges(std::span<TriangleRange> ranges) {
  if (ranges.size() > 1) sort_slots(ranges.data(), 0, static_cast<Index>(ranges.size()) - 1);
}

void sort_ranges(TriangleRanges& ranges) {
  if (ranges.count() > 1) sort_ranges(std::span<TriangleRange>(&ranges.slot(1), ranges.count()));
}

// ---- seeds ----------------------------------------------------------------------------

void SeedArray::add(DtmTriangle* triangle) {
  seeds_.push_back(triangle);
  (*positions_)[array_->slot_of(triangle)] = static_cast<std::uint32_t>(seeds_.size() - 1);
}

void SeedArray::remove(DtmTriangle* triangle) {
  if (!triangle || !positions_) return;
  const std::size_t index = array_->slot_of(triangle);
  if (index == 0 || index >= positions_->size()) return;
  const std::uint32_t slot = (*positions_)[index];
  if (slot == 0) return;
  DtmTriangle* last = seeds_.back();
  seeds_[slot] = last;
  (*positions_)[array_->slot_of(last)] = slot;
  (*positions_)[index] = 0;
  seeds_.pop_back();
}

namespace {

bool corners_at_one_height(const DtmTriangle* t) {
  return t->corners[0]->z == t->corners[1]->z && t->corners[1]->z == t->corners[2]->z;
}

// The last slot whose triangle may hold the level: bisection on the lowest
// heights, then stepped to the slot's neighbours as the stored order needs.
std::size_t last_candidate_slot(const TriangleRanges& ranges, double level) {
  const std::size_t n = ranges.count();
  std::size_t lo = 1;
  std::size_t hi = n;
  std::size_t p = 0;
  while (hi > lo) {
    p = (lo + hi) / 2;
    const double lowest = ranges.slot(p).lowest;
    if (level < lowest)
      hi = p - 1;
    else
      lo = p + 1;
    if (lowest == level) break;
  }
  if (p == 0) p = 1;  // a single slot: the loop never ran
  if (level <= ranges.slot(p).lowest) {
    while (p >= 2 && level < ranges.slot(p).lowest) --p;
  } else {
    while (p < n && level > ranges.slot(p + 1).lowest) ++p;
  }
  return std::min(p, n);
}

// Of the slots up to a level's last candidate whose highest corner lies
// above the level, those whose corners are not all at one height. The range
// alone would tell (corners at one height give equal ends), but the corners
// are read on purpose: these are the triangles the walks then cross, and
// read here, one independent of the next, they come into the cache
// together, where a walk would wait for each in turn.
bool is_seed(const TriangleRange& range) {
  return range.lowest != range.highest && !corners_at_one_height(range.triangle);
}

}  // namespace

SeedArray ContourTracer::seeds_of(double level) {
  SeedArray seeds;
  seeds.positions_ = &positions_;
  seeds.array_ = &ranges_.triangles();
  if (ranges_.count() == 0) return seeds;
  const std::size_t last = last_candidate_slot(ranges_, level);
  // A level below the last (or no number) looks at every slot again.
  if (!(level >= kept_level_)) {
    above_.clear();
    scanned_ = 0;
  }
  // The slots kept stay in slot order, and every slot scanned below comes
  // after them: the seeds come in slot order.
  std::size_t kept = 0;
  for (const std::uint32_t i : above_) {
    const TriangleRange& range = ranges_.slot(i);
    if (!(range.highest > level)) continue;
    above_[kept++] = i;
    if (i <= last && is_seed(range)) seeds.add(range.triangle);
  }
  above_.resize(kept);
  for (std::size_t i = scanned_ + 1; i <= last; ++i) {
    const TriangleRange& range = ranges_.slot(i);
    if (!(range.highest > level)) continue;
    above_.push_back(static_cast<std::uint32_t>(i));
    if (is_seed(range)) seeds.add(range.triangle);
  }
  scanned_ = std::max(scanned_, last);
  kept_level_ = level;
  return seeds;
}

// ---- crossings -------------------------------------------------------------------------

namespace {

CrossResult cross_edge(const DtmTriangle* triangle, int edge, double level, Crossing& crossing) {
  const DtmPoint* a = triangle->corners[edge];
  const DtmPoint* b = triangle->corners[edge_end(edge)];
  const double t = (a->z - level) / (a->z - b->z);
  crossing.x = a->x + t * (b->x - a->x);
  crossing.y = a->y + t * (b->y - a->y);
  crossing.z = level;
  crossing.next = triangle->neighbours[edge];
  crossing.code = triangle->codes[edge];
  return t == 1.0 ? CrossResult::AtEnd : CrossResult::Point;
}

}  // namespace

CrossResult cross_up(const DtmTriangle* triangle, double level, Crossing& crossing) {
  if (!triangle) return CrossResult::None;
  for (int i = 0; i < 3; ++i) {
    const double zi = triangle->corners[i]->z;
    const double zj = triangle->corners[edge_end(i)]->z;
    if (zi <= level && level < zj) return cross_edge(triangle, i, level, crossing);
  }
  return CrossResult::None;
}

CrossResult cross_down(const DtmTriangle* triangle, double level, Crossing& crossing) {
  if (!triangle) return CrossResult::None;
  for (int i = 0; i < 3; ++i) {
    const double zi = triangle->corners[i]->z;
    const double zj = triangle->corners[edge_end(i)]->z;
    if (zi > level && level >= zj) return cross_edge(triangle, i, level, crossing);
  }
  return CrossResult::None;
}

// ---- closing along the hull -----------------------------------------------------------

namespace {

bool on_hull_edge(const DtmHull& hull, std::size_t k, const ContourNode& q) {
  const DtmPoint* h = hull[k].point;
  const DtmPoint* h2 = hull[(k + 1) % hull.size()].point;
  const double ex = h2->x - h->x, ey = h2->y - h->y;
  const double px = q.x - h->x, py = q.y - h->y;
  const double lp = std::hypot(px, py);
  if (lp == 0.0) return true;
  const double le = std::hypot(ex, ey);
  if (le == 0.0) return false;
  return std::fabs(ex * py - ey * px) / (le * lp) < 1e-8 && (ex * px + ey * py) / le < le;
}

}  // namespace

bool close_along_hull(ContourPiece& piece, const DtmHull* hull, TinLog& log) {
  log.message("\nBNDCLOSE.");
  if (piece.nodes.size() < 2 || !hull || hull->empty()) return false;
  const std::size_t n = hull->size();
  const ContourNode first = piece.nodes.front();
  const ContourNode end = piece.nodes.back();
  std::size_t a = 0;
  while (a < n && !on_hull_edge(*hull, a, first)) ++a;
  if (a == n) return false;
  std::size_t b = (a + 1) % n;
  while (b != a && !on_hull_edge(*hull, b, end)) b = (b + 1) % n;
  if (b == a) {
    log.message("\nISOCLOSE Kein 2. Punkt");
    return false;
  }
  std::vector<ContourNode> walked;
  for (std::size_t h = (a + 1) % n;; h = (h + 1) % n) {
    walked.push_back({(*hull)[h].point->x, (*hull)[h].point->y, first.z});
    if (h == b) break;
  }
  piece.nodes.insert(piece.nodes.begin() + 1, first);
  piece.nodes.push_back(end);
  piece.nodes.insert(piece.nodes.end(), walked.rbegin(), walked.rend());
  piece.closed = true;
  return true;
}

// ---- tracing ------------------------------------------------------------------------------

ContourTracer::ContourTracer(const TriangleRanges& ranges)
    : ranges_(ranges), positions_(ranges.triangles().count() + 1, 0) {}

namespace {

void add_crossing(std::vector<ContourNode>& nodes, const Crossing& c) {
  nodes.push_back({c.x, c.y, c.z});
  if (c.code == kBreaklineEdge) nodes.push_back({c.x, c.y, c.z});
}

// One walk in one direction from the seed; the nodes in walking order.
// Answers false when the walk went round in a circle not through the seed.
template <class Cross>
bool walk(DtmTriangle* seed, double level, Cross cross, SeedArray& seeds, std::vector<ContourNode>& nodes,
          bool& closed) {
  WalkGuard guard(seed);
  DtmTriangle* t = seed;
  Crossing crossing;
  for (;;) {
    const CrossResult r = cross(t, level, crossing);
    if (r == CrossResult::None) return true;
    if (r == CrossResult::Point) add_crossing(nodes, crossing);
    seeds.remove(t);
    t = crossing.next;
    if (t == seed) {
      closed = true;
      return true;
    }
    if (t && !guard.step(t)) return false;
  }
}

std::string format_trace_alert(double level) {
  char text[128];
  std::snprintf(text, sizeof text, "\nIsolinien Fehler bei Erzeugung\nAktuelle Interpolationshöhe: %lf",
                level);
  return text;
}

}  // namespace

std::vector<ContourPiece> ContourTracer::trace_contour_level(double level, const TraceOptions& options,
                                                             TinLog& log) {
  std::vector<ContourPiece> pieces;
  SeedArray seeds = seeds_of(level);
  std::vector<ContourNode> backward;
  while (!seeds.empty()) {
    DtmTriangle* seed = seeds.slot(1);
    ContourPiece piece;
    bool sound = walk(seed, level, cross_up, seeds, piece.nodes, piece.closed);
    if (sound && !piece.nodes.empty() && !piece.closed) {
      backward.clear();
      sound = walk(seed, level, cross_down, seeds, backward, piece.closed);
      // Backward nodes come in front, nearest to the seed last; a doubled
      // breakline node stays a pair.
      piece.nodes.insert(piece.nodes.begin(), backward.rbegin(), backward.rend());
    }
    seeds.remove(seed);  // every pass removes its seed, so tracing ends
    if (!sound) {
      log.alert(format_trace_alert(level));
      continue;
    }
    if (piece.nodes.empty()) continue;
    if (!piece.closed && options.close_along_hull) close_along_hull(piece, options.hull, log);
    pieces.push_back(std::move(piece));
  }
  std::reverse(pieces.begin(), pieces.end());
  return pieces;
}

}  // namespace ov::terrain
