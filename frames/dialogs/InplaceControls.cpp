#include "frames/dialogs/InplaceControls.h"

#include <cmath>
#include <cstdio>

#include "frames/dialogs/FrameDlgBasis.h"
#include "frames/dialogs/PaperSizeItems.h"
#include "frames/dialogs/PlanRows.h"
#include "frames/dialogs/PropItemBase.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Input.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/uikits/PaintManager.h"
#include "platform/uikits/PropertyGrid.h"
#include "platform/win/Keyboard.h"

namespace {

bool isCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

bool isClick(UINT message, WPARAM wParam) { return message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED; }

// The brush answer of a reflected WM_CTLCOLOR*.
BOOL answerCtlColor(CInplaceBackground& background, CXTPPropertyGridItem* item, WPARAM wParam,
                    LRESULT* result) {
  const HBRUSH brush = background.Brush(item, CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
  if (!brush) return FALSE;
  if (result) *result = reinterpret_cast<LRESULT>(brush);
  return TRUE;
}

void runCommand(const char* command) {
  ov::ResBufPtr list(acutBuildList(RTSTR, command, 0));
  acedCmd(list.get());
}

void setCvport(short value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  acedSetVar("CVPORT", &rb);
}

}  // namespace

HBRUSH CInplaceBackground::Brush(CXTPPropertyGridItem* item, CDC* dc) {
  CXTPPropertyGrid* grid = item ? item->GetGrid() : nullptr;
  CXTPPropertyGridPaintManager* theme = grid ? grid->GetPaintManager() : nullptr;
  if (!theme) return nullptr;
  const COLORREF colour = theme->GetItemMetrics()->clrBack;
  if (colour != lastColour_ || !brush_.GetSafeHandle()) {
    brush_.DeleteObject();
    brush_.CreateSolidBrush(colour);
    lastColour_ = colour;
  }
  if (dc) dc->SetBkColor(colour);
  return static_cast<HBRUSH>(brush_.GetSafeHandle());
}

bool showInplaceControl(CButton& control, CXTPPropertyGridItem& item, const CRect& rect, DWORD style,
                        const CString& text) {
  if (item.GetReadOnly() || !item.GetGrid()) return false;
  if (!control.m_hWnd && !control.Create(text, WS_CHILD | style, rect, &item.GetGrid()->GetGridView(), 0))
    return false;
  control.MoveWindow(&rect);
  control.ShowWindow(SW_SHOW);
  return true;
}

void removeInplaceControl(CButton& control) {
  if (control.m_hWnd) control.DestroyWindow();
}

void setInplaceImage(CXTButton& button, UINT bitmapId, CSize size) {
  button.SetBitmap(size, bitmapId);
  button.SetTextAndImagePos(CPoint(1, 2), CPoint(0, 0));
}

// ---- push button -----------------------------------------------------------------

BOOL CInplaceButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (isCtlColor(message)) return answerCtlColor(background_, owner_, wParam, result);
  if (isClick(message, wParam)) {
    if (owner_) owner_->OnButtonClicked();
    return TRUE;
  }
  return CButton::OnChildNotify(message, wParam, lParam, result);
}

// ---- check box -----------------------------------------------------------------------

LRESULT CInplaceCheckBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CButton::WindowProc(message, wParam, lParam);
  if (message != BM_SETCHECK || !owner_) return result;
  const bool on = wParam == BST_CHECKED;
  if (on != owner_->GetCheck()) owner_->OnInplaceCheck(on);
  return result;
}

BOOL CInplaceCheckBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (isCtlColor(message)) return answerCtlColor(background_, owner_, wParam, result);
  return CButton::OnChildNotify(message, wParam, lParam, result);
}

// ---- image buttons ---------------------------------------------------------------------

BOOL CInplaceBitmapButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (isCtlColor(message)) return answerCtlColor(background_, owner_, wParam, result);
  if (isClick(message, wParam)) {
    if (owner_) owner_->OnButtonClicked();
    return TRUE;
  }
  return CXTButton::OnChildNotify(message, wParam, lParam, result);
}

BOOL CInplacePicRectButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (isCtlColor(message)) return answerCtlColor(background_, owner_, wParam, result);
  if (isClick(message, wParam)) {
    OnClicked();
    return TRUE;
  }
  return CXTButton::OnChildNotify(message, wParam, lParam, result);
}

void CInplacePicRectButton::OnClicked() {
  if (!owner_) return;
  short cvport = 1;
  bool switched = false;
  if (pickInPaperSpace_) {
    resbuf rb{};
    if (acedGetVar("CVPORT", &rb) == RTNORM && rb.restype == RTSHORT) cvport = rb.resval.rint;
    if (cvport != 1) {
      setCvport(1);
      runCommand("_.PSPACE");
      switched = true;
    }
  }
  COVDlgBasis* dialog = owner_->Dialog();
  if (dialog) dialog->HideForPicking();
  ads_point first = {0, 0, 0}, second = {0, 0, 0};
  char width[64] = {}, height[64] = {};
  bool picked = false;
  if (acedGetPoint(nullptr, nullptr, first) == RTNORM && acedGetCorner(first, nullptr, second) == RTNORM) {
    std::snprintf(width, sizeof width, "%f", std::fabs(second[0] - first[0]));
    std::snprintf(height, sizeof height, "%f", std::fabs(second[1] - first[1]));
    picked = true;
  }
  if (dialog) dialog->ShowAfterPicking();
  if (switched) {
    runCommand("_.MSPACE");
    setCvport(cvport);
  }
  if (picked) owner_->TakePickedSize(width, height);
  if (CWnd* grid = owner_->GetGrid()) grid->SetFocus();
  if (CWnd* list = owner_->GetInplaceButton()) list->EnableWindow(TRUE);
}

bool clickInplaceControl(CButton& control, const CXTPPropertyGridItem& item, std::string& error) {
  if (!control.m_hWnd || !control.IsWindowVisible()) {
    error = "the row \"" + item.GetCaption().str() + "\" shows no control of its own";
    return false;
  }
  control.Click();
  return true;
}

bool pressInplaceButtonOnReturn(CXTPPropertyGrid& grid, const MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_RETURN) return false;
  CXTPPropertyGridItem* item = grid.GetSelectedItem();
  CWnd* button = item ? item->GetInplaceButton() : nullptr;
  if (!button || !button->IsWindowVisible() || CWnd::GetFocus() != button) return false;
  item->OnInplaceButtonDown();
  return true;
}
