/*
 * Measures how much of a surface lies inside a polygon, in plan and along the slope. A ring goes
 * through split_arcs, make_counter_clockwise and triangulate_polygon before polygon_tin_areas
 * overlays its triangles with those of the surface and sums the pieces. The order matters:
 * reversing a ring moves a bulge away from its segment, and the ear test takes left turns for
 * convex corners, which holds in a counter-clockwise ring. Triangles name vertices by position, so
 * the vertex list must not change once they exist.
 */
#include "terrain/earthworks/core/PolygonAreas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "terrain/earthworks/core/PieceOverlay.h"
#include "terrain/earthworks/core/TriangleBoxes.h"
#include "terrain/tin/DtmSurface.h"
#include "terrain/tin/Predicates.h"
#include "terrain/tin/TriangleLocation.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

constexpr int kPieceColour1 = 4;
constexpr int kPieceColour2 = 3;

using Triangle = std::array<std::size_t, 3>;

bool same_plan_position(const PolygonVertex& a, const PolygonVertex& b) { return a.x == b.x && a.y == b.y; }

// Ear cutting over the remaining vertices; a vertex on a straight run (no
// ear, no area) leaves without a triangle.
void cut_ears(const std::vector<PolygonVertex>& v, std::vector<std::size_t> left,
              std::vector<Triangle>& out) {
  while (left.size() >= 3) {
    const std::size_t n = left.size();
    bool cut = false;
    for (std::size_t i = 0; i < n && !cut; ++i) {
      const std::size_t a = left[(i + n - 1) % n];
      const std::size_t b = left[i];
      const std::size_t c = left[(i + 1) % n];
      // Only a left turn can be an ear; the negated comparison also turns away a NaN.
      if (!(cross_2d(v[a], v[b], v[c]) > 0.0)) continue;
      bool blocked = false;
      for (std::size_t k : left) {
        if (k == a || k == b || k == c) continue;
        // point_in_triangle counts the border as inside, so a vertex repeating the place of a or
        // c, as where a ring touches itself, would block the ear without reaching into it.
        if (same_plan_position(v[k], v[a]) || same_plan_position(v[k], v[c])) continue;
        if (point_in_triangle(v[k], v[a], v[b], v[c])) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      out.push_back({a, b, c});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
    }
    if (cut) continue;
    // No ear: drop a vertex that adds no area, else give up on the rest.
    bool dropped = false;
    for (std::size_t i = 0; i < n && !dropped; ++i) {
      const std::size_t a = left[(i + n - 1) % n];
      const std::size_t c = left[(i + 1) % n];
      if (cross_2d(v[a], v[left[i]], v[c]) == 0.0) {
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
        dropped = true;
      }
    }
    if (!dropped) return;
  }
}

// One pass of flips: two triangles on a common diagonal whose fourth corner
// lies in the first one's circle exchange the diagonal, where the four
// corners make a convex quadrilateral.
void flip_pass(const std::vector<PolygonVertex>& v, std::vector<Triangle>& triangles) {
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    for (std::size_t j = i + 1; j < triangles.size(); ++j) {
      Triangle& t = triangles[i];
      Triangle& u = triangles[j];
      for (int e = 0; e < 3; ++e) {
        const std::size_t a = t[e];
        const std::size_t b = t[(e + 1) % 3];
        const std::size_t c = t[(e + 2) % 3];
        // Both triangles run counter-clockwise, so edge a->b of t appears as b->a in u; f is where
        // it starts there and d the corner opposite. With t = {3, 0, 1} and u = {3, 1, 2}, e = 2
        // gives a = 1, b = 3, c = 0, then f = 0 and d = 2.
        int f = -1;
        for (int k = 0; k < 3; ++k)
          if (u[k] == b && u[(k + 1) % 3] == a) f = k;
        if (f < 0) continue;
        const std::size_t d = u[(f + 2) % 3];
        if (!circumcircle_test(v[a], v[b], v[c], v[d])) continue;
        // The new diagonal c-d must cross a-b.
        if (!(cross_2d(v[c], v[d], v[a]) < 0.0 && cross_2d(v[c], v[d], v[b]) > 0.0)) continue;
        // In that example a flip gives {1, 2, 0} and {2, 3, 0}, still counter-clockwise, as the
        // edge search for later pairs needs.
        t = {a, d, c};
        u = {d, b, c};
        break;
      }
    }
  }
}

}  // namespace

