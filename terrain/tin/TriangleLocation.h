// What the terrain features ask of a TIN: its hull, the triangle under a
// plan point, the height, normal and fall of the surface there, and where a
// ray leaves a triangle; and the node of a path traced over the TIN.
// Heights and normals are those of the plane through a triangle's corners.
#pragma once

#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

class TinLog;

using Vec3 = std::array<double, 3>;

// The hull of the TIN, clockwise (see DtmHullNode). None, with an alert,
// for a TIN without triangles or without a triangle on the hull.
std::optional<DtmHull> build_hull(DtmTriangleArray& triangles, TinLog& log);

// The triangle that holds the plan point, or null outside the TIN. A point
// on a hull edge belongs to that edge's triangle, one on an inner edge to
// the triangle east of it. With a hint (any triangle of the TIN, such as
// the answer for a point nearby) the search walks from there instead of
// from the hull; the answer is the same.
DtmTriangle* find_triangle(const DtmHull& hull, double x, double y, const DtmTriangle* hint = nullptr);

// The triangle whose plane gives the surface's height at the plan point:
// find_triangle's answer, and for a point on the hull that find_triangle
// counts as outside (on a topmost edge or corner, or a rounding error off
// the hull) the triangle on that hull edge. A point a user snaps to on the
// surface's edge, or a grid point on its border, lies on the surface. Null
// off the surface. Everything that asks for a height, normal or fall at a
// position locates with this; find_triangle stays where every point of the
// plane must belong to one triangle only.
DtmTriangle* find_triangle_on_surface(const DtmHull& hull, double x, double y,
                                      const DtmTriangle* hint = nullptr);

// How far in plan from a hull edge a point still lies on it.
inline constexpr double kOnHullTolerance = 1e-7;

// Whether the plan point lies on the segment from a to b, its ends
// included, within kOnHullTolerance; false for a segment of no length.
bool on_plan_segment(const DtmPoint& a, const DtmPoint& b, double x, double y);

// The node whose hull edge (from its point to the next node's) holds the
// plan point within kOnHullTolerance, its triangle being the one on that
// edge; null when the point lies on no hull edge.
const DtmHullNode* hull_edge_holding(const DtmHull& hull, double x, double y);

// How far inside a triangle a plan point must lie for a walk to answer that
// triangle: nearer an edge, rounding could put it on either side.
inline double clear_inside_margin(double x, double y) { return 1e-9 + 1e-12 * (std::fabs(x) + std::fabs(y)); }

// The lines of a triangle's edges in plan, from its corners (px, py). The
// walks and the grid sampling decide with this one formula, so that they
// agree bit for bit on which triangle holds a point clearly.
struct EdgeLines {
  double px[3], py[3];
  double ex[3], ey[3], length[3];

  EdgeLines(const double (&x)[3], const double (&y)[3]) {
    for (int i = 0; i < 3; ++i) {
      px[i] = x[i];
      py[i] = y[i];
    }
    for (int i = 0; i < 3; ++i) {
      // Square root, not hypot: plan coordinates are far from where the
      // sum of squares could overflow.
      const int j = edge_end(i);
      ex[i] = px[j] - px[i];
      ey[i] = py[j] - py[i];
      length[i] = std::sqrt(ex[i] * ex[i] + ey[i] * ey[i]);
    }
  }

  // The point's distance from the line of edge i, positive on the
  // triangle's side (0 for an edge of no length).
  double side(int i, double x, double y) const {
    return length[i] == 0.0 ? 0.0 : (ex[i] * (y - py[i]) - ey[i] * (x - px[i])) / length[i];
  }
};

// The height of the triangle's plane at the plan point (the point need not
// lie in the triangle). False, z unchanged, when the triangle has no plan
// area.
bool triangle_height(const DtmTriangle& triangle, double x, double y, double& z);
// The same for a plane through three corners given by value (x, y, z).
bool plane_height(const double c0[3], const double c1[3], const double c2[3], double x, double y, double& z);

// The unit normal of the triangle's plane, upwards for a counter-clockwise
// triangle. False and the zero vector for a missing triangle or one whose
// corners lie on a line.
bool triangle_normal(const DtmTriangle* triangle, Vec3& normal);

// 4 + i when the ray from (x, y) in direction (dx, dy) leaves the triangle
// through edge i, with the exit point on that edge (z interpolated); 0 for
// a zero direction or a ray through a corner.
int triangle_exit(const DtmTriangle& triangle, double x, double y, double dx, double dy, Vec3& exit);

// The point with its z replaced by the surface height under it (kept when
// the triangle there has no plan area), or none off the surface (a point on
// the hull is on it).
std::optional<Vec3> project_point(const DtmHull& hull, const Vec3& point, const DtmTriangle* hint = nullptr);
// The unit normal of the surface under the plan point, or none outside.
std::optional<Vec3> normal_at(const DtmHull& hull, double x, double y, const DtmTriangle* hint = nullptr);
// The fall vector under the plan point: the vector in the surface whose
// plan part is that of the normal, pointing down the fall line, its z the
// height change along it; (0, 0, 0) on a level triangle; none outside.
std::optional<Vec3> fall_vector_at(const DtmHull& hull, double x, double y,
                                   const DtmTriangle* hint = nullptr);

// One node of a path traced over the TIN. The feature that builds a path
// owns its nodes.
struct TraceNode {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  std::unique_ptr<TraceNode> next;
  DtmTriangle* triangle = nullptr;  // the triangle under the point, or null

  TraceNode() = default;
  TraceNode(const TraceNode&) = delete;
  TraceNode& operator=(const TraceNode&) = delete;
  ~TraceNode();  // frees a long path without deep recursion
};

std::unique_ptr<TraceNode> new_trace_node(const Vec3& point, DtmTriangle* triangle,
                                          std::unique_ptr<TraceNode> next);

}  // namespace ov::terrain
