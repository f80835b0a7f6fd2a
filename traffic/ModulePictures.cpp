/*
 * Paints the dialogs' bitmaps and icon pixel by pixel at run time. Each drawing function fills a
 * Canvas of fixed size with a background colour, lays shapes over it and hands the pixels out with
 * take(). Later shapes overwrite earlier ones, so the order of the calls decides what stays
 * visible. modulePicture() maps an id to its drawing function and draws afresh on each call;
 * registerModulePictures() passes the results to the resource layer.
 */
#include "traffic/ModulePictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/win/WinTypes.h"

namespace trf {

namespace {

// Background of the button pictures and the icon. None of their shapes uses it, so a pixel of this
// colour there is background.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);
constexpr COLORREF kAsphalt = RGB(128, 128, 128);
constexpr COLORREF kVerge = RGB(190, 220, 170);
constexpr COLORREF kYellow = RGB(230, 200, 0);

// A picture being drawn: pixels top-down, x to the right.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF background) {
    image_.width = width;
    image_.height = height;
    // The cast makes the product a std::size_t, so it is not computed in int.
    image_.pixels.assign(static_cast<std::size_t>(width) * height, background);
  }
  void pixel(int x, int y, COLORREF c) {
    // The shapes write through this method, so they may run over the edge. The magnifier's handle
    // ends at (14, 14) with a pen two wide; its row 15 is dropped because the picture has rows 0
    // to 14.
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    image_.pixels[static_cast<std::size_t>(y) * image_.width + x] = c;
  }
  // Both corners are included: rect(6, 8, 9, 13) fills 4 by 6 pixels. Corners in reverse order
  // draw nothing.
  void rect(int x0, int y0, int x1, int y1, COLORREF c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) pixel(x, y, c);
  }
  // A line of the given width (square pen).
  void line(double x0, double y0, double x1, double y1, COLORREF c, int width = 1) {
    // One step more than the longer extent keeps neighbouring points less than a pixel apart, so
    // the line has no gaps. It also keeps steps at 1 or more when both ends coincide, which the
    // division below needs.
    const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
      const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
      // Width 1 gives the point itself, width 3 one pixel on each side. An even width leans right
      // and down: width 2 covers x to x + 1 and y to y + 1.
      rect(x - (width - 1) / 2, y - (width - 1) / 2, x + width / 2, y + width / 2, c);
    }
  }
  // Every pixel whose centre lies between the radii r0 and r1 of the centre.
  void ring(double cx, double cy, double r0, double r1, COLORREF c) {
    // The casts cut off fractions, so the box is searched one pixel wider on each side. With r0 =
    // 0 the ring becomes a filled disc.
    for (int y = static_cast<int>(cy - r1) - 1; y <= cy + r1 + 1; ++y)
      for (int x = static_cast<int>(cx - r1) - 1; x <= cx + r1 + 1; ++x) {
        const double d = std::hypot(x - cx, y - cy);
        if (d >= r0 && d <= r1) pixel(x, y, c);
      }
  }
  // A filled polygon (even-odd rule on pixel centres).
  void polygon(const std::vector<std::pair<double, double>>& p, COLORREF c) {
    for (int y = 0; y < image_.height; ++y)
      for (int x = 0; x < image_.width; ++x) {
        bool inside = false;
        // j trails i by one corner and starts at the last, so the closing edge is included and the
        // first corner need not be repeated.
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
          const auto [xi, yi] = p[i];
          const auto [xj, yj] = p[j];
          // An edge counts when exactly one end lies below the pixel's row, so horizontal edges
          // are skipped and the division never meets zero. Each crossing to the right flips the
          // state. For the triangle (8,1), (14,8), (2,8) and pixel (8,4) the sides cross at x =
          // 10.57 and 5.43; only the first lies to the right, so the pixel is inside.
          if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        if (inside) pixel(x, y, c);
      }
  }
  // Hatch lines at 45 degrees inside a polygon.
  void hatch(const std::vector<std::pair<double, double>>& p, COLORREF c, int spacing) {
    // The polygon is first painted white on a black canvas of the same size, so that one index
    // serves both pictures and only pixels inside it take the hatch. The spacing must not be 0, as
    // it divides below.
    Canvas mask(image_.width, image_.height, kBlack);
    mask.polygon(p, kWhite);
    for (int y = 0; y < image_.height; ++y)
      for (int x = 0; x < image_.width; ++x)
        if ((x + y) % spacing == 0 &&
            mask.image_.pixels[static_cast<std::size_t>(y) * image_.width + x] == kWhite)
          pixel(x, y, c);
  }
  void arc(double cx, double cy, double r, double from, double to, COLORREF c, int width = 1) {
    // About one chord per pixel of arc length, but at least 8: radius 35 over a third of pi gives
    // 36 chords.
    const int steps = std::max(8, static_cast<int>(r * std::fabs(to - from)));
    for (int i = 0; i < steps; ++i) {
      const double a = from + (to - from) * i / steps, b = from + (to - from) * (i + 1) / steps;
      // The sine is subtracted because y grows downwards, so that growing angles turn
      // counter-clockwise on the picture.
      line(cx + r * std::cos(a), cy - r * std::sin(a), cx + r * std::cos(b), cy - r * std::sin(b), c, width);
    }
  }
  // A picture drawn on another canvas placed at (x, y).
  void paste(const Canvas& other, int x0, int y0) {
    // Background pixels are copied too, so the pasted picture replaces whatever lay beneath it.
    for (int y = 0; y < other.image_.height; ++y)
      for (int x = 0; x < other.image_.width; ++x)
        pixel(x0 + x, y0 + y, other.image_.pixels[static_cast<std::size_t>(y) * other.image_.width + x]);
  }
  // Moves the pixels out, so it must be the last call on a canvas.
  ov::mfc::ResourceImage take() { return std::move(image_); }

 private:
  ov::mfc::ResourceImage image_;
};

