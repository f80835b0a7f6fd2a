// Duplicate survey points: points of a surface that lie closer together
// than a tolerance in x and in y leave the surface, each with its POINT
// entity erased (or marked with a circle), the survivor of a pair being the
// one already in the drawing, then the one on a line. The interactive audit logs them; the quiet audit cleans
// a point array after points were taken in.
#pragma once

#include <cstdio>

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// What happens to a duplicate point when duplicates are handled.
enum class DuplicateAction {
  EraseQuietly = 0,   // its POINT entity is erased
  EraseAndPrint = 1,  // erased, and its log line printed on the command line
  Mark = 2,           // a CIRCLE of radius 1 marks it; its POINT entity stays
};

// The log's first line (no line end: every entry starts with one).
inline constexpr const char* kDuplicateLogHeader = "ID,PNR,X,Y,Z,Aktion";

// Compares each point of the surface's array with the points that follow it
// in the array's order (sort_points_yx) while both |dx| and |dy| stay below
// the tolerance. Of a pair a point without a POINT entity (just taken in)
// goes when the other has one; else the point that is not on a line goes
// when the other is; otherwise the later one. With `handle` the duplicates leave the
// array and are erased or marked by the action; without, they are only
// logged and counted. The log (text bytes, CR LF line ends), when given,
// gets the header and one line per duplicate. The number of duplicates.
//
// Removed points may still be named by the surface's lines: those vertices
// are moved to the point that stayed, in memory and, where the duplicate's
// entity was erased, in the drawing (the VERTEX's element id), so the line
// stays whole. The TIN and the hull, built on the old points, leave memory
// and are read again on the next load.
int audit_duplicate_points(DtmSurface& surface, double tolerance, bool handle, DuplicateAction action,
                           std::FILE* log);

// The audit at tolerance 1e-7, handling on, entities erased quietly, no log.
int audit_points_quiet(DtmSurface& surface);

}  // namespace ov::terrain
