#include "platform/mfc/DeviceContext.h"

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <set>
#include <vector>

#include "platform/mfc/Button.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Paint.h"
#include "platform/mfc/Raster.h"
#include "platform/mfc/tests/MfcTestSupport.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr COLORREF kBackground = RGB(0, 128, 0);

// A memory context on a fresh bitmap filled with the background colour.
class Canvas {
 public:
  Canvas(int width, int height) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, kBackground);
    dc.ClearCalls();
  }
  // The pixels of one colour.
  Pixels pixelsOf(COLORREF color) const {
    Pixels out;
    const ov::mfc::Surface* s = ov::mfc::bitmapSurface(bitmap);
    for (int y = 0; y < s->height(); ++y)
      for (int x = 0; x < s->width(); ++x)
        if (s->pixel(x, y) == color) out.emplace(x, y);
    return out;
  }
  CDC dc;
  CBitmap bitmap;
};

using GdiTest = MfcTest;

TEST_F(GdiTest, LinesLightThePixelsOfTheDiamondRuleWithoutTheLastOne) {
  struct Case {
    int x0, y0, x1, y1;
    Pixels expected;
  };
  const Case cases[] = {
      {0, 0, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},  // ties go to the smaller y
      {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},  // so the reverse line differs
      {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
      {0, 4, 3, 0, {{0, 4}, {1, 3}, {1, 2}, {2, 1}}},  // y-major ties go to the smaller x
      {3, 3, 0, 0, {{3, 3}, {2, 2}, {1, 1}}},
      {5, 1, 2, 2, {{5, 1}, {4, 1}, {3, 2}}},
      {1, 1, 1, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x0) + "," + std::to_string(c.y0) + " -> " + std::to_string(c.x1) + "," +
                 std::to_string(c.y1));
    Canvas canvas(8, 8);
    canvas.dc.SelectStockObject(BLACK_PEN);
    canvas.dc.MoveTo(c.x0, c.y0);
    canvas.dc.LineTo(c.x1, c.y1);
    EXPECT_EQ(canvas.pixelsOf(RGB(0, 0, 0)), c.expected);
    EXPECT_EQ(canvas.dc.GetCurrentPosition(), CPoint(c.x1, c.y1));
  }
}

TEST_F(GdiTest, PenStyleEightIsRecordedAndDrawnSolid) {
  Canvas canvas(20, 10);
  CPen pen(PS_ALTERNATE, 1, RGB(255, 255, 255));
  canvas.dc.SelectObject(&pen);
  canvas.dc.MoveTo(2, 5);
  canvas.dc.LineTo(12, 5);
  EXPECT_EQ(canvas.dc.Calls()[0].describe(), "SelectPen(8,1,16777215,\"#FFFFFF\")");
  EXPECT_EQ(canvas.pixelsOf(RGB(255, 255, 255)).size(), 10u);
}

