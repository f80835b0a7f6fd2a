/*
 * Draws a plan template as a schematic and fits it into the preview view. On each paint the view
 * hands its drawable to DrawFitted, which asks for the extent, corrects the scale, asks again,
 * moves the origin and then draws. The scale stays in the drawable between paints, so each fit
 * starts from the last one. Drawing reads the connected template directly, so edits to it show at
 * the next paint.
 */
#include "frames/dialogs/Preview.h"

#include <cmath>
#include <exception>

#include "frames/core/VeroduduvuData.h"
#include "framework/ColorValue.h"
#include "platform/win/MessageBox.h"

COLORREF contrastColor(COLORREF color, COLORREF background) {
  if (color != background) return color;
  // The weights add up to 100, so brightness runs from 0 to 100. White gives 25500 / 255 = 100 and
  // a black line; pure blue gives 2805 / 255 = 11 and a white one. Only an exact match with the
  // background gets this far.
  const int brightness =
      (30 * GetRValue(background) + 59 * GetGValue(background) + 11 * GetBValue(background)) / 255;
  return brightness >= 50 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

namespace {

COLORREF screenColor(const CColorData& data, COLORREF background) {
  cColorValue value = cColorValue::FromCode(static_cast<std::uint32_t>(data.code));
  value.SetNames(data.bookName, data.colorName);
  return contrastColor(value.ToColorRef(), background);
}

// A one-pixel pen of the colour, selected while it lives.
class PenScope {
 public:
  // Width 0 keeps the line one pixel wide in every mapping mode.
  PenScope(CDC& dc, COLORREF color) : dc_(dc), pen_(PS_SOLID, 0, color) { old_ = dc_.SelectObject(&pen_); }
  // The old pen goes back before pen_ is destroyed, since a pen must not be deleted while a
  // context holds it. Nested scopes unwind in reverse order, which restores the outer pen.
  ~PenScope() { dc_.SelectObject(old_); }

 private:
  CDC& dc_;
  CPen pen_;
  CPen* old_ = nullptr;
};

// Cuts towards zero: 10.9 becomes 10.
int scaled(double value, double scale) { return static_cast<int>(value * scale); }

}  // namespace

// Only the pointers are kept, so both objects must outlive their use here. Either may be null:
// without a plan just the background is painted.
void CGrfkVeroduduvu::Connect(CVeroduduvuData* plan, CGrfFaltMarken* foldMarks) {
  plan_ = plan;
  foldMarks_ = foldMarks;
}

CRect CGrfkVeroduduvu::GetExtent() {
  // An empty extent makes DrawFitted leave the scale alone.
  if (!plan_) return CRect(origin_.x, origin_.y, origin_.x, origin_.y);
  return CRect(origin_.x, origin_.y, origin_.x + scaled(plan_->paperSize.width, scale_),
               origin_.y + scaled(plan_->paperSize.height, scale_));
}

void CGrfkVeroduduvu::Draw(CDC& dc) {
  try {
    CRect clip;
    dc.GetClipBox(&clip);
    dc.FillSolidRect(&clip, background_);
    if (!plan_) return;
    if (foldMarks_) foldMarks_->SetScale(scale_);
    CRect sheet = plan_->paperSize.GetRect(scale_);
    sheet.OffsetRect(origin_.x, origin_.y);
    if (sheet.IsRectEmpty()) return;
    PenScope line(dc, contrastColor(line_, background_));
    // The hollow brush keeps each rectangle an outline; a filled one would cover what was drawn
    // before it.
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    const double s = scale_;
    {
      PenScope pen(dc, screenColor(plan_->paperSize.color, background_));
      dc.Rectangle(&sheet);
    }
    // y grows upwards: the lower edge is the rectangle's top value.
    const int left = sheet.left, right = sheet.right, low = sheet.top, high = sheet.bottom;
    const CPlankopfData& title = plan_->plankopf;
    if (title.enable) {
      PenScope pen(dc, screenColor(title.color, background_));
      // The offset runs from the sheet's lower right corner inwards to the block's lower right
      // corner. With right = 200, offset 10 and s = 1, r is 190 and the block extends left from
      // there.
      const int r = right - scaled(title.offset.x, s), b = low + scaled(title.offset.y, s);
      const int w = scaled(title.width * title.scale, s), h = scaled(title.height * title.scale, s);
      dc.Rectangle(r - w, b, r, b + h);
      dc.MoveTo(r - w + w / 3, b);
      dc.LineTo(r - w + w / 3, b + h);
      for (int q = 1; q <= 3; ++q) {
        // Three lines cut the block into four rows: for h = 40 they lie 10, 20 and 30 above b.
        dc.MoveTo(r - w, b + h * q / 4);
        dc.LineTo(r, b + h * q / 4);
      }
    }
    const CNordPfeilData& arrow = plan_->nordPfeil;
    if (arrow.enable) {
      PenScope pen(dc, screenColor(arrow.color, background_));
      const double w = arrow.width * arrow.scale * s, h = arrow.height * arrow.scale * s;
      const double ax = right - arrow.offset.x * s, ay = low + arrow.offset.y * s;
      // The outline is relative to the arrow's centre: right foot, tip, left foot, and the notch
      // between the feet.
      const double outline[4][2] = {{w / 2, -h / 2}, {0, h / 2}, {-w / 2, -h / 2}, {0, -h / 6}};
      POINT points[5];
      const double c = std::cos(arrow.angle), sn = std::sin(arrow.angle);
      for (int i = 0; i < 4; ++i) {
        // Rotation about the centre, counterclockwise because y grows upwards. The angle is in
        // radians: a quarter turn takes the tip from (0, h/2) to (-h/2, 0), pointing left.
        points[i].x = static_cast<LONG>(ax + outline[i][0] * c - outline[i][1] * sn);
        points[i].y = static_cast<LONG>(ay + outline[i][0] * sn + outline[i][1] * c);
      }
      // Polyline does not close the figure, so the first point is repeated.
      points[4] = points[0];
      dc.Polyline(points, 5);
    }
    const COffsetInnen& inner = plan_->offsetInnen;
    if (inner.enable) {
      PenScope pen(dc, screenColor(inner.color, background_));
      dc.Rectangle(left + scaled(inner.left, s), low + scaled(inner.bottom, s),
                   right - scaled(inner.right, s), high - scaled(inner.top, s));
    }
    const CFaltMarkenData& folds = plan_->faltMarken;
    if (folds.enable) {
      PenScope pen(dc, screenColor(folds.color, background_));
      const CPoint2D position = plan_->position;
      // With the position at zero the marks can be added to left and low as distances from the
      // sheet's corner. This is the connected template itself, so its position is put back after
      // both directions are drawn.
      plan_->position = CPoint2D(0, 0);
      const int L = scaled(folds.strokeLength, s);
      if (plan_->CalcFoldMarksWidth(s)) {
        for (const AcGePoint3d& m : plan_->widthMarks) {
          // The marks were calculated with s, so they are not scaled again.
          const int x = left + static_cast<int>(m.x);
          dc.MoveTo(x, low);
          dc.LineTo(x, low + L);
          dc.MoveTo(x, high);
          dc.LineTo(x, high - L);
        }
      }
      if (plan_->CalcFoldMarksHeight(s)) {
        for (const AcGePoint3d& m : plan_->heightMarks) {
          const int y = low + static_cast<int>(m.y);
          dc.MoveTo(left, y);
          dc.LineTo(left + L, y);
          dc.MoveTo(right, y);
          dc.LineTo(right - L, y);
        }
      }
      plan_->position = position;
    }
    dc.SelectObject(oldBrush);
  } catch (const std::exception&) {
    ::MessageBox(nullptr, "Err.Draw", "", MB_OK);
  }
}

IMPLEMENT_DYNCREATE(CViewVorschau, CScrollView)

BOOL CViewVorschau::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~static_cast<LONG>(WS_BORDER);
  return CScrollView::PreCreateWindow(cs);
}

