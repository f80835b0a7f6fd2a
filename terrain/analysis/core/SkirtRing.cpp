#include "terrain/analysis/core/SkirtRing.h"

#include <cmath>

#include "terrain/tin/DtmPoint.h"

namespace ov::terrain {
namespace {

struct Plan {
  double x = 0.0;
  double y = 0.0;
};

// The unit vector from a to b; (0, 0) when they coincide.
Plan unit(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  const double dx = b[0] - a[0];
  const double dy = b[1] - a[1];
  const double length = std::hypot(dx, dy);
  if (length == 0.0) return {};
  return {dx / length, dy / length};
}

bool same_plan(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return a[0] == b[0] && a[1] == b[1];
}

}  // namespace

std::vector<SkirtNode> skirt_ring(const DtmHull& hull, double base_height) {
  std::vector<SkirtNode> ring;
  ring.reserve(hull.size());
  for (auto node = hull.rbegin(); node != hull.rend(); ++node)
    ring.push_back({{node->point->x, node->point->y, node->point->z}, {}});
  const std::size_t n = ring.size();
  for (std::size_t k = 0; k < n; ++k) {
    SkirtNode& p = ring[k];
    // The nearest neighbours on either side at another plan position.
    std::size_t before = (k + n - 1) % n;
    for (std::size_t step = 1; step < n && same_plan(ring[before].top, p.top); ++step)
      before = (before + n - 1) % n;
    std::size_t after = (k + 1) % n;
    for (std::size_t step = 1; step < n && same_plan(ring[after].top, p.top); ++step) after = (after + 1) % n;
    const Plan u = unit(ring[before].top, p.top);
    const Plan w = unit(p.top, ring[after].top);
    Plan s = {u.x + w.x, u.y + w.y};
    double length = std::hypot(s.x, s.y);
    if (length < 1e-12) {
      // The ring turns back on itself here: go by the way in.
      s = u.x != 0.0 || u.y != 0.0 ? u : w;
      length = std::hypot(s.x, s.y);
    }
    if (length > 0.0) {
      s.x /= length;
      s.y /= length;
    }
    p.base = {p.top[0] - kSkirtOffset * s.y, p.top[1] + kSkirtOffset * s.x, base_height};
  }
  return ring;
}

}  // namespace ov::terrain
