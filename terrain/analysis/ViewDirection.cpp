/*
 * Lets the user set a direction in space by typing two angles or clicking in two small drawings. A
 * click changes the control's angle and repaints it, and painting writes the angle in whole
 * degrees into the dialog's edit field. The dialog takes its result from these fields, on loss of
 * focus and again on OK, so a click reaches azimuth or elevation only through the text: a press at
 * 33.7 degrees comes back as 34. In the other direction a typed value is brought into range,
 * stored, and handed to the control, whose repaint corrects the text.
 */
#include "terrain/analysis/ViewDirection.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/base/Printf.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/GdiObjects.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/tin/NumberText.h"

namespace ov::terrain {
namespace {

// Degrees in one radian. Typed values are converted with this one, while the shorter kShownDegrees
// serves the texts in whole degrees.
constexpr double kDegrees = 57.29577951308232;
constexpr double kShownDegrees = 57.29577951;
constexpr double kFullTurn = 6.283185307179586;
constexpr double kClickTurn = 6.2831853;
constexpr double kQuarterTurn = 1.5707963267948966;
constexpr DWORD kEdges = 0x20200;  // static edge and client edge

const char* control_class() {
  static std::string name;
  if (name.empty()) {
    // Static because the window class keeps the brush handle for its background, so the brush must
    // last as long as the class does.
    static CBrush black(RGB(0, 0, 0));
    try {
      name = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(black.GetSafeHandle()), nullptr);
    } catch (const CResourceException&) {
      name = "Afx:00000000:0";
    }
  }
  return name.c_str();
}

// The dialog a control belongs to: its nearest ancestor that is no child.
CWnd* owning_dialog(CWnd* window) {
  // The direct parent of a control is the static frame it fills, itself a child window, so the
  // loop steps past it to the dialog that holds the edit fields.
  CWnd* parent = window->GetParent();
  while (parent && (parent->GetStyle() & WS_CHILD)) parent = parent->GetParent();
  return parent;
}

}  // namespace

// 450 degrees becomes 90 and -90 becomes 270; a value that is not finite counts as 0.
double typed_azimuth(double degrees) {
  // Turns are added below 0 and taken off above a full turn (which itself
  // stays), by remainder so that no typed size makes a long loop.
  const double value = std::isfinite(degrees) ? degrees / kDegrees : 0.0;
  if (value > kFullTurn) {
    const double rest = std::fmod(value, kFullTurn);
    // A remainder of 0 from above stays a full turn and one from below becomes 0, so both ends of
    // the range can occur and both mean north.
    return rest == 0.0 ? kFullTurn : rest;
  }
  if (value < 0.0) {
    // fmod keeps the sign of its first argument: -450 degrees leaves -90, and the full turn added
    // below makes it 270.
    const double rest = std::fmod(value, kFullTurn);
    return rest < 0.0 ? rest + kFullTurn : 0.0;
  }
  return value;
}

// Held at the limits rather than wrapped: 120 degrees becomes 90 and -10 becomes 0. A value that
// is not finite gives 0.
double typed_elevation(double degrees) {
  const double value = std::isfinite(degrees) ? degrees / kDegrees : 0.0;
  return value < 0.0 ? 0.0 : value > kQuarterTurn ? kQuarterTurn : value;
}

BOOL CViewDirCtrl::Create(LPCTSTR, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                          void*) {
  const double w = rect.right - rect.left;
  const double h = rect.bottom - rect.top;
  // Leaves a margin of 15 percent on each side for the labels. A rectangle 100 wide gives x1 = 15,
  // x2 = 85 and rx = 70, measured from the control's own left edge.
  x1 = static_cast<int>(0.15 * w);
  x2 = static_cast<int>(0.85 * w);
  rx = static_cast<int>(0.7 * w);
  y1 = static_cast<int>(0.15 * h);
  y2 = static_cast<int>(0.85 * h);
  ry = static_cast<int>(0.7 * h);
  // The two edges take up room inside the window, so it is widened to keep the client area near
  // the size the layout was made for.
  const RECT outer{rect.left - 3, rect.top - 3, rect.right + 3, rect.bottom + 3};
  return CreateEx(kEdges, control_class(), windowName, style, outer, parent, id);
}

