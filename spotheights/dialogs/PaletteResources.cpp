/*
 * Draws the palette's pictures pixel by pixel, describes its menu and tool bar in code, and
 * registers them all under their resource ids. The picture functions each draw on a Picture and
 * hand over its image with take; registerPaletteResources passes the results to the resource
 * store. It has to run before a CPaletteDlg is constructed, since the constructor already loads
 * the icon and OnInitDialog loads the rest.
 */
#include "spotheights/dialogs/PaletteResources.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/mfc/ControlBars.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/Resources.h"

namespace {

constexpr COLORREF kGrey = RGB(192, 192, 192);  // the transparent colour of the images
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 160);
constexpr COLORREF kBrown = RGB(128, 64, 0);

// A small canvas for the pictures: lines and filled boxes.
class Picture {
 public:
  // Pixels are stored row by row and start in the transparent colour, so whatever is not drawn
  // stays see-through where that colour is masked.
  Picture(int width, int height) {
    image_.width = width;
    image_.height = height;
    image_.pixels.assign(static_cast<std::size_t>(width * height), kGrey);
  }
  void dot(int x, int y, COLORREF c) {
    // Points outside the picture are dropped, so the shapes need no clipping of their own.
    if (x >= 0 && y >= 0 && x < image_.width && y < image_.height)
      image_.pixels[static_cast<std::size_t>(y * image_.width + x)] = c;
  }
  // Bresenham's algorithm with both end points drawn; dy is negative on purpose. Both tests must
  // use the same doubled error, taken before either update. From (1,12) to (6,6), dx is 5, dy is
  // -6 and the error starts at -1: three diagonal steps reach (4,9), then twice is -8, below dy,
  // and only y moves, to (4,8).
  void line(int x0, int y0, int x1, int y1, COLORREF c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    for (int error = dx + dy;;) {
      dot(x0, y0, c);
      if (x0 == x1 && y0 == y1) return;
      const int twice = 2 * error;
      if (twice >= dy) error += dy, x0 += sx;
      if (twice <= dx) error += dx, y0 += sy;
    }
  }
  // Both corners are included, and x0 and y0 must not exceed x1 and y1, or nothing is drawn.
  void box(int x0, int y0, int x1, int y1, COLORREF c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) dot(x, y, c);
  }
  void frame(int x0, int y0, int x1, int y1, COLORREF c) {
    line(x0, y0, x1, y0, c);
    line(x1, y0, x1, y1, c);
    line(x1, y1, x0, y1, c);
    line(x0, y1, x0, y0, c);
  }
  // Moves the image out, so it must be the last call on a Picture.
  ov::mfc::ResourceImage take() { return std::move(image_); }

 private:
  ov::mfc::ResourceImage image_;
};

// Points joined by lines, at a cell's left edge.
void joinedPoints(Picture& p, int x) {
  p.line(x + 1, 12, x + 6, 6, kBlack);
  p.line(x + 6, 6, x + 11, 10, kBlack);
  // Each point gets a 3 x 3 marker centred on it; the first covers columns 0 to 2, just inside the
  // cell.
  for (const auto& [px, py] : {std::pair{1, 12}, std::pair{6, 6}, std::pair{11, 10}})
    p.box(x + px - 1, py - 1, x + px + 1, py + 1, kBlue);
}

