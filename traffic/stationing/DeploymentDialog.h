// The stationing dialog (template 7019, "Stationierung"): the axis with its
// length, direction and ends, the stationing mode with its interval or
// typed station, the label properties and the two layers. Every button that
// needs the drawing ends it with an action code; the loop acts and shows it
// again until it is closed.
#pragma once

#include <array>
#include <string>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/ImageList.h"
#include "traffic/SmallControls.h"

namespace trf {

struct DeployState;

class DlgDeploy : public CDialog {
 public:
  enum { IDD = 7019 };
  // Sets the axis length to 0 and the interval to 10 in the state.
  DlgDeploy(DeployState& state, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int controlId, LPDRAWITEMSTRUCT drawItem) override;

  bool axisSelected = false;
  COLORREF lineColour = 0;
  COLORREF labelColour = 0;

 private:
  void updateModeControls();
  void updateFormatRadios();
  void checkNumber(int id);
  void showNumber(int id);
  void keepPosition();

  DeployState& state_;
  std::array<std::string, 6> shown_;  // what each number field shows
  cBtnIndic buttons_[11];
  CImageList pictures_;
};

}  // namespace trf
