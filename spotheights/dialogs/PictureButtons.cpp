/*
 * Paints four kinds of owner-drawn buttons that preview arrow heads, slope units and the placement
 * of arrow and slope text. Each DrawItem creates a Painter on the button's context, draws the
 * frame and then the contents over it, and leaves the clean-up to the Painter's destructor. The
 * two type buttons swap to inverse colours when selected. The two position buttons take their
 * offsets from setX and setY, which limit them so that DrawItem can use them directly.
 */
#include "spotheights/dialogs/PictureButtons.h"

#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/GdiObjects.h"

namespace {

// Flips red, green and blue and leaves the high byte alone, so applying it twice gives the
// original: red (255,0,0) becomes (0,255,255) and back.
COLORREF inverse(COLORREF color) { return color ^ 0x00FFFFFF; }

// One drawing on a button's context: everything it selects is put back and
// released when the drawing ends.
class Painter {
 public:
  explicit Painter(LPDRAWITEMSTRUCT item) : dc_(CDC::FromHandle(item->hDC)), rect_(item->rcItem) {
    saved_ = dc_->SaveDC();
  }
  // This body runs before the members are destroyed, so pens, brushes and font are no longer
  // selected when they are deleted. GDI does not properly delete an object that is still selected.
  ~Painter() { dc_->RestoreDC(saved_); }
  // A copy would restore the same saved state a second time.
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  CDC& dc() { return *dc_; }
  const CRect& rect() const { return rect_; }
  // Half the width, not the middle of the rectangle: the drawing code relies on the item starting
  // at (0, 0).
  int cx() const { return rect_.Width() / 2; }
  int cy() const { return rect_.Height() / 2; }

  // The whole item filled and framed with a 1-pixel border.
  void frame(COLORREF fill, COLORREF border) {
    dc_->FillSolidRect(&rect_, fill);
    CBrush brush(border);
    dc_->FrameRect(&rect_, &brush);
  }
  void line(COLORREF color, int x1, int y1, int x2, int y2) {
    usePen(PS_SOLID, color);
    dc_->MoveTo(x1, y1);
    dc_->LineTo(x2, y2);
  }
  // An open polyline through the points.
  void strokes(COLORREF color, std::initializer_list<POINT> points) {
    usePen(PS_SOLID, color);
    dc_->Polyline(points.begin(), static_cast<int>(points.size()));
  }
  void triangle(COLORREF color, POINT a, POINT b, POINT c) {
    usePen(PS_SOLID, color);
    useBrush(color);
    const POINT corners[] = {a, b, c};
    dc_->Polygon(corners, 3);
  }
  void dashedBox(COLORREF border, COLORREF fill, const CRect& box) {
    usePen(PS_DASH, border);
    useBrush(fill);
    dc_->Rectangle(&box);
  }
  // Text centred horizontally (and vertically on one line when asked).
  void text(const char* text, CRect box, COLORREF color, bool vcentre = false) {
    dc_->SetBkMode(TRANSPARENT);
    dc_->SetTextColor(color);
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    dc_->DrawText(text, -1, &box, DT_CENTER | (vcentre ? DT_VCENTER | DT_SINGLELINE : 0));
  }
  // Sets no colour, so the text takes whatever text colour the context has at that moment.
  void textInCurrentColour(const char* text, CRect box) {
    dc_->SetBkMode(TRANSPARENT);
    dc_->DrawText(text, -1, &box, DT_CENTER);
  }
  void useArial(int height) {
    font_.DeleteObject();
    font_.CreateFont(height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0x20, "Arial");
    dc_->SelectObject(&font_);
  }
  void useMarker(COLORREF fill, COLORREF border, POINT centre, int size) {
    usePen(PS_SOLID, border);
    useBrush(fill);
    // The square reaches half the size from the centre and the cross the full size: with size 8, 4
    // and 8 pixels.
    const int half = size / 2;
    dc_->Rectangle(centre.x - half, centre.y - half, centre.x + half, centre.y + half);
    line(border, centre.x, centre.y - size, centre.x, centre.y + size);
    line(border, centre.x - size, centre.y, centre.x + size, centre.y);
  }

 private:
  void usePen(int style, COLORREF color) {
    // Earlier pens are kept until the Painter ends, since one may still be selected. The
    // unique_ptr keeps each pen at its address when the vector grows. Width 1 is needed for the
    // dashed style.
    pens_.emplace_back(std::make_unique<CPen>(style, 1, color));
    dc_->SelectObject(pens_.back().get());
  }
  void useBrush(COLORREF color) {
    brushes_.emplace_back(std::make_unique<CBrush>(color));
    dc_->SelectObject(brushes_.back().get());
  }

  CDC* dc_;
  CRect rect_;
  int saved_ = 0;
  // Released after the context has its own objects back.
  std::vector<std::unique_ptr<CPen>> pens_;
  std::vector<std::unique_ptr<CBrush>> brushes_;
  CFont font_;
};

// The frame of a type button; a selected button is drawn inverted, its
// contents as well.
void typeFrame(Painter& p, COLORREF back, bool selected) {
  if (!selected) {
    p.frame(back, inverse(back));
    return;
  }
  p.frame(inverse(back), back);
  const CRect& r = p.rect();
  p.dashedBox(back, inverse(back), CRect(r.left + 3, r.top + 3, r.right - 3, r.bottom - 3));
}

// A negative value becomes a huge unsigned one and therefore also ends at the limit: limited(-1,
// 80) gives 80, just as limited(95, 80) does.
unsigned limited(int value, unsigned limit) {
  const unsigned v = static_cast<unsigned>(value);
  return v > limit ? limit : v;
}

// The two dimension tips and the "x" and "y" labels of a position picture.
void dimensionMarks(Painter& p, COLORREF line, int x, int y, int cx, int cy, int yLabelBottom) {
  // The upper tip points at the top of the vertical dimension line, the second one at the right
  // end of the horizontal line. Both match the stroke corners that the callers draw before.
  p.strokes(line, {{cx + x - 3, cy - y + 17}, {cx + x, cy - y + 10}, {cx + x + 3, cy - y + 18}});
  p.strokes(line, {{cx + x + 13, cy + 7}, {cx + x + 20, cy + 10}, {cx + x + 13, cy + 13}});
  // Puts the "y" label beside the middle of the vertical line: for y = 20 the line runs from cy -
  // 10 to cy + 10 and the label starts at cy - 5.
  const int half = static_cast<int>(static_cast<unsigned>(y) / 2);
  p.textInCurrentColour("x", CRect(cx + x + 5, cy + 11, cx + x + 15, cy + 30));
  p.textInCurrentColour("y", CRect(cx + x - 15, cy - half + 5, cx + x - 5, cy - half + yLabelBottom));
}

}  // namespace

