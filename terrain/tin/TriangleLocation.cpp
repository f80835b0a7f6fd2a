#include "terrain/tin/TriangleLocation.h"

#include <algorithm>
#include <cmath>

#include "terrain/tin/TinCirculators.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinNavigation.h"

namespace ov::terrain {

namespace {

// A point closer than this (horizontally) to a hull edge lies on it.
constexpr double kOnHullEdge = 1e-10;

// The search from the hull: counts the hull edges a ray from the point
// towards -x crosses (an odd count: inside), then walks east from the
// nearest of them along the point's horizontal.
DtmTriangle* find_from_hull(const DtmHull& hull, double x, double y) {
  if (hull.empty()) return nullptr;
  int crossings = 0;
  double nearest = 1e37;
  DtmTriangle* start = nullptr;
  for (std::size_t h = 0; h < hull.size(); ++h) {
    const DtmPoint* from = hull[h].point;
    const DtmPoint* to = hull[(h + 1) % hull.size()].point;
    const DtmPoint* lower = from->y <= to->y ? from : to;
    const DtmPoint* upper = from->y <= to->y ? to : from;
    if (!(lower->y <= y && y < upper->y)) continue;
    if (x < lower->x && x < upper->x) continue;
    double d = (x - lower->x) - (y - lower->y) * (upper->x - lower->x) / (upper->y - lower->y);
    if (std::fabs(d) < kOnHullEdge) return hull[h].triangle;
    if (d > 0.0) {
      ++crossings;
      if (d < nearest) {
        nearest = d;
        start = hull[h].triangle;
      }
    }
  }
  if (crossings % 2 == 0) return nullptr;

  DtmTriangle* t = start;
  WalkGuard guard(t);
  while (t) {
    int rising = -1;
    for (int i = 0; i < 3 && rising < 0; ++i) {
      const DtmPoint* a = t->corners[i];
      const DtmPoint* b = t->corners[edge_end(i)];
      if (a->y <= y && y < b->y) rising = i;
    }
    if (rising < 0) return nullptr;
    const DtmPoint* a = t->corners[rising];
    const DtmPoint* b = t->corners[edge_end(rising)];
    double d = (x - a->x) - (y - a->y) * (b->x - a->x) / (b->y - a->y);
    if (d < 0.0) return t;
    t = t->neighbours[rising];
    if (t && !guard.step(t)) return nullptr;
  }
  return nullptr;
}

// From a nearby triangle, step across the edge the point lies beyond the
// farthest until a triangle holds it. A point so near an edge that rounding
// could put it on either side ends the walk: such points are left to the
// search from the hull, whose rules decide them. A triangle is only ever
// answered when the point lies inside it by more than the margin, so the
// answer does not depend on the hint or the path.
DtmTriangle* walk_from_hint(const DtmTriangle* hint, double x, double y) {
  const double margin = clear_inside_margin(x, y);
  DtmTriangle* t = const_cast<DtmTriangle*>(hint);
  WalkGuard guard(t);
  for (;;) {
    // Each corner read once: a long walk visits triangles scattered in
    // memory, and their corners more so.
    const double px[3] = {t->corners[0]->x, t->corners[1]->x, t->corners[2]->x};
    const double py[3] = {t->corners[0]->y, t->corners[1]->y, t->corners[2]->y};
    const EdgeLines lines(px, py);
    int beyond = -1;
    double worst = margin;
    for (int i = 0; i < 3; ++i) {
      const double side = lines.side(i, x, y);
      if (side < worst) {
        worst = side;
        beyond = i;
      }
    }
    if (beyond < 0) return t;             // inside by more than the margin
    if (worst > -margin) return nullptr;  // too near an edge to decide here
    t = t->neighbours[beyond];
    if (!t || !guard.step(t)) return nullptr;
  }
}

// One ring of hull edges, counter-clockwise, and twice the area it encloses
// (negative for the ring around a hole).
struct HullRing {
  DtmHull nodes;
  double doubled_area = 0.0;
};

// Walks the ring of hull edges through edge `index` of `start`, one node per
// hull edge (the edge's end point and its triangle): from the end corner of a
// hull edge, turn clockwise around it to the triangle with the next hull edge.
// The walk ends on coming back to the start edge, not merely to the start
// triangle: a triangle may carry two hull edges. Each edge passed is marked.
// Damaged links (a stored TIN read from a damaged drawing) end a turn where
// they are; the walk then stops at an edge already passed, so the ring
// covers what the links still join.
HullRing walk_hull_ring(DtmTriangleArray& triangles, DtmTriangle* start, int index,
                        std::vector<bool>& passed) {
  HullRing ring;
  DtmTriangle* t = start;
  const int start_corner = edge_end(index);
  int corner = start_corner;
  do {
    const std::size_t slot = triangles.slot_of(t);
    if (slot == 0 || slot > triangles.count()) break;
    const std::size_t edge = 3 * (slot - 1) + prev_corner(corner);
    if (passed[edge]) break;
    passed[edge] = true;
    ring.nodes.push_back({t->corners[corner], t});
    FanCirculator fan(t, t->corners[corner], Turn::Clockwise);
    t = fan.turn_to_end();
    corner = next_corner(fan.corner());
  } while (t != start || corner != start_corner);

  const DtmPoint& origin = *ring.nodes.front().point;
  for (std::size_t k = 0; k < ring.nodes.size(); ++k) {
    const DtmPoint& a = *ring.nodes[k].point;
    const DtmPoint& b = *ring.nodes[(k + 1) % ring.nodes.size()].point;
    ring.doubled_area += (a.x - origin.x) * (b.y - origin.y) - (b.x - origin.x) * (a.y - origin.y);
  }
  return ring;
}

}  // namespace

std::optional<DtmHull> build_hull(DtmTriangleArray& triangles, TinLog& log) {
  if (triangles.count() == 0) {
    log.alert("Keine Dreiecke im TIN.Abbruch");
    return std::nullopt;
  }
  std::size_t hull_edges = 0;
  for (const TinEdge& e : edges(triangles)) hull_edges += e.on_hull() ? 1 : 0;
  if (hull_edges == 0) {
    log.alert("Kein Randdreieck gefunden.Abbruch");
    return std::nullopt;
  }

  // A TIN read with faces left out has a hole, and its hole has hull edges
  // too: the first hull edge by id may lie on it. Every ring of hull edges
  // is walked (a whole TIN has one) and the outer one kept: the ring that
  // runs counter-clockwise around the largest area, where a hole's ring runs
  // clockwise.
  std::vector<bool> passed(3 * triangles.count());
  std::size_t walked = 0;
  HullRing outer;
  for (const TinEdge& e : edges(triangles)) {
    if (walked == hull_edges) break;
    if (!e.on_hull() || passed[3 * (triangles.slot_of(e.triangle) - 1) + e.index]) continue;
    HullRing ring = walk_hull_ring(triangles, e.triangle, e.index, passed);
    walked += ring.nodes.size();
    if (outer.nodes.empty() || ring.doubled_area > outer.doubled_area) outer = std::move(ring);
  }
  // The list runs the other way: clockwise from its head.
  std::reverse(outer.nodes.begin(), outer.nodes.end());
  return std::move(outer.nodes);
}

DtmTriangle* find_triangle(const DtmHull& hull, double x, double y, const DtmTriangle* hint) {
  if (hint) {
    if (DtmTriangle* t = walk_from_hint(hint, x, y)) return t;
  }
  return find_from_hull(hull, x, y);
}

DtmTriangle* find_triangle_on_surface(const DtmHull& hull, double x, double y, const DtmTriangle* hint) {
  if (DtmTriangle* t = find_triangle(hull, x, y, hint)) return t;
  const DtmHullNode* edge = hull_edge_holding(hull, x, y);
  return edge ? edge->triangle : nullptr;
}

bool on_plan_segment(const DtmPoint& a, const DtmPoint& b, double x, double y) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  if (length == 0.0) return false;
  const double off = std::fabs(dx * (y - a.y) - dy * (x - a.x)) / length;
  const double along = (dx * (x - a.x) + dy * (y - a.y)) / length;
  return off < kOnHullTolerance && along >= -kOnHullTolerance && along <= length + kOnHullTolerance;
}

