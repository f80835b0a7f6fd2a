// Ridge and valley lines of a TIN: the inner edges along which the two
// adjoining faces drain towards each other (valleys) or away from each
// other (ridges).
#pragma once

#include "terrain/tin/DtmTriangle.h"

namespace ov::terrain {

enum class EdgeLine { None, Valley, Ridge };

// The kind of edge e of the triangle (corner e to corner e + 1). An edge is
// examined from the triangle in which it falls or stays level (so an edge
// of two heights once, a level edge from both sides); a hull edge is never
// a line.
EdgeLine classify_edge(const DtmTriangle& triangle, int edge);

}  // namespace ov::terrain
