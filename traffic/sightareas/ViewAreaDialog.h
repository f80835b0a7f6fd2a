// The sight-triangle dialog (template 7001, "Sichtfelder konstruieren"): the
// overview picture with a pick button and an indicator at each car and at
// the road edge, classification and speed giving the sight-leg length, and
// the details panel with the display options and the five layers. Every
// action that needs the drawing ends it with its code; the loop acts and
// shows it again.
#pragma once

#include <array>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/ImageList.h"
#include "traffic/SmallControls.h"

namespace trf {

struct ViewAreaState;

class cDlgVisibility : public CDialog {
 public:
  enum { IDD = 7001 };
  cDlgVisibility(ViewAreaState& state, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int controlId, LPDRAWITEMSTRUCT drawItem) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) override;
  BOOL OnEraseBkgnd(CDC* dc) override;

  // The sight-leg length in metres of a classification and speed index; 0
  // when the pair has none.
  static int SideLength(int classification, int speed);

  // Left car, side-street car, right car, road edge.
  std::array<bool, 4> indicators{};

 private:
  void fillVelocities();
  void updateSideLength();
  void enableHatchControls();
  void enableSolidControls();
  void enableCarControls();
  void updateDetails();
  void keepPosition();
  void readHatchScale();

  ViewAreaState& state_;
  std::array<COLORREF, 5> colours_{};
  CImageList images_;
  CBitmap overview_;
  CBrush background_;
  cBtnIndic indicatorButtons_[4];
};

}  // namespace trf