const DtmHullNode* hull_edge_holding(const DtmHull& hull, double x, double y) {
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const DtmPoint* a = hull[i].point;
    const DtmPoint* b = hull[i + 1 == hull.size() ? 0 : i + 1].point;
    if (a && b && hull[i].triangle && on_plan_segment(*a, *b, x, y)) return &hull[i];
  }
  return nullptr;
}

bool plane_height(const double c0[3], const double c1[3], const double c2[3], double x, double y, double& z) {
  const double d1x = c1[0] - c0[0];
  const double d1y = c1[1] - c0[1];
  const double d1z = c1[2] - c0[2];
  const double d2x = c2[0] - c0[0];
  const double d2y = c2[1] - c0[1];
  const double d2z = c2[2] - c0[2];
  const double ex = x - c0[0];
  const double ey = y - c0[1];
  const double d = d2x * d1y - d1x * d2y;
  if (d == 0.0) return false;
  const double s = (d2x * ey - ex * d2y) / d;
  const double u = (ex * d1y - d1x * ey) / d;
  z = c0[2] + s * d1z + u * d2z;
  return true;
}

bool triangle_height(const DtmTriangle& t, double x, double y, double& z) {
  double c[3][3];
  for (int i = 0; i < 3; ++i) {
    c[i][0] = t.corners[i]->x;
    c[i][1] = t.corners[i]->y;
    c[i][2] = t.corners[i]->z;
  }
  return plane_height(c[0], c[1], c[2], x, y, z);
}

