#include "terrain/analysis/core/RidgesValleys.h"

#include "terrain/tin/DtmPoint.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {

EdgeLine classify_edge(const DtmTriangle& triangle, int edge) {
  const DtmTriangle* neighbour = triangle.neighbours[edge];
  if (!neighbour) return EdgeLine::None;
  const DtmPoint& a = *triangle.corners[edge];
  const DtmPoint& b = *triangle.corners[edge_end(edge)];
  if (b.z > a.z) return EdgeLine::None;
  Vec3 u, w;
  triangle_normal(&triangle, u);
  triangle_normal(neighbour, w);
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  // The plan part of an upward normal points downhill: c > 0 means that face
  // drains to the right of A->B. The triangle lies left of A->B, its
  // neighbour right of it.
  const double c1 = u[0] * dy - u[1] * dx;
  const double c2 = w[0] * dy - w[1] * dx;
  if (c1 > 0 && c2 <= 0) return EdgeLine::Valley;
  if (c1 < 0 && c2 >= 0) return EdgeLine::Ridge;
  return EdgeLine::None;
}

}  // namespace ov::terrain
