// A direction in space given by two angles: the self-drawn control that
// shows one of them (the azimuth in a compass rose, the elevation in a
// quarter circle) and sets it with a mouse click, and the dialog "3D-Richtung"
// that puts one of each beside an edit field in degrees.
#pragma once

#include "platform/mfc/Dialog.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {

class CViewDirCtrl : public CWnd {
 public:
  char mode = 'H';                    // 'V': quarter circle; any other: compass
  double angle = 0.7853981633974483;  // radians, atan2(1, 1) at start
  int x1 = 0, x2 = 0, y1 = 0, y2 = 0, rx = 0, ry = 0;

  // Registers the one window class of these controls on the first call,
  // lays the drawing area out over the rectangle and creates the window with
  // static and client edges over the rectangle widened by 3 pixels.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              void* context = nullptr) override;

  // The angle a press at the client point sets.
  double angle_at(int x, int y) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void paint();
};

class CViewDirDialog : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 141;
  enum Control {
    kCompassFrame = 1331,
    kAzimuth = 1019,
    kQuadrantFrame = 1332,
    kElevation = 1038,
    kLogo = 1376
  };

  CViewDirDialog();
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

  double azimuth = 0.0;    // radians
  double elevation = 0.0;  // radians

  CViewDirCtrl compass;
  CViewDirCtrl quadrant;

 private:
  // Each reads its edit into the angle. A text that is no number leaves the
  // angle as it was: passed over while the user moves between the fields,
  // refused with the host's message when refuse is set (OK).
  bool read_azimuth(bool refuse);
  bool read_elevation(bool refuse);
  bool typed_degrees(int id, bool refuse, double& degrees);
};

// A typed angle in degrees as radians: the azimuth brought into 0 .. 2 pi,
// the elevation held to 0 .. pi/2.
double typed_azimuth(double degrees);
double typed_elevation(double degrees);

}  // namespace ov::terrain
