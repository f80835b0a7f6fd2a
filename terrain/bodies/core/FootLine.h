// The foot line of an embankment along a 3D polyline: the line prepared
// (long segments halved, every vertex given the normal of its segment, a
// fan of normals at convex corners), slope lines from every vertex to the
// terrain on one side, and the loops where the foot line crosses itself
// collapsed. Every function returns a new list that the caller owns.
#pragma once

#include "terrain/profiles/core/StationVertex.h"
#include "terrain/profiles/core/VertexListTools.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

class TinLog;

// Side of a slope: right of the line's direction for 1 or more, left below.
inline bool is_right_side(int side) { return side >= 1; }

// How prepare_slope_line tests the turn s = sin(next normal - normal)
// against the limit: 0 |s| > |limit|, 1 s > limit, -1 -s > limit.
enum TurnMode : int { kTurnRight = -1, kTurnAny = 0, kTurnLeft = 1 };

// The line made ready for slope_foot_line: split at the step, closed into
// a ring with the closed option (an open copy loses its last vertex, which
// repeats the first), every vertex's `tangent` the angle of the right-hand
// normal of its outgoing segment (bulges 0), and at every corner that turns
// more than the limit (in the mode) copies of the corner vertex whose
// normals part the turn. Null, with the alert "Kann Polylinie nicht
// segmentieren", for an empty list.
VertexList prepare_slope_line(const StationVertex* first, double step, double turn_limit, int turn_mode,
                              bool closed, TinLog& log);

// Slope angles of a foot line at the start and the end of the line
// (radians; fill slopes fall, cut slopes climb, whatever their signs).
struct FootLineAngles {
  double fill_start = 0.0;
  double cut_start = 0.0;
  double fill_end = 0.0;
  double cut_end = 0.0;
};

// One foot vertex per vertex of the prepared line: where the slope line
// from that vertex meets the terrain (the terrain needs its points,
// triangles and hull), the vertex itself where it finds none. The loops
// are cleaned, the result is shown as transient vectors and closed into a
// ring with the closed option. Null, with the alert "Keine Punktdaten
// vorhanden", "Kein TIN vorhanden" or "Keine Umringsinformation", for a
// terrain without those parts, and for an empty line.
VertexList slope_foot_line_on_tin(const DtmSurface& terrain, const StationVertex* prepared,
                                  const FootLineAngles& angles, int side, bool closed, TinLog& log);

// Collapses the loops of a foot line: where a later segment crosses a
// segment strictly inside both, coming from the slope side, every vertex
// between the two is moved onto the crossing. Answers the same list.
StationVertex* clean_foot_line_loops(StationVertex* foot, int side, TinLog& log);

}  // namespace ov::terrain
