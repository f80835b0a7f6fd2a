/*
 * Computes the uniform scale that makes an image cover a window.
 */
#include "images/run/RasterPlacement.h"

namespace ov::images {

std::optional<double> placementScale(double dx, double dy, double w, double h) {
  // Written as negated comparisons so that NaN is refused too.
  if (!(dx > 0) || !(dy > 0) || !(w > 0) || !(h > 0)) return std::nullopt;
  // For 200 by 100 units and 400 by 100 pixels, 200 / 4 = 50 is below 100, so the height decides:
  // 100 / 100 = 1.
  return dx / (w / h) >= dy ? dx / w : dy / h;
}

}  // namespace ov::images
