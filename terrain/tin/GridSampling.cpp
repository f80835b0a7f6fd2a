#include "terrain/tin/GridSampling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {

namespace {

// What the sampling knows of a grid point.
enum class Claim : std::uint8_t {
  None,      // no triangle holds it clearly: the search from the hull decides
  Height,    // one triangle holds it clearly, and gave its height
  Flat,      // one triangle holds it clearly, and has no plan area
  Repeated,  // more than one holds it clearly (overlapping faces)
};

// The grid points each triangle holds clearly (inside by more than the
// margin, decided by the walk's own formula), found triangle by triangle in
// the order of the records: the records are read one after the other, and
// the corners they name are known ahead, so they can be asked of memory
// before they are needed. A walk over the grid steps from triangle to
// triangle and waits for each one and its new corner, anywhere in memory,
// at every step. Where the TIN is valid no two triangles hold a point
// clearly, and the one that does is the one the walk and the search from
// the hull answer. claim() is false when the records cannot be read so (a
// corner missing or not finite, a grid beyond the finite numbers, or
// triangles so long and thin that the rows they span cost more than the
// walk would): then nothing was claimed.
class GridClaims {
 public:
  GridClaims(double x0, double y0, double dx, double dy, GridSize size)
      : x0_(x0),
        y0_(y0),
        dx_(dx),
        dy_(dy),
        per_dx_(1.0 / dx),
        per_dy_(1.0 / dy),
        nx_(size.nx),
        ny_(size.ny),
        heights_(static_cast<std::size_t>(size.nx) * static_cast<std::size_t>(size.ny)),
        claims_(heights_.size(), Claim::None) {}

  // Beyond this many triangles per grid point, the walk is cheaper.
  static constexpr std::size_t kTrianglesPerPointWalked = 32;

  bool claim(const DtmTriangleArray& triangles) {
    // The rows a triangle spans and the points tested in them, beyond which
    // the walk is taken instead.
    const double budget =
        16.0 * (static_cast<double>(triangles.count()) + static_cast<double>(heights_.size()));
    const bool finite_grid = std::isfinite(x0_) && std::isfinite(y0_) && std::isfinite(per_dx_) &&
                             std::isfinite(per_dy_) && std::isfinite(x0_ + nx_ * dx_) &&
                             std::isfinite(y0_ + ny_ * dy_);
    if (!finite_grid) return give_up();
    // A grid far coarser than the TIN is walked: a walk's steps between two
    // points grow only with the root of the triangles per point, where
    // reading every record costs each triangle, held a point or not (a 60 by
    // 60 grid over a million triangles took twice as long read so).
    if (heights_.size() * kTrianglesPerPointWalked < triangles.count()) return give_up();
    double spent = 0.0;
    const std::span<const DtmTriangle> records = triangles.triangles();
    // The corners of the records some way ahead are asked of memory while
    // these are looked at: they lie anywhere in memory, and where a walk
    // waits for each in turn, these requests overlap.
    constexpr std::size_t kAhead = 8;
    for (std::size_t r = 0; r < records.size(); ++r) {
      if (r + kAhead < records.size())
        for (const DtmPoint* p : records[r + kAhead].corners)
          if (p) __builtin_prefetch(&p->x);
      const DtmTriangle& t = records[r];
      double px[3], py[3];
      for (int k = 0; k < 3; ++k) {
        const DtmPoint* p = t.corners[static_cast<std::size_t>(k)];
        if (!p || !std::isfinite(p->x) || !std::isfinite(p->y)) return give_up();
        px[k] = p->x;
        py[k] = p->y;
      }
      spent += claim_rows(t, px, py);
      if (spent > budget) return give_up();
    }
    return true;
  }

  // The heights by a walk over the grid, for the TINs whose records claim()
  // cannot read: the points it leaves unclaimed lie outside the TIN.
  void walk(const DtmHull& hull) {
    walked_ = true;
    // The walk goes along the rows, forth and back in turn: each search
    // starts one step from the point before, and a row meets the triangles
    // the row before left in the cache. The triangle found does not depend
    // on where the search starts.
    const DtmTriangle* hint = nullptr;
    for (int j = 0; j < ny_; ++j) {
      const double y = y0_ + j * dy_;
      const bool back = j % 2 == 1;
      for (int k = 0; k < nx_; ++k) {
        const int i = back ? nx_ - 1 - k : k;
        const double x = x0_ + i * dx_;
        const DtmTriangle* t = find_triangle_on_surface(hull, x, y, hint);
        if (!t) continue;
        hint = t;
        const std::size_t at = index(i, j);
        claims_[at] = triangle_height(*t, x, y, heights_[at]) ? Claim::Height : Claim::Flat;
      }
    }
  }

  // True when the points left unclaimed were searched for already.
  bool walked() const { return walked_; }
  std::size_t index(int i, int j) const {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(ny_) + static_cast<std::size_t>(j);
  }
  Claim at(std::size_t index) const { return claims_[index]; }
  double height(std::size_t index) const { return heights_[index]; }

 private:
  bool give_up() {
    std::fill(claims_.begin(), claims_.end(), Claim::None);
    return false;
  }

