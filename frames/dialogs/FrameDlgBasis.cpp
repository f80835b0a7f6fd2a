/*
 * Gives the dialogs their shared window behaviour: stepping aside while the user works in the
 * drawing, keeping the window placement in an INI file, and showing message boxes. GetAcadDist
 * brackets its prompt with HideForPicking and ShowAfterPicking, which have to be used as a pair.
 * Placement is restored by SetPlacementSection and written back when the window is destroyed, and
 * only for a dialog that made that call.
 */
#include "frames/dialogs/FrameDlgBasis.h"

#include <cstdint>

#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameTexts.h"
#include "frames/core/VeroduduvuData.h"
#include "framework/KeptPosition.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/View.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Path.h"

COVDlgBasis::COVDlgBasis(UINT templateId, CWnd* hostWindow)
    : CXTPDialogBase<CXTResizeDialog>(templateId, hostWindow), host_(hostWindow) {}

void COVDlgBasis::HideForPicking() {
  // The host is enabled before the dialog hides, since a disabled window cannot take the focus and
  // Windows would bring some other window to the front.
  if (host_) host_->EnableWindow(TRUE);
  ShowWindow(SW_HIDE);
  if (host_) host_->SetFocus();
}

void COVDlgBasis::ShowAfterPicking() {
  // The reverse order for the same reason: the dialog is visible and has the focus before the host
  // is disabled again.
  ShowWindow(SW_SHOW);
  SetFocus();
  if (host_) host_->EnableWindow(FALSE);
  EnableWindow(TRUE);
  OnAfterPicking();
}

namespace {

// Eleven values of four bytes each: 11 * 4 = 44. LoadPlacement ignores a stored record of another
// length.
constexpr UINT kPlacementBytes = 44;

// The placement record field by field: eleven little-endian 32-bit values.
void toBytes(const WINDOWPLACEMENT& p, BYTE* out) {
  // The order of the fields is the stored format; fromBytes reads them by the same index, so both
  // change together or old records are misread.
  const std::int32_t fields[11] = {static_cast<std::int32_t>(p.length),
                                   static_cast<std::int32_t>(p.flags),
                                   static_cast<std::int32_t>(p.showCmd),
                                   p.ptMinPosition.x,
                                   p.ptMinPosition.y,
                                   p.ptMaxPosition.x,
                                   p.ptMaxPosition.y,
                                   p.rcNormalPosition.left,
                                   p.rcNormalPosition.top,
                                   p.rcNormalPosition.right,
                                   p.rcNormalPosition.bottom};
  // The cast to unsigned comes before the shift, so negative coordinates of a window left of the
  // main monitor survive: -8 is stored as F8 FF FF FF.
  for (int f = 0; f < 11; ++f)
    for (int b = 0; b < 4; ++b)
      out[f * 4 + b] = static_cast<BYTE>((static_cast<std::uint32_t>(fields[f]) >> (8 * b)) & 0xFF);
}

// Reverses toBytes. It reads 44 bytes without a check of its own, so the caller compares the
// length first.
WINDOWPLACEMENT fromBytes(const BYTE* in) {
  std::int32_t fields[11];
  for (int f = 0; f < 11; ++f) {
    std::uint32_t v = 0;
    // The lowest byte comes first: 2C 01 00 00 gives 0x2C + 0x01 * 256 = 300.
    for (int b = 0; b < 4; ++b) v |= static_cast<std::uint32_t>(in[f * 4 + b]) << (8 * b);
    fields[f] = static_cast<std::int32_t>(v);
  }
  WINDOWPLACEMENT p;
  p.length = static_cast<UINT>(fields[0]);
  p.flags = static_cast<UINT>(fields[1]);
  p.showCmd = static_cast<UINT>(fields[2]);
  p.ptMinPosition = POINT{fields[3], fields[4]};
  p.ptMaxPosition = POINT{fields[5], fields[6]};
  p.rcNormalPosition = RECT{fields[7], fields[8], fields[9], fields[10]};
  return p;
}

}  // namespace

void COVDlgBasis::SetPlacementSection(const std::string& iniFile, const std::string& section) {
  // Set first, because LoadPlacement on the next line already reads through the registry manager.
  CXTRegistryManager::SetINIFileName(CString(iniFile));
  LoadPlacement(section);
  placementActive_ = 1;
  placementSection_ = section;
}

void COVDlgBasis::LoadPlacement(const std::string& section) {
  BYTE* data = nullptr;
  UINT bytes = 0;
  if (registry_.GetProfileBinary(section.c_str(), "WindowPlacement", &data, &bytes) &&
      bytes == kPlacementBytes) {
    WINDOWPLACEMENT placement = fromBytes(data);
    // SetWindowPlacement fails when the length is not the size of the structure, so the stored
    // number is replaced.
    placement.length = sizeof(WINDOWPLACEMENT);
    // A rectangle that fails the desktop test is dropped, and the dialog stays where it is.
    if (ov::fw::isOnDesktop(placement.rcNormalPosition)) SetWindowPlacement(&placement);
  }
  // The buffer belongs to this method once the read returns; deleting a null pointer does nothing
  // when there was no entry.
  delete[] data;
}

void COVDlgBasis::SavePlacement(const std::string& section) {
  WINDOWPLACEMENT placement;
  if (!GetWindowPlacement(&placement)) return;
  BYTE bytes[kPlacementBytes];
  toBytes(placement, bytes);
  registry_.WriteProfileBinary(section.c_str(), "WindowPlacement", bytes, kPlacementBytes);
}

LRESULT COVDlgBasis::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // At WM_DESTROY the window handle still works, so the placement can be read here; after the base
  // class has finished with the window it is too late.
  if (message == WM_DESTROY && placementActive_) SavePlacement(placementSection_);
  return CXTResizeDialog::WindowProc(message, wParam, lParam);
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
  // The dialog returns before the status is looked at, so a cancelled prompt brings it back too.
  // In that case result keeps its old value.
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
  // MB_TASKMODAL also blocks the thread's windows when m_hWnd is still null, as it is before the
  // dialog's window exists.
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
    // For a drawing plan.dwg the title ends in " - [plan.dwg]"; without a frame context the
    // brackets stay empty.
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
  // Without a context the drawing is reported with the RsTxUnitM text.
  const bool drawingInch = context && context->inch != 0;
  auto unit = [](bool inch) { return frameText(inch ? "RsTxUnitZoll" : "RsTxUnitM"); };
  ShowError(fileName + " " + frameText("TxErrTemplFileHatUnits") + " [" + unit(fileIsInch) + "]\n" +
            frameText("TxErrCurrentUnits") + " [" + unit(drawingInch) + "].\n\n" +
            frameText("TxErrTemplFileNotImport"));
}
