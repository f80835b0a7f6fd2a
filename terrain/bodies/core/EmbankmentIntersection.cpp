/*
 * Cuts the slopes that leave a surface's boundary with a base TIN and turns the cut into
 * polylines. The steps share a ring of CutNodes: build_cut_nodes makes them from the boundary
 * vertices and from the places where an edge passes through the base, find_hip_line_feet looks for
 * their feet, and trace_cut_planes follows each slope plane from one foot to the next. They run in
 * that order, since a trace needs both feet and their triangles. cut_line_runs then joins the
 * traces and cut_polyline removes doubled points; ring_signed_area is independent of this chain.
 */
#include "terrain/bodies/core/EmbankmentIntersection.h"

#include <cmath>
#include <cstdlib>

#include "terrain/bodies/core/SlopeRay.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinNavigation.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

// How close in plan two points of a cut line count as one.
constexpr double kSamePoint = 0.0001;

// The angle pair of a boundary vertex: (below, above).
struct AnglePair {
  double below = kDefaultBoundaryAngle;
  double above = kDefaultBoundaryAngle;
};
AnglePair angles_of(const DtmLineVertex& vertex) {
  if (!vertex.option_a || vertex.option_a->form != 2) return {};
  return {vertex.option_a->pair[0], vertex.option_a->pair[1]};
}

Vec3 point_of(const DtmPoint& p) { return {p.x, p.y, p.z}; }

// The slope plane's normal at a node of the edge whose outward plan normal
// is n, for the signed angle c.
Vec3 slope_normal(const Vec3& n, double c) { return {std::sin(c) * n[0], std::sin(c) * n[1], std::cos(c)}; }

// Appends a trace node behind the tail (the first one when there is none).
void append_trace(std::unique_ptr<TraceNode>& first, TraceNode*& tail, const Vec3& point,
                  DtmTriangle* triangle) {
  std::unique_ptr<TraceNode> node = new_trace_node(point, triangle, nullptr);
  TraceNode* made = node.get();
  if (tail)
    tail->next = std::move(node);
  else
    first = std::move(node);
  tail = made;
}

}  // namespace

DtmLine* boundary_slope_angles(DtmSurface& surface, TinLog& log) {
  if (!surface.lines || surface.lines->lines.empty()) {
    log.alert("Kein Umring definiert. Abbruch");
    return nullptr;
  }
  // The first line of the surface counts as its boundary and stays owned by it. Defaults are
  // written into the surface itself; an existing option is kept whatever its form, and angles_of
  // reads the defaults for one that is not of form 2.
  DtmLine* boundary = surface.lines->lines.front().get();
  for (DtmLineVertex& vertex : boundary->vertices) {
    if (vertex.option_a) continue;
    DtmOptionValue pair;
    pair.form = 2;
    pair.pair[0] = kDefaultBoundaryAngle;
    pair.pair[1] = kDefaultBoundaryAngle;
    vertex.option_a = pair;
  }
  return boundary;
}

CutNode new_cut_node(const double* point, const double* foot, const double* normal, DtmTriangle* triangle) {
  CutNode node;
  if (point) node.point = {point[0], point[1], point[2]};
  if (foot) node.foot = {foot[0], foot[1], foot[2]};
  node.foot_set = foot != nullptr;
  if (normal) node.normal = {normal[0], normal[1], normal[2]};
  node.triangle = triangle;
  return node;
}