std::vector<PolygonVertex> split_arcs(const std::vector<PolygonVertex>& vertices) {
  std::vector<PolygonVertex> out;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    PolygonVertex start = vertices[i];
    const PolygonVertex& end = vertices[i + 1 == vertices.size() ? 0 : i + 1];
    const double bulge = start.bulge;
    start.bulge = 0.0;
    out.push_back(start);
    if (bulge == 0.0) continue;
    const double a[3] = {start.x, start.y, start.z};
    const double b[3] = {end.x, end.y, end.z};
    double centre[3];
    double radius = 0.0;
    bulge_arc(a, b, bulge, centre, &radius);
    radius = std::fabs(radius);
    const double a0 = std::atan2(start.y - centre[1], start.x - centre[0]);
    // A half circle (bulge 1) spans 3.14159; kArcStep is rounded up a little, so the quotient
    // falls just short of 36 and n is 35. The arc's end is not added here, as the next vertex of
    // the ring supplies it. An arc shorter than one step stays a single chord.
    const int n = static_cast<int>(std::trunc(4.0 * std::fabs(std::atan(bulge)) / kArcStep));
    const double sign = bulge > 0.0 ? 1.0 : -1.0;
    for (int k = 1; k <= n; ++k) {
      const double angle = a0 + sign * k * kArcStep;
      out.push_back(
          {centre[0] + radius * std::cos(angle), centre[1] + radius * std::sin(angle), start.z, 0.0});
    }
  }
  return out;
}

double make_counter_clockwise(std::vector<PolygonVertex>& vertices) {
  double area = 0.0;
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    const PolygonVertex& p = vertices[k];
    const PolygonVertex& q = vertices[k + 1 == vertices.size() ? 0 : k + 1];
    // The signed area between the edge and the x axis, in total positive for a clockwise ring. The
    // square (0,0), (1,0), (1,1), (0,1) sums to -1, so it keeps its order and the answer is 1.
    area += (q.x - p.x) * (p.y + q.y) / 2.0;
  }
  if (area > 0.0) {
    std::reverse(vertices.begin(), vertices.end());
    return area;
  }
  return -area;
}

double cross_2d(const PolygonVertex& a, const PolygonVertex& b, const PolygonVertex& p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

int point_in_triangle(const PolygonVertex& p, const PolygonVertex& a, const PolygonVertex& b,
                      const PolygonVertex& c) {
  return cross_2d(a, b, p) >= 0.0 && cross_2d(b, c, p) >= 0.0 && cross_2d(c, a, p) >= 0.0 ? 1 : 0;
}

double triangle_normal_z(const DtmTriangle& triangle) {
  Vec3 normal;
  if (!triangle_normal(&triangle, normal)) return 0.0;
  return normal[2];
}

int triangulate_polygon(AreaPolygon& polygon) {
  // Cleared before the size check, so a failed call leaves no triangles of an earlier run.
  polygon.triangles.clear();
  const auto& v = polygon.vertices;
  if (v.size() < 3) return kVectorFailed;
  // A vertex on the same spot as the one before it is no corner.
  std::vector<std::size_t> left;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (left.empty() || !same_plan_position(v[left.back()], v[i])) left.push_back(i);
  // The loop compares neighbours in the list only; this removes a last vertex that repeats the
  // first across the closing edge.
  if (left.size() > 1 && same_plan_position(v[left.front()], v[left.back()])) left.pop_back();
  cut_ears(v, std::move(left), polygon.triangles);
  flip_pass(v, polygon.triangles);
  return kVectorOk;
}

void polygon_tin_areas(const DtmSurface& surface, const AreaPolygon& polygon, double* plan_area,
                       double* area_3d, TinLog& log) {
  double a2 = 0.0;
  double a3 = 0.0;
  if (has_triangles(surface)) {
    const TriangleBoxes boxes = triangle_boxes(surface.triangles->triangles());
    const TriangleBoxIndex index(boxes);
    std::vector<const TriangleBox*> found;
    PieceRing piece;
    for (const Triangle& t : polygon.triangles) {
      const PolygonVertex* c[3] = {&polygon.vertices[t[0]], &polygon.vertices[t[1]], &polygon.vertices[t[2]]};
      const double p0[3] = {c[0]->x, c[0]->y, c[0]->z};
      const double p1[3] = {c[1]->x, c[1]->y, c[1]->z};
      const double p2[3] = {c[2]->x, c[2]->y, c[2]->z};
      const LooseTriangle own(p0, p1, p2);
      TriangleBox window;
      triangle_box(window, &own.triangle());
      index.boxes_in_window(found, window);
      for (const TriangleBox* box : found) {
        // The polygon triangle is the clipped one: its heights become z1 and the surface's plane
        // z2. They matter for the drawing alone, since piece_area works in plan.
        if (!tin_overlay_pieces(own.triangle(), *box->triangle, piece)) continue;
        draw_piece(piece, kPieceColour1, kPieceColour2, log);
        const double area = piece_area(piece);
        a2 += area;
        const double nz = triangle_normal_z(*box->triangle);
        // nz is the cosine of the slope: a plan area of 4 at nz = 0.8 is 5 along the slope. The
        // test above keeps out the division by zero for vertical and degenerate triangles.
        if (nz != 0.0) a3 += area / std::fabs(nz);
      }
    }
  }
  if (plan_area) *plan_area = a2;
  if (area_3d) *area_3d = a3;
}

}  // namespace ov::terrain
