#include "frames/dialogs/FrameDlgBasis.h"

#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameTexts.h"
#include "frames/core/VeroduduvuData.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/View.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Path.h"

COVDlgBasis::COVDlgBasis(UINT templateId, CWnd* hostWindow)
    : CDialog(templateId, hostWindow), host_(hostWindow) {}

void COVDlgBasis::HideForPicking() {
  if (host_) host_->EnableWindow(TRUE);
  ShowWindow(SW_HIDE);
  if (host_) host_->SetFocus();
}

void COVDlgBasis::ShowAfterPicking() {
  ShowWindow(SW_SHOW);
  SetFocus();
  if (host_) host_->EnableWindow(FALSE);
  EnableWindow(TRUE);
  OnAfterPicking();
}

int COVDlgBasis::AskYesNo(const std::string& prompt) { return CVeroduduvuData::AskYesNo(prompt); }

int COVDlgBasis::PickPosition(CPoint2D&) { return 0; }

int COVDlgBasis::GetAcadDist(double& result, bool apply) {
  int status = RTERROR;
  HideForPicking();
  const std::string prompt = "\n" + pickLabel_ + frameText("TxShowOrEsc");
  double distance = 0;
  status = acedGetDist(nullptr, prompt.c_str(), &distance);
  acutPrintf("\n");
  ShowAfterPicking();
  if (status == RTNORM && apply) result = ConvertDistance(distance);
  return status;
}

int COVDlgBasis::GetSysVarShort(const char* name) {
  resbuf rb{};
  rb.restype = RTSHORT;
  const int status = acedGetVar(name, &rb);
  return status == RTNORM ? rb.resval.rint : status;
}

int COVDlgBasis::messageBox(const std::string& text, const std::string& caption, UINT icon) {
  return ::MessageBox(m_hWnd, text.c_str(), caption.c_str(), icon | MB_TASKMODAL);
}

bool COVDlgBasis::AskQuestion(const std::string& text) {
  return messageBox(text, frameText("TiMsgBoxQuestion"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void COVDlgBasis::ShowError(const std::string& text) {
  messageBox(text, frameText("TiMsgBoxError"), MB_ICONERROR);
}

void COVDlgBasis::ShowInfo(const std::string& text) {
  messageBox(text, frameText("TiMsgBoxInfo"), MB_ICONINFORMATION);
}

void COVDlgBasis::ShowWarning(const std::string& caption, const std::string& text) {
  std::string title = caption;
  if (title.empty()) {
    std::string drawing;
    if (const cFrameDocCntx* context = currentFrameContext()) {
      const ov::PathParts parts = ov::splitPath(context->DrawingFileName());
      drawing = parts.fname + parts.ext;
    }
    title = frameText("TiMsgBoxWarn") + " - [" + drawing + "]";
  }
  messageBox(text, title, MB_ICONWARNING);
}

void COVDlgBasis::ShowFileNotFound(const std::string& fileName) {
  messageBox(fileName + "\n" + frameText("TxHelpFileNotFound2"), frameText("TiMsgBoxWarn"), MB_ICONWARNING);
}

void COVDlgBasis::ShowUnitMismatch(bool fileIsInch, const std::string& fileName) {
  const cFrameDocCntx* context = currentFrameContext();
  const bool drawingInch = context && context->inch != 0;
  auto unit = [](bool inch) { return frameText(inch ? "RsTxUnitZoll" : "RsTxUnitM"); };
  ShowError(fileName + " " + frameText("TxErrTemplFileHatUnits") + " [" + unit(fileIsInch) + "]\n" +
            frameText("TxErrCurrentUnits") + " [" + unit(drawingInch) + "].\n\n" +
            frameText("TxErrTemplFileNotImport"));
}
