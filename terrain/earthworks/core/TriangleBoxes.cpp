#include "terrain/earthworks/core/TriangleBoxes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "terrain/tin/DtmTriangle.h"
#include "terrain/tin/RadixSort.h"
#include "terrain/tin/TinAssert.h"

namespace ov::terrain {

bool triangle_box(TriangleBox& box, const DtmTriangle* triangle) {
  if (!triangle) return false;
  for (const DtmPoint* corner : triangle->corners)
    if (!corner) return false;
  const DtmPoint& c0 = *triangle->corners[0];
  box = {triangle, c0.x, c0.y, c0.x, c0.y};
  for (int i = 1; i < 3; ++i) {
    const DtmPoint& c = *triangle->corners[i];
    box.min_x = std::min(box.min_x, c.x);
    box.min_y = std::min(box.min_y, c.y);
    box.max_x = std::max(box.max_x, c.x);
    box.max_y = std::max(box.max_y, c.y);
  }
  return true;
}

namespace {

// Visits the positions of the triangles with all corners ascending by their
// box's min y (ties in array order), those whose min y is not a number
// last. The boxes are ordered by their keys, not compared pair by pair: a
// sort by comparison costs a pass per doubling of the surface. Answers how
// many are visited.
template <class Visit>
std::size_t visit_in_box_order(std::span<const DtmTriangle> triangles, Visit visit) {
  const std::size_t n = triangles.size();
  if (n > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("too many triangles for boxes");
  LargeBuffer<SortKey> keys(n);
  std::size_t count = 0;
  std::vector<std::uint32_t> unordered;  // boxes whose min y is not a number
  // The corners of a large TIN lie anywhere in its point records: they are
  // asked for a few triangles ahead, here as in the visit below.
  constexpr std::size_t kAhead = 16;
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) prefetch_corners(triangles[i + kAhead]);
    TriangleBox box;
    if (!triangle_box(box, &triangles[i])) continue;
    if (std::isnan(box.min_y))
      unordered.push_back(static_cast<std::uint32_t>(i));
    else
      keys.records()[count++] = {box.min_y, static_cast<std::uint32_t>(i)};
  }
  {
    LargeBuffer<SortKey> buffer(count);
    const std::span<const SortKey> sorted = radix_sort(keys.records().first(count), buffer.records());
    for (std::size_t k = 0; k < sorted.size(); ++k) {
      if (k + kAhead < sorted.size()) prefetch_corners(triangles[sorted[k + kAhead].slot]);
      visit(sorted[k].slot);
    }
  }
  for (const std::uint32_t i : unordered) visit(i);
  return count + unordered.size();
}

}  // namespace

TriangleBoxes triangle_boxes(std::span<const DtmTriangle> triangles) {
  // The keys are taken first and the boxes made in their order, so no
  // unsorted copy of the boxes is kept.
  TriangleBoxes boxes;
  boxes.reserve(triangles.size());
  visit_in_box_order(triangles, [&](std::uint32_t i) {
    TriangleBox box;
    triangle_box(box, &triangles[i]);
    boxes.push_back(box);
  });
  return boxes;
}

CornerBoxes triangle_corner_boxes(std::span<const DtmTriangle> triangles) {
  // Each is written once (not cleared first): its memory is touched for
  // the first time here.
  CornerBoxes boxes;
  boxes.corners.reserve(triangles.size());
  boxes.triangles.reserve(triangles.size());
  visit_in_box_order(triangles, [&](std::uint32_t i) {
    TriangleCorners c;
    triangle_corners(triangles[i], c);
    boxes.corners.push_back(c);
    boxes.triangles.push_back(i);
  });
  return boxes;
}

TriangleBox corners_box(const TriangleCorners& corners) {
  const double* c0 = corners.c[0];
  TriangleBox box{nullptr, c0[0], c0[1], c0[0], c0[1]};
  for (int i = 1; i < 3; ++i) {
    const double* c = corners.c[i];
    box.min_x = std::min(box.min_x, c[0]);
    box.min_y = std::min(box.min_y, c[1]);
    box.max_x = std::max(box.max_x, c[0]);
    box.max_y = std::max(box.max_y, c[1]);
  }
  return box;
}

namespace {

// Marks on a cell's entry: the cell is not in the first column, or not in
// the first row, of the cells its box covers. Below them the box's position.
constexpr std::uint32_t kNotFirstColumn = std::uint32_t{1} << 31;
constexpr std::uint32_t kNotFirstRow = std::uint32_t{1} << 30;
constexpr std::uint32_t kPositionBits = kNotFirstRow - 1;

}  // namespace

TriangleBoxIndex::TriangleBoxIndex(std::span<const TriangleBox> boxes) : boxes_(boxes) {
  build(boxes.size(), [&](std::size_t i) -> const TriangleBox& { return boxes[i]; });
}

TriangleBoxIndex::TriangleBoxIndex(std::span<const TriangleCorners> corners) : corners_(corners) {
  build(corners.size(), [&](std::size_t i) { return corners_box(corners[i]); });
}

