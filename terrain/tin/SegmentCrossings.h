// Segments of a surface's lines that cross each other in plan. Each segment
// keeps its plan box in its start vertex's two option slots while the check
// runs; the exact intersection runs only for pairs whose boxes overlap.
#pragma once

#include <cstddef>
#include <vector>

#include "terrain/tin/DtmLine.h"

namespace ov::terrain {

// A segment: the line's index in the set and the index of its start vertex.
struct SegmentRef {
  std::size_t line = 0;
  std::size_t vertex = 0;
};

// Two segments crossing strictly inside both; the first comes before the
// second in the lines' order (line by line, each from its first segment).
struct SegmentCrossing {
  SegmentRef first;
  SegmentRef second;
  double at[3] = {0, 0, 0};  // the crossing, its height on the second segment
  double longer = 0;         // the longer of the two plan lengths
};

// Every vertex that starts a segment between two points gets the segment's
// plan box (minimum x, y in option_a, maximum x, y in option_b, form 2);
// the slots of the other vertices are cleared.
void set_segment_boxes(DtmLineSet& lines);
// Clears both option slots of every vertex.
void free_segment_boxes(DtmLineSet& lines);

// The pairs of boxed segments whose boxes overlap strictly and whose
// intersection lies strictly inside both (touching at a vertex or running
// parallel is no crossing), in the order a walk of every segment against
// every later one meets them. The boxes are swept in x, so only segments
// that overlap in x are compared.
std::vector<SegmentCrossing> find_segment_crossings(const DtmLineSet& lines);

}  // namespace ov::terrain
