// Transient drawing of the terrain module: triangles, a circle marker and
// text drawn as vectors from a shape font. Nothing here enters the drawing;
// every vector goes to the host's acedGrDraw, not highlighted.
#pragma once

namespace ov::terrain {

struct DtmTriangle;

// The host's complementing colour: a vector drawn twice in it is gone again.
inline constexpr int kComplementColour = -1;

// Draws the edges of a triangle, corner 0->1, 2->1 and 2->0, in the colour.
// No triangle, or one with a missing corner, draws nothing.
void grdraw_triangle(const DtmTriangle* triangle, int colour);

// A closed polygon of 36 vectors through centre + r*(cos k*10deg, sin
// k*10deg), k = 0..36, at the centre's z. No centre draws nothing.
void draw_marker_circle(const double* centre, double radius, int colour);

}  // namespace ov::terrain
