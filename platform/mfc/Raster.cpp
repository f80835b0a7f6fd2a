#include "platform/mfc/Raster.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace ov::mfc {

Surface::Surface(int width, int height, COLORREF fill) { resize(width, height, fill); }

void Surface::fill(COLORREF c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void Surface::resize(int width, int height, COLORREF fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
}

namespace {

// The integer nearest to numerator / denominator (denominator > 0); a tie
// goes to the smaller integer.
long long nearestTieDown(long long numerator, long long denominator) {
  // round(v) with ties down is ceil(v - 1/2) = ceil((2n - d) / 2d).
  const long long n = 2 * numerator - denominator;
  const long long d = 2 * denominator;
  long long q = n / d;
  if (n % d != 0 && (n > 0) == (d > 0)) ++q;
  return q;
}

}  // namespace

void rasterLine(int x0, int y0, int x1, int y1, const PixelSink& put) {
  const long long dx = static_cast<long long>(x1) - x0;
  const long long dy = static_cast<long long>(y1) - y0;
  if (dx == 0 && dy == 0) return;
  if (std::llabs(dx) >= std::llabs(dy)) {
    const int step = dx > 0 ? 1 : -1;
    const long long adx = std::llabs(dx);
    for (long long i = 0; i < adx; ++i) {
      // y = y0 + i * dy / |dx| at column x0 + i * step.
      const long long y = y0 + nearestTieDown(i * dy, adx);
      put(static_cast<int>(x0 + i * step), static_cast<int>(y));
    }
  } else {
    const int step = dy > 0 ? 1 : -1;
    const long long ady = std::llabs(dy);
    for (long long i = 0; i < ady; ++i) {
      const long long x = x0 + nearestTieDown(i * dx, ady);
      put(static_cast<int>(x), static_cast<int>(y0 + i * step));
    }
  }
}

void rasterFillRect(int left, int top, int right, int bottom, const PixelSink& put) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) put(x, y);
}

void rasterFillPolygon(const std::vector<POINT>& points, bool winding, const PixelSink& put) {
  if (points.size() < 3) return;
  int minY = points[0].y, maxY = points[0].y;
  for (const POINT& p : points) {
    minY = std::min<int>(minY, p.y);
    maxY = std::max<int>(maxY, p.y);
  }
  std::vector<std::pair<double, int>> crossings;  // x, direction
  for (int y = minY; y < maxY; ++y) {
    crossings.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const POINT a = points[i];
      const POINT b = points[(i + 1) % points.size()];
      if (a.y == b.y) continue;
      // Each edge covers the rows from its upper end up to, not including, its lower end.
      const bool down = a.y < b.y;
      const POINT top = down ? a : b;
      const POINT bottom = down ? b : a;
      if (y < top.y || y >= bottom.y) continue;
      const double x = top.x + static_cast<double>(y - top.y) * (bottom.x - top.x) / (bottom.y - top.y);
      crossings.emplace_back(x, down ? 1 : -1);
    }
    std::sort(crossings.begin(), crossings.end());
    int inside = 0;
    for (std::size_t k = 0; k < crossings.size(); ++k) {
      inside = winding ? inside + crossings[k].second : (inside ^ 1);
      if (inside == 0 || k + 1 >= crossings.size()) continue;
      // Pixels with x in [left crossing, right crossing).
      const int from = static_cast<int>(std::ceil(crossings[k].first));
      const int to = static_cast<int>(std::ceil(crossings[k + 1].first));
      for (int x = from; x < to; ++x) put(x, y);
    }
  }
}

namespace {

struct EllipseBox {
  double cx, cy, a, b;
};

EllipseBox boxOf(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return {(left + right - 1) / 2.0, (top + bottom - 1) / 2.0, (right - left - 1) / 2.0,
          (bottom - top - 1) / 2.0};
}

std::set<std::pair<int, int>> outlinePixels(int left, int top, int right, int bottom) {
  std::set<std::pair<int, int>> out;
  const EllipseBox e = boxOf(left, top, right, bottom);
  if (e.a < 0 || e.b < 0) return out;
  // Row by row and column by column, so steep and flat parts have no gaps.
  for (int y = static_cast<int>(std::ceil(e.cy - e.b)); y <= static_cast<int>(std::floor(e.cy + e.b)); ++y) {
    const double t = e.b > 0 ? (y - e.cy) / e.b : 0;
    const double half = e.a * std::sqrt(std::max(0.0, 1 - t * t));
    out.emplace(static_cast<int>(std::lround(e.cx - half)), y);
    out.emplace(static_cast<int>(std::lround(e.cx + half)), y);
  }
  for (int x = static_cast<int>(std::ceil(e.cx - e.a)); x <= static_cast<int>(std::floor(e.cx + e.a)); ++x) {
    const double t = e.a > 0 ? (x - e.cx) / e.a : 0;
    const double half = e.b * std::sqrt(std::max(0.0, 1 - t * t));
    out.emplace(x, static_cast<int>(std::lround(e.cy - half)));
    out.emplace(x, static_cast<int>(std::lround(e.cy + half)));
  }
  return out;
}

}  // namespace

void rasterEllipseOutline(int left, int top, int right, int bottom, const PixelSink& put) {
  for (const auto& [x, y] : outlinePixels(left, top, right, bottom)) put(x, y);
}

void rasterEllipseFill(int left, int top, int right, int bottom, const PixelSink& put) {
  const EllipseBox e = boxOf(left, top, right, bottom);
  if (e.a <= 0 || e.b <= 0) return;
  for (int y = static_cast<int>(std::ceil(e.cy - e.b)); y <= static_cast<int>(std::floor(e.cy + e.b)); ++y) {
    const double t = (y - e.cy) / e.b;
    const double half = e.a * std::sqrt(std::max(0.0, 1 - t * t));
    const int from = static_cast<int>(std::lround(e.cx - half));
    const int to = static_cast<int>(std::lround(e.cx + half));
    for (int x = from; x <= to; ++x) put(x, y);
  }
}

void rasterArc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4,
               const PixelSink& put) {
  const EllipseBox e = boxOf(left, top, right, bottom);
  constexpr double kTwoPi = 6.283185307179586;
  // Angles as seen on the screen: y grows downwards, so it is negated.
  auto angleOf = [&](double x, double y) {
    const double a = std::atan2(-(y - e.cy), x - e.cx);
    return a < 0 ? a + kTwoPi : a;
  };
  const double start = angleOf(x3, y3);
  double sweep = angleOf(x4, y4) - start;
  if (sweep <= 0) sweep += kTwoPi;
  for (const auto& [x, y] : outlinePixels(left, top, right, bottom)) {
    double d = angleOf(x, y) - start;
    if (d < 0) d += kTwoPi;
    if (d <= sweep) put(x, y);
  }
}

}  // namespace ov::mfc
