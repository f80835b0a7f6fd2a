/*
 * Answers the messages reflected to a row's button and manages that button's window. Colour
 * requests get a brush in the grid's background colour, and clicks go to the owning row's
 * OnButtonClicked; both button classes share the same tests and the same brush code. The window is
 * created on the first showInplaceControl and goes with removeInplaceControl, while the C++ object
 * stays and can be shown again.
 */
#include "frames/dialogs/InplaceControls.h"

#include "frames/dialogs/PropItemBase.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/uikits/PaintManager.h"
#include "platform/uikits/PropertyGrid.h"
#include "platform/win/Keyboard.h"

// The WM_CTLCOLOR messages are consecutive, from 0x0132 to 0x0138, so a range test covers them.
bool isInplaceCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

bool isInplaceClick(UINT message, WPARAM wParam) {
  // The control's id in the low word is not needed, since the message has already been reflected
  // to the button itself.
  return message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED;
}

BOOL answerInplaceCtlColor(CInplaceBackground& background, CXTPPropertyGridItem* item, WPARAM wParam,
                           LRESULT* result) {
  const HBRUSH brush = background.Brush(item, CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
  // Without a grid or theme there is no brush; FALSE then leaves the result untouched.
  if (!brush) return FALSE;
  if (result) *result = reinterpret_cast<LRESULT>(brush);
  return TRUE;
}

HBRUSH CInplaceBackground::Brush(CXTPPropertyGridItem* item, CDC* dc) {
  CXTPPropertyGrid* grid = item ? item->GetGrid() : nullptr;
  CXTPPropertyGridPaintManager* theme = grid ? grid->GetPaintManager() : nullptr;
  if (!theme) return nullptr;
  const COLORREF colour = theme->GetItemMetrics()->clrBack;
  // lastColour_ starts at 0, which is also black. The handle test makes sure that a black
  // background gets its brush the first time too.
  if (colour != lastColour_ || !brush_.GetSafeHandle()) {
    // The old brush must go first, because CreateSolidBrush attaches its handle to the same
    // object.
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
  // Style and text count only when the window is created; later calls just move and show it.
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
  if (isInplaceCtlColor(message)) return answerInplaceCtlColor(background_, owner_, wParam, result);
  if (isInplaceClick(message, wParam)) {
    if (owner_) owner_->OnButtonClicked();
    return TRUE;
  }
  return CButton::OnChildNotify(message, wParam, lParam, result);
}

// ---- image buttons ---------------------------------------------------------------------

BOOL CInplaceBitmapButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (isInplaceCtlColor(message)) return answerInplaceCtlColor(background_, owner_, wParam, result);
  if (isInplaceClick(message, wParam)) {
    if (owner_) owner_->OnButtonClicked();
    return TRUE;
  }
  return CXTButton::OnChildNotify(message, wParam, lParam, result);
}

bool pressInplaceButtonOnReturn(CXTPPropertyGrid& grid, const MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_RETURN) return false;
  CXTPPropertyGridItem* item = grid.GetSelectedItem();
  CWnd* button = item ? item->GetInplaceButton() : nullptr;
  if (!button || !button->IsWindowVisible() || CWnd::GetFocus() != button) return false;
  // item is not null here, because button could only come from it. Return pressed with the focus
  // elsewhere has already left with false.
  item->OnInplaceButtonDown();
  return true;
}
