#include "terrain/earthworks/core/FillLevel.h"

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
  // The corners of a large TIN lie anywhere in memory: asking for those of
  // a triangle some steps ahead keeps the walk from waiting on each.
  constexpr std::size_t kAhead = 16;
  for (std::size_t k = triangles.size(); k-- > 0;) {
    if (k >= kAhead)
      for (const DtmPoint* c : triangles[k - kAhead].corners) __builtin_prefetch(c);
    TriangleCorners corners;
    if (!triangle_corners(triangles[k], corners)) continue;
    TriangleCorners flat = corners;
    for (auto& c : flat.c) c[2] = level;
    if (!overlay_corners(corners, flat, piece)) continue;
    split_piece(piece, fill, cut, log);
    *area += piece_area(cut);
    *volume -= piece_volume(cut);
  }
  return true;
}

double fill_level_count(double z_min, double z_max, double step) {
  if (!(step > 0.0) || !std::isfinite(z_min) || !std::isfinite(z_max) || z_max < z_min) return 0.0;
  return std::floor((z_max - z_min) / step + 1e-9) + 1.0;
}

}  // namespace ov::terrain
