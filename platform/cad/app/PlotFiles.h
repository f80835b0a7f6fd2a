// The files the host's plot devices write: raster images (PNG, JPEG, TIFF)
// from an RGB canvas, and Encapsulated PostScript from strokes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ov::plot {

// An RGB image, white at first; row 0 is the top.
class Canvas {
 public:
  Canvas(int width, int height);
  // A picture made elsewhere: width * height * 3 bytes, row 0 on top.
  Canvas(int width, int height, std::vector<std::uint8_t> rgb);
  int width() const { return width_; }
  int height() const { return height_; }
  // A one-pixel line; what lies outside the canvas is left out.
  void line(double x0, double y0, double x1, double y1, std::uint32_t rgb);
  std::uint32_t pixel(int x, int y) const;
  const std::vector<std::uint8_t>& bytes() const { return rgb_; }

 private:
  void set(int x, int y, std::uint32_t rgb);
  int width_, height_;
  std::vector<std::uint8_t> rgb_;
};

// Each writes the whole file; false when it cannot be written.
bool writePng(const Canvas& canvas, const std::string& path);
bool writeJpeg(const Canvas& canvas, const std::string& path);
bool writeTiff(const Canvas& canvas, const std::string& path);

// A polyline in PostScript points (origin lower left) with its colour.
struct Stroke {
  std::vector<std::pair<double, double>> points;
  std::uint32_t rgb = 0;
};
bool writeEps(const std::vector<Stroke>& strokes, double widthPoints, double heightPoints,
              const std::string& path);

}  // namespace ov::plot
