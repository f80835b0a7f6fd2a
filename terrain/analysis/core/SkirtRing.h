// The skirt of a surface: a vertical band from its hull down to a base
// height, its foot set off a little outward so that the faces never stand
// exactly upright.
#pragma once

#include <array>
#include <vector>

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

struct SkirtNode {
  std::array<double, 3> top{};   // the hull vertex
  std::array<double, 3> base{};  // its foot at the base height
};

// How far the foot lies off the hull vertex.
inline constexpr double kSkirtOffset = 0.1;

// One node per hull vertex, in reverse hull order. Each foot lies kSkirtOffset
// along the left normal of the mean direction of travel at its vertex. A
// vertex whose neighbour stands at the same plan position takes its direction
// from the next vertex that does not, so no foot is ever undefined.
std::vector<SkirtNode> skirt_ring(const DtmHull& hull, double base_height);

}  // namespace ov::terrain
