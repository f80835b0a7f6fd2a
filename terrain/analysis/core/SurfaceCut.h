// Where two TINs cut each other: per pair of triangles that overlap in plan
// the segment along which their planes meet inside the overlap, and the
// chaining of those segments across the neighbouring triangles of both
// TINs into open and closed lines.
#pragma once

#include <cstdint>
#include <vector>

#include "terrain/tin/DtmTriangle.h"

namespace ov::terrain {

// One cut segment. The edge byte holds where its ends lie: the high nibble
// for the start, the low nibble for the end; in each nibble bits 2-3 give
// the number k (1-3) of the edge of the surface-1 triangle the point lies
// on and bits 0-1 the same for the surface-2 triangle, 0 for no edge. Edge
// k is the edge that starts at corner k - 1.
struct CutSegment {
  double start[3] = {};
  double end[3] = {};
  const DtmTriangle* t1 = nullptr;
  const DtmTriangle* t2 = nullptr;
  std::uint8_t edges = 0;
};

// A line of segments, each starting where the one before it ends.
struct CutChain {
  std::vector<CutSegment> segments;
  bool closed = false;
};

// The segment where the planes of t1 (surface 1) and t2 (surface 2) cut
// each other inside their plan overlap. It starts where surface 1 passes
// from above surface 2 to below it going round the overlap, and its
// z is the common height. False when the planes do not cross inside the
// overlap (or only through corners where they meet exactly).
bool triangle_pair_cut(const DtmTriangle& t1, const DtmTriangle& t2, CutSegment& out);

enum class CutSide { First, Second };
enum class CutEnd { Start, End };
// The triangle of that surface next to the segment's across the edge its
// start or end lies on; null when the point lies on no edge or at the hull.
const DtmTriangle* isl_next_Tri(const CutSegment& segment, CutSide side, CutEnd end);

// The segments, given in list order (those of one surface-1 triangle stand
// together), joined into chains: first across the surface-2 triangles
// inside each surface-1 triangle, then across the surface-1 triangles. A
// chain is closed when its two ends meet across an edge.
std::vector<CutChain> chain_cut_segments(std::vector<CutSegment> segments);

// Every cut segment of the two TINs, in the list order the chaining wants:
// the surface-1 triangles in array order, each one's candidates from the
// plan-box search, the list built by putting each new segment at its head.
std::vector<CutSegment> cut_segments(std::span<const DtmTriangle> first, std::span<const DtmTriangle> second);

}  // namespace ov::terrain
