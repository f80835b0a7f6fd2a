// The way a rain drop runs off a TIN: down the steepest descent of each
// face, along a valley edge to its lower end when two faces drain into each
// other, and from a vertex down its steepest falling edge, until it leaves
// the TIN, reaches a flat place or a pit.
#pragma once

#include <memory>

#include "terrain/tin/DtmSurface.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {

// Why a drop has no path.
enum class RainDropFailure {
  None,
  OutsideTin,   // no triangle under the start point
  ExitUnknown,  // the way out of a face could not be found (a ray through a corner)
};

// The path from the start point (its z becomes the TIN height there), as
// the last node reached, each node linked to the one before it. Null, with
// the reason, when the drop has no path. Every node lies lower than the one
// before it, except where a drop on an edge moves to that edge's lower end
// or stays at its entry point; a step that would not lower it ends the path,
// so the path always ends, also where rounding makes two heights tie.
std::unique_ptr<TraceNode> trace_rain_drop(const DtmHull& hull, Vec3& start,
                                           RainDropFailure* failure = nullptr);

}  // namespace ov::terrain
