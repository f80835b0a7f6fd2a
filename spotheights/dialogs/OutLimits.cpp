#include "spotheights/dialogs/OutLimits.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/mfc/Button.h"
#include "platform/mfc/ControlMessages.h"
#include "spotheights/dialogs/ControlStyles.h"
#include "spotheights/dialogs/SettingsDialogSupport.h"
#include "spotheights/model/SlopeCalc.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

namespace {

// "Slopes [%]" and the like: the label of a slope value in the current unit.
std::string slopesLabel() {
  std::string unit;
  slopeUnitLabel(unit, g_settings.SlopeType);
  return limitsText("Slopes", "Slopes") + " " + unit;
}

double displayOf(double ratio) {
  double value = 0.0;
  slopeToDisplay(ratio, value);
  return value;
}

// (Re)attaches a numeric edit to its control: the dialog's windows are new
// each time it runs.
void attach(CNumEdit& edit, int id, CDialog& dialog) {
  if (edit.GetSafeHwnd()) edit.UnsubclassWindow();
  edit.SubclassDlgItem(id, &dialog);
}

}  // namespace

COutLimits::COutLimits(CWnd* parent) : CDialog(kTemplateId, parent) {
  SetTemplate(limitsText("Attention!_Out_of_defined_limits", "Attention! Out of defined limits").c_str(), 208,
              161);
  AddControl(kMessage, "Static", "", WS_VISIBLE | SS_CENTER, 43, 12, 122, 17);
  AddControl(kValueLabel, "Static", "", kLabel, 80, 36, 54, 8);
  AddControl(kMinLabel, "Static", "", kLabel, 42, 58, 14, 8);
  AddControl(kMin, "Edit", "", kEditField | ES_READONLY, 78, 52, 40, 14);
  AddControl(kMaxLabel, "Static", "", kLabel, 42, 82, 17, 8);
  AddControl(kMax, "Edit", "", kEditField | ES_READONLY, 78, 76, 40, 14);
  AddControl(kCurrentLabel, "Static", "", kLabel, 42, 106, 28, 8);
  AddControl(kCurrent, "Edit", "", kEditField, 78, 101, 40, 14);
  AddControl(IDOK, "Button", "", kTabStop | BS_DEFPUSHBUTTON, 11, 137, 50, 14);
  AddControl(kCorrect, "Button", "", kTabStop | BS_PUSHBUTTON, 72, 137, 61, 14);
  AddControl(IDCANCEL, "Button", "", kTabStop | BS_PUSHBUTTON, 144, 137, 50, 14);
}

bool COutLimits::checkHeightInLimits(double& height) {
  currentHeight = height;
  isHeight = true;
  const CSlopeSettings& s = g_settings;
  if (s.CheckInDlgs == 0) return true;
  if (s.MinHeight <= height && height <= s.MaxHeight) return true;
  // With the minimum above the maximum both hold; the maximum wins.
  correctByMax = false;
  if (height <= s.MinHeight) correction = s.MinHeight;
  if (height >= s.MaxHeight) {
    correction = s.MaxHeight;
    correctByMax = true;
  }
  accepted = 0;
  DoModal();
  if (accepted != 1) return true;
  height = correction;
  return false;
}

bool COutLimits::checkSlopeInLimits(double& slope) {
  isHeight = false;
  const CSlopeSettings& s = g_settings;
  if (s.CheckInDlgs == 0) return true;
  currentSlope = slope;
  // The limits are ratios and the slope is in the display unit: compared as
  // ratios, since in 1:n the display values run the other way and 1:0
  // stands for level.
  double ratio = 0.0;
  if (!slopeFromDisplay(slope, ratio)) return true;
  const double sign = slope < 0.0 ? -1.0 : 1.0;
  const double a = std::fabs(ratio);
  const bool ascending = s.MaxSlope >= s.MinSlope;
  const double low = ascending ? s.MinSlope : s.MaxSlope, high = ascending ? s.MaxSlope : s.MinSlope;
  // A slope typed as a limit shows reads back within rounding of it.
  const double slack = 1e-9 * std::max(std::fabs(low), std::fabs(high));
  if (low - slack <= a && a <= high + slack) return true;
  correctByMax = ascending ? a > high : a < low;
  correction = displayOf(correctByMax ? s.MaxSlope : s.MinSlope);
  accepted = 0;
  DoModal();
  if (accepted == 1) slope = sign * correction;
  return false;
}

BOOL COutLimits::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(limitsText("Attention!_Out_of_defined_limits", "Attention! Out of defined limits").c_str());
  SetDlgItemText(kMinLabel, limitsText("Min", "Min:").c_str());
  SetDlgItemText(kMaxLabel, limitsText("Max", "Max:").c_str());
  SetDlgItemText(kCurrentLabel, limitsText("Current", "Current:").c_str());
  SetDlgItemText(IDOK, limitsText("OK", "OK").c_str());
  SetDlgItemText(IDCANCEL, limitsText("Ignore", "Ignore").c_str());
  SetDlgItemText(kCorrect, correctByMax ? limitsText("Correct_by_max", "Correct by max").c_str()
                                        : limitsText("Correct_by_min", "Correct by min").c_str());
  attach(m_min, kMin, *this);
  attach(m_max, kMax, *this);
  attach(m_current, kCurrent, *this);
  const int decimals = g_settings.linearPrecision;
  const CSlopeSettings& s = g_settings;
  if (isHeight) {
    SetDlgItemText(kMessage,
                   limitsText("TheHeightLimits", "The height are not between min and max limits").c_str());
    SetDlgItemText(kValueLabel, limitsText("Heights", "Heights").c_str());
    m_min.setup(s.MinHeight, decimals, true);
    m_max.setup(s.MaxHeight, decimals, true);
    m_current.setup(currentHeight, decimals, true);
  } else {
    SetDlgItemText(kMessage,
                   limitsText("TheSlopeLimits", "The slope are not between min and max limits").c_str());
    SetDlgItemText(kValueLabel, slopesLabel().c_str());
    m_min.setup(displayOf(s.MinSlope), decimals, true);
    m_max.setup(displayOf(s.MaxSlope), decimals, true);
    // The sign is put back when the value is taken.
    m_current.setup(std::fabs(currentSlope), decimals, true);
  }
  return TRUE;
}

BOOL COutLimits::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kCorrect && HIWORD(wParam) == BN_CLICKED) {
    m_current.setValue(correction);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void COutLimits::OnOK() {
  // The value taken replaces what the user typed in the value dialog: it
  // must be one that field could take.
  if (!m_current.takeTyped()) return;
  accepted = 1;
  correction = m_current.value();
  EndDialog(IDOK);
}

void COutLimits::OnCancel() {
  accepted = 0;
  EndDialog(IDCANCEL);
}