double CViewDirCtrl::angle_at(int x, int y) const {
  if (mode == 'V') {
    // The corner of the quarter circle is (x1, y2), and y is turned round because screen rows grow
    // downwards. Presses left of or below the corner count as on the axis, which keeps the result
    // in 0 to pi/2. With the corner at (15, 85), a press at (55, 45) gives 40 and 40, so 45
    // degrees.
    const int dx = x - x1 < 0 ? 0 : x - x1;
    const int dy = y2 - y < 0 ? 0 : y2 - y;
    return std::atan2(dy, dx);
  }
  const int cx = (x1 + x2) / 2;
  const int cy = (y1 + y2) / 2;
  // East goes in first and north second, so the angle is 0 at north and grows clockwise. A press
  // due west gives -90 degrees, which the next line turns into 270.
  double a = std::atan2(x - cx, cy - y);
  if (a < 0) a += kClickTurn;
  if (a > kClickTurn) a -= kClickTurn;
  return a;
}

LRESULT CViewDirCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    paint();
    return 0;
  }
  if (message == WM_LBUTTONDOWN) {
    // The casts to short keep the sign of coordinates that lie left of or above the client area.
    angle = angle_at(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    // RDW_UPDATENOW paints before the call returns, so the edit field already shows the new angle
    // when the press has been handled.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CViewDirCtrl::paint() {
  CPaintDC dc(this);
  CPen grey(PS_SOLID, 1, RGB(150, 150, 150));
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen blue(PS_SOLID, 1, RGB(0, 200, 255));
  dc.SetBkMode(TRANSPARENT);
  // The first pen is kept and selected again at the end, because a pen must not be destroyed while
  // the device context still holds it.
  CPen* old = dc.SelectObject(&grey);
  CWnd* dialog = owning_dialog(this);
  if (mode == 'V') {
    dc.MoveTo(x1, y1);
    dc.LineTo(x1, y2);
    dc.LineTo(x2, y2);
    // The box is that of the whole ellipse around (x1, y2), and the arc runs counterclockwise from
    // (x2, y2) to (x1, y1), so just the upper right quarter appears.
    dc.Arc(x1 - rx, y1, x1 + rx, y1 + 2 * ry, x2, y2, x1, y1);
    dc.SetTextColor(RGB(250, 250, 250));
    dc.TextOut(x1 - 7, y1 - 16, "90°");
    dc.TextOut(x2, y2 - 10, "0°");
    dc.SelectObject(&red);
    const int ex = x1 + static_cast<int>(rx * std::cos(angle));
    const int ey = y2 - static_cast<int>(ry * std::sin(angle));
    dc.MoveTo(x1, y2);
    dc.LineTo(ex, ey);
    dc.SetTextColor(RGB(255, 255, 0));
    dc.TextOut(
        ex - 8, ey - 10,
        ansi_to_wide(formatPrintf("%.0lf°", std::atan2(std::sin(angle), std::cos(angle)) * kShownDegrees))
            .c_str());
    // This is how a click gets to the dialog, and how a typed value is replaced by the one in
    // range.
    if (dialog && dialog->GetDlgItem(CViewDirDialog::kElevation))
      set_item_text(dialog, CViewDirDialog::kElevation, formatPrintf("%.0lf", angle * kShownDegrees));
  } else {
    const int cx = (x1 + x2) / 2;
    const int cy = (y1 + y2) / 2;
    dc.MoveTo(x1, cy);
    dc.LineTo(x2, cy);
    dc.MoveTo(cx, y1);
    dc.LineTo(cx, y2);
    dc.Ellipse(x1, y1, x2, y2);
    dc.SetTextColor(RGB(250, 250, 250));
    dc.TextOut(cx - 7, y1 - 10, "N");
    dc.TextOut(cx - 7, y2 - 10, "S");
    dc.TextOut(x1 - 7, cy - 10, "W");
    dc.TextOut(x2 - 7, cy - 10, "O");
    dc.SelectObject(&blue);
    // rx spans the whole compass, hence the half for the radius. Sine goes with x and cosine with
    // y because the angle starts at north: 90 degrees points right.
    const int ex = cx + static_cast<int>(0.5 * rx * std::sin(angle));
    const int ey = cy - static_cast<int>(0.5 * ry * std::cos(angle));
    dc.MoveTo(cx, cy);
    dc.LineTo(ex, ey);
    dc.SetTextColor(RGB(0, 255, 255));
    dc.TextOut(ex - 8, ey - 10, ansi_to_wide(formatPrintf("%.0lf°", angle * kShownDegrees)).c_str());
    if (dialog && dialog->GetDlgItem(CViewDirDialog::kAzimuth))
      set_item_text(dialog, CViewDirDialog::kAzimuth, formatPrintf("%.0lf", angle * kShownDegrees));
  }
  dc.SelectObject(old);
}

// ---- CViewDirDialog ---------------------------------------------------------------------------

CViewDirDialog::CViewDirDialog() : TerrainDialog(kTemplateId, nullptr) {
  SetTemplate("3D-Richtung", 220, 150);
  AddControl(kCompassFrame, "Static", "", WS_VISIBLE | SS_BLACKFRAME, 7, 7, 100, 100);
  AddControl(kAzimuth, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 7, 110, 100, 12);
  AddControl(kQuadrantFrame, "Static", "", WS_VISIBLE | SS_BLACKFRAME, 113, 7, 100, 100);
  AddControl(kElevation, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 113, 110, 100, 12);
  AddControl(kLogo, "Static", "", WS_VISIBLE | SS_BITMAP | SS_NOTIFY, 7, 128, 40, 16);
  AddControl(IDOK, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 130, 50, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", WS_VISIBLE | WS_TABSTOP, 160, 130, 53, 14);
}

BOOL CViewDirDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // Each control fills its frame's client area.
  struct Part {
    CViewDirCtrl& control;
    char mode;
    double angle;
    int frame;
  } parts[] = {{quadrant, 'V', elevation, kQuadrantFrame}, {compass, 'H', azimuth, kCompassFrame}};
  for (Part& p : parts) {
    // Mode and angle are set before Create, since painting reads both and writes the angle into
    // the edit field. They are set even when the frame is missing.
    p.control.mode = p.mode;
    p.control.angle = p.angle;
    CWnd* frame = GetDlgItem(p.frame);
    if (!frame) continue;
    RECT area;
    frame->GetClientRect(&area);
    p.control.Create(nullptr, "", WS_CHILD | WS_VISIBLE, area, frame, static_cast<UINT>(p.frame));
  }
  return TRUE;
}

bool CViewDirDialog::typed_degrees(int id, bool refuse, double& degrees) {
  if (refuse) return read_number_field(this, id, degrees);
  const std::optional<double> typed = ov::terrain::read_whole_number(item_text(this, id).c_str());
  if (typed) degrees = *typed;
  return typed.has_value();
}

bool CViewDirDialog::read_azimuth(bool refuse) {
  double degrees = 0.0;
  if (!typed_degrees(kAzimuth, refuse, degrees)) return false;
  azimuth = typed_azimuth(degrees);
  // The stored and the shown angle change together, and the repaint rewrites the field: typing -90
  // and leaving it shows 270. The handle test covers a control that was not created.
  compass.angle = azimuth;
  if (compass.GetSafeHwnd()) compass.RedrawWindow();
  return true;
}

bool CViewDirDialog::read_elevation(bool refuse) {
  double degrees = 0.0;
  if (!typed_degrees(kElevation, refuse, degrees)) return false;
  elevation = typed_elevation(degrees);
  quadrant.angle = elevation;
  if (quadrant.GetSafeHwnd()) quadrant.RedrawWindow();
  return true;
}

BOOL CViewDirDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_KILLFOCUS && id == kAzimuth) {
    read_azimuth(false);
    return TRUE;
  }
  if (code == EN_KILLFOCUS && id == kElevation) {
    read_elevation(false);
    return TRUE;
  }
  if (code == STN_CLICKED && id == kLogo) {
    open_home_page();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CViewDirDialog::OnOK() {
  // A refused azimuth ends the check before the elevation is read, and the dialog stays open.
  if (!read_azimuth(true) || !read_elevation(true)) return;
  EndDialog(IDOK);
}

}  // namespace ov::terrain
