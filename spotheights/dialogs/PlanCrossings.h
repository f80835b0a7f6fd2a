// Which connections cross another one in plan: each connection's curve
// flattened to z = 0 (a segment, a chain of segments or a circular arc),
// and the pairs of curves that meet somewhere other than at a point that
// ends both. A sweep over the curves' plan boxes keeps the pairs tested to
// those whose boxes overlap.
#pragma once

#include <vector>

#include "platform/cad/ge/Point2d.h"

struct PlanPiece {
  // A segment from a to b, or (when arc) the counter-clockwise arc of the
  // circle around centre from angle start to angle end.
  bool arc = false;
  AcGePoint2d a, b;
  AcGePoint2d centre;
  double radius = 0.0;
  double start = 0.0, end = 0.0;
};

struct PlanCurve {
  std::vector<PlanPiece> pieces;
  AcGePoint2d first, last;  // the connection's ends in plan
};

// The plan points where two curves meet (both bounded), in no particular order.
std::vector<AcGePoint2d> planIntersections(const PlanCurve& a, const PlanCurve& b);
// The pair is marked when some meeting point is not an end of both curves:
// curves that only share an end point are not.
bool crossesInPlan(const PlanCurve& a, const PlanCurve& b);
// For each curve, whether it crosses any other one.
std::vector<bool> markCrossings(const std::vector<PlanCurve>& curves);
