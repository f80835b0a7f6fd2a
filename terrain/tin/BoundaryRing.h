// The boundary of a surface as a ring of vertices: its area, direction and
// box, the test whether a point lies inside it, and the preparation that
// picks the points inside the boundary for the triangulation and ties the
// lines to them. A ring is walked from its first vertex; after the last
// vertex comes the first again, whether or not the line is closed.
#pragma once

#include <span>
#include <vector>

#include "terrain/tin/DtmLine.h"

namespace ov::terrain {

class TinLog;

struct PlanBox {
  double min_x = 1e34;
  double min_y = 1e34;
  double max_x = -1e34;
  double max_y = -1e34;
};

// Signed plan area of the ring, positive when it runs counter-clockwise.
double ring_area(const DtmLine& ring);
// Reverses the direction of the ring: the former last vertex comes first.
void reverse_ring(DtmLine& ring);
// Plan bounding box of the ring's points.
PlanBox ring_bounds(const DtmLine& ring);

// 1 when (x, y) lies inside the ring, 0 outside, `on_edge` on an edge
// between two vertices; a point on a vertex is inside. A box (the ring's
// bounds) answers 0 at once for points outside it. Tolerance 1e-7.
int point_in_ring(double x, double y, const DtmLine& ring, const PlanBox* box, int on_edge);

// Ties every line's vertices to the points of the inside array (by element
// id). A line with a vertex whose point is not inside loses all its
// vertices, so the insertion passes it by, with an alert. The inside array
// ends in the order of sort_points_yx.
void remap_lines_to_inner_points(std::vector<DtmPoint*>& inside, DtmLineSet& lines, TinLog& log);

// When the first line is a boundary: makes its ring clockwise, keeps in
// lines.inside the points inside it (a point on a boundary vertex counts as
// inside, one on a boundary edge between vertices as outside), collects the
// others in `outside` when given (to be hidden on the screen) and ties the
// lines to the inside points.
void select_inside_points(std::span<DtmPoint* const> points, DtmLineSet& lines, TinLog& log,
                          std::vector<DtmPoint*>* outside = nullptr);

}  // namespace ov::terrain
