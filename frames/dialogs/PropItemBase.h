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
  static std::string AngleToString(double angle, int unit = -1);
  void ShowError(const std::string& text) const;

 private:
  COVDlgBasis* dialog_ = nullptr;
};

// How a number row reads its text: a distance or an angle as the host reads
// them in the drawing's units, or a plain decimal number (the paper lengths,
// which are millimetres or inches whatever the drawing's units).
enum class RowReading { kDistance, kAngle, kPlain };

// The number typed into the row `caption`: the whole text read as `reading`,
// within [low, high]. Any other text (empty, "5abc", "nan", "1e308", a value
// outside the range) shows the error box naming the row, the text and the
// range, and gives false: the row keeps the value it had.
bool readRowNumber(const CString& caption, const std::string& text, RowReading reading, double low,
                   double high, double& value);

// The error box of a row's refused text: the row, the text, and what it
// takes ("eine Zahl", "vier Zahlen") within [low, high].
void refuseRowText(const CString& caption, const std::string& text, const char* wanted, double low,
                   double high);

// "%s : <where>" filled with the message text EtException, in an error box.
void showFrameException(const char* where);