  // The grid index range [low, high] of the values from `from` to `to`,
  // widened by one on either side: only the points to test, so rounding is
  // of no concern (the test itself is exact), and a truncating conversion
  // serves where floor and ceil are calls.
  static void index_range(double from, double to, double origin, double per_step, int count, int& low,
                          int& high) {
    const double a = std::clamp((from - origin) * per_step, -1.0, static_cast<double>(count));
    const double b = std::clamp((to - origin) * per_step, -1.0, static_cast<double>(count));
    low = std::max(static_cast<int>(a) - 1, 0);
    high = std::min(static_cast<int>(b) + 1, count - 1);
  }

  // Claims the points of the triangle's rows; the rows and points looked at.
  double claim_rows(const DtmTriangle& t, const double (&px)[3], const double (&py)[3]) {
    int j_low, j_high;
    index_range(std::min({py[0], py[1], py[2]}), std::max({py[0], py[1], py[2]}), y0_, per_dy_, ny_, j_low,
                j_high);
    const EdgeLines lines(px, py);
    // Each edge's run in x per unit of y, for its point on a row (none for
    // a level edge, which spans only the row it lies on, with both ends).
    double run[3];
    for (int k = 0; k < 3; ++k) {
      const int e = edge_end(k);
      run[k] = py[e] == py[k] ? 0.0 : (px[e] - px[k]) / (py[e] - py[k]);
    }
    double looked_at = 0.0;
    for (int j = j_low; j <= j_high; ++j) {
      const double y = y0_ + j * dy_;
      // The triangle's extent along the row, from the edges that span it. A
      // point held clearly lies inside it by more than the margin, far more
      // than the rounding of the extent: the points outside it are passed
      // over without the test.
      double from = INFINITY, to = -INFINITY;
      for (int k = 0; k < 3; ++k) {
        const int e = edge_end(k);
        const double ya = py[k], yb = py[e];
        if (!(std::min(ya, yb) <= y && y <= std::max(ya, yb))) continue;
        const double x = px[k] + (y - ya) * run[k];
        const double other = ya == yb ? px[e] : x;
        from = std::min({from, x, other});
        to = std::max({to, x, other});
      }
      looked_at += 1.0;
      if (!(from <= to)) continue;
      int i_low, i_high;
      index_range(from, to, x0_, per_dx_, nx_, i_low, i_high);
      for (int i = i_low; i <= i_high; ++i) {
        looked_at += 1.0;
        const double x = x0_ + i * dx_;
        if (x < from || x > to || !holds_clearly(lines, x, y)) continue;
        const std::size_t at = index(i, j);
        Claim& claim = claims_[at];
        if (claim != Claim::None)
          claim = Claim::Repeated;
        else
          claim = triangle_height(t, x, y, heights_[at]) ? Claim::Height : Claim::Flat;
      }
    }
    return looked_at;
  }

  // As the walk decides that it has arrived.
  static bool holds_clearly(const EdgeLines& lines, double x, double y) {
    const double margin = clear_inside_margin(x, y);
    for (int k = 0; k < 3; ++k)
      if (lines.side(k, x, y) < margin) return false;
    return true;
  }

  double x0_, y0_, dx_, dy_;
  double per_dx_, per_dy_;  // steps per unit, for the ranges to test
  int nx_, ny_;
  bool walked_ = false;
  std::vector<double> heights_;
  std::vector<Claim> claims_;
};

}  // namespace

std::optional<GridSize> grid_size(double width, double height, double dx, double dy, std::string& reason) {
  if (!(dx > 0) || !(dy > 0)) {
    reason = "\nDer Rasterabstand muss größer als 0 sein.";
    return std::nullopt;
  }
  const double nx = std::floor(width / dx) + 1;
  const double ny = std::floor(height / dy) + 1;
  if (!(nx * ny <= kMaxGridPoints)) {
    reason = "\nZu viele Rasterpunkte: höchstens 25000000 Punkte.";
    return std::nullopt;
  }
  return GridSize{static_cast<int>(nx), static_cast<int>(ny)};
}

void for_each_grid_sample(const DtmTriangleArray& triangles, const DtmHull& hull, double x0, double y0,
                          double dx, double dy, GridSize size,
                          const std::function<void(const GridSample&)>& take) {
  if (size.nx <= 0 || size.ny <= 0) return;
  GridClaims claims(x0, y0, dx, dy, size);
  if (!claims.claim(triangles)) claims.walk(hull);
  for (int i = 0; i < size.nx; ++i) {
    const double x = x0 + i * dx;
    for (int j = 0; j < size.ny; ++j) {
      const std::size_t at = claims.index(i, j);
      const double y = y0 + j * dy;
      switch (claims.at(at)) {
        case Claim::Height:
          take({x, y, claims.height(at)});
          break;
        case Claim::Flat:
          break;
        case Claim::None:
        case Claim::Repeated:
          // Outside the TIN, on an edge or a corner, or where faces overlap:
          // the search decides, a point on the hull lying on the surface.
          if (claims.walked()) break;
          if (const DtmTriangle* t = find_triangle_on_surface(hull, x, y)) {
            double z = 0.0;
            if (triangle_height(*t, x, y, z)) take({x, y, z});
          }
          break;
      }
    }
  }
}

std::vector<GridSample> sample_grid(const DtmTriangleArray& triangles, const DtmHull& hull, double x0,
                                    double y0, double dx, double dy, GridSize size) {
  std::vector<GridSample> samples;
  for_each_grid_sample(triangles, hull, x0, y0, dx, dy, size,
                       [&](const GridSample& s) { samples.push_back(s); });
  return samples;
}

}  // namespace ov::terrain