void CCtlArrowtype::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  Painter p(drawItem);
  typeFrame(p, backColor, selected != 0);
  // Contents are inverted along with the frame, so they keep their contrast with the background.
  const auto colour = [this](COLORREF c) { return selected ? inverse(c) : c; };
  const int w = p.rect().Width(), h = p.rect().Height(), cx = p.cx();
  const COLORREF arrow = colour(arrowColor);
  p.line(colour(lineColor), 3, h - 5, w - 3, 20);
  if (selected)
    p.line(arrow, 16, h - 19, w - 18, 15);
  else
    p.line(arrow, 12, h - 18, w - 18, 15);
  p.text("2.5", CRect(cx - 9, 7, cx + 7, 19), arrow);
  // All heads have their tip at (12, h - 18), measured from the bottom so that it follows the
  // button's height. Type 0 is filled, 1 open, 2 has the upper stroke only; other values draw no
  // head.
  switch (headType) {
    case 0:
      p.triangle(arrow, {12, h - 18}, {23, h - 26}, {27, h - 19});
      break;
    case 1:
      p.strokes(arrow, {{23, h - 26}, {12, h - 18}, {27, h - 19}});
      break;
    case 2:
      p.strokes(arrow, {{23, h - 26}, {12, h - 18}});
      break;
    default:
      break;
  }
}

void CCtlSlopeType::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  Painter p(drawItem);
  typeFrame(p, backColor, selected != 0);
  const auto colour = [this](COLORREF c) { return selected ? inverse(c) : c; };
  static const char* const units[] = {"%", "\u2030", "1:n", "n:1"};
  p.useArial(35);
  // A unit outside 0 to 3 leaves the button with its frame only, and the check also guards the
  // array access.
  if (unitType >= 0 && unitType <= 3) p.text(units[unitType], p.rect(), colour(textColor), true);
}

// Only stores the value; the picture shows it at the next DrawItem.
void CCtlArrowPos::setX(int x) { posX = limited(x, 80); }
void CCtlArrowPos::setY(int y) { posY = limited(y, 33); }

void CCtlArrowPos::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  Painter p(drawItem);
  p.frame(backColor, lineColor);
  const int w = p.rect().Width(), cx = p.cx(), cy = p.cy();
  const int x = static_cast<int>(posX), y = static_cast<int>(posY);
  p.useMarker(backColor, lineColor, {25, cy + 10}, markerSize);
  p.useMarker(backColor, lineColor, {w - 25, cy + 10}, markerSize);
  p.line(lineColor, 25, cy + 10, w - 25, cy + 10);
  // The arrow lies y pixels above the base line at cy + 10 and is 120 pixels long, centred x
  // pixels right of the middle. For y = 20 it is drawn at cy - 10.
  p.line(arrowColor, cx + x - 60, cy + 10 - y, cx + x + 60, cy + 10 - y);
  p.triangle(arrowColor, {cx + x + 35, cy - y + 5}, {cx + x + 60, cy - y + 10}, {cx + x + 35, cy - y + 15});
  p.strokes(lineColor, {{cx + x, cy + 10 - y}, {cx + x, cy + 10}, {cx + x + 20, cy + 10}});
  // The upper tip's longer leg ends at cy - y + 18. From y = 8 on that is at or above the base
  // line at cy + 10; with y = 7 it would cross it by one pixel.
  if (y > 7) dimensionMarks(p, lineColor, x, y, cx, cy, 25);
}

void CCtlSlopePos::setX(int x) { posX = limited(x, 55); }
void CCtlSlopePos::setY(int y) { posY = limited(y, 24); }

void CCtlSlopePos::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  Painter p(drawItem);
  p.frame(backColor, lineColor);
  const int cx = p.cx(), cy = p.cy();
  const int x = static_cast<int>(posX), y = static_cast<int>(posY);
  // Here the arrow stays fixed on the base line and the text moves instead.
  p.line(arrowColor, cx - 100, cy + 10, cx + 100, cy + 10);
  p.triangle(arrowColor, {cx + 75, cy + 5}, {cx + 100, cy + 10}, {cx + 75, cy + 15});
  p.useArial(16);
  // The box ends at cy - y + 10, so with y = 0 the text stands directly on the arrow line.
  p.textInCurrentColour("2.5%", CRect(cx + x - 15, cy - y - 5, cx + x + 15, cy - y + 10));
  // dimensionMarks sets no text colour itself, so its "x" and "y" labels take this one.
  p.dc().SetTextColor(textColor);
  p.strokes(lineColor, {{cx + x, cy - y + 10}, {cx + x, cy + 10}, {cx + x + 20, cy + 10}});
  if (y > 7) dimensionMarks(p, lineColor, x, y, cx, cy, 27);
}
