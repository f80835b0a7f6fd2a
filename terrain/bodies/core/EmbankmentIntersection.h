// Where the slopes of an embankment surface meet a base surface: from every
// vertex of the embankment's boundary a slope plane (with the vertex's own
// angle for cut and for fill) goes down or up to the base TIN; the lines
// where the planes of neighbouring vertices meet (hip lines) end on the
// base, and the trace of each plane over the base TIN between them is the
// cut line. Also the signed area of a ring, which tells a plateau's
// outside.
#pragma once

#include <memory>
#include <vector>

#include "terrain/profiles/core/StationVertex.h"
#include "terrain/tin/DtmSurface.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {

class TinLog;

// The angle pair every boundary vertex carries: the angle used where the
// boundary lies below the base terrain, then the one used where it lies
// above (radians).
inline constexpr double kDefaultBoundaryAngle = 1.5707963267948966;

// The surface's first line with an angle pair (option A, form 2) on every
// vertex; a vertex without one gets (pi/2, pi/2), which the surface keeps.
// Null, with the alert "Kein Umring definiert. Abbruch", without lines.
DtmLine* boundary_slope_angles(DtmSurface& surface, TinLog& log);

// One node of the working ring: a boundary vertex (side +1 or -1 by
// whether the base lies below or above it, 0 level) or a point where a
// boundary edge passes through the base terrain (side +2 or -2).
struct CutNode {
  Vec3 point{};
  Vec3 foot{};  // where the node's hip line meets the base
  bool foot_set = false;
  Vec3 normal{};  // of the node's slope plane
  DtmTriangle* triangle = nullptr;
  int side = 0;
  std::unique_ptr<TraceNode> trace;  // over the base, to the next node's foot
};
// A node with the given parts (null: left zero) and no trace.
CutNode new_cut_node(const double* point, const double* foot, const double* normal, DtmTriangle* triangle);

// The base terrain under the plan line from P to Q: P at the base height,
// then every point where the line leaves a triangle (with the triangle it
// enters), the last one brought back to Q's distance. Null when P lies
// outside the base TIN.
std::unique_ptr<TraceNode> terrain_section_along(const double p[3], const double q[3],
                                                 DtmTriangle* triangle_p);

// The trace of the plane (normal . x = constant) over the base TIN from the
// start foot in its triangle: the points where the plane leaves each
// triangle (walking with the corners for a positive side, against them
// otherwise) until the end triangle (the end foot closes it), the hull or a
// triangle met twice. Null, with "\nF459867", where a triangle offers no
// exit; "\nDIR %d" names the side.
std::unique_ptr<TraceNode> trace_plane_on_tin(const double start_foot[3], DtmTriangle* start,
                                              const double end_foot[3], const DtmTriangle* end,
                                              const double normal[3], double constant, int side, TinLog& log);

// The working ring of the boundary (vertex nodes and crossing nodes in
// ring order) over the base TIN. A vertex outside the base ends the ring
// there ("." in the log). False, with "\nInterpolationsfehler!", when the
// base height under a vertex cannot be taken.
bool build_cut_nodes(const DtmLine& boundary, const DtmHull& base_hull, std::vector<CutNode>& nodes,
                     TinLog& log);

// The hip lines: where the slope planes of a node and the next one (both
// on the same side of the base) meet, from the next node's point outward
// down or up to the base, shown in colour 2; their ends are the next
// nodes' feet. Crossing nodes are their own feet.
void find_hip_line_feet(std::vector<CutNode>& nodes, TinLog& log);

// The trace of every node's slope plane from its foot to the next node's
// foot, shown in colour 1 (side 0 or less) or 4. A node whose foot was
// never set (its hip line found no base, or its neighbours' sides differ)
// traces nothing, nor does the node before it: the cut line breaks there.
void trace_cut_planes(std::vector<CutNode>& nodes, TinLog& log);

// The points of the cut polylines: every run of consecutive nodes (round
// the ring) that all have a trace, their traces joined.
std::vector<std::vector<Vec3>> cut_line_runs(const std::vector<CutNode>& nodes);

// A cut line as it is drawn: consecutive points closer than 0.0001 in plan
// merged (the later ones dropped); when the last point meets the first the
// line is closed and its first point dropped.
struct CutPolyline {
  std::vector<Vec3> points;
  bool closed = false;
};
CutPolyline cut_polyline(const std::vector<Vec3>& points);

// Half the sum over the ring's edges of (x_i - x_i+1)(y_i+1 + y_i), the last
// vertex joining the first: positive for a counter-clockwise ring.
double ring_signed_area(const StationVertex* first);

}  // namespace ov::terrain