// One 16 x 15 button picture on magenta.
Canvas buttonPicture(int which) {
  Canvas c(16, 15, kMagenta);
  switch (which) {
    case kPickPoint:  // an arrow pointing at a cross
      c.line(11, 3, 11, 9, kRed);
      c.line(8, 6, 14, 6, kRed);
      c.line(1, 13, 9, 5, kBlack, 2);
      c.line(9, 5, 5, 5, kBlack, 2);
      c.line(9, 5, 9, 9, kBlack, 2);
      break;
    case kLayers:  // three sheets
      // Each sheet sits four rows below the one before. They fill rows 3 to 6, 7 to 10 and 11 to
      // 14, touching without overlap and ending on the bottom row.
      for (int i = 0; i < 3; ++i)
        c.polygon({{4, 3.0 + 4 * i}, {15, 3.0 + 4 * i}, {12, 7.0 + 4 * i}, {1, 7.0 + 4 * i}}, i == 0 ? kYellow
                                                                                              : i == 1
                                                                                                  ? kGreen
                                                                                                  : kBlue);
      break;
    case kUndefined:
      // The centre lies between columns 7 and 8, which makes the disc symmetric over columns 2 to
      // 13.
      c.ring(7.5, 7, 0, 6, kRed);
      break;
    case kDefined:  // a tick
      c.line(2, 7, 6, 11, kGreen, 2);
      c.line(6, 11, 14, 2, kGreen, 2);
      break;
    case kTextHeight:  // a T beside a vertical arrow
      c.line(1, 2, 9, 2, kBlack, 2);
      c.line(5, 2, 5, 13, kBlack, 2);
      c.line(13, 1, 13, 13, kBlue);
      c.line(13, 1, 11, 4, kBlue);
      c.line(13, 1, 15, 4, kBlue);
      c.line(13, 13, 11, 10, kBlue);
      c.line(13, 13, 15, 10, kBlue);
      break;
    case kSelectObject:  // an arrow at a box
      c.line(8, 1, 15, 1, kBlue);
      c.line(15, 1, 15, 8, kBlue);
      c.line(8, 8, 15, 8, kBlue);
      c.line(8, 1, 8, 8, kBlue);
      c.line(1, 14, 9, 6, kBlack, 2);
      c.line(9, 6, 5, 6, kBlack, 2);
      c.line(9, 6, 9, 10, kBlack, 2);
      break;
    case kArrowUp:
      c.polygon({{8, 1}, {14, 8}, {2, 8}}, kBlack);
      // The polygon test leaves out the head's base row 8, so the shaft starts exactly there.
      c.rect(6, 8, 9, 13, kBlack);
      break;
    case kArrowDown:
      c.polygon({{8, 14}, {14, 7}, {2, 7}}, kBlack);
      c.rect(6, 1, 9, 7, kBlack);
      break;
    case kDirection:  // arrows both ways
      c.line(1, 7, 14, 7, kBlack, 2);
      c.polygon({{15, 7}, {10, 2}, {10, 12}}, kBlack);
      // Painted after the shaft, so the red head covers the shaft's left end.
      c.polygon({{0, 7}, {5, 2}, {5, 12}}, kRed);
      break;
    case kZoom:  // a magnifier
      c.ring(6, 6, 3, 5, kBlack);
      c.line(10, 10, 14, 14, kBlack, 2);
      break;
    // A number without a picture leaves the tile plain magenta.
    default:
      break;
  }
  return c;
}

