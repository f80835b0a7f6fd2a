/*
 * Keeps a direction as the sine and cosine of its angle and shows it as a knob on a circle around
 * a small roof. SetDirection and the mouse change that pair, Layout turns it into pixel positions,
 * and Paint draws from these positions alone. Layout therefore has to run after each change of
 * direction or size and before Paint, which WindowProc sees to for both of its paint messages.
 */
#include "roofoptions/AngleBtn.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/win/SystemInfo.h"

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kOrange = RGB(255, 140, 0);

}  // namespace

cAngleBtn::cAngleBtn() : background_(GetSysColor(COLOR_BTNFACE)) {}

void cAngleBtn::SetDirection(double angle) {
  // An angle that is no number (a damaged setting) points the sun east.
  if (!std::isfinite(angle)) angle = 0.0;
  // Negative angles and angles beyond a full turn are fine, as sine and cosine repeat. The knob's
  // pixel position stays old until the next Layout.
  cosine_ = std::cos(angle);
  sine_ = std::sin(angle);
  // Screen y grows downwards, so a positive sine means below the centre; a sun exactly level with
  // it counts as not below.
  sunBelow_ = sine_ > 0;
}

double cAngleBtn::Direction() const {
  // Arcsine while it is well conditioned, arccosine near the poles.
  double a = 0.0;
  if (std::fabs(sine_) < 0.75) {
    a = std::asin(sine_);
    // Arcsine yields only the right half of the circle, so the left half is mirrored: for 170
    // degrees the sine is 0.174, the arcsine 10 degrees, and 180 - 10 gives 170.
    if (cosine_ < 0) a = std::numbers::pi - a;
  } else {
    a = std::acos(std::clamp(cosine_, -1.0, 1.0));
    // Arccosine yields 0 to 180 degrees, so the upper half needs the sign: 270 degrees comes out
    // as 90, turns into -90 and gets its full turn added below.
    if (sine_ < 0) a = -a;
  }
  if (a < 0) a += 2 * std::numbers::pi;
  // A tiny negative angle plus 2 pi can round to 2 pi itself, which lies outside the promised
  // range; this brings it back to 0.
  if (a >= 2 * std::numbers::pi) a -= 2 * std::numbers::pi;
  return a;
}

void cAngleBtn::Layout(int width, int height) {
  centreX_ = width / 2;
  centreY_ = height / 2;
  // Two knob radii stay free at the narrower side, so the knob never touches the edge: a client of
  // 100 by 80 gives 40 - 14 = 26.
  radius_ = std::min(width, height) / 2 - 2 * knobRadius_;
  knobX_ = centreX_ + static_cast<int>(radius_ * cosine_);
  knobY_ = centreY_ + static_cast<int>(radius_ * sine_);
}

void cAngleBtn::layoutFromWindow() {
  CRect client;
  GetClientRect(&client);
  Layout(client.Width(), client.Height());
}

void cAngleBtn::MoveKnobTo(int x, int y) {
  layoutFromWindow();
  {
    // The old knob has to be wiped before sine and cosine change, while knobX_ and knobY_ still
    // tell where it is. Paint clears only strips around the roof and would leave it standing.
    CClientDC dc(this);
    dc.FillSolidRect(knobX_ - knobRadius_, knobY_ - knobRadius_, 2 * knobRadius_, 2 * knobRadius_,
                     background_);
  }
  const double dx = x - centreX_, dy = y - centreY_;
  const double h = std::sqrt(dx * dx + dy * dy);
  // A point on the centre has no direction and would lead to a division by zero, so it counts as
  // angle 0. For others only the direction matters, not the distance: an offset of (30, 40) gives
  // 0.6 and 0.8.
  if (h < 0.5) {
    cosine_ = 1.0;
    sine_ = 0.0;
  } else {
    cosine_ = dx / h;
    sine_ = dy / h;
  }
  sunBelow_ = sine_ > 0;
  // RDW_UPDATENOW paints before the call returns, so the knob keeps up with a drag; the paint
  // messages also work out its new position.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void cAngleBtn::Paint(CDC& dc) {
  CBrush background(background_);
  CBrush* oldBrush = dc.SelectObject(&background);
  CPen circlePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
  CPen* oldPen = dc.SelectObject(&circlePen);
  const int cx = centreX_, cy = centreY_, r = radius_;
  // With the same start and end point, Arc draws the full circle.
  dc.Arc(cx - r, cy - r, cx + r, cy + r, cx - r, cy, cx - r, cy);
  // Only the circle is grey; the knob's outline and the roof lines use the pen the dc came with.
  dc.SelectObject(oldPen);

  CBrush yellow(kYellow);
  dc.SelectObject(&yellow);
  dc.Ellipse(knobX_ - knobRadius_, knobY_ - knobRadius_, knobX_ + knobRadius_, knobY_ + knobRadius_);

  // The roof: the orange, hatched half lies away from the sun.
  dc.FillSolidRect(cx - 32, cy - 29, 64, 4, background_);
  dc.FillSolidRect(cx - 32, cy + 25, 64, 4, background_);
  dc.FillSolidRect(cx - 32, cy - 25, 64, 25, sunBelow_ ? kOrange : kYellow);
  dc.FillSolidRect(cx - 32, cy, 64, 25, sunBelow_ ? kYellow : kOrange);
  for (int x : {cx - 32, cx + 32, cx, cx - 16, cx + 16}) {
    dc.MoveTo(x, cy - 29);
    dc.LineTo(x, cy + 29);
  }
  for (int y : {cy - 25, cy, cy + 25}) {
    dc.MoveTo(cx - 32, y);
    dc.LineTo(cx + 32, y);
  }
  for (int x : {cx - 24, cx - 8, cx + 8, cx + 24}) {
    dc.MoveTo(x, cy);
    dc.LineTo(x, sunBelow_ ? cy - 29 : cy + 29);
  }
  // Takes the local brush out of the dc before its destructor runs, as a GDI object must not be
  // deleted while selected.
  dc.SelectObject(oldBrush);
}

LRESULT cAngleBtn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts keep the sign: 0xFFFB must be -5, left of the client area, and not 65531.
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  switch (message) {
    case WM_PAINT: {
      layoutFromWindow();
      CPaintDC dc(this);
      Paint(dc);
      return 0;
    }
    case WM_ERASEBKGND: {
      layoutFromWindow();
      CClientDC dc(this);
      Paint(dc);
      // TRUE tells Windows that the background is done, so nothing is erased over the dial.
      return TRUE;
    }
    case WM_LBUTTONDOWN:
      tracking_ = true;
      MoveKnobTo(x, y);
      return 0;
    case WM_MOUSEMOVE:
      if (tracking_) MoveKnobTo(x, y);
      return 0;
    case WM_LBUTTONUP:
      tracking_ = false;
      return 0;
    default:
      return CButton::WindowProc(message, wParam, lParam);
  }
}

BOOL cAngleBtn::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The dial's clicks set the direction; the dialog hears none of them.
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) return TRUE;
  return CButton::OnChildNotify(message, wParam, lParam, result);
}
