// The smooth surface over a TIN: each triangle's plane blended near its
// edges into the planes of its neighbours, so that the heights run on
// without a kink across the edges. Also the two plan helpers it is made of,
// which the analysis features use too.
#pragma once

namespace ov::terrain {

struct DtmTriangle;

// The weight of the neighbours' planes when none or a value outside 0..1
// is given.
inline constexpr double kDefaultSmoothWeight = 0.5;

// Height at (x, y) of the plane through a, b and c; 0 when that plane is
// vertical (or the points lie on one line).
double plane_height_at(const double a[3], const double b[3], const double c[3], double x, double y);

// The foot f of the plan perpendicular from p onto the line through a and
// b, with its height on that line; a when a and b coincide in plan.
void foot_on_line(const double a[3], const double b[3], const double p[3], double f[3]);

// Sets p's z to the smooth height at its x, y inside the triangle: the
// triangle's plane, blended by the weight (outside 0..1: 0.5) with the
// planes of the neighbours across the edges the point is near. Weight 0
// gives the triangle's plane. Where the blend is undefined (at a corner)
// the triangle's plane holds, which every plane there agrees with.
void spline_surface_height(double p[3], const DtmTriangle& triangle, double weight);

}  // namespace ov::terrain
