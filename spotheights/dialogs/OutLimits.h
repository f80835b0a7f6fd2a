// The out-of-limits dialog (COutLimits, template 3068) and the two checks
// the value dialogs run on what the user enters: a height against the
// height band, a slope (in display units) against the slope band. Outside
// its band a value is shown with the band, and the violated limit is
// offered as the correction.
#pragma once

#include "platform/mfc/Dialog.h"
#include "spotheights/dialogs/NumEdit.h"

class COutLimits : public CDialog {
 public:
  static constexpr UINT kTemplateId = 3068;
  static constexpr int kMessage = 3345;
  static constexpr int kValueLabel = 3346;
  static constexpr int kMinLabel = 3354;
  static constexpr int kMin = 3356;
  static constexpr int kMaxLabel = 3355;
  static constexpr int kMax = 3357;
  static constexpr int kCurrentLabel = 3347;
  static constexpr int kCurrent = 3358;
  static constexpr int kCorrect = 3311;

  explicit COutLimits(CWnd* parent = nullptr);

  // True when the height stands as it was (checking off, inside the band
  // with both ends, or left with Ignore); false when the value taken with
  // OK replaced it.
  bool checkHeightInLimits(double& height);
  // True when checking is off or the slope's magnitude is inside the band;
  // false whenever it was outside, with OK's value (its sign kept) or
  // unchanged after Ignore.
  bool checkSlopeInLimits(double& slope);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;

  int accepted = 0;
  bool isHeight = false;
  double currentHeight = 0.0;
  double currentSlope = 0.0;
  bool correctByMax = false;
  double correction = 0.0;

 private:
  CNumEdit m_current;
  CNumEdit m_max;
  CNumEdit m_min;
};
