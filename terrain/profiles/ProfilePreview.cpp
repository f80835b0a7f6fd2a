// The preview of a profile list: every profile as a polyline in its colour.
#include "terrain/profiles/ProfileDialogs.h"

#include <algorithm>
#include <cmath>

#include "platform/mfc/DeviceContext.h"
#include "terrain/host/TerrainHelpers.h"

namespace ov::terrain {

// The placeholder only lends its place. Its rectangle arrives in screen coordinates and must be
// turned into the parent's, which a child window is created in. The hidden placeholder keeps its
// id, so the new window gets one 10000 higher.
BOOL CProfCtrl::create_over(CWnd* placeholder, CWnd* parent) {
  if (!placeholder || !parent) return FALSE;
  CRect rect;
  placeholder->GetWindowRect(&rect);
  parent->ScreenToClient(&rect);
  rect.InflateRect(3, 3);
  const UINT id = static_cast<UINT>(placeholder->GetDlgCtrlID());
  placeholder->ShowWindow(SW_HIDE);
  return CreateEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, "RlfProfCtrl", "", WS_CHILD | WS_VISIBLE, rect, parent,
                  id + 10000);
}

// Keeps only the pointer, and paint walks the list later, so the list must outlive its use here;
// after a change this has to be called again for the extents. Null or an empty list leaves the
// minimum above the maximum, which paint takes as nothing to draw.
void CProfCtrl::set_profiles(const ProfileList* profiles) {
  profiles_ = profiles;
  min_station = min_height = 1e10;
  max_station = max_height = -1e10;
  if (profiles) {
    for (const ProfileNode& node : *profiles) {
      for (const StationVertex* v = node.vertices.get(); v; v = v->next) {
        min_station = std::min(min_station, v->x), max_station = std::max(max_station, v->x);
        min_height = std::min(min_height, v->y), max_height = std::max(max_height, v->y);
      }
    }
  }
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  // A profile without length or without rise must not divide by zero.
  const double stations = max_station > min_station ? max_station - min_station : 1.0;
  const double heights = max_height > min_height ? max_height - min_height : 1.0;
  // One scale for both directions, the smaller, so that both fit: 400 by 100 pixels for 200
  // stations and 20 of height give min(2, 5) = 2.
  scale = std::min(client.Width() / stations, client.Height() / heights);
  // An empty client area would give scale 0.
  if (!std::isfinite(scale) || scale <= 0.0) scale = 1.0;
  if (GetSafeHwnd()) Invalidate();
}

LRESULT CProfCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    CPaintDC dc(this);
    paint(dc);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CProfCtrl::paint(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(0, 0, 0));
  CPen frame(PS_SOLID, 1, RGB(0xfa, 0xfa, 0xfa));
  CPen* old = dc.SelectObject(&frame);
  if (profiles_ && min_station <= max_station) {
    const double centre = client.Height() / 2.0;
    const double mean = (min_height + max_height) / 2.0;
    const double margin = client.Width() * 0.025;
    for (const ProfileNode& node : *profiles_) {
      double r, g, b;
      aci_to_rgb(node.colour, r, g, b);
      CPen pen(PS_SOLID, 1,
               RGB(static_cast<int>(r * 255), static_cast<int>(g * 255), static_cast<int>(b * 255)));
      dc.SelectObject(&pen);
      bool first = true;
      for (const StationVertex* v = node.vertices.get(); v; v = v->next) {
        // The factor 0.95 leaves 2.5 percent free on each side: with 400 pixels at scale 2,
        // stations 0 to 200 run from 10 to 390.
        const int x = static_cast<int>(0.95 * scale * (v->x - min_station) + margin);
        // Subtracted because device coordinates grow downwards.
        const int y = static_cast<int>(centre - (v->y - mean) * scale);
        if (first)
          dc.MoveTo(x, y);
        else
          dc.LineTo(x, y);
        first = false;
      }
      // The profile's pen is destroyed at the end of this pass and must not be selected then.
      dc.SelectObject(&frame);
    }
  }
  dc.SelectObject(old);
}

}  // namespace ov::terrain
