// The way a rain drop runs off a TIN: down the steepest descent of each
// face, along a valley edge to its lower end when two faces drain into each
// other, and from a vertex down the steepest of its edges and faces, until
// it leaves the TIN, reaches a flat face or a pit.
#pragma once

#include <memory>

#include "terrain/tin/DtmSurface.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {

// Why a drop has no path.
enum class RainDropFailure {
  None,
  OutsideTin,   // no triangle under the start point
  ExitUnknown,  // the drop stopped going down: only damaged neighbour links do that
};

// The path from the start point (its z becomes the TIN height there), as
// the last node reached, each node linked to the one before it. Null, with
// the reason, when the drop has no path. The path never climbs and never
// leaves the TIN; it ends in a pit (a vertex with no lower neighbour), on
// the hull, or in a flat face. A drop that meets a vertex, or starts on
// one, goes on down the steepest of the edges and faces around it.
std::unique_ptr<TraceNode> trace_rain_drop(const DtmHull& hull, Vec3& start,
                                           RainDropFailure* failure = nullptr);

}  // namespace ov::terrain