std::unique_ptr<TraceNode> terrain_section_along(const double p[3], const double q[3],
                                                 DtmTriangle* triangle_p) {
  if (!triangle_p) return nullptr;
  double height = p[2];
  triangle_height(*triangle_p, p[0], p[1], height);
  std::unique_ptr<TraceNode> first;
  TraceNode* tail = nullptr;
  append_trace(first, tail, {p[0], p[1], height}, triangle_p);
  const double length = plan_distance(p, q);
  const double dx = q[0] - p[0];
  const double dy = q[1] - p[1];
  if (length == 0.0) return first;
  DtmTriangle* triangle = triangle_p;
  WalkGuard guard(triangle);
  for (;;) {
    Vec3 exit{};
    const int edge = triangle_exit(*triangle, tail->x, tail->y, dx, dy, exit);
    if (edge == 0) break;
    DtmTriangle* next = triangle->neighbours[static_cast<std::size_t>(edge - 4)];
    const double reached = plan_distance(p, exit.data());
    if (reached > length) {
      // Brought back along the last piece to Q's distance.
      const double from = std::hypot(tail->x - p[0], tail->y - p[1]);
      // With 8 covered at the tail, the exit at 12 and Q at 10, f is (10 - 8) / (12 - 8) = 0.5;
      // the height is interpolated along with the position.
      const double f = reached > from ? (length - from) / (reached - from) : 0.0;
      append_trace(first, tail,
                   {tail->x + f * (exit[0] - tail->x), tail->y + f * (exit[1] - tail->y),
                    tail->z + f * (exit[2] - tail->z)},
                   triangle);
      break;
    }
    // The exit point carries the triangle being entered, so a node's triangle is the one its
    // following piece lies in. At the hull that triangle is null and the section ends there.
    append_trace(first, tail, exit, next);
    if (!next || !guard.step(next)) break;
    triangle = next;
  }
  return first;
}

std::unique_ptr<TraceNode> trace_plane_on_tin(const double start_foot[3], DtmTriangle* start,
                                              const double end_foot[3], const DtmTriangle* end,
                                              const double normal[3], double constant, int side,
                                              TinLog& log) {
  log.message(format_text("\nDIR %d", side));
  if (!start) return nullptr;
  std::unique_ptr<TraceNode> first;
  TraceNode* tail = nullptr;
  append_trace(first, tail, {start_foot[0], start_foot[1], start_foot[2]}, start);
  DtmTriangle* triangle = start;
  WalkGuard guard(start);
  for (;;) {
    if (triangle == end) {
      append_trace(first, tail, {end_foot[0], end_foot[1], end_foot[2]}, triangle);
      return first;
    }
    int exit_corner = -1;
    double f_from = 0.0;
    double f_to = 0.0;
    for (int k = 0; k < 3 && exit_corner < 0; ++k) {
      const int to = side > 0 ? next_corner(k) : prev_corner(k);
      const Vec3 a = point_of(*triangle->corners[static_cast<std::size_t>(k)]);
      const Vec3 b = point_of(*triangle->corners[static_cast<std::size_t>(to)]);
      f_from = dot3(normal, a.data());
      f_to = dot3(normal, b.data());
      // Going round the corners in the direction given by side, the exit is the edge on which the
      // dot product rises through the constant. With values 1, 3, 5 at corners 0, 1, 2, constant 2
      // and side 1, that is edge 0 to 1, and t below becomes 0.5. With triangles wound alike, the
      // neighbour runs the shared edge the other way and sees it fall, so the walk does not turn
      // back.
      if (f_from < constant && constant < f_to) exit_corner = k;
    }
    if (exit_corner < 0) {
      log.message("\nF459867");
      return nullptr;
    }
    const int to = side > 0 ? next_corner(exit_corner) : prev_corner(exit_corner);
    const Vec3 a = point_of(*triangle->corners[static_cast<std::size_t>(exit_corner)]);
    const Vec3 b = point_of(*triangle->corners[static_cast<std::size_t>(to)]);
    const double t = (constant - f_from) / (f_to - f_from);
    append_trace(first, tail, {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])},
                 triangle);
    // Edge k lies between corner k and the one after it, so when going backwards the edge has the
    // number of the corner before the exit corner.
    const int edge = side > 0 ? exit_corner : prev_corner(exit_corner);
    DtmTriangle* next = triangle->neighbours[static_cast<std::size_t>(edge)];
    if (!next || !guard.step(next)) return first;
    triangle = next;
  }
}

