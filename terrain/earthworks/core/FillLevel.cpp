#include "terrain/earthworks/core/FillLevel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "terrain/earthworks/core/PieceOverlay.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

bool fill_level_at(const DtmSurface* surface, double level, double* area, double* volume, TinLog& log) {
  if (!surface || !area || !volume) return false;
  *area = 0.0;
  *volume = 0.0;
  if (!surface->triangles) return true;
  PieceRing piece, fill, cut;
  const auto triangles = surface->triangles->triangles();
  // The corners of a large TIN lie anywhere in memory. They are asked for
  // and copied a block of triangles at a time, in short loops in which the
  // processor waits for many of them at once; in the long loop that clips
  // a triangle it would wait for each in turn. The sums still run from the
  // last triangle to the first.
  constexpr std::size_t kBlock = 256;
  std::array<TriangleCorners, kBlock> block;
  std::array<bool, kBlock> present;
  for (std::size_t end = triangles.size(); end > 0;) {
    const std::size_t count = std::min(end, kBlock);
    for (std::size_t i = 0; i < count; ++i) prefetch_corners(triangles[end - 1 - i]);
    for (std::size_t i = 0; i < count; ++i) present[i] = triangle_corners(triangles[end - 1 - i], block[i]);
    end -= count;
    for (std::size_t i = 0; i < count; ++i) {
      if (!present[i]) continue;
      TriangleCorners flat = block[i];
      for (auto& c : flat.c) c[2] = level;
      if (!overlay_corners(block[i], flat, piece)) continue;
      split_piece(piece, fill, cut, log);
      *area += piece_area(cut);
      *volume -= piece_volume(cut);
    }
  }
  return true;
}

double fill_level_count(double z_min, double z_max, double step) {
  if (!(step > 0.0) || !std::isfinite(z_min) || !std::isfinite(z_max) || z_max < z_min) return 0.0;
  return std::floor((z_max - z_min) / step + 1e-9) + 1.0;
}

}  // namespace ov::terrain
