// Checks that a TIN holds together: every triangle counter-clockwise with
// three distinct corners, every neighbour link answered by a link back across
// the same edge, both sides of an edge with the same code, and only the codes
// lines give; and, asked for, that it is a constrained Delaunay TIN. Tests
// call it after every edit; it is cheap enough for any TIN.
#pragma once

#include <string>

#include "terrain/tin/DtmTriangle.h"

namespace ov::terrain {

enum class TinCheck {
  Links,  // the records and their links hold together
  // ... and no edge without a line on it has the corner across it strictly
  // inside the circle of the triangle on its other side (each edge checked
  // once): the constrained Delaunay condition, edges with a code being the
  // constraints.
  ConstrainedDelaunay,
};

// True when the TIN passes the check; otherwise false and, when asked, the
// first problem found.
bool is_valid(const DtmTriangleArray& triangles, std::string* problem = nullptr,
              TinCheck check = TinCheck::Links);

// Where d lies against the circle through a, b and c (counter-clockwise): 1
// inside, -1 outside, 0 on it within a relative 1e-12 of the determinant's
// terms. In long double and independent of the sweep's own circle test, so
// it can judge the sweep's work.
int in_circle(const DtmPoint& a, const DtmPoint& b, const DtmPoint& c, const DtmPoint& d);

}  // namespace ov::terrain
