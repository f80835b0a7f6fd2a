#include "terrain/core/TransientGraphics.h"

#include <cmath>
#include <numbers>

#include "platform/cad/ed/Graphics.h"
#include "terrain/core/DtmTriangle.h"

namespace ov::terrain {

namespace {

void draw_vector(const double from[3], const double to[3], int colour) { acedGrDraw(from, to, colour, 0); }

void corner_point(const DtmPoint& p, double out[3]) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

}  // namespace

void grdraw_triangle(const DtmTriangle* triangle, int colour) {
  if (!triangle) return;
  const auto& c = triangle->corners;
  if (!c[0] || !c[1] || !c[2]) return;
  double p0[3], p1[3], p2[3];
  corner_point(*c[0], p0);
  corner_point(*c[1], p1);
  corner_point(*c[2], p2);
  draw_vector(p0, p1, colour);
  draw_vector(p2, p1, colour);
  draw_vector(p2, p0, colour);
}

void draw_marker_circle(const double* centre, double radius, int colour) {
  if (!centre) return;
  constexpr int kSegments = 36;
  double from[3] = {centre[0] + radius, centre[1], centre[2]};
  for (int k = 1; k <= kSegments; ++k) {
    const double angle = k * (2.0 * std::numbers::pi / kSegments);
    double to[3] = {centre[0] + radius * std::cos(angle), centre[1] + radius * std::sin(angle), centre[2]};
    // The last vector ends exactly where the first began, so the ring closes.
    if (k == kSegments) {
      to[0] = centre[0] + radius;
      to[1] = centre[1];
    }
    draw_vector(from, to, colour);
    from[0] = to[0];
    from[1] = to[1];
  }
}

}  // namespace ov::terrain
