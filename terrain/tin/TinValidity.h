// Checks that a TIN holds together: every triangle counter-clockwise with
// three distinct corners, every neighbour link answered by a link back across
// the same edge, both sides of an edge with the same code, and only the codes
// lines give; and, asked for, that it is a constrained Delaunay TIN. Tests
// call it after every edit; it is cheap enough for any TIN.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "terrain/tin/DtmTriangle.h"
#include "terrain/tin/PlanPoints.h"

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

// The positions (from 0, ascending) of the triangles whose three corners an
// earlier triangle has too, in any order: a face copied onto itself, which
// would count its area twice. Linear in the count (the corner sets are
// hashed), so readers of large TINs can afford it; triangles without all
// their corners are passed over. The table of the hashes is made in
// `scratch` when that is large enough (its bytes are overwritten): memory a
// reader has touched already costs less than fresh pages.
std::vector<std::size_t> repeated_triangles(std::span<const DtmTriangle> triangles,
                                            std::span<std::byte> scratch = {});

// Where d lies against the circle through a, b and c (counter-clockwise): 1
// inside, -1 outside, 0 on it within a relative 1e-12 of the determinant's
// terms. In long double and independent of the sweep's own circle test, so
// it can judge the sweep's work.
int in_circle(const DtmPoint& a, const DtmPoint& b, const DtmPoint& c, const DtmPoint& d);

// The triangulation's check of its own result: true when the triangles are
// one piece without holes over the points (for V points and b hull edges a
// triangulated disc has 2V - b - 2 triangles) and fill their convex hull (the
// same plan area to a relative 1e-9). The points come in the sweep's order
// (ascending y, then x); those marked in left_out are no part of the TIN. A
// TIN of no triangle passes: too few points, or all on a line.
bool covers_hull(const DtmTriangleArray& triangles, std::span<DtmPoint* const> points,
                 const std::vector<bool>& left_out);

// The same check in parts, for a triangulation that has the figures at hand
// as it goes (see covers_hull): twice the plan area of the points' convex
// hull, measured from the first point not left out (the coordinates are
// numbers);
double doubled_hull_area(std::span<const PlanPoint> plan, const std::vector<bool>& left_out);
// twice the signed plan area of a triangle a, b, c, measured from `origin`
// so that survey coordinates keep their digits (inline: the sweeps sum it
// for every triangle they make; of point records or of plan positions);
template <class Point>
double doubled_area_from(const Point& origin, const Point& a, const Point& b, const Point& c) {
  const double ax = a.x - origin.x, ay = a.y - origin.y;
  const double bx = b.x - origin.x, by = b.y - origin.y;
  const double cx = c.x - origin.x, cy = c.y - origin.y;
  return (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
}
// and whether triangles of these totals cover it, `doubled_area` being the
// sum of their doubled areas (in any order), measured from the
// same point.
bool covers_hull_area(std::size_t triangles, std::size_t hull_edges, std::size_t kept_points,
                      double doubled_area, double doubled_hull_area);

}  // namespace ov::terrain
