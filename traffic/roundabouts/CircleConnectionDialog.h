// The connection dialog (template 7018, "Anbindung an Kreisverkehr"): which
// elements are picked, the exit and entry fillet radii edited straight into
// the context, the tie-in option; picks, Preview and Apply end it with
// their code and the loop shows it again.
#pragma once

#include <string>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/ImageList.h"
#include "traffic/SmallControls.h"

namespace trf {

struct CircleConState;

class DlgCircleCon : public CDialog {
 public:
  enum { IDD = 7018 };
  explicit DlgCircleCon(CircleConState& state);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Set by the loop from each element pick's result.
  bool circleChosen = false;
  bool leftChosen = false;
  bool rightChosen = false;

 private:
  void showRadius(int id);
  void readRadius(int id);
  void copyRadius(int from, int to);
  void keepPosition();
  double& radiusOf(int id);
  std::string& shownOf(int id);

  CircleConState& state_;
  std::string shownExit_, shownEntry_;  // what each radius edit shows
  cBtnIndic buttons_[7];
  CImageList pictures_;
};

}  // namespace trf
