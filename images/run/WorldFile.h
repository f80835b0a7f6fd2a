// The world file beside an inserted raster: six lines that place the raster
// in drawing coordinates (pixel size in x, two rotation terms, pixel size in
// y, the x of the image's left edge and the y of its top edge).
#pragma once

#include <string>
#include <string_view>

namespace ov::images {

// The six lines, each "%.14lf" and CR LF, the fourth "-%.14lf" of the scale.
std::string worldFileText(double scale, double minX, double maxY);
// Writes "<base>.<extension>" anew; false when it cannot be written.
bool writeWorldFile(std::string_view base, std::string_view extension, double minX, double maxY,
                    double scale);

}  // namespace ov::images