TEST_F(GdiTest, RectanglesAreRightAndBottomExclusive) {
  Canvas canvas(8, 8);
  CBrush red(RGB(255, 0, 0));
  canvas.dc.SelectStockObject(BLACK_PEN);
  canvas.dc.SelectObject(&red);
  canvas.dc.Rectangle(1, 1, 5, 4);
  EXPECT_EQ(canvas.pixelsOf(RGB(0, 0, 0)),
            (Pixels{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}));
  EXPECT_EQ(canvas.pixelsOf(RGB(255, 0, 0)), (Pixels{{2, 2}, {3, 2}}));

  // Without a pen the area is one pixel smaller to the right and below.
  Canvas bare(8, 8);
  bare.dc.SelectStockObject(NULL_PEN);
  bare.dc.SelectObject(&red);
  bare.dc.Rectangle(1, 1, 5, 4);
  EXPECT_EQ(bare.pixelsOf(RGB(255, 0, 0)), (Pixels{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));

  // FillRect and FrameRect cover [left, right) x [top, bottom) with the brush.
  Canvas filled(8, 8);
  CBrush blue(RGB(0, 0, 255));
  filled.dc.FillRect(CRect(2, 2, 4, 5), &blue);
  EXPECT_EQ(filled.pixelsOf(RGB(0, 0, 255)), (Pixels{{2, 2}, {3, 2}, {2, 3}, {3, 3}, {2, 4}, {3, 4}}));
  filled.dc.FrameRect(CRect(0, 0, 3, 3), &red);
  EXPECT_EQ(filled.pixelsOf(RGB(255, 0, 0)),
            (Pixels{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));
}

TEST_F(GdiTest, PolygonsFillTheInsideAndOutlineEveryEdge) {
  const POINT triangle[] = {{0, 0}, {6, 0}, {0, 6}};
  Canvas fillOnly(8, 8);
  CBrush blue(RGB(0, 0, 255));
  fillOnly.dc.SelectStockObject(NULL_PEN);
  fillOnly.dc.SelectObject(&blue);
  fillOnly.dc.Polygon(triangle, 3);
  Pixels inside;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6 - y; ++x) inside.emplace(x, y);
  EXPECT_EQ(fillOnly.pixelsOf(RGB(0, 0, 255)), inside);

  Canvas outlined(8, 8);
  outlined.dc.SelectStockObject(BLACK_PEN);
  outlined.dc.SelectObject(&blue);
  outlined.dc.Polygon(triangle, 3);
  Pixels outline = {{6, 0}, {5, 1}, {4, 2}, {3, 3}, {2, 4}, {1, 5}, {0, 6}};
  for (int x = 0; x < 6; ++x) outline.emplace(x, 0);
  for (int y = 1; y < 6; ++y) outline.emplace(0, y);
  EXPECT_EQ(outlined.pixelsOf(RGB(0, 0, 0)), outline);
  EXPECT_EQ(outlined.pixelsOf(RGB(0, 0, 255)).size(), inside.size() - 11);  // the rest is under the outline
}

TEST_F(GdiTest, TheFillModeDecidesAboutTheCentreOfAStar) {
  const POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  for (const int mode : {ALTERNATE, WINDING}) {
    Canvas canvas(21, 21);
    CBrush red(RGB(255, 0, 0));
    canvas.dc.SelectStockObject(NULL_PEN);
    canvas.dc.SelectObject(&red);
    canvas.dc.SetPolyFillMode(mode);
    canvas.dc.Polygon(star, 5);
    EXPECT_EQ(canvas.dc.GetPixel(10, 10) == RGB(255, 0, 0), mode == WINDING);
    EXPECT_EQ(canvas.dc.GetPixel(10, 3), RGB(255, 0, 0));  // a point of the star
  }
}

TEST_F(GdiTest, EllipsesStayInsideTheirBoxAndTouchEverySide) {
  Canvas canvas(12, 10);
  CBrush blue(RGB(0, 0, 255));
  canvas.dc.SelectStockObject(BLACK_PEN);
  canvas.dc.SelectObject(&blue);
  canvas.dc.Ellipse(1, 1, 11, 8);
  const Pixels outline = canvas.pixelsOf(RGB(0, 0, 0));
  int left = 99, right = -1, top = 99, bottom = -1;
  for (const auto& [x, y] : outline) {
    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
    bottom = std::max(bottom, y);
  }
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 10);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(bottom, 7);
  EXPECT_EQ(canvas.dc.GetPixel(6, 4), RGB(0, 0, 255));  // filled inside
  EXPECT_EQ(canvas.dc.GetPixel(1, 1), kBackground);     // the corners stay free

  // An arc keeps only the part from the start ray counter-clockwise to the end ray.
  Canvas arc(12, 12);
  arc.dc.SelectStockObject(BLACK_PEN);
  arc.dc.Arc(0, 0, 11, 11, 10, 5, 5, 0);  // east to north: the upper right quarter
  for (const auto& [x, y] : arc.pixelsOf(RGB(0, 0, 0))) {
    EXPECT_GE(x, 5);
    EXPECT_LE(y, 5);
  }
  EXPECT_FALSE(arc.pixelsOf(RGB(0, 0, 0)).empty());
}

