// Areas of a surface inside a polygon: the polygon's vertices with its arcs
// split into short chords, its triangulation, and the plan and the sloped
// area of the surface's triangles inside it.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace ov::terrain {

struct DtmSurface;
struct DtmTriangle;
class TinLog;

struct PolygonVertex {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double bulge = 0.0;  // of the segment to the next vertex
};

// A closed polygon, counter-clockwise once made so, and its triangles
// (vertex positions, each counter-clockwise).
struct AreaPolygon {
  std::vector<PolygonVertex> vertices;
  std::vector<std::array<std::size_t, 3>> triangles;
};

// The angle step arcs are split by (5 degrees, as the stored constant has it).
inline constexpr double kArcStep = 0.0872664626;

// The vertices with every arc segment (bulge b != 0) followed by
// trunc(4 |atan b| / kArcStep) vertices on its circle, kArcStep apart from
// the segment's start; the result has no bulges.
std::vector<PolygonVertex> split_arcs(const std::vector<PolygonVertex>& vertices);

// Makes the ring counter-clockwise (reversing a clockwise one) and answers
// its plan area (>= 0).
double make_counter_clockwise(std::vector<PolygonVertex>& vertices);

// 1 when p lies inside or on the border of the counter-clockwise triangle abc.
int point_in_triangle(const PolygonVertex& p, const PolygonVertex& a, const PolygonVertex& b,
                      const PolygonVertex& c);
// (b.x - a.x)(p.y - a.y) - (b.y - a.y)(p.x - a.x): positive when p lies left of a->b.
double cross_2d(const PolygonVertex& a, const PolygonVertex& b, const PolygonVertex& p);
// The z component of the unit normal of the triangle's corners (0 for a
// missing or degenerate triangle).
double triangle_normal_z(const DtmTriangle& triangle);

// Triangulates the counter-clockwise polygon by cutting ears, then flips
// diagonals whose triangles fail the circle test. 5100, or -5001 for a
// polygon of fewer than three vertices.
int triangulate_polygon(AreaPolygon& polygon);

// The plan area A2 and the sloped area A3 of the surface inside the
// triangulated polygon: every polygon triangle overlaid with the surface
// triangles whose boxes overlap its box; the pieces are drawn (colours 4
// and 3). A triangle with a vertical normal adds to A2 only.
void polygon_tin_areas(const DtmSurface& surface, const AreaPolygon& polygon, double* plan_area,
                       double* area_3d, TinLog& log);

}  // namespace ov::terrain
