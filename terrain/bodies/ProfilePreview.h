// CProfBCtrl: the cross-section preview of the body dialogs. It shows a
// section (offset to the right, height up) in white and the slopes at its
// outer edges: fill slopes falling in yellow, cut slopes rising in cyan.
#pragma once

#include "platform/mfc/Window.h"
#include "terrain/profiles/core/StationVertex.h"

class CDC;

namespace ov::terrain {

class CProfBCtrl : public CWnd {
 public:
  // Made as a child of the placeholder, over its whole client area and 3
  // pixels more on each side, with the placeholder's id.
  BOOL create_over(CWnd* placeholder);
  // The section shown (the dialog owns it), or none.
  void set_profile(const StationVertex* profile);
  void set_angles(double left_cut, double left_fill, double right_cut, double right_fill);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  const StationVertex* profile = nullptr;
  double left_cut = 0.785398;
  double left_fill = 0.785398;
  double right_cut = 0.785398;
  double right_fill = 0.785398;

 private:
  void paint(CDC& dc);
};

}  // namespace ov::terrain
