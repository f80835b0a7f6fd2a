// What the frame grids' own rows share: the dialog that owns the grid (for
// picks and message boxes) and number texts in the drawing's current units.
#pragma once

#include <string>

#include "platform/uikits/PropertyGridItem.h"

class COVDlgBasis;

class COVAcadPropItemBase : public CXTPPropertyGridItem {
 public:
  COVAcadPropItemBase(const CString& caption, COVDlgBasis* dialog);
  // The action of the row's own in-place button; nothing here.
  virtual void OnButtonClicked() {}
  COVDlgBasis* Dialog() const { return dialog_; }

  // The drawing's linear units and precision (unit -1); "0" for an empty
  // answer, "Err. doubleToString" when the host cannot format it.
  static std::string ConvertDoubleToString(double value, int unit = -1);
  // 0 when the host does not read the text.
  static double StringToDistance(const std::string& text);
  static std::string AngleToString(double angle, int unit = -1);
  static double StringToAngle(const std::string& text);
  void ShowError(const std::string& text) const;

 private:
  COVDlgBasis* dialog_ = nullptr;
};

// "%s : <where>" filled with the message text EtException, in an error box.
void showFrameException(const char* where);
