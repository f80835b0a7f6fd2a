// The lines of a profile body: one longitudinal line per cross-section
// vertex along the resampled axis, the foot lines where the slopes from the
// outer edges meet the terrain, and the outline ring round all of them.
#pragma once

#include <optional>
#include <vector>

#include "terrain/profiles/core/StationVertex.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

class TinLog;

// The body's lines in order: the left foot line (slot), one line per
// cross-section vertex in the section's order, the right foot line (slot).
// A slot not filled is null. After close_body_outline the first line is
// the outline ring, followed by the inner longitudinal lines.
using BodyLines = std::vector<VertexList>;

// Slope angles (radians) at the start and the end of the axis, each side
// with a cut angle (the edge lies at or below the terrain) and a fill angle.
struct BodySlopeAngles {
  double start_right_cut = 0.0;
  double start_right_fill = 0.0;
  double end_right_cut = 0.0;
  double end_right_fill = 0.0;
  double start_left_cut = 0.0;
  double start_left_fill = 0.0;
  double end_left_cut = 0.0;
  double end_left_fill = 0.0;
};

// Cut angles made positive and fill angles negative, as the slopes use them.
BodySlopeAngles normalised_angles(const BodySlopeAngles& angles);

// The longitudinal lines of the body along the axis samples (stationed):
// for section vertex k, at every sample the vertex offset to the right of
// the axis by the interpolated x of vertex k and raised by its
// interpolated y (t = station / last station). The two foot slots stay
// empty. None, with a message, when an input is missing or the sections
// differ in their vertex counts. The lines are shown as yellow transient
// vectors.
std::optional<BodyLines> body_parallel_lines(const StationVertex* axis, const StationVertex* start_section,
                                             const StationVertex* end_section, TinLog& log);

// Fills both foot slots: the left one from the first section vertex, the
// right one from the last. At every sample the slope line from the edge
// vertex (cut or fill angle as the edge lies to the terrain, interpolated
// along the axis) meets the terrain; without a triangle under the edge or
// a hit the foot stays on the edge. False when an input is missing, the
// sections differ, or the terrain lacks points, triangles or hull.
bool body_foot_lines(BodyLines& lines, const StationVertex* axis, const StationVertex* start_section,
                     const StationVertex* end_section, const DtmSurface& terrain,
                     const BodySlopeAngles& angles, TinLog& log);

// Makes the first line the outline ring: along the first line, across the
// end section, back along the last line and across the start section. The
// last line leaves the list; the inner lines stay behind the ring. False
// for an empty list.
bool close_body_outline(BodyLines& lines);

}  // namespace ov::terrain
