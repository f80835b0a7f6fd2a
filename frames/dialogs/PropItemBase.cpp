/*
 * Shared helpers for the property rows: they turn numbers into text in CAD units, read typed text
 * back and report errors. Reading goes through one function that parses by the kind of row, tests
 * the range and hands refused text to the message function. A refused entry therefore leaves the
 * caller's value as it was.
 */
#include "frames/dialogs/PropItemBase.h"

#include <cmath>

#include "frames/core/FrameTexts.h"
#include "frames/dialogs/FrameDlgBasis.h"
#include "framework/MsgBox.h"
#include "framework/NumberText.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/Units.h"
#include "platform/win/MessageBox.h"

COVAcadPropItemBase::COVAcadPropItemBase(const CString& caption, COVDlgBasis* dialog)
    : CXTPPropertyGridItem(caption), dialog_(dialog) {}

std::string COVAcadPropItemBase::ConvertDoubleToString(double value, int unit) {
  // Precision -1 takes the drawing's current setting. When the conversion fails, the caller gets
  // an error text instead of a number, so the result is for display.
  char text[256] = {};
  if (acdbRToS(value, unit, -1, text) != RTNORM) {
    ::MessageBox(nullptr, "Err", "", MB_OK);
    return "Err. doubleToString";
  }
  return text[0] ? std::string(text) : std::string("0");
}

std::string COVAcadPropItemBase::AngleToString(double angle, int unit) {
  char text[256] = {};
  if (acdbAngToS(angle, unit, -1, text) != RTNORM) {
    ::MessageBox(nullptr, "Err", "", MB_OK);
    return "Err. doubleToString";
  }
  return text[0] ? std::string(text) : std::string("0");
}

void COVAcadPropItemBase::ShowError(const std::string& text) const {
  ::MessageBox(dialog_ ? dialog_->m_hWnd : nullptr, text.c_str(), frameText("TiMsgBoxError").c_str(),
               MB_TASKMODAL | MB_ICONERROR);
}

// The bounds are inclusive and in the unit of the parsed result, which is radians for an angle.
// The return value tells whether value was written.
bool readRowNumber(const CString& caption, const std::string& text, RowReading reading, double low,
                   double high, double& value) {
  double read = 0;
  bool readable = false;
  switch (reading) {
    case RowReading::kDistance:
      readable = acdbDisToF(text.c_str(), -1, &read) == RTNORM;
      break;
    case RowReading::kAngle:
      readable = acdbAngToF(text.c_str(), -1, &read) == RTNORM;
      break;
    case RowReading::kPlain:
      readable = ov::fw::readWholeNumber(text.c_str(), read);
      break;
  }
  // The finite test keeps out infinity even when a bound is infinite too.
  if (readable && std::isfinite(read) && read >= low && read <= high) {
    value = read;
    return true;
  }
  refuseRowText(caption, text, "eine Zahl", low, high);
  return false;
}

void refuseRowText(const CString& caption, const std::string& text, const char* wanted, double low,
                   double high) {
  ::MessageBox(nullptr,
               (caption.str() + " = " + text + "\n" +
                ov::fw::formatText("Bitte geben Sie %s von %g bis %g ein.", wanted, low, high))
                   .c_str(),
               frameText("TiMsgBoxError").c_str(), MB_TASKMODAL | MB_ICONERROR);
}

void showFrameException(const char* where) { msgBoxError(frameText("EtException") + " : " + where); }
