// relief-tgrd: a new surface of grid points sampled from the current
// surface's TIN, with that surface's lines taken over.
#pragma once

namespace ov::terrain {

// Samples the TIN at the grid spacing asked (both edges of the points'
// extent included), makes the new surface "<layer>TG"/"<name>TG" with a
// point at every grid position on the TIN, takes the lines over and makes
// the new surface current, without a TIN.
int cmd_triangulated_raster();

}  // namespace ov::terrain
