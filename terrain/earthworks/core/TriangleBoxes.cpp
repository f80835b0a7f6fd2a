#include "terrain/earthworks/core/TriangleBoxes.h"

#include <algorithm>
#include <cmath>

#include "terrain/tin/DtmTriangle.h"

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

std::vector<TriangleBox> triangle_boxes(std::span<const DtmTriangle> triangles) {
  std::vector<TriangleBox> boxes;
  boxes.reserve(triangles.size());
  for (const DtmTriangle& t : triangles) {
    TriangleBox box;
    if (triangle_box(box, &t)) boxes.push_back(box);
  }
  std::stable_sort(boxes.begin(), boxes.end(),
                   [](const TriangleBox& a, const TriangleBox& b) { return a.min_y < b.min_y; });
  return boxes;
}

TriangleBoxIndex::TriangleBoxIndex(std::span<const TriangleBox> boxes) : boxes_(boxes) {
  seen_.assign(boxes.size(), 0);
  if (boxes.empty()) return;
  double max_x = boxes[0].max_x;
  double max_y = boxes[0].max_y;
  x0_ = boxes[0].min_x;
  y0_ = boxes[0].min_y;
  double size_sum = 0.0;
  for (const TriangleBox& b : boxes) {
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
  const double n = static_cast<double>(boxes.size());
  cell_ = std::max(size_sum / (2.0 * n), std::sqrt(width * height / (4.0 * n)));
  if (!(cell_ > 0.0) || !std::isfinite(cell_)) cell_ = std::max({width, height, 1.0});
  nx_ = static_cast<int>(std::min(width / cell_, 1e6)) + 1;
  ny_ = static_cast<int>(std::min(height / cell_, 1e6)) + 1;

  const std::size_t cells = static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_);
  cell_start_.assign(cells + 1, 0);
  auto for_cells = [&](const TriangleBox& b, auto&& visit) {
    int ix0, iy0, ix1, iy1;
    if (!cell_range(b, ix0, iy0, ix1, iy1)) return;
    for (int iy = iy0; iy <= iy1; ++iy)
      for (int ix = ix0; ix <= ix1; ++ix) visit(static_cast<std::size_t>(iy) * nx_ + ix);
  };
  for (const TriangleBox& b : boxes) for_cells(b, [&](std::size_t c) { ++cell_start_[c + 1]; });
  for (std::size_t c = 0; c < cells; ++c) cell_start_[c + 1] += cell_start_[c];
  cell_boxes_.resize(cell_start_[cells]);
  std::vector<std::uint32_t> fill(cell_start_.begin(), cell_start_.end() - 1);
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for_cells(boxes[i], [&](std::size_t c) { cell_boxes_[fill[c]++] = static_cast<std::uint32_t>(i); });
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

std::size_t TriangleBoxIndex::boxes_in_window(std::vector<const TriangleBox*>& found,
                                              const TriangleBox& window) const {
  found.clear();
  int ix0, iy0, ix1, iy1;
  if (!cell_range(window, ix0, iy0, ix1, iy1)) return 0;
  if (++query_ == 0) {  // the stamps wrapped: start them again
    std::fill(seen_.begin(), seen_.end(), 0);
    query_ = 1;
  }
  for (int iy = iy0; iy <= iy1; ++iy) {
    for (int ix = ix0; ix <= ix1; ++ix) {
      const std::size_t c = static_cast<std::size_t>(iy) * nx_ + ix;
      for (std::uint32_t k = cell_start_[c]; k < cell_start_[c + 1]; ++k) {
        const std::uint32_t i = cell_boxes_[k];
        if (seen_[i] == query_) continue;
        seen_[i] = query_;
        if (boxes_overlap(boxes_[i], window)) found.push_back(&boxes_[i]);
      }
    }
  }
  std::sort(found.begin(), found.end());
  return found.size();
}

}  // namespace ov::terrain
