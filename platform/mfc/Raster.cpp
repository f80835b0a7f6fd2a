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
// goes to the smaller integer. Wide arithmetic: the numerator is a product
// of two coordinate spans.
long long nearestTieDown(__int128 numerator, __int128 denominator) {
  // round(v) with ties down is ceil(v - 1/2) = ceil((2n - d) / 2d).
  const __int128 n = 2 * numerator - denominator;
  const __int128 d = 2 * denominator;
  __int128 q = n / d;
  if (n % d != 0 && (n > 0) == (d > 0)) ++q;
  return static_cast<long long>(q);
}

// The steps i in [0, count) of a walk from `start` by `step` (+1 or -1)
// that land in [low, high).
void stepsWithin(long long start, int step, long long count, long long low, long long high, long long& first,
                 long long& end) {
  if (step > 0) {
    first = low - start;
    end = high - start;
  } else {
    first = start - high + 1;
    end = start - low + 1;
  }
  first = std::max<long long>(first, 0);
  end = std::min(end, count);
}

}  // namespace

void rasterLine(int x0, int y0, int x1, int y1, const PixelArea& area,
                const std::function<void(int x, int y, long long index)>& put) {
  const long long dx = static_cast<long long>(x1) - x0;
  const long long dy = static_cast<long long>(y1) - y0;
  if ((dx == 0 && dy == 0) || area.empty()) return;
  long long first = 0, end = 0;
  if (std::llabs(dx) >= std::llabs(dy)) {
    const int step = dx > 0 ? 1 : -1;
    const long long adx = std::llabs(dx);
    stepsWithin(x0, step, adx, area.left, area.right, first, end);
    for (long long i = first; i < end; ++i) {
      // y = y0 + i * dy / |dx| at column x0 + i * step.
      const long long y = y0 + nearestTieDown(static_cast<__int128>(i) * dy, adx);
      if (y < area.top || y >= area.bottom) continue;
      put(static_cast<int>(x0 + i * step), static_cast<int>(y), i);
    }
  } else {
    const int step = dy > 0 ? 1 : -1;
    const long long ady = std::llabs(dy);
    stepsWithin(y0, step, ady, area.top, area.bottom, first, end);
    for (long long i = first; i < end; ++i) {
      const long long x = x0 + nearestTieDown(static_cast<__int128>(i) * dx, ady);
      if (x < area.left || x >= area.right) continue;
      put(static_cast<int>(x), static_cast<int>(y0 + i * step), i);
    }
  }
}

void rasterLine(int x0, int y0, int x1, int y1, const PixelArea& area, const PixelSink& put) {
  rasterLine(x0, y0, x1, y1, area, [&put](int x, int y, long long) { put(x, y); });
}

void rasterFillRect(int left, int top, int right, int bottom, const PixelArea& area, const PixelSink& put) {
  for (int y = std::max(top, area.top); y < std::min(bottom, area.bottom); ++y)
    for (int x = std::max(left, area.left); x < std::min(right, area.right); ++x) put(x, y);
}

void rasterFillPolygon(const std::vector<POINT>& points, bool winding, const PixelArea& area,
                       const PixelSink& put) {
  if (points.size() < 3 || area.empty()) return;
  int minY = points[0].y, maxY = points[0].y;
  for (const POINT& p : points) {
    minY = std::min<int>(minY, p.y);
    maxY = std::max<int>(maxY, p.y);
  }
  minY = std::max(minY, area.top);
  maxY = std::min(maxY, area.bottom);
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
      const double from = std::max<double>(std::ceil(crossings[k].first), area.left);
      const double to = std::min<double>(std::ceil(crossings[k + 1].first), area.right);
      for (int x = static_cast<int>(from); x < to; ++x) put(x, y);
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
  // In doubles: a box as wide as the coordinate range has no int sum.
  const double l = left, t = top, r = right, b = bottom;
  return {(l + r - 1) / 2.0, (t + b - 1) / 2.0, (r - l - 1) / 2.0, (b - t - 1) / 2.0};
}

// [from, to] within [low, high).
std::pair<int, int> spanWithin(double from, double to, int low, int high) {
  return {static_cast<int>(std::max<double>(std::ceil(from), low)),
          static_cast<int>(std::min<double>(std::floor(to), high - 1.0))};
}

// The outline's pixels in the rows and columns of the area (a pixel found
// for a row of the area may lie left or right of it).
std::set<std::pair<int, int>> outlinePixels(int left, int top, int right, int bottom, const PixelArea& area) {
  std::set<std::pair<int, int>> out;
  const EllipseBox e = boxOf(left, top, right, bottom);
  if (e.a < 0 || e.b < 0 || area.empty()) return out;
  // Row by row and column by column, so steep and flat parts have no gaps.
  const auto [firstRow, lastRow] = spanWithin(e.cy - e.b, e.cy + e.b, area.top, area.bottom);
  for (int y = firstRow; y <= lastRow; ++y) {
    const double t = e.b > 0 ? (y - e.cy) / e.b : 0;
    const double half = e.a * std::sqrt(std::max(0.0, 1 - t * t));
    out.emplace(static_cast<int>(std::lround(e.cx - half)), y);
    out.emplace(static_cast<int>(std::lround(e.cx + half)), y);
  }
  const auto [firstColumn, lastColumn] = spanWithin(e.cx - e.a, e.cx + e.a, area.left, area.right);
  for (int x = firstColumn; x <= lastColumn; ++x) {
    const double t = e.a > 0 ? (x - e.cx) / e.a : 0;
    const double half = e.b * std::sqrt(std::max(0.0, 1 - t * t));
    out.emplace(x, static_cast<int>(std::lround(e.cy - half)));
    out.emplace(x, static_cast<int>(std::lround(e.cy + half)));
  }
  return out;
}

}  // namespace

void rasterEllipseOutline(int left, int top, int right, int bottom, const PixelArea& area,
                          const PixelSink& put) {
  for (const auto& [x, y] : outlinePixels(left, top, right, bottom, area)) put(x, y);
}

void rasterEllipseFill(int left, int top, int right, int bottom, const PixelArea& area,
                       const PixelSink& put) {
  const EllipseBox e = boxOf(left, top, right, bottom);
  if (e.a <= 0 || e.b <= 0 || area.empty()) return;
  const auto [firstRow, lastRow] = spanWithin(e.cy - e.b, e.cy + e.b, area.top, area.bottom);
  for (int y = firstRow; y <= lastRow; ++y) {
    const double t = (y - e.cy) / e.b;
    const double half = e.a * std::sqrt(std::max(0.0, 1 - t * t));
    const double from = std::max<double>(std::round(e.cx - half), area.left);
    const double to = std::min<double>(std::round(e.cx + half), area.right - 1.0);
    for (int x = static_cast<int>(from); x <= to; ++x) put(x, y);
  }
}

void rasterArc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4,
               const PixelArea& area, const PixelSink& put) {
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
  for (const auto& [x, y] : outlinePixels(left, top, right, bottom, area)) {
    double d = angleOf(x, y) - start;
    if (d < 0) d += kTwoPi;
    if (d <= sweep) put(x, y);
  }
}

}  // namespace ov::mfc