ov::mfc::ResourceImage buttonStrip(int count) {
  Canvas strip(16 * count, 15, kMagenta);
  // Picture i starts at x = 16 * i, so the order of StripPicture is the order in the strip:
  // kSelectObject (5) starts at 80.
  for (int i = 0; i < count; ++i) strip.paste(buttonPicture(i), 16 * i, 0);
  return strip.take();
}

// A road sign: a white triangle with a red border, for the dialogs' icon.
ov::mfc::ResourceImage dialogIcon() {
  Canvas c(32, 32, kMagenta);
  c.polygon({{16, 2}, {30, 29}, {2, 29}}, kRed);
  // The smaller white triangle covers the middle of the red one; what remains is the border.
  c.polygon({{16, 8}, {25, 26}, {7, 26}}, kWhite);
  c.rect(15, 12, 17, 23, kBlack);
  return c.take();
}

ov::mfc::ResourceImage roundAbout() {
  Canvas c(220, 200, kVerge);
  // The discs are painted from the largest to the smallest, so each shows only as the band the
  // next one leaves. The last ring starts at 89, inside the asphalt's radius of 90, so no verge
  // shows between them.
  c.ring(110, 100, 0, 90, kAsphalt);
  c.ring(110, 100, 60, 61, kWhite);
  c.ring(110, 100, 0, 45, RGB(200, 200, 200));
  c.ring(110, 100, 0, 35, kGreen);
  c.ring(110, 100, 89, 96, RGB(200, 120, 100));
  return c.take();
}

ov::mfc::ResourceImage connection() {
  Canvas c(400, 310, kVerge);
  c.ring(200, 110, 0, 100, kAsphalt);
  c.ring(200, 110, 0, 45, kGreen);
  // Starts at row 200, above the circle's lowest row 210, so road and circle join without a gap.
  c.rect(160, 200, 240, 309, kAsphalt);
  c.polygon({{160, 200}, {125, 190}, {160, 240}}, kAsphalt);
  c.polygon({{240, 200}, {275, 190}, {240, 240}}, kAsphalt);
  c.line(160, 240, 160, 309, kBlack, 2);  // LR
  c.line(240, 240, 240, 309, kBlack, 2);  // RR
  // Starts at (160, 240), the upper end of the left edge line, and bends up and away to about
  // (142.5, 209.7). The next arc mirrors it about x = 200.
  c.arc(125, 240, 35, 0, std::numbers::pi / 3, kRed, 2);
  c.arc(275, 240, 35, 2 * std::numbers::pi / 3, std::numbers::pi, kRed, 2);
  return c.take();
}