bool triangle_normal(const DtmTriangle* t, Vec3& normal) {
  normal = {0.0, 0.0, 0.0};
  if (!t) return false;
  const DtmPoint& c0 = *t->corners[0];
  const Vec3 d1 = {t->corners[1]->x - c0.x, t->corners[1]->y - c0.y, t->corners[1]->z - c0.z};
  const Vec3 d2 = {t->corners[2]->x - c0.x, t->corners[2]->y - c0.y, t->corners[2]->z - c0.z};
  const Vec3 n = {d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2],
                  d1[0] * d2[1] - d1[1] * d2[0]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (length == 0.0) return false;
  normal = {n[0] / length, n[1] / length, n[2] / length};
  return true;
}

int triangle_exit(const DtmTriangle& t, double x, double y, double dx, double dy, Vec3& exit) {
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length == 0.0) return 0;
  const double ux = dx / length;
  const double uy = dy / length;
  double s[3];
  for (int i = 0; i < 3; ++i) s[i] = (t.corners[i]->x - x) * uy - (t.corners[i]->y - y) * ux;
  for (int i = 0; i < 3; ++i) {
    const int j = edge_end(i);
    if (!(s[i] > 0.0 && s[j] < 0.0)) continue;
    const double f = s[i] / (s[i] - s[j]);
    const DtmPoint& a = *t.corners[i];
    const DtmPoint& b = *t.corners[j];
    exit = {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
    return 4 + i;
  }
  return 0;
}

std::optional<Vec3> project_point(const DtmHull& hull, const Vec3& point, const DtmTriangle* hint) {
  const DtmTriangle* t = find_triangle_on_surface(hull, point[0], point[1], hint);
  if (!t) return std::nullopt;
  Vec3 projected = point;
  triangle_height(*t, point[0], point[1], projected[2]);
  return projected;
}

std::optional<Vec3> normal_at(const DtmHull& hull, double x, double y, const DtmTriangle* hint) {
  const DtmTriangle* t = find_triangle_on_surface(hull, x, y, hint);
  if (!t) return std::nullopt;
  Vec3 normal;
  triangle_normal(t, normal);
  return normal;
}

std::optional<Vec3> fall_vector_at(const DtmHull& hull, double x, double y, const DtmTriangle* hint) {
  std::optional<Vec3> n = normal_at(hull, x, y, hint);
  if (!n) return std::nullopt;
  const double plan = (*n)[0] * (*n)[0] + (*n)[1] * (*n)[1];
  if (plan == 0.0 || (*n)[2] == 0.0) return Vec3{0.0, 0.0, 0.0};
  return Vec3{(*n)[0], (*n)[1], -plan / (*n)[2]};
}

TraceNode::~TraceNode() {
  std::unique_ptr<TraceNode> rest = std::move(next);
  while (rest) rest = std::move(rest->next);
}

std::unique_ptr<TraceNode> new_trace_node(const Vec3& point, DtmTriangle* triangle,
                                          std::unique_ptr<TraceNode> next) {
  auto node = std::make_unique<TraceNode>();
  node->x = point[0];
  node->y = point[1];
  node->z = point[2];
  node->triangle = triangle;
  node->next = std::move(next);
  return node;
}

}  // namespace ov::terrain
