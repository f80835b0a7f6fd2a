// What water does on a surface of plane faces, judged from the faces alone
// (no neighbour links, no walk): a path runs on the faces, never climbs,
// and stops only where water stops: in a pit (a vertex with no lower
// neighbour), on the hull, or in a level face. The rain-drop tests of the
// tracer and of the command on a saved drawing both ask it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ov::terrain::test {

class FlowOracle {
 public:
  using Point = std::array<double, 3>;
  using Face = std::array<Point, 3>;

  explicit FlowOracle(std::vector<Face> faces, double tolerance = 1e-6)
      : faces_(std::move(faces)), tol_(tolerance) {
    lo_ = {faces_.at(0)[0][0], faces_[0][0][1]};
    hi_ = lo_;
    std::map<std::pair<Key, Key>, int> uses;
    for (const Face& f : faces_)
      for (int i = 0; i < 3; ++i) {
        lo_ = {std::min(lo_[0], f[i][0]), std::min(lo_[1], f[i][1])};
        hi_ = {std::max(hi_[0], f[i][0]), std::max(hi_[1], f[i][1])};
        const Key a = key(f[i]);
        const Key b = key(f[(i + 1) % 3]);
        uses[std::minmax(a, b)] += 1;
        lowest_neighbour_[a] =
            std::min(lowest_neighbour_.count(a) ? lowest_neighbour_[a] : 1e300, f[(i + 1) % 3][2]);
        lowest_neighbour_[b] = std::min(lowest_neighbour_.count(b) ? lowest_neighbour_[b] : 1e300, f[i][2]);
        height_[a] = f[i][2];
      }
    for (const auto& [edge, count] : uses)
      if (count == 1) hull_.push_back(edge);
    cells_ =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::sqrt(static_cast<double>(faces_.size()))));
    grid_.resize(cells_ * cells_);
    for (std::size_t n = 0; n < faces_.size(); ++n) {
      const Face& f = faces_[n];
      const auto [x0, x1] = std::minmax({cell(f[0][0], 0), cell(f[1][0], 0), cell(f[2][0], 0)});
      const auto [y0, y1] = std::minmax({cell(f[0][1], 1), cell(f[1][1], 1), cell(f[2][1], 1)});
      for (std::size_t x = x0; x <= x1; ++x)
        for (std::size_t y = y0; y <= y1; ++y) grid_[y * cells_ + x].push_back(n);
    }
  }

  // Empty when the path (from its start to its end) is what water does;
  // otherwise what is wrong with it.
  std::string fault(const std::vector<Point>& path) const {
    if (path.empty()) return "no path";
    for (std::size_t i = 0; i < path.size(); ++i) {
      if (faces_holding(path[i]).empty()) return where("node off the surface", path[i]);
      if (i == 0) continue;
      if (path[i][2] > path[i - 1][2] + 1e-9) return where("climbs to", path[i]);
      if (!share_a_face(path[i - 1], path[i])) return where("leaves the faces on the way to", path[i]);
    }
    const Point& end = path.back();
    if (is_pit(end) || on_hull(end)) return {};
    for (std::size_t n : faces_holding(end))
      if (faces_[n][0][2] == faces_[n][1][2] && faces_[n][1][2] == faces_[n][2][2]) return {};
    return where("stops where water runs on:", end);
  }

 private:
  using Key = std::pair<double, double>;
  static Key key(const Point& p) { return {p[0], p[1]}; }

  std::size_t cell(double v, int axis) const {
    const double span = hi_[axis] - lo_[axis];
    if (span <= 0) return 0;
    const double at = (v - lo_[axis]) / span * static_cast<double>(cells_);
    return std::min(cells_ - 1, static_cast<std::size_t>(std::max(0.0, at)));
  }

  // The faces whose plan holds the point (edges included) and whose plane
  // passes through it.
  std::vector<std::size_t> faces_holding(const Point& p) const {
    std::vector<std::size_t> out;
    for (std::size_t n : grid_[cell(p[1], 1) * cells_ + cell(p[0], 0)]) {
      const Face& f = faces_[n];
      const double area =
          (f[1][0] - f[0][0]) * (f[2][1] - f[0][1]) - (f[1][1] - f[0][1]) * (f[2][0] - f[0][0]);
      if (area == 0) continue;
      double w[3];
      for (int i = 0; i < 3; ++i) {
        const Point& a = f[(i + 1) % 3];
        const Point& b = f[(i + 2) % 3];
        w[i] = ((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) / area;
      }
      if (std::min({w[0], w[1], w[2]}) < -1e-9) continue;
      const double z = w[0] * f[0][2] + w[1] * f[1][2] + w[2] * f[2][2];
      if (std::abs(z - p[2]) <= tol_) out.push_back(n);
    }
    return out;
  }

  bool share_a_face(const Point& a, const Point& b) const {
    const std::vector<std::size_t> fa = faces_holding(a);
    const std::vector<std::size_t> fb = faces_holding(b);
    return std::any_of(fa.begin(), fa.end(),
                       [&](std::size_t n) { return std::count(fb.begin(), fb.end(), n); });
  }

  bool is_pit(const Point& p) const {
    for (const auto& [k, z] : height_)
      if (std::hypot(k.first - p[0], k.second - p[1]) <= tol_) return lowest_neighbour_.at(k) >= z;
    return false;
  }

  bool on_hull(const Point& p) const {
    for (const auto& [a, b] : hull_) {
      const double ex = b.first - a.first, ey = b.second - a.second;
      const double t =
          std::clamp(((p[0] - a.first) * ex + (p[1] - a.second) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
      if (std::hypot(a.first + t * ex - p[0], a.second + t * ey - p[1]) <= tol_) return true;
    }
    return false;
  }

  static std::string where(const char* what, const Point& p) {
    std::ostringstream s;
    s.precision(17);
    s << what << " (" << p[0] << ", " << p[1] << ", " << p[2] << ")";
    return s.str();
  }

  std::vector<Face> faces_;
  double tol_;
  std::array<double, 2> lo_{}, hi_{};
  std::size_t cells_ = 1;
  std::vector<std::vector<std::size_t>> grid_;
  std::map<Key, double> height_;
  std::map<Key, double> lowest_neighbour_;
  std::vector<std::pair<Key, Key>> hull_;
};

}  // namespace ov::terrain::test
