// The audit of a surface's lines (relief-blprüf): vertices put back on
// their survey points, lines without vertex entities erased, segments that
// lines share cut out, crossings marked with circles; and the markers shown
// one after another (relief-blfehlzeig) and deleted (relief-blfehllösch).
#pragma once

#include <optional>
#include <string>

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// An error marker on the layer: a CIRCLE of twice the half radius in the
// colour at the point, with DTM0001 data naming the two entities by their
// handles (an empty text for none).
void make_error_marker(const std::string& layer, const double at[3], double half_radius, int colour,
                       const std::optional<DtmEntityName>& first, const std::optional<DtmEntityName>& second);

// Puts every VERTEX more than 1e-7 away in plan from its survey point back
// on it, and erases the polyline of a line that has a vertex without a
// VERTEX entity (the line leaves the surface's list at once). The number of
// moved vertices and erased lines.
int BrklAuditPointLinks(DtmSurface& surface);

// Cuts out of each line, in list order, the run from its first segment
// that another segment equals (the same two points, either way) to its
// last such segment; a segment of a later line is looked for only until
// the line's first find. The number of lines cut, or -1 when the boundary
// is affected (alerted, and marked or the overlapping line erased).
int audit_duplicate_segments(DtmSurface& surface);

// Marks each pair of segments that cross strictly inside both (the segment
// boxes set) with a circle of an eighth of the longer segment's length; the
// number of crossings.
int audit_crossings(DtmSurface& surface);

// Erases every marker on the current surface's layer, the last first.
void delete_error_markers();

int cmd_audit_breaklines();  // relief-blprüf
int cmd_zoom_marker();       // relief-blfehlzeig
int cmd_erase_markers();     // relief-blfehllösch

}  // namespace ov::terrain
