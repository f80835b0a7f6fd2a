#include "frames/dialogs/PropItemBase.h"

#include "frames/core/FrameTexts.h"
#include "frames/dialogs/FrameDlgBasis.h"
#include "framework/MsgBox.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/Units.h"
#include "platform/win/MessageBox.h"

COVAcadPropItemBase::COVAcadPropItemBase(const CString& caption, COVDlgBasis* dialog)
    : CXTPPropertyGridItem(caption), dialog_(dialog) {}

std::string COVAcadPropItemBase::ConvertDoubleToString(double value, int unit) {
  char text[256] = {};
  if (acdbRToS(value, unit, -1, text) != RTNORM) {
    ::MessageBox(nullptr, "Err", "", MB_OK);
    return "Err. doubleToString";
  }
  return text[0] ? std::string(text) : std::string("0");
}

double COVAcadPropItemBase::StringToDistance(const std::string& text) {
  double value = 0;
  return acdbDisToF(text.c_str(), -1, &value) == RTNORM ? value : 0.0;
}

std::string COVAcadPropItemBase::AngleToString(double angle, int unit) {
  char text[256] = {};
  if (acdbAngToS(angle, unit, -1, text) != RTNORM) {
    ::MessageBox(nullptr, "Err", "", MB_OK);
    return "Err. doubleToString";
  }
  return text[0] ? std::string(text) : std::string("0");
}

double COVAcadPropItemBase::StringToAngle(const std::string& text) {
  double value = 0;
  acdbAngToF(text.c_str(), -1, &value);
  return value;
}

void COVAcadPropItemBase::ShowError(const std::string& text) const {
  ::MessageBox(dialog_ ? dialog_->m_hWnd : nullptr, text.c_str(), frameText("TiMsgBoxError").c_str(),
               MB_TASKMODAL | MB_ICONERROR);
}

void showFrameException(const char* where) { msgBoxError(frameText("EtException") + " : " + where); }
