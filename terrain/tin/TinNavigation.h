// Navigation on a TIN: finding a point or an edge in a triangle, stepping to
// the next triangle around a corner, and turning to the start of a corner's
// fan. These work through the neighbour links only; geometry plays no part.
#pragma once

#include <cstddef>

#include "terrain/tin/DtmTriangle.h"

namespace ov::terrain {

class TinLog;

// 0, 1 or 2: the corner of the triangle that is the point; -1 when it is
// none (also for a missing point or triangle).
inline int corner_index(const DtmPoint* point, const DtmTriangle* triangle) {
  if (!point || !triangle) return -1;
  for (int i = 0; i < 3; ++i)
    if (triangle->corners[i] == point) return i;
  return -1;
}

// 1 + i for the edge i of the triangle that runs from a to b, 0 when none.
int edge_index(const DtmPoint* a, const DtmPoint* b, const DtmTriangle* triangle);
// 1 + i for the edge i that joins a and b in either direction, 0 when none.
int edge_index_any(const DtmPoint* a, const DtmPoint* b, const DtmTriangle* triangle);

// The next triangle clockwise around the point (neighbour i, i being the
// point's corner index): null at the hull or when the point is no corner.
// `index` receives the point's corner index in the neighbour, written only
// when there is one. A missing triangle or point is reported to the log.
DtmTriangle* next_R_T(const DtmTriangle* triangle, const DtmPoint* point, int* index = nullptr,
                      TinLog* log = nullptr);
// The next triangle counter-clockwise around the point (neighbour i+2).
DtmTriangle* next_L_T(const DtmTriangle* triangle, const DtmPoint* point, int* index = nullptr,
                      TinLog* log = nullptr);

// Notices a walk over the TIN (a turn around a corner, a walk towards a
// point) that goes round in a circle without coming back to where it
// started, which only damaged neighbour links cause. It needs no limit on
// the number of triangles: a vertex may have any number of them.
// (Brent's cycle detection: a mark that jumps ahead at doubling distances.)
class WalkGuard {
 public:
  explicit WalkGuard(const DtmTriangle* start) : mark_(start) {}
  // False when the walk has met this triangle before.
  bool step(const DtmTriangle* triangle) {
    if (triangle == mark_) return false;
    if (++steps_ == limit_) {
      mark_ = triangle;
      limit_ *= 2;
      steps_ = 0;
    }
    return true;
  }

 private:
  const DtmTriangle* mark_;
  std::size_t steps_ = 0;
  std::size_t limit_ = 2;
};

// Turns counter-clockwise around the point from the triangle: the last
// triangle reached when the point lies on the hull, the triangle itself when
// the turn comes back to it. Null for a missing triangle or point (with a
// message), and for damaged links around the point, which are written to
// the log as the TIN dump.
DtmTriangle* rewind_fan(DtmTriangle* triangle, const DtmPoint* point, TinLog* log = nullptr);

// The first triangle in array order with the point as a corner, or null.
// A linear search: for small arrays only.
DtmTriangle* first_triangle_at_point(DtmTriangleArray& triangles, const DtmPoint* point);

}  // namespace ov::terrain
