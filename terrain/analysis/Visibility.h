// relief-vis: whether an observer above one point of the current surface
// sees a target above another, the sight line tested against the terrain
// section between them.
#pragma once

namespace ov::terrain {

int cmd_visibility();

}  // namespace ov::terrain