// The contents always fit: the sizes only give the context its mapping mode.
void CViewVorschau::OnInitialUpdate() {
  SetScrollSizes(MM_TEXT, CSize(100, 100));
  CScrollView::OnInitialUpdate();
}

void CViewVorschau::OnDraw(CDC* dc) {
  if (!dc) return;
  CRect client;
  GetClientRect(&client);
  dc->SetMapMode(MM_LOMETRIC);
  if (drawable_) DrawFitted(*dc, client, *drawable_);
}

void CViewVorschau::DrawFitted(CDC& dc, const CRect& client, CGraphicObjekt& drawable) {
  // LPtoDP below depends on the mapping mode, so it is set here for whatever context the caller
  // passes.
  dc.SetMapMode(MM_LOMETRIC);
  CRect extent = drawable.GetExtent();
  CSize size(extent.Width(), extent.Height());
  dc.LPtoDP(&size);
  // 20 pixels in total, which centring splits into ten on each side.
  const double availableX = client.Width() - 20, availableY = client.Height() - 20;
  if (std::fabs(static_cast<double>(size.cx)) > 0.00001 &&
      std::fabs(static_cast<double>(size.cy)) > 0.00001) {
    // The smaller ratio lets both directions fit. The extent already contains the current scale,
    // so the ratio multiplies it: 400 by 200 pixels in a space of 800 by 600 gives 2 and 3, and a
    // scale of 0.5 becomes 1.
    const double fit = std::min(std::fabs(availableX / size.cx), std::fabs(availableY / size.cy));
    drawable.SetScale(drawable.Scale() * fit);
  }
  // The new scale changed the extent, and centring needs the new size.
  extent = drawable.GetExtent();
  size = CSize(extent.Width(), extent.Height());
  dc.LPtoDP(&size);
  dc.SetViewportOrg(client.Width() / 2 - size.cx / 2, client.Height() / 2 - size.cy / 2);
  drawable.Draw(dc);
}

LRESULT CViewVorschau::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The drawable paints the whole clip box itself.
  if (message == WM_ERASEBKGND) return 0;
  return CScrollView::WindowProc(message, wParam, lParam);
}
