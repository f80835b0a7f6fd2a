// Triangle numbers: each triangle's element id as a TEXT at its centroid on
// the surface layer, marked with DTM0001 data, and their deletion.
#pragma once

namespace ov::terrain {

// relief-tinnr: numbers every triangle of the current surface; the number
// of texts made.
int cmd_draw_triangle_numbers();
// relief-tinnrlösch: erases the triangle numbers of the current surface
// (the point numbers, which carry the same application's data, stay); the
// layer is left unlocked.
int cmd_delete_triangle_numbers();

}  // namespace ov::terrain