bool build_cut_nodes(const DtmLine& boundary, const DtmHull& base_hull, std::vector<CutNode>& nodes,
                     TinLog& log) {
  std::vector<const DtmLineVertex*> vertices;
  for (const DtmLineVertex& v : boundary.vertices)
    if (v.point) vertices.push_back(&v);
  DtmTriangle* hint = nullptr;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vec3 p = point_of(*vertices[i]->point);
    const Vec3 q = point_of(*vertices[(i + 1) % vertices.size()]->point);
    DtmTriangle* triangle = find_triangle_on_surface(base_hull, p[0], p[1], hint);
    if (!triangle) {
      log.message(".");
      return true;
    }
    hint = triangle;
    // Points left of the way from p to q, which is outward for a boundary that runs clockwise.
    Vec3 n{-(q[1] - p[1]), q[0] - p[0], 0.0};
    normalize3(n.data());
    double base = 0.0;
    if (!triangle_height(*triangle, p[0], p[1], base)) {
      log.message("\nInterpolationsfehler!");
      return false;
    }
    const AnglePair angles = angles_of(*vertices[i]);
    CutNode node = new_cut_node(p.data(), nullptr, nullptr, triangle);
    // A vertex level with the base slopes as one above it does.
    double c = angles.above;
    if (base > p[2]) {
      node.side = -1;
      // A positive angle makes the plane fall along n, a negative one makes it rise: at 45° the
      // normal is (0.71 n, 0.71), a drop of 1 per unit outward. Below the base the slope has to
      // climb, hence the minus.
      c = -angles.below;
    } else if (base < p[2]) {
      node.side = 1;
    }
    node.normal = slope_normal(n, c);
    std::unique_ptr<TraceNode> section = terrain_section_along(p.data(), q.data(), triangle);
    if (section) node.side = base <= p[2] ? 1 : -1;
    nodes.push_back(std::move(node));
    if (!section) continue;

    // Where the edge passes through the base terrain.
    const double edge = plan_distance(p.data(), q.data());
    const double rise = q[2] - p[2];
    for (const TraceNode* s = section.get(); s && s->next; s = s->next.get()) {
      const TraceNode* t = s->next.get();
      const double sp[3] = {s->x, s->y, s->z};
      const double tp[3] = {t->x, t->y, t->z};
      const double d = plan_distance(p.data(), sp);
      const double d2 = plan_distance(p.data(), tp);
      // Equates the edge's height with the terrain's on the piece from s to t and solves for the
      // share mu. With p at height 10, rise 4, edge 20 and a piece from height 12 at distance 5 to
      // height 11 at distance 10, mu is (20 - 40) / -40 = 0.5: both lie at 11.5 at distance 7.5.
      const double denominator = rise * (d - d2) - edge * (s->z - t->z);
      if (denominator == 0.0) continue;
      const double mu = (rise * d - edge * (s->z - p[2])) / denominator;
      // A mu of 0 is left out, so a vertex level with the base is not repeated as a crossing at
      // the start of its section.
      if (!(mu > 0.0 && mu < 1.0)) continue;
      const Vec3 x{s->x + mu * (t->x - s->x), s->y + mu * (t->y - s->y), s->z + mu * (t->z - s->z)};
      CutNode crossing = new_cut_node(x.data(), x.data(), nullptr, s->triangle);
      // The edge changes sides here, so the sign is the reverse of the node before, also when one
      // edge crosses several times. The 2 marks a node that is its own foot, which
      // find_hip_line_feet must not replace.
      crossing.side = nodes.back().side < 1 ? 2 : -2;
      crossing.normal = slope_normal(n, crossing.side < 0 ? -angles.below : angles.above);
      nodes.push_back(std::move(crossing));
    }
  }
  return true;
}

