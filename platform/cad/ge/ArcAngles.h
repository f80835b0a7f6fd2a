// Angle bookkeeping shared by the circular and elliptic arcs.
#pragma once

namespace ov::ge_detail {

// The end angle brought to at most one turn past the start (a full turn
// stays a full turn).
double normalizedEndAngle(double startAngle, double endAngle);

// An angle (any turn) mapped onto the arc from startAngle to endAngle: into
// [start, start + 2*pi), then, when it falls in the gap after the end and
// lies nearer to the start than to the end, one turn back (below start).
double angleOnArc(double angle, double startAngle, double endAngle);

// True when the angle, taken into [start, start + 2*pi), is at most endAngle.
bool isAngleWithin(double angle, double startAngle, double endAngle);

}  // namespace ov::ge_detail
