// The section of a TIN along a stationed line: arcs split into chords fine
// enough for a profile, then the points where the line crosses the hull and
// every triangle edge inserted as vertices, each vertex on the surface with
// the terrain height and the triangle under it.
#pragma once

#include "terrain/profiles/core/StationVertex.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

class TinLog;

// The largest sagitta densify_arcs leaves standing when none is set.
inline constexpr double kDefaultMaxSagitta = 0.0157;

// How many vertices the list has after densify_arcs(first, max_sagitta),
// counted before any is made (a double: it may be far beyond any list).
double arc_split_count(const StationVertex* first, double max_sagitta);

// Halves every arc whose sagitta (height over its chord) exceeds the limit
// until no piece does; midpoints get kind 8 and the mean station and z. A
// limit of 0 or less, or none at all, is the default. Answers first; null,
// with nothing split, when that would make more than kMaxSplitVertices.
StationVertex* densify_arcs(StationVertex* first, double max_sagitta);
// The same with the midpoints of kind 4, z 0 and the station along the arc;
// -1, with nothing split, where densify_arcs answers null.
int densify_arcs_to(StationVertex* first, double max_sagitta);

// Cuts the list with the TIN whose hull is given: hull crossings first,
// then the walk through the triangles from the first and last vertex (the
// hint, any triangle near them, speeds their look-up), then the gap markers
// ("w") on both sides of every stretch off the surface. Vertices outside
// keep their z. False, with nothing done, for a list of fewer than two
// vertices or an empty hull.
bool cut_with_tin(StationVertex* first, const DtmHull& hull, TinLog& log, const DtmTriangle* hint = nullptr);

// Where the segment from v to w leaves the triangle t.
enum class SegmentExit {
  ZeroLength,   // the segment has no plan length
  EndsInside,   // w lies inside t
  ExitInside,   // the segment leaves t strictly between v and w
  ExitAtStart,  // ... at v itself
  ExitAtEnd,    // ... at w
  NoExit,       // t offers no exit edge (v outside t, or t degenerate)
};
struct SegmentExitResult {
  SegmentExit exit = SegmentExit::NoExit;
  double point[3] = {0.0, 0.0, 0.0};  // the exit point, z along the crossed edge
  double distance = 0.0;              // from v along the segment
  DtmTriangle* next = nullptr;        // the triangle after the exit (null on the hull)
};
SegmentExitResult segment_exit(const DtmTriangle& t, const StationVertex& v, const StationVertex& w);

}  // namespace ov::terrain