TEST_F(GdiTest, AnEllipseAsLargeAsTheCoordinateRangeCoversTheCanvas) {
  Canvas canvas(8, 6);
  CBrush blue(RGB(0, 0, 255));
  canvas.dc.SelectStockObject(NULL_PEN);
  canvas.dc.SelectObject(&blue);
  canvas.dc.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(canvas.pixelsOf(RGB(0, 0, 255)).size(), 48u);
  canvas.dc.SelectStockObject(BLACK_PEN);
  canvas.dc.Arc(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, 0, 0, INT_MIN);
  EXPECT_TRUE(canvas.pixelsOf(RGB(0, 0, 0)).empty());  // the outline lies far outside
}

TEST_F(GdiTest, MetricMappingUsesTheScreensExtentsWithYUp) {
  Canvas canvas(10, 10);
  EXPECT_EQ(canvas.dc.SetMapMode(MM_LOMETRIC), MM_TEXT);
  EXPECT_EQ(canvas.dc.GetWindowExt(), CSize(5080, 2860));
  EXPECT_EQ(canvas.dc.GetViewportExt(), CSize(1920, -1080));
  canvas.dc.SetViewportOrg(10, 20);
  POINT p{1000, -500};
  canvas.dc.LPtoDP(&p);
  // 1000 * 1920 / 5080 = 377.95; -500 * -1080 / 2860 = 188.81.
  EXPECT_EQ(CPoint(p), CPoint(388, 209));
  POINT q{10 + 192, 20 + 108};
  canvas.dc.DPtoLP(&q);
  EXPECT_EQ(CPoint(q), CPoint(508, -286));
  // Extents set in a fixed mode are ignored; the anisotropic mode takes them.
  canvas.dc.SetWindowExt(1, 1);
  EXPECT_EQ(canvas.dc.GetWindowExt(), CSize(5080, 2860));
  canvas.dc.SetMapMode(MM_ANISOTROPIC);
  canvas.dc.SetWindowExt(100, 100);
  canvas.dc.SetViewportExt(10, -10);
  canvas.dc.SetViewportOrg(0, 9);
  // A line in the anisotropic space: 10 logical units per pixel, y up.
  canvas.dc.SelectStockObject(BLACK_PEN);
  canvas.dc.MoveTo(0, 0);
  canvas.dc.LineTo(40, 0);
  EXPECT_EQ(canvas.pixelsOf(RGB(0, 0, 0)), (Pixels{{0, 9}, {1, 9}, {2, 9}, {3, 9}}));
  // Calls are recorded in logical units.
  ASSERT_GE(canvas.dc.Calls().size(), 2u);
  EXPECT_EQ(canvas.dc.Calls().back().describe(), "LineTo(40,0)");
}