void find_hip_line_feet(std::vector<CutNode>& nodes, TinLog& log) {
  const std::size_t n = nodes.size();
  for (std::size_t i = 0; i < n; ++i) {
    const CutNode& node = nodes[i];
    CutNode& next = nodes[(i + 1) % n];
    // Crossings are their own feet; planes of opposite sides meet nowhere
    // a hip line could start.
    if (std::abs(next.side) == 2 || node.side * next.side <= 0) continue;
    double direction[3];
    // The cross product of the normals is the direction common to both planes. If none results,
    // next stays without a foot, and trace_cut_planes then skips the traces on both sides of it.
    if (cross3(node.normal.data(), next.normal.data(), direction) != kVectorOk) continue;
    // Outward, to the left of the way from node to next.
    const double ahead[2] = {next.point[0] - node.point[0], next.point[1] - node.point[1]};
    // Negative means right of the way: ahead (1, 0) and direction (0, -1, 1) give -1, so the
    // direction becomes (0, 1, -1). All three parts are turned to keep the line's slope.
    if (ahead[0] * direction[1] - ahead[1] * direction[0] < 0.0)
      for (double& c : direction) c = -c;
    double hit[3];
    DtmTriangle* triangle = nullptr;
    if (!slope_ray_to_tin(next.point.data(), direction, next.triangle, hit, &triangle, log)) continue;
    log.vector3(next.point.data(), hit, 2);
    next.foot = {hit[0], hit[1], hit[2]};
    // The trace starts and ends in the foot's triangle, so this replaces the triangle under the
    // boundary vertex.
    next.triangle = triangle;
    next.foot_set = true;
  }
}

void trace_cut_planes(std::vector<CutNode>& nodes, TinLog& log) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    CutNode& node = nodes[i];
    const CutNode& next = nodes[(i + 1) % nodes.size()];
    node.trace.reset();
    if (!node.foot_set || !next.foot_set) continue;
    node.trace =
        trace_plane_on_tin(node.foot.data(), node.triangle, next.foot.data(), next.triangle,
                           node.normal.data(), dot3(node.normal.data(), node.point.data()), node.side, log);
    const int colour = node.side <= 0 ? 1 : 4;
    for (const TraceNode* t = node.trace.get(); t && t->next; t = t->next.get()) {
      const double from[3] = {t->x, t->y, t->z};
      const double to[3] = {t->next->x, t->next->y, t->next->z};
      log.vector3(from, to, colour);
    }
  }
}

std::vector<std::vector<Vec3>> cut_line_runs(const std::vector<CutNode>& nodes) {
  std::vector<std::vector<Vec3>> runs;
  const std::size_t n = nodes.size();
  std::size_t start = 0;
  while (start < n && nodes[start].trace) ++start;
  // Round the ring from behind a node without a trace (from the first node
  // when every node has one).
  start = start == n ? 0 : start + 1;
  // With traces at nodes 0, 1 and 3 of four, the walk starts at 3 and goes 3, 0, 1, 2, so the
  // piece across the ring's seam stays one run.
  std::vector<Vec3> run;
  for (std::size_t k = 0; k < n; ++k) {
    const CutNode& node = nodes[(start + k) % n];
    if (!node.trace) {
      if (!run.empty()) runs.push_back(std::move(run));
      run.clear();
      continue;
    }
    for (const TraceNode* t = node.trace.get(); t; t = t->next.get()) run.push_back({t->x, t->y, t->z});
  }
  if (!run.empty()) runs.push_back(std::move(run));
  return runs;
}

CutPolyline cut_polyline(const std::vector<Vec3>& points) {
  CutPolyline line;
  for (const Vec3& p : points)
    if (line.points.empty() || plan_distance(line.points.back().data(), p.data()) >= kSamePoint)
      line.points.push_back(p);
  // A run round the whole ring, such as A B C A, becomes B C A with closed set; the flag then
  // stands for the segment from A to B.
  if (line.points.size() >= 2 &&
      plan_distance(line.points.front().data(), line.points.back().data()) < kSamePoint) {
    line.closed = true;
    line.points.erase(line.points.begin());
  }
  return line;
}

double ring_signed_area(const StationVertex* first) {
  double sum = 0.0;
  for (const StationVertex* v = first; v; v = successor(v, first)) {
    const StationVertex* w = successor(v, first);
    if (!w) w = first;
    // Trapezoid sum, positive for a counter-clockwise ring: the unit square (0,0), (1,0), (1,1),
    // (0,1) adds 0, 0, 2 and 0, which gives area 1. cmd_plateau picks the outward side from this
    // sign.
    sum += (v->x - w->x) * (w->y + v->y);
  }
  return sum / 2.0;
}

}  // namespace ov::terrain
