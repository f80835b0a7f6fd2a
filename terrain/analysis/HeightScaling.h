// relief-tinüh: the heights of the current surface's entities (points,
// line vertices, TIN faces) multiplied by a factor, in place.
#pragma once

namespace ov::terrain {

int cmd_scale_surface_z();

}  // namespace ov::terrain