// Six 16 x 16 images side by side, one per page.
ov::mfc::ResourceImage tabImages() {
  // Cells start at x = 0, 16, 32, 48, 64 and 80, in the order of the Page enum. Clipping works at
  // the edge of the strip only, so a shape must keep within its own 16 columns.
  Picture p(96, 16);
  joinedPoints(p, 0);  // create: with a pencil
  p.line(12, 1, 15, 4, kBrown);
  p.line(11, 2, 14, 5, kBrown);
  joinedPoints(p, 16);  // edit: with a red marker
  p.box(16 + 11, 1, 16 + 14, 4, kRed);
  p.frame(32 + 1, 2, 32 + 14, 13, kBlack);  // main point data: a table
  for (int y : {5, 8, 11}) p.line(32 + 1, y, 32 + 14, y, kBlack);
  p.line(32 + 6, 2, 32 + 6, 13, kBlack);
  p.frame(48 + 2, 2, 48 + 9, 9, kBlack);  // observe limits: a magnifying glass
  p.line(48 + 9, 9, 48 + 14, 14, kBrown);
  p.line(64 + 2, 2, 64 + 13, 13, kRed);  // delete: a cross
  p.line(64 + 13, 2, 64 + 2, 13, kRed);
  p.line(80 + 2, 13, 80 + 10, 5, kBlack);  // setup: tools
  p.box(80 + 9, 2, 80 + 13, 6, kBlack);
  p.line(80 + 3, 3, 80 + 13, 13, kBrown);
  return p.take();
}

// The tool bar's two images: a tab with a picture, a tab with a T.
ov::mfc::ResourceImage toolBarImages() {
  // Two cells of 16 x 15, the size given to the tool bar in registerPaletteResources.
  Picture p(32, 15);
  for (int x : {0, 16}) {
    p.frame(x + 1, 3, x + 14, 13, kBlack);
    p.line(x + 1, 3, x + 4, 1, kBlack);
    p.line(x + 4, 1, x + 8, 1, kBlack);
    p.line(x + 8, 1, x + 9, 3, kBlack);
  }
  p.box(4, 6, 11, 11, kBlue);
  p.line(16 + 4, 6, 16 + 11, 6, kBlack);
  p.line(16 + 7, 6, 16 + 7, 11, kBlack);
  return p.take();
}

ov::mfc::ResourceImage bigIcon() {
  Picture p(32, 32);
  // White covers the whole canvas first, so none of the grey background remains in the icon.
  p.box(0, 0, 31, 31, RGB(255, 255, 255));
  p.line(2, 26, 14, 10, kBlack);
  p.line(14, 10, 29, 20, kBlack);
  for (const auto& [x, y] : {std::pair{2, 26}, std::pair{14, 10}, std::pair{29, 20}})
    p.box(x - 2, y - 2, x + 2, y + 2, kBlue);
  return p.take();
}

// CPaletteDlg relabels these entries by position, so a change of order here needs the same change
// in its OnInitDialog.
std::vector<ov::mfc::MenuTemplateItem> paletteMenu() {
  using Item = ov::mfc::MenuTemplateItem;
  const auto command = [](const char* text, UINT id) { return Item{text, id, MF_STRING, {}}; };
  const auto popup = [](const char* text, std::vector<Item> items) {
    return Item{text, 0, MF_POPUP, std::move(items)};
  };
  return {popup("&File",
                {command("&Load settings", kCmdLoadSettings), command("&Save settings", kCmdSaveSettings)}),
          popup("&View", {command("&Toolbar", kCmdViewToolbar)}),
          popup("?", {command("&Help", kCmdHelp), command("&About", kCmdAbout)})};
}

}  // namespace

void registerPaletteResources(HINSTANCE module) {
  ov::mfc::setBitmapResource(kPaletteTabImages, tabImages(), module);
  // The bitmap and the button description below share one id, because LoadToolBar looks up both
  // under it.
  ov::mfc::setBitmapResource(kPaletteToolBar, toolBarImages(), module);
  ov::mfc::setIconResource(kPaletteIcon, bigIcon(), module);
  ov::mfc::setMenuResource(kPaletteMenu, paletteMenu(), module);
  ov::mfc::ToolBarResource bar;
  bar.imageWidth = 16;
  bar.imageHeight = 15;
  // The commands pair with the images by position: the tab with a picture, then the tab with a T.
  bar.commands = {kCmdTabsWithIcons, kCmdTabsTextOnly};
  ov::mfc::setToolBarResource(kPaletteToolBar, std::move(bar), module);
}
