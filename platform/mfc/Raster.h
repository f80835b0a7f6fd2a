// Pixels: a 32-bit surface (one COLORREF per pixel, rows top-down) and the
// drawing primitives of the device context in device pixels.
//
// Lines follow the platform's documented rule for one-pixel lines: one pixel
// per column (x-major) or row (y-major), the pixel nearest to the ideal line,
// a tie going to the smaller coordinate; the first pixel is drawn, the last
// one is not. Areas (rectangles, polygons) cover the pixels whose positions
// lie inside, a pixel on a left or top edge belonging to the area and one on
// a right or bottom edge not. Ellipses and arcs are drawn close to, but not
// pixel for pixel as, the platform does.
#pragma once

#include <functional>
#include <vector>

#include "platform/win/WinTypes.h"

namespace ov::mfc {

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, COLORREF fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Black outside the surface.
  COLORREF pixel(int x, int y) const { return contains(x, y) ? pixels_[index(x, y)] : 0; }
  void setPixel(int x, int y, COLORREF c) {
    if (contains(x, y)) pixels_[index(x, y)] = c;
  }
  void fill(COLORREF c);
  void resize(int width, int height, COLORREF fill = 0);
  const std::vector<COLORREF>& pixels() const { return pixels_; }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }
  int width_ = 0;
  int height_ = 0;
  std::vector<COLORREF> pixels_;
};

// Where a primitive puts a pixel (the device context applies its raster
// operation, brush pattern and clipping there).
using PixelSink = std::function<void(int x, int y)>;

// The pixels a primitive may touch, [left, right) x [top, bottom): the
// device's (its surface clipped by the clip rectangle). Every primitive
// walks only the part of its shape inside, so a shape far larger than the
// device (coordinates of millions of pixels) costs no more than the device.
struct PixelArea {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
};

// Each primitive puts the pixels of its shape that lie in area.
// The pixels of a one-pixel line from (x0, y0) to (x1, y1), the end
// excluded; put also gets the pixel's index along the line (0 at the start),
// so a dash pattern keeps its phase where the line is clipped.
void rasterLine(int x0, int y0, int x1, int y1, const PixelArea& area,
                const std::function<void(int x, int y, long long index)>& put);
void rasterLine(int x0, int y0, int x1, int y1, const PixelArea& area, const PixelSink& put);
// Every pixel of [left, right) x [top, bottom), row by row.
void rasterFillRect(int left, int top, int right, int bottom, const PixelArea& area, const PixelSink& put);
// The pixels inside a polygon (alternate or winding rule), row by row.
void rasterFillPolygon(const std::vector<POINT>& points, bool winding, const PixelArea& area,
                       const PixelSink& put);
// The outline and the inside of the ellipse in the box [left, right) x [top, bottom).
void rasterEllipseOutline(int left, int top, int right, int bottom, const PixelArea& area,
                          const PixelSink& put);
void rasterEllipseFill(int left, int top, int right, int bottom, const PixelArea& area, const PixelSink& put);
// The outline pixels of the ellipse counter-clockwise (as seen on the
// screen) from the ray through (x3, y3) to the ray through (x4, y4).
void rasterArc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4,
               const PixelArea& area, const PixelSink& put);

}  // namespace ov::mfc
