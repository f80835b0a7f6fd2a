// Plan boxes of triangles and the search for the boxes that overlap a
// window. The overlay computations (prisms, fill levels, polygon areas)
// clip only the triangle pairs whose boxes overlap; the index finds those
// candidates without a scan of every box, and hands them over in box-array
// order, so that records, report lines and sums keep the same order as a
// full scan would give them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "terrain/earthworks/core/PieceOverlay.h"
#include "terrain/tin/LargeAllocator.h"

namespace ov::terrain {

struct DtmTriangle;

// The plan box of one triangle.
struct TriangleBox {
  const DtmTriangle* triangle = nullptr;
  double min_x = 0.0;
  double min_y = 0.0;
  double max_x = 0.0;
  double max_y = 0.0;
};

// The box of the triangle's three corners; false (box unchanged) for a
// missing triangle or corner.
bool triangle_box(TriangleBox& box, const DtmTriangle* triangle);

// A million boxes and their index are working arrays that live as long as
// one computation: they take the large-page blocks of the TIN's arrays.
using TriangleBoxes = std::vector<TriangleBox, LargeAllocator<TriangleBox>>;

// One box per triangle with all its corners, sorted ascending by min y (ties
// keep array order; a box whose min y is not a number comes last).
TriangleBoxes triangle_boxes(std::span<const DtmTriangle> triangles);

// The triangles that triangle_boxes gives boxes for, in the same order, as
// their corners: an overlay that clips against copies of the corners keeps
// them once, and the index reads the boxes from them, instead of a box
// array beside a corner array (at a million triangles 40 MB less memory
// touched for the first time).
struct CornerBoxes {
  std::vector<TriangleCorners, LargeAllocator<TriangleCorners>> corners;
  std::vector<std::uint32_t, LargeAllocator<std::uint32_t>> triangles;  // positions in the triangle array
};
CornerBoxes triangle_corner_boxes(std::span<const DtmTriangle> triangles);

// The box of the corners, the same to the last bit as triangle_box's.
TriangleBox corners_box(const TriangleCorners& corners);

// True when the two boxes overlap with an inner area (touching is no overlap).
inline bool boxes_overlap(const TriangleBox& a, const TriangleBox& b) {
  return a.min_x < b.max_x && a.min_y < b.max_y && b.min_x < a.max_x && b.min_y < a.max_y;
}

// A uniform grid over a box array: every cell lists the boxes that reach
// into it. The array must outlive the index and stay unchanged.
class TriangleBoxIndex {
 public:
  explicit TriangleBoxIndex(std::span<const TriangleBox> boxes);
  // Over the boxes of corners (corners_box): the same grid and answers as
  // over the boxes made of the same triangles.
  explicit TriangleBoxIndex(std::span<const TriangleCorners> corners);

  // The boxes that overlap the window (boxes_overlap), in box-array order,
  // into `found` (cleared first); answers their number. An index over
  // boxes only.
  std::size_t boxes_in_window(std::vector<const TriangleBox*>& found, const TriangleBox& window) const;
  // The positions of the boxes that overlap the window, ascending, into
  // `found` (cleared first); answers their number. Either kind of index.
  std::size_t positions_in_window(std::vector<std::uint32_t>& found, const TriangleBox& window) const;

 private:
  template <class BoxAt>
  void build(std::size_t count, BoxAt box_at);
  // Reports the position of each box that overlaps the window (unordered).
  template <class BoxAt, class Report>
  void find(const TriangleBox& window, BoxAt box_at, Report report) const;

  // The cell range a box covers, clamped to the grid; false when it lies
  // wholly outside.
  bool cell_range(const TriangleBox& box, int& ix0, int& iy0, int& ix1, int& iy1) const;

  using Cells = std::vector<std::uint32_t, LargeAllocator<std::uint32_t>>;

  std::span<const TriangleBox> boxes_;        // the index over boxes
  std::span<const TriangleCorners> corners_;  // or the one over corners
  double x0_ = 0.0;
  double y0_ = 0.0;
  double cell_ = 1.0;
  int nx_ = 0;
  int ny_ = 0;
  Cells cell_start_;  // nx*ny + 1 offsets into cell_boxes_
  // Per cell the positions of its boxes, ascending, each marked when the
  // cell is not in the first column or row its box covers: a query reports
  // a box only in the first of its cells that the window covers too, so a
  // box in several cells is found once without a mark per box and query.
  Cells cell_boxes_;
};

}  // namespace ov::terrain
