// relief-plsetseg: a polyline made again as a 3D polyline whose segments
// are no longer than a length, long segments halved until they fit.
#pragma once

namespace ov::terrain {

// relief-plsetseg. 0.
int cmd_segment_polyline();

}  // namespace ov::terrain
