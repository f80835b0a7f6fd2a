// Drawing a new line of the current surface from survey point to survey
// point (relief-blzeich): the pointer snaps to the nearest point, whose
// number shows in the coordinate field; keys add a point by number (n),
// zoom (o), pan (p), close the line (s) or take the last point back (z).
#pragma once

#include <optional>
#include <vector>

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// A line picked over points: the points from the last picked back to the
// first, closed when the input closed it, and its polyline once written.
struct PickedLine {
  std::vector<DtmPoint*> points;
  bool closed = false;
  DtmEntityName polyline;
};

// Lets the user pick the line and writes it with write_picked_line; none
// when nothing was drawn (cancelled, a user break, fewer than two points).
// COORDS is restored on every way out.
std::optional<PickedLine> pick_line_over_points(int kind);

// Writes the line as a polyline of the surface in the kind, its vertices
// in list order, with the next element id; each point is marked as on a
// line. False when the host refuses an entity.
bool write_picked_line(PickedLine& line, DtmSurface& surface, int kind);

// relief-blzeich: the line, then its kind (B, I; U for a closed line too).
int cmd_draw_line_over_points();

}  // namespace ov::terrain