TEST_F(GdiTest, BlitsCopyStretchAndLeaveOutTheTransparentColour) {
  Canvas source(2, 2);
  source.dc.SetPixel(0, 0, RGB(255, 0, 0));
  source.dc.SetPixel(1, 0, RGB(255, 255, 255));
  source.dc.SetPixel(0, 1, RGB(0, 0, 255));
  source.dc.SetPixel(1, 1, RGB(255, 255, 255));

  Canvas copy(6, 6);
  copy.dc.BitBlt(1, 1, 2, 2, &source.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(copy.dc.GetPixel(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(copy.dc.GetPixel(1, 2), RGB(0, 0, 255));
  EXPECT_EQ(copy.dc.GetPixel(3, 3), kBackground);

  Canvas stretched(6, 6);
  stretched.dc.StretchBlt(0, 0, 4, 4, &source.dc, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(stretched.pixelsOf(RGB(255, 0, 0)), (Pixels{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  EXPECT_EQ(stretched.pixelsOf(RGB(255, 255, 255)).size(), 8u);

  Canvas transparent(6, 6);
  transparent.dc.TransparentBlt(0, 0, 4, 4, &source.dc, 0, 0, 2, 2, RGB(255, 255, 255));
  EXPECT_TRUE(transparent.pixelsOf(RGB(255, 255, 255)).empty());
  EXPECT_EQ(transparent.pixelsOf(RGB(0, 0, 255)), (Pixels{{0, 2}, {1, 2}, {0, 3}, {1, 3}}));
  EXPECT_EQ(transparent.dc.GetPixel(3, 0), kBackground);
  EXPECT_EQ(transparent.dc.GetPixel(99, 0), CLR_INVALID);
}

TEST_F(GdiTest, DeviceIndependentBitmapsTurnBottomUpRowsIntoTheDevicesPixels) {
  // 3 x 2 pixels, 24 bits, rows padded to 12 bytes, the last row first.
  const unsigned char bits[24] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0xAA, 0xAA, 0xAA,  // bottom row
                                  10, 20, 30, 40, 50, 60, 70, 80, 90, 0xBB, 0xBB, 0xBB};
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 3;
  info.bmiHeader.biHeight = 2;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biSizeImage = 24;
  Canvas screen(8, 8);
  EXPECT_EQ(screen.dc.GetDeviceCaps(RASTERCAPS) & (RC_DIBTODEV | RC_STRETCHBLT | RC_BITMAP64),
            RC_DIBTODEV | RC_STRETCHBLT | RC_BITMAP64);
  EXPECT_EQ(screen.dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE, 0);
  HBITMAP dib = CreateDIBitmap(screen.dc, &info.bmiHeader, CBM_INIT, bits, &info, DIB_RGB_COLORS);
  ASSERT_NE(dib, nullptr);
  CDC memory;
  memory.CreateCompatibleDC(&screen.dc);
  CBitmap* old = memory.SelectObject(CBitmap::FromHandle(dib));
  EXPECT_EQ(memory.GetPixel(0, 0), RGB(30, 20, 10));  // blue, green, red in the file
  EXPECT_EQ(memory.GetPixel(2, 0), RGB(90, 80, 70));
  EXPECT_EQ(memory.GetPixel(1, 1), RGB(6, 5, 4));
  memory.SelectObject(old);
  DeleteObject(dib);
  info.bmiHeader.biBitCount = 8;
  EXPECT_EQ(CreateDIBitmap(screen.dc, &info.bmiHeader, CBM_INIT, bits, &info, DIB_RGB_COLORS), nullptr);

  // Palettes: the default one first, then the one selected before.
  CPalette* standard = CPalette::FromHandle(GetStockObject(DEFAULT_PALETTE));
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(screen.dc.SelectPalette(standard, FALSE)->GetSafeHandle(), standard->GetSafeHandle());
  EXPECT_EQ(screen.dc.RealizePalette(), 0u);
}

TEST_F(GdiTest, ADragRectangleDrawnAndErasedLeavesThePictureAsItWas) {
  Canvas canvas(20, 20);
  const RECT first{2, 2, 10, 8};
  const RECT second{4, 3, 15, 16};
  canvas.dc.DrawDragRect(&first, SIZE{1, 1}, nullptr, SIZE{1, 1});
  EXPECT_NE(canvas.dc.GetPixel(2, 2), kBackground);
  EXPECT_NE(canvas.dc.GetPixel(9, 7), kBackground);
  EXPECT_EQ(canvas.dc.GetPixel(5, 5), kBackground);  // only the frame
  canvas.dc.DrawDragRect(&second, SIZE{1, 1}, &first, SIZE{1, 1});
  EXPECT_EQ(canvas.dc.GetPixel(2, 2), kBackground);
  EXPECT_NE(canvas.dc.GetPixel(14, 15), kBackground);
  canvas.dc.DrawDragRect(nullptr, SIZE{1, 1}, &second, SIZE{1, 1});
  EXPECT_EQ(canvas.pixelsOf(kBackground).size(), 400u);
}

TEST_F(GdiTest, TextIsRecordedWithItsPlace) {
  Canvas canvas(100, 40);
  canvas.dc.SetTextColor(RGB(255, 255, 255));
  CRect box(10, 5, 80, 30);
  canvas.dc.DrawText("abcd", &box, DT_CENTER | DT_TOP);
  canvas.dc.TextOut(1, 2, CString("xy"));
  std::vector<std::string> calls;
  for (const auto& c : canvas.dc.Calls()) calls.push_back(c.describe());
  // The system font: four characters of 7 pixels, centred in 70: left at 10 + (70 - 28) / 2.
  EXPECT_EQ(calls, (std::vector<std::string>{"SetTextColor(16777215)", "DrawText(10,5,80,30,1,31,5,\"abcd\")",
                                             "TextOut(1,2,\"xy\")"}));
  EXPECT_EQ(canvas.pixelsOf(kBackground).size(), 4000u);  // nothing rasterised
  CRect calc(0, 0, 0, 0);
  EXPECT_EQ(canvas.dc.DrawText("two\nlines", &calc, DT_CALCRECT), 32);
  EXPECT_EQ(calc, CRect(0, 0, 35, 32));
  CFont dialogFont;
  dialogFont.Attach(GetStockObject(DEFAULT_GUI_FONT));
  canvas.dc.SelectObject(&dialogFont);
  EXPECT_EQ(canvas.dc.GetTextExtent("abc"), CSize(18, 13));
}

// An owner-drawn button that paints itself in a colour by its state.
class SwatchButton : public CButton {
 public:
  std::vector<UINT> states;
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    states.push_back(dis->itemState);
    CDC* dc = CDC::FromHandle(dis->hDC);
    dc->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_DISABLED) ? RGB(128, 128, 128) : RGB(0, 0, 255));
  }
};

class SwatchDialog : public CDialog {
 public:
  SwatchDialog() : CDialog(77) {
    SetTemplate("Swatch", 100, 60, WS_POPUP | WS_VISIBLE);
    AddControl(10, "Button", "", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 4, 4, 20, 16);
  }
  SwatchButton swatch;
  BOOL OnInitDialog() override {
    swatch.SubclassDlgItem(10, this);
    return CDialog::OnInitDialog();
  }
};

TEST_F(GdiTest, OwnerDrawnButtonsPaintIntoTheirSurface) {
  SwatchDialog dlg;
  ASSERT_TRUE(dlg.Create(77));
  ov::mfc::paintPendingWindows();
  ASSERT_EQ(dlg.swatch.states.size(), 1u);
  EXPECT_EQ(dlg.swatch.states[0], ODS_FOCUS);  // the first tab stop has the focus
  const ov::mfc::Surface& surface = ov::mfc::windowSurface(dlg.swatch.m_hWnd);
  EXPECT_EQ(surface.width(), 30);  // 20 x 16 dialog units
  EXPECT_EQ(surface.height(), 26);
  EXPECT_EQ(surface.pixel(29, 25), RGB(0, 0, 255));

  dlg.swatch.EnableWindow(FALSE);
  ov::mfc::paintPendingWindows();
  ASSERT_EQ(dlg.swatch.states.size(), 2u);
  EXPECT_TRUE(dlg.swatch.states[1] & ODS_DISABLED);
  EXPECT_EQ(surface.pixel(0, 0), RGB(128, 128, 128));
  ASSERT_EQ(ov::mfc::windowCalls(dlg.swatch.m_hWnd).size(), 1u);
  EXPECT_EQ(ov::mfc::windowCalls(dlg.swatch.m_hWnd)[0].describe(), "FillSolidRect(0,0,30,26,8421504)");
}

}  // namespace

// Shapes far larger than the device (a frame preview with an inner border
// of 99999999 units) are drawn as the part that shows: every primitive
// walks the device's pixels only, and what it draws there is what the whole
// shape gives there.
TEST(Raster, PrimitivesWalkOnlyTheDeviceArea) {
  const ov::mfc::PixelArea area{0, 0, 40, 30};
  struct Case {
    const char* what;
    std::function<void(const ov::mfc::PixelArea&, const ov::mfc::PixelSink&)> draw;
  };
  const Case cases[] = {
      {"rectangle", [](auto& a, auto& put) { ov::mfc::rasterFillRect(-5, 3, 250, 21194018, a, put); }},
      {"flat line", [](auto& a, auto& put) { ov::mfc::rasterLine(-2000000000, 7, 2000000000, 20, a, put); }},
      {"steep line",
       [](auto& a, auto& put) { ov::mfc::rasterLine(12, -2000000000, 30, 2000000000, a, put); }},
      {"polygon",
       [](auto& a, auto& put) {
         ov::mfc::rasterFillPolygon({{-100000000, -3}, {100000000, 0}, {5, 50000000}}, false, a, put);
       }},
      {"ellipse",
       [](auto& a, auto& put) { ov::mfc::rasterEllipseFill(-30000000, -30000000, 30000000, 30, a, put); }},
      {"outline",
       [](auto& a, auto& put) { ov::mfc::rasterEllipseOutline(10, -20000000, 60000000, 20000000, a, put); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t outside = 0;
    std::set<std::pair<int, int>> inside;
    c.draw(area, [&](int x, int y) {
      if (x < area.left || x >= area.right || y < area.top || y >= area.bottom)
        ++outside;
      else
        inside.emplace(x, y);
    });
    EXPECT_LE(outside, 200u);
    EXPECT_FALSE(inside.empty());
  }
  // A line clipped lights the pixels the whole line lights there.
  const ov::mfc::PixelArea wide{-1000, -1000, 1000, 1000};
  for (const auto& [x0, y0, x1, y1] :
       std::vector<std::array<int, 4>>{{-300, 5, 500, 17}, {33, 700, 2, -400}}) {
    std::set<std::pair<int, int>> whole, clipped;
    ov::mfc::rasterLine(x0, y0, x1, y1, wide, [&](int x, int y) {
      if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) whole.emplace(x, y);
    });
    ov::mfc::rasterLine(x0, y0, x1, y1, area, [&](int x, int y) { clipped.emplace(x, y); });
    EXPECT_EQ(clipped, whole);
  }
}

TEST_F(GdiTest, AHugeRectangleFillsTheBitmapAndEnds) {
  Canvas canvas(30, 20);
  CBrush brush(RGB(255, 0, 0));
  canvas.dc.SelectObject(&brush);
  canvas.dc.SelectStockObject(BLACK_PEN);
  canvas.dc.Rectangle(5, 5, 255, 21194023);
  EXPECT_EQ(canvas.pixelsOf(RGB(255, 0, 0)).size(), 24u * 14u);  // inside the outline, to the edges
  EXPECT_EQ(canvas.pixelsOf(RGB(0, 0, 0)).size(), 25u + 14u);    // the top and left lines
  // A dashed line keeps its pattern where it enters the bitmap.
  Canvas dashed(30, 20), clipped(30, 20);
  CPen dash(PS_DASH, 1, RGB(0, 0, 0));
  dashed.dc.SelectObject(&dash);
  clipped.dc.SelectObject(&dash);
  dashed.dc.MoveTo(-60, 3);
  dashed.dc.LineTo(100, 3);
  clipped.dc.MoveTo(-60, 3);
  clipped.dc.LineTo(1000000000, 3);
  EXPECT_EQ(clipped.pixelsOf(RGB(0, 0, 0)), dashed.pixelsOf(RGB(0, 0, 0)));
}
