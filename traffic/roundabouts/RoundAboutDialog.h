// The roundabout dialog (template 7011, "Kreisverkehr"): centre, radius and
// lane widths edited straight into the context, lane options, the five
// layer rows; every action that needs the drawing ends it with its code.
#pragma once

#include <array>
#include <string>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/ImageList.h"
#include "traffic/SmallControls.h"

namespace trf {

struct RoundAboutState;

class DlgRoundAbout : public CDialog {
 public:
  enum { IDD = 7011 };
  explicit DlgRoundAbout(RoundAboutState& state);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int controlId, LPDRAWITEMSTRUCT drawItem) override;

  // A number from the start of the text (leading blanks skipped): at most
  // three decimals stay as typed, more are cut (floor(v * 1000) / 1000).
  static bool ParseReal3(const char* text, double& value);

 private:
  void onShowTrack2();
  void onShowCycleTrack();
  void updateDetails();
  void keepPosition();
  void checkValue(int id);
  void show(int id, double value);

  RoundAboutState& state_;
  std::array<COLORREF, 5> swatches_{};
  std::array<std::string, 6> shown_;  // what each value edit shows
  cBtnIndic buttons_[11];
  CImageList pictures_;
};

}  // namespace trf