ov::mfc::ResourceImage junction() {
  Canvas c(365, 208, kVerge);
  c.rect(0, 50, 364, 120, kAsphalt);
  // Dashes of 13 pixels with gaps of 11; the last, at x = 360, is cut off at the picture's edge.
  for (int x = 0; x < 365; x += 24) c.rect(x, 84, x + 12, 86, kWhite);
  c.rect(155, 120, 210, 207, kAsphalt);
  c.line(155, 121, 210, 121, kRed, 2);
  // Both hatched triangles share the corner (182, 140).
  const std::vector<std::pair<double, double>> approach = {{20, 103}, {182, 190}, {182, 140}};
  const std::vector<std::pair<double, double>> arrival = {{345, 67}, {182, 67}, {182, 140}};
  c.hatch(approach, kBlue, 5);
  c.hatch(arrival, RGB(200, 0, 150), 5);
  // The cars come after the hatching so that its lines do not cross them.
  c.rect(40, 96, 70, 110, kBlue);     // left car heading right
  c.rect(295, 60, 325, 74, kBlue);    // right car heading left
  c.rect(175, 160, 189, 190, kBlue);  // side-street car heading up
  return c.take();
}

ov::mfc::ResourceImage busBay() {
  Canvas c(550, 185, kVerge);
  c.rect(0, 0, 549, 80, kAsphalt);
  c.polygon({{60, 80}, {160, 150}, {380, 150}, {480, 80}}, kAsphalt);
  c.line(0, 80, 60, 80, kBlack, 2);
  c.line(60, 80, 160, 150, kBlack, 2);
  c.line(160, 150, 380, 150, kBlack, 2);
  c.line(380, 150, 480, 80, kBlack, 2);
  c.line(480, 80, 549, 80, kBlack, 2);
  // These lines repeat the x positions of the bay's outline above (60, 160, 380, 480), and the
  // upright one its depth from 80 to 150. Move them together with the outline.
  c.line(60, 170, 160, 170, kBlue);   // a
  c.line(160, 170, 380, 170, kRed);   // l
  c.line(380, 170, 480, 170, kBlue);  // b
  c.line(510, 80, 510, 150, kRed);    // t
  return c.take();
}

// Two road edges meeting at a corner, rounded by one, two or three arcs.
ov::mfc::ResourceImage curveKind(int arcs) {
  Canvas c(324, 193, kWhite);
  c.line(40, 20, 40, 170, kBlack, 2);
  c.line(40, 170, 300, 170, kBlack, 2);
  const COLORREF colours[3] = {kRed, kBlue, kGreen};
  // The quarter circle is shared equally: 90, 45 or 30 degrees for each arc. arcs must be 1 to 3,
  // since it divides here and there are three colours.
  const double span = std::numbers::pi / 2 / arcs;
  // The second arc has radius 110 instead of 120, which sets it off from its neighbours. A single
  // arc runs from (40, 50) on the upright edge to (160, 170) on the level one.
  for (int i = 0; i < arcs; ++i)
    c.arc(160, 50, 120 - 10 * (i == 1), std::numbers::pi + span * i, std::numbers::pi + span * (i + 1),
          colours[i], 3);
  return c.take();
}

}  // namespace

ov::mfc::ResourceImage modulePicture(UINT id) {
  switch (id) {
    case kDialogIcon:
      return dialogIcon();
    case kButtonStrip:
      // The counts follow StripPicture: ten takes in kZoom, while six ends with kSelectObject.
      return buttonStrip(10);
    case kSmallButtonStrip:
      return buttonStrip(6);
    case kBusBayPicture:
      return busBay();
    case kJunctionPicture:
      return junction();
    case kCircularArcPicture:
      return curveKind(1);
    case kTwoCentrePicture:
      return curveKind(2);
    case kThreeCentrePicture:
      return curveKind(3);
    case kConnectionPicture:
      return connection();
    case kRoundAboutPicture:
      return roundAbout();
    default:
      return {};
  }
}

void registerModulePictures(HINSTANCE module) {
  ov::mfc::setIconResource(kDialogIcon, modulePicture(kDialogIcon), module);
  // A new picture needs its id here and a case in modulePicture(); without the case an empty image
  // would be registered.
  for (UINT id : {kButtonStrip, kSmallButtonStrip, kBusBayPicture, kJunctionPicture, kCircularArcPicture,
                  kTwoCentrePicture, kThreeCentrePicture, kConnectionPicture, kRoundAboutPicture})
    ov::mfc::setBitmapResource(id, modulePicture(id), module);
}

}  // namespace trf
