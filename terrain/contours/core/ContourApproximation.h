// The weighted spline approximation of a contour polyline: the fit points
// of a spline that passes through every vertex and, between two vertices,
// through a point drawn from the segment's midpoint toward where the
// neighbouring segments lead (weight 1: the midpoint; weight 0: no point).
#pragma once

#include <optional>
#include <vector>

namespace ov::terrain {

struct FitPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  friend bool operator==(const FitPoint&, const FitPoint&) = default;
};

struct SplineFit {
  std::vector<FitPoint> points;  // no two equal in a row
  // The start and end tangent of a closed curve, in plan; none when the
  // vertices give no direction.
  std::optional<FitPoint> tangent;
};

// Fit points for the vertices (at least one) of a polyline. A weight above
// 1 counts as 1. A segment of length 0 next to one counts as missing (a
// contour doubles its vertices where it crosses a breakline), so no point
// is infinite or undefined.
SplineFit approximate_fit_points(const std::vector<FitPoint>& vertices, bool closed, double weight);

}  // namespace ov::terrain
