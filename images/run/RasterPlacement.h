// Where an inserted raster goes: scaled uniformly so that it covers the plot
// window in both directions, its lower-left corner on the window's.
#pragma once

#include <optional>

namespace ov::images {

// Drawing units per pixel for a window of dx by dy units and an image of w
// by h pixels: the larger of dx / w and dy / h. None for an empty window or
// image, which cannot be placed.
std::optional<double> placementScale(double dx, double dy, double w, double h);

}  // namespace ov::images
