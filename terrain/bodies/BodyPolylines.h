// What the earth bodies leave in the drawing: the hatch of a slope between
// two lines as an anonymous block of short and long strokes (a stationed
// vertex list goes into the drawing through the polyline tools'
// write_3d_polyline).
#pragma once

#include "platform/cad/ads/ResBuf.h"
#include "terrain/profiles/PolylineIo.h"
#include "terrain/profiles/core/StationVertex.h"

namespace ov::terrain {

// The hatch of the slope between line A and line B, vertex by vertex: a
// long stroke from A_i to B_i and, where one line lies wholly above the
// other over the next segment, a short stroke from the upper segment's
// middle halfway towards the lower one. The strokes (layer 0, colour by
// block; flat ones at height 0) make an anonymous block inserted at the
// origin on the current layer. Answers 0.
int draw_slope_hatch_block(const StationVertex* line_a, const StationVertex* line_b, bool flat);

// Ends a preview: "\nWeiter mit beliebiger Taste" and one input (a key or
// a pick) awaited; the transient vectors stay until the next redraw.
void end_preview();

}  // namespace ov::terrain
