/*
 * Splits points into those inside and outside a boundary by counting ring crossings, then points
 * the line vertices at the ones kept. select_inside_points drives this: direction, box, one test
 * per point, and the remapping last, as it needs the complete inside list. No state outlives a
 * call; results go into the DtmLineSet and the caller's vectors.
 */
#include "terrain/tin/BoundaryRing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "terrain/tin/TinLog.h"

namespace ov::terrain {

namespace {

constexpr double kRingTolerance = 1e-7;

// The ring's points in order (vertices without a point play no part).
std::vector<const DtmPoint*> ring_points(const DtmLine& ring) {
  std::vector<const DtmPoint*> points;
  points.reserve(ring.vertices.size());
  for (const DtmLineVertex& vertex : ring.vertices)
    if (vertex.point) points.push_back(vertex.point);
  return points;
}

}  // namespace

// Sums the trapezoids between each edge and the x axis. The square (0,0), (1,0), (1,1), (0,1)
// gives 0 + 0 + 2 + 0, halved to +1; a repeated closing vertex adds zero.
double ring_area(const DtmLine& ring) {
  const std::vector<const DtmPoint*> p = ring_points(ring);
  double sum = 0.0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const DtmPoint& a = *p[i];
    const DtmPoint& b = *p[(i + 1) % p.size()];
    sum += (a.x - b.x) * (b.y + a.y);
  }
  return sum / 2.0;
}

void reverse_ring(DtmLine& ring) { std::reverse(ring.vertices.begin(), ring.vertices.end()); }

// Without points the box stays inverted (min above max), so no point lies within it.
PlanBox ring_bounds(const DtmLine& ring) {
  PlanBox box;
  for (const DtmPoint* p : ring_points(ring)) {
    box.min_x = std::min(box.min_x, p->x);
    box.min_y = std::min(box.min_y, p->y);
    box.max_x = std::max(box.max_x, p->x);
    box.max_y = std::max(box.max_y, p->y);
  }
  return box;
}

int point_in_ring(double x, double y, const DtmLine& ring, const PlanBox* box, int on_edge) {
  const std::vector<const DtmPoint*> p = ring_points(ring);
  // Must precede the box test: a ring without points counts every point as inside, while its
  // inverted box would answer 0.
  if (p.empty()) return 1;
  if (box && (x > box->max_x || y > box->max_y || x < box->min_x || y < box->min_y)) return 0;

  const std::size_t n = p.size();
  auto next = [n](std::size_t i) { return (i + 1) % n; };
  auto on_horizontal = [y](const DtmPoint* v) { return std::fabs(v->y - y) < kRingTolerance; };

  // Start at a vertex off the point's horizontal, so no run along the
  // horizontal is cut in two.
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (!on_horizontal(p[i])) {
      start = i;
      break;
    }

  // Counts crossings to the left of the point; an odd number means inside.
  int crossings = 0;
  std::size_t a = start;
  do {
    const std::size_t b = next(a);
    const DtmPoint& A = *p[a];
    const DtmPoint& B = *p[b];
    if (std::hypot(B.x - x, B.y - y) < kRingTolerance) return 1;
    if (on_horizontal(&B)) {
      // A run counts once if the ring passes through the horizontal, not at all if it only touches
      // it. For (1,2) and the ring (0,0), (0,2), (0,4), (4,4), (4,0), the ring rises both into and
      // out of (0,2): 1 + 1 is not 0, so one crossing.
      const int s_a = A.y < B.y ? 1 : -1;
      std::size_t c = next(b);
      while (on_horizontal(p[c])) {
        const DtmPoint& C = *p[c];
        if (std::fabs(C.x - x) < kRingTolerance) return 1;
        const double along = (x - B.x) / (C.x - B.x);
        if (along > 0.0 && along < 1.0) return on_edge;
        // Happens only when all vertices lie on the horizontal; without this exit the run would
        // never end.
        if (c == start) return 0;
        c = next(c);
      }
      const int s_c = B.y < p[c]->y ? 1 : -1;
      if (s_a + s_c != 0 && x > B.x) ++crossings;
      a = c;
      continue;
    }
    a = b;
    if (x < A.x && x < B.x) continue;
    if ((B.y - y) * (y - A.y) > 0.0 && std::fabs(B.y - A.y) > kRingTolerance) {
      const double cross_x = A.x + (B.x - A.x) * (y - A.y) / (B.y - A.y);
      if (std::fabs(cross_x - x) < kRingTolerance) return on_edge;
      if (x > cross_x) ++crossings;
    }
  } while (a != start);
  return crossings % 2 == 1 ? 1 : 0;
}

void remap_lines_to_inner_points(std::vector<DtmPoint*>& inside, DtmLineSet& lines, TinLog& log) {
  auto by_id = [](const DtmPoint* a, const DtmPoint* b) { return a->element_id < b->element_id; };
  // The binary search by element id below depends on this order.
  std::sort(inside.begin(), inside.end(), by_id);
  for (auto& line : lines.lines) {
    bool complete = true;
    for (DtmLineVertex& vertex : line->vertices) {
      if (!vertex.point) {
        complete = false;
        break;
      }
      auto it = std::lower_bound(inside.begin(), inside.end(), vertex.point, by_id);
      if (it == inside.end() || (*it)->element_id != vertex.point->element_id) {
        complete = false;
        break;
      }
      vertex.point = *it;
    }
    if (!complete) {
      line->vertices.clear();
      log.alert("\neine Bruchlinie liegt (teilweise) ausserhalb des Umrings");
    }
  }
  sort_points_yx(inside);
}

void select_inside_points(std::span<DtmPoint* const> points, DtmLineSet& lines, TinLog& log,
                          std::vector<DtmPoint*>* outside) {
  if (lines.lines.empty() || lines.lines.front()->kind != kBoundaryLine) return;
  DtmLine& boundary = *lines.lines.front();
  log.message("\nBearbeite Umringsbedingung..." + std::string(19, ' '));
  // The crossing test works in either direction, but the boundary cut in BreaklineInsertion.cpp
  // tells inside from outside by the order of the vertices.
  if (ring_area(boundary) > 0.0) reverse_ring(boundary);
  const PlanBox box = ring_bounds(boundary);
  std::vector<DtmPoint*> inside;
  inside.reserve(points.size());
  for (DtmPoint* point : points) {
    // Edge points are left out because a point exactly on a segment makes the breakline insertion
    // stop with an error.
    if (point_in_ring(point->x, point->y, boundary, &box, 0) == 1)
      inside.push_back(point);
    else if (outside)
      outside->push_back(point);
  }
  remap_lines_to_inner_points(inside, lines, log);
  lines.inside = std::move(inside);
}

}  // namespace ov::terrain
