// Circular arcs through three points, the form the spot-height geometry
// builds every plan arc in: false instead of a degenerate arc when two
// points coincide or all three lie on one line.
#pragma once

#include "platform/cad/ge/CircularArc3d.h"

inline bool arcThrough(AcGeCircArc3d& arc, const AcGePoint3d& start, const AcGePoint3d& middle,
                       const AcGePoint3d& end) {
  AcGe::ErrorCondition error = AcGe::kOk;
  arc.set(start, middle, end, error);
  return error == AcGe::kOk;
}

// A plan arc that runs counter-clockwise about +Z (rebuilt from the end
// when the points turn clockwise); reversed tells which.
inline bool planArcThrough(AcGeCircArc3d& arc, const AcGePoint3d& start, const AcGePoint3d& middle,
                           const AcGePoint3d& end, bool* reversed = nullptr) {
  if (!arcThrough(arc, start, middle, end)) return false;
  const bool clockwise = arc.normal().z < 0.0;
  if (reversed) *reversed = clockwise;
  return !clockwise || arcThrough(arc, end, middle, start);
}

inline AcGePoint3d flatPoint(const AcGePoint3d& p) { return AcGePoint3d(p.x, p.y, 0.0); }
