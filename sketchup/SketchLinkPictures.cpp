/*
 * Paints the module's small pictures pixel by pixel and registers them under the resource ids by
 * which the dialogs load them. Each painter is a function from a pixel position to a colour, which
 * picture calls for the whole 16 by 16 grid. Registration has to come before the first load of an
 * icon.
 */
#include "sketchup/SketchLinkPictures.h"

#include <cmath>
#include <functional>

#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Resources.h"

namespace skl {

namespace {

using ov::mfc::ResourceImage;

// Returned by the icon painters for pixels outside their shape.
constexpr COLORREF kClear = RGB(255, 0, 255);

// A 16 by 16 picture whose pixels the function paints.
ResourceImage picture(const std::function<COLORREF(int x, int y)>& paint) {
  // Pixels are stored row by row from y = 0, so (x, y) lands at index y * 16 + x.
  ResourceImage image{16, 16, {}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) image.pixels.push_back(paint(x, y));
  return image;
}

bool inCircle(int x, int y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) <= r; }

}  // namespace

void registerSketchLinkPictures(HINSTANCE module) {
  // Nothing selected: a yellow warning disc with a dark mark.
  ov::mfc::setIconResource(12011, picture([](int x, int y) {
                             // The centre 7.5 lies between pixels 7 and 8, which keeps the disc
                             // symmetric. Pixel (0, 7) is about 7.52 away and stays outside, so
                             // the disc spans columns 1 to 14.
                             if (!inCircle(x, y, 7.5, 7.5, 7.5)) return kClear;
                             // Leaving out row 10 splits the mark into a stroke (rows 3 to 9) and
                             // a dot (rows 11 and 12).
                             return (x == 7 || x == 8) && (y >= 3 && y <= 12 && y != 10) ? RGB(0, 0, 0)
                                                                                         : RGB(255, 210, 0);
                           }),
                           module);
  // The exchange: two arrows between a drawing sheet and a box.
  ov::mfc::setIconResource(12017, picture([](int x, int y) {
                             if (x < 7 && y > 2 && y < 13) return RGB(255, 255, 255);
                             if (x > 8 && y > 4 && y < 12) return RGB(200, 80, 40);
                             // The first match wins: columns 6 and 9 already belong to the sheet
                             // and the box, so the bar shows only in columns 7 and 8.
                             if ((y == 7 || y == 8) && x >= 6 && x <= 9) return RGB(0, 0, 160);
                             return kClear;
                           }),
                           module);
  // SketchUp's path: a folder.
  ov::mfc::setIconResource(12021, picture([](int x, int y) {
                             if (y >= 5 && y <= 13 && x >= 1 && x <= 14) return RGB(230, 190, 80);
                             // The tab, one row above the folder's body and only six pixels wide.
                             if (y == 4 && x >= 1 && x <= 6) return RGB(230, 190, 80);
                             return kClear;
                           }),
                           module);
  // The shortcut: a key cap.
  ov::mfc::setIconResource(12025, picture([](int x, int y) {
                             if (x >= 2 && x <= 13 && y >= 3 && y <= 12)
                               return (x == 2 || x == 13 || y == 3 || y == 12) ? RGB(64, 64, 64)
                                                                               : RGB(235, 235, 235);
                             return kClear;
                           }),
                           module);
  // Pick objects: an arrow cursor.
  ov::mfc::setNamedBitmapResource("SELECT_OBJECTS", picture([](int x, int y) {
                                    // Row y is filled from column 3 to y + 1, capped at 10: row 2
                                    // has one pixel, row 9 has eight, and rows 10 to 12 stay that
                                    // wide.
                                    const bool arrow =
                                        x >= 3 && y >= 2 && x - 3 <= (y - 2) && y <= 12 && x <= 10;
                                    return arrow ? RGB(0, 0, 0) : RGB(192, 192, 192);
                                  }),
                                  module);
}

}  // namespace skl
