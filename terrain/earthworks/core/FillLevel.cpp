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
  // The corners of a large TIN lie anywhere in memory. They are copied a
  // block of triangles at a time; while one block is clipped, the corners
  // of the next are asked for, a triangle per clipped one, so that they
  // arrive while the processor works instead of while it waits. The sums
  // still run from the last triangle to the first.
  constexpr std::size_t kBlock = 256;
  std::array<TriangleCorners, kBlock> block;
  std::array<bool, kBlock> present;
  // Block b holds the triangles below `end` down to end - count, last first.
  auto copy_block = [&](std::size_t end, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) present[i] = triangle_corners(triangles[end - 1 - i], block[i]);
  };
  std::size_t end = triangles.size();
  std::size_t count = std::min(end, kBlock);
  for (std::size_t i = 0; i < count; ++i) prefetch_corners(triangles[end - 1 - i]);
  copy_block(end, count);
  while (count > 0) {
    const std::size_t next_end = end - count;
    const std::size_t next_count = std::min(next_end, kBlock);
    for (std::size_t i = 0; i < count; ++i) {
      if (i < next_count) prefetch_corners(triangles[next_end - 1 - i]);
      if (!present[i]) continue;
      TriangleCorners flat = block[i];
      for (auto& c : flat.c) c[2] = level;
      if (!overlay_corners(block[i], flat, piece)) continue;
      split_piece(piece, fill, cut, log);
      *area += piece_area(cut);
      *volume -= piece_volume(cut);
    }
    end = next_end;
    count = next_count;
    copy_block(end, count);
  }
  return true;
}

double fill_level_count(double z_min, double z_max, double step) {
  if (!(step > 0.0) || !std::isfinite(z_min) || !std::isfinite(z_max) || z_max < z_min) return 0.0;
  return std::floor((z_max - z_min) / step + 1e-9) + 1.0;
}

}  // namespace ov::terrain
