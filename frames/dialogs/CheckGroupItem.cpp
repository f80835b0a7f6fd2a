/*
 * Puts a check box into a property-grid row and keeps it in step with the row's tick, check_. The
 * box has a window only while the row is selected; otherwise OnDrawItemValue paints the same state
 * at the same place. A new state passes from the box's WindowProc to OnInplaceCheck, which stores
 * it, calls the virtual SetCheck and reports a value change.
 */
#include "frames/dialogs/CheckGroupItem.h"

#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/Window.h"
#include "platform/uikits/PropertyGrid.h"

// ---- check box -----------------------------------------------------------------------

LRESULT CInplaceCheckBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CButton::WindowProc(message, wParam, lParam);
  if (message != BM_SETCHECK || !owner_) return result;
  const bool on = wParam == BST_CHECKED;
  // Only a real difference is passed on. When OnSelect sets the box to the row's own state,
  // nothing is reported.
  if (on != owner_->GetCheck()) owner_->OnInplaceCheck(on);
  return result;
}

BOOL CInplaceCheckBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (isInplaceCtlColor(message)) return answerInplaceCtlColor(background_, owner_, wParam, result);
  return CButton::OnChildNotify(message, wParam, lParam, result);
}

// ---- check-and-expand group --------------------------------------------------------

COVPropGridCheckExpandItem::COVPropGridCheckExpandItem(const CString& caption, COVDlgBasis* dialog)
    : COVAcadPropItemBase(caption, dialog) {
  SetItemData(kItemDataCheckGroup);
  SetFlags(0);
}

void COVPropGridCheckExpandItem::SetCheck(bool check) {
  check_ = check;
  if (bound_) *bound_ = check ? 1 : 0;
  if (!check) Collapse();
}

void COVPropGridCheckExpandItem::BindToCheck(std::int32_t* bound) {
  bound_ = bound;
  // Here the row takes its tick from the switch, not the other way round; a null pointer unticks
  // it.
  check_ = bound_ && *bound_ != 0;
}

void COVPropGridCheckExpandItem::OnInplaceButtonDown() {
  if (check_) InplaceButtonDown();
}

void COVPropGridCheckExpandItem::showKitButton(bool show) {
  if (CWnd* button = GetInplaceButton()) button->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void COVPropGridCheckExpandItem::OnInplaceCheck(bool on) {
  // Stored before SetCheck, since an override may rely on the tick without setting it. The text is
  // fetched afterwards because SetCheck may have changed it.
  check_ = on;
  SetCheck(on);
  OnValueChanged(GetValue());
}

CRect COVPropGridCheckExpandItem::GetValueRect() {
  CRect value = CXTPPropertyGridItem::GetValueRect();
  // Makes room for the box: a value area starting at 100 now starts at 117, and checkBoxRect
  // places the box from 100 to 114, leaving a gap of 3.
  value.left += 17;
  return value;
}

// Where the check box stands: left of the narrowed value area.
static CRect checkBoxRect(const CRect& value) {
  return CRect(value.left - 17, value.top - 1, value.left - 3, value.bottom);
}

void COVPropGridCheckExpandItem::OnSelect() {
  try {
    CXTPPropertyGridItem::OnSelect();
    if (showInplaceControl(checkBox_, *this, checkBoxRect(GetValueRect()),
                           BS_AUTOCHECKBOX | BS_FLAT | BS_NOTIFY) &&
        (checkBox_.GetCheck() == BST_CHECKED) != check_)
      checkBox_.SetCheck(check_ ? BST_CHECKED : BST_UNCHECKED);
    // The group's browse button serves only a ticked group.
    showKitButton(check_);
  } catch (...) {
    showFrameException("COVPropGridCheckExpandItem::OnSelect()");
  }
}

void COVPropGridCheckExpandItem::OnDeselect() {
  CXTPPropertyGridItem::OnDeselect();
  removeInplaceControl(checkBox_);
}

BOOL COVPropGridCheckExpandItem::OnDrawItemValue(CDC& dc, CRect rect) {
  try {
    // A row that is not selected has no check box window: its state is drawn.
    if (!checkBox_.m_hWnd) {
      CRect box = checkBoxRect(rect);
      if (check_) dc.DrawFrameControl(&box, DFC_MENU, DFCS_MENUCHECK);
      const COLORREF text = dc.GetTextColor();
      dc.Draw3dRect(&box, text, text);
    }
    dc.DrawText(GetValue(), &rect, DT_SINGLELINE);
  } catch (...) {
    showFrameException("COVPropGridCheckExpandItem::OnDrawItemValue");
  }
  return TRUE;
}
