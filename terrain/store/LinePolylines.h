// A surface's lines as 3D polylines in the drawing: writing a line with its
// vertices, and the two edits that rebuild a stored polyline, without a run
// of its segments or with one vertex doubled. The polylines keep the
// extended data of the entities they are made from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "terrain/tin/DtmLine.h"

namespace ov::terrain {

// Writes the line as a 3D POLYLINE on the layer (unlocked first, and left
// so): the kind's colour, closed when the line is, DTM0001 data with the
// element id and the kind; one VERTEX per vertex at its point with the
// point's element id (0 and the origin for a vertex without a point). Every
// vertex gets the name of its VERTEX. The polyline's name, or none when the
// host refuses an entity (nothing is left in the drawing then).
std::optional<DtmEntityName> write_line_polyline(DtmLine& line, const std::string& layer, int kind,
                                                 std::uint32_t element_id);

// Bits of the result of rebuild_polyline_without_segment.
enum PolylineRebuild : int {
  kRebuildNothing = 0,
  kRebuiltBefore = 1,   // the part before the run was made; its name replaced the one passed in
  kRebuiltAfter = 2,    // the part after the run was made; its name is in `second`
  kPolylineErased = 4,  // the polyline was erased and no part kept two vertices: drop the line
};

// Erases the polyline and makes again the part before the run of segments
// from vertex a to vertex b and the part after it, each where it keeps two
// vertices; the vertices strictly between a and b go. An open part is made
// of a closed polyline: the part after runs on through the first vertex.
// On a closed polyline whose run wraps through the closing segment (a after
// b), the one part left runs from b on to a (bit 1). 0 when the polyline is
// no POLYLINE, a or b is none of its vertices, or the host refuses an entity
// (the drawing as it was).
int rebuild_polyline_without_segment(DtmEntityName& polyline, const DtmEntityName& a, const DtmEntityName& b,
                                     DtmEntityName& second);

// Makes the polyline again with the vertex twice in a row (the extended
// data of every application kept); the names then refer to the new
// polyline and to the first copy of the vertex (which_copy 0 or less) or
// the second (1 or more). 0, the drawing unchanged, when the vertex is not
// one of the polyline's or the host refuses an entity.
int duplicate_polyline_vertex(DtmEntityName& polyline, DtmEntityName& vertex, int which_copy);

}  // namespace ov::terrain