template <class BoxAt>
void TriangleBoxIndex::build(std::size_t count, BoxAt box_at) {
  if (count == 0) return;
  if (count > kPositionBits) throw std::length_error("too many boxes for the index");
  const TriangleBox first = box_at(0);
  double max_x = first.max_x;
  double max_y = first.max_y;
  x0_ = first.min_x;
  y0_ = first.min_y;
  double size_sum = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const TriangleBox b = box_at(i);
    x0_ = std::min(x0_, b.min_x);
    y0_ = std::min(y0_, b.min_y);
    max_x = std::max(max_x, b.max_x);
    max_y = std::max(max_y, b.max_y);
    size_sum += (b.max_x - b.min_x) + (b.max_y - b.min_y);
  }
  const double width = max_x - x0_;
  const double height = max_y - y0_;
  // Cells about as large as a mean box, so a box covers a few cells and a
  // cell holds a few boxes; never more cells than a few per box.
  const double n = static_cast<double>(count);
  cell_ = std::max(size_sum / (2.0 * n), std::sqrt(width * height / (4.0 * n)));
  if (!(cell_ > 0.0) || !std::isfinite(cell_)) cell_ = std::max({width, height, 1.0});
  nx_ = static_cast<int>(std::min(width / cell_, 1e6)) + 1;
  ny_ = static_cast<int>(std::min(height / cell_, 1e6)) + 1;

  const std::size_t cells = static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_);
  cell_start_.assign(cells + 1, 0);
  auto for_cells = [&](const TriangleBox& b, auto&& visit) {
    int ix0, iy0, ix1, iy1;
    if (!cell_range(b, ix0, iy0, ix1, iy1)) return;
    for (int iy = iy0; iy <= iy1; ++iy) {
      const std::uint32_t row = iy == iy0 ? 0 : kNotFirstRow;
      for (int ix = ix0; ix <= ix1; ++ix)
        visit(static_cast<std::size_t>(iy) * nx_ + ix, row | (ix == ix0 ? 0 : kNotFirstColumn));
    }
  };
  for (std::size_t i = 0; i < count; ++i)
    for_cells(box_at(i), [&](std::size_t c, std::uint32_t) { ++cell_start_[c + 1]; });
  for (std::size_t c = 0; c < cells; ++c) cell_start_[c + 1] += cell_start_[c];
  cell_boxes_.resize(cell_start_[cells]);
  // Each cell's start serves as its fill mark, ending at the next cell's
  // start; the starts are moved back into place afterwards.
  for (std::size_t i = 0; i < count; ++i)
    for_cells(box_at(i), [&](std::size_t c, std::uint32_t marks) {
      cell_boxes_[cell_start_[c]++] = static_cast<std::uint32_t>(i) | marks;
    });
  for (std::size_t c = cells; c > 0; --c) cell_start_[c] = cell_start_[c - 1];
  cell_start_[0] = 0;
}

bool TriangleBoxIndex::cell_range(const TriangleBox& box, int& ix0, int& iy0, int& ix1, int& iy1) const {
  if (nx_ == 0) return false;
  const double fx0 = std::floor((box.min_x - x0_) / cell_);
  const double fy0 = std::floor((box.min_y - y0_) / cell_);
  const double fx1 = std::floor((box.max_x - x0_) / cell_);
  const double fy1 = std::floor((box.max_y - y0_) / cell_);
  // NaN coordinates fail these tests too.
  if (!(fx1 >= 0.0 && fy1 >= 0.0 && fx0 < nx_ && fy0 < ny_)) return false;
  ix0 = static_cast<int>(std::max(fx0, 0.0));
  iy0 = static_cast<int>(std::max(fy0, 0.0));
  ix1 = static_cast<int>(std::min(fx1, static_cast<double>(nx_ - 1)));
  iy1 = static_cast<int>(std::min(fy1, static_cast<double>(ny_ - 1)));
  return true;
}

template <class BoxAt, class Report>
void TriangleBoxIndex::find(const TriangleBox& window, BoxAt box_at, Report report) const {
  int ix0, iy0, ix1, iy1;
  if (!cell_range(window, ix0, iy0, ix1, iy1)) return;
  for (int iy = iy0; iy <= iy1; ++iy) {
    // A box met again in a later row or column of the window was found in
    // the first one already.
    const std::uint32_t skip_row = iy == iy0 ? 0 : kNotFirstRow;
    for (int ix = ix0; ix <= ix1; ++ix) {
      const std::uint32_t skip = skip_row | (ix == ix0 ? 0 : kNotFirstColumn);
      const std::size_t c = static_cast<std::size_t>(iy) * nx_ + ix;
      for (std::uint32_t k = cell_start_[c]; k < cell_start_[c + 1]; ++k) {
        const std::uint32_t entry = cell_boxes_[k];
        if (entry & skip) continue;
        const std::uint32_t position = entry & kPositionBits;
        if (boxes_overlap(box_at(position), window)) report(position);
      }
    }
  }
}

std::size_t TriangleBoxIndex::boxes_in_window(std::vector<const TriangleBox*>& found,
                                              const TriangleBox& window) const {
  OV_TIN_CHECK(corners_.empty(), "an index over corners answers positions");
  found.clear();
  find(
      window, [&](std::uint32_t i) -> const TriangleBox& { return boxes_[i]; },
      [&](std::uint32_t i) { found.push_back(&boxes_[i]); });
  std::sort(found.begin(), found.end());
  return found.size();
}

std::size_t TriangleBoxIndex::positions_in_window(std::vector<std::uint32_t>& found,
                                                  const TriangleBox& window) const {
  found.clear();
  auto report = [&](std::uint32_t i) { found.push_back(i); };
  if (corners_.empty())
    find(
        window, [&](std::uint32_t i) -> const TriangleBox& { return boxes_[i]; }, report);
  else
    find(
        window, [&](std::uint32_t i) { return corners_box(corners_[i]); }, report);
  std::sort(found.begin(), found.end());
  return found.size();
}

}  // namespace ov::terrain
