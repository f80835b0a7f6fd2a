/*
 * Paints a cross-section preview: a grey cross through the middle, the section scaled to the
 * width, and two slope strokes at each outer edge. The setters only store values and invalidate
 * the window, and WM_PAINT then draws everything from the stored fields. Without a section all
 * four strokes start at the centre.
 */
#include "terrain/bodies/ProfilePreview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/mfc/DeviceContext.h"

namespace ov::terrain {
namespace {

const COLORREF kCross = RGB(70, 70, 70);
const COLORREF kSection = RGB(250, 250, 250);
const COLORREF kFill = RGB(255, 255, 0);
const COLORREF kCut = RGB(0, 255, 255);

void stroke(CDC& dc, CPoint from, double dx, double dy) {
  dc.MoveTo(from.x, from.y);
  dc.LineTo(from.x + static_cast<int>(dx), from.y + static_cast<int>(dy));
}

}  // namespace

BOOL CProfBCtrl::create_over(CWnd* placeholder) {
  if (!placeholder) return FALSE;
  CRect rect;
  placeholder->GetWindowRect(&rect);
  placeholder->ScreenToClient(&rect);
  rect.InflateRect(3, 3);
  return CreateEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, "RlfProfBCtrl", "", WS_CHILD | WS_VISIBLE, rect,
                  placeholder, static_cast<UINT>(placeholder->GetDlgCtrlID()));
}

// Only the pointer is kept, so the section must outlive its use here. The handle check allows a
// call before the window exists.
void CProfBCtrl::set_profile(const StationVertex* section) {
  profile = section;
  if (GetSafeHwnd()) Invalidate();
}

void CProfBCtrl::set_angles(double lc, double lf, double rc, double rf) {
  left_cut = lc;
  left_fill = lf;
  right_cut = rc;
  right_fill = rf;
  if (GetSafeHwnd()) Invalidate();
}

LRESULT CProfBCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    CPaintDC dc(this);
    paint(dc);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CProfBCtrl::paint(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  const int w = client.Width();
  const int h = client.Height();
  dc.FillSolidRect(&client, RGB(0, 0, 0));
  const CPoint centre(w / 2, h / 2);
  CPen cross(PS_SOLID, 1, kCross);
  CPen* old = dc.SelectObject(&cross);
  dc.MoveTo(0, centre.y);
  dc.LineTo(w, centre.y);
  dc.MoveTo(centre.x, 0);
  dc.LineTo(centre.x, h);
  int arm = static_cast<int>(w * 0.25);
  // Windows under 8 pixels wide would give an arm of 1 or 0, so they get 10.
  if (arm < 2) arm = 10;

  CPoint left = centre;
  CPoint right = centre;
  if (profile) {
    const StationVertex* last = last_vertex(const_cast<StationVertex*>(profile));
    // With a width of 200 and an extent of 10 the scale is 6, which puts the farther edge 60
    // pixels from the centre.
    const double extent = std::max(std::fabs(profile->x), std::fabs(last->x));
    // A section without width is drawn at its true size.
    const double scale = extent > 0.0 ? w / extent * 0.3 : 1.0;
    std::vector<POINT> points;
    for (const StationVertex* v = profile; v; v = successor(v, profile))
      points.push_back(
          {centre.x + static_cast<int>(scale * v->x), centre.y - static_cast<int>(scale * v->y)});
    CPen section(PS_SOLID, 2, kSection);
    dc.SelectObject(&section);
    dc.Polyline(points.data(), static_cast<int>(points.size()));
    left = CPoint(points.front().x, points.front().y);
    right = CPoint(points.back().x, points.back().y);
    // GDI cannot delete a pen that is still selected, so the section pen is swapped out before its
    // block ends.
    dc.SelectObject(&cross);
  }
  CPen fill(PS_SOLID, 1, kFill);
  dc.SelectObject(&fill);
  // Screen y grows downwards, so a positive sine falls: 45 degrees with an arm of 50 gives 35
  // pixels out and 35 down.
  stroke(dc, left, -std::cos(left_fill) * arm, std::sin(left_fill) * arm);
  stroke(dc, right, std::cos(right_fill) * arm, std::sin(right_fill) * arm);
  CPen cut(PS_SOLID, 1, kCut);
  dc.SelectObject(&cut);
  stroke(dc, left, -std::cos(left_cut) * arm, -std::sin(left_cut) * arm);
  stroke(dc, right, std::cos(right_cut) * arm, -std::sin(right_cut) * arm);
  dc.SelectObject(old);
}

}  // namespace ov::terrain
