/*
 * Places an extra control beside the value text of two kinds of grid row and mirrors each row's
 * state into a variable bound from outside, which has to outlive the binding. The control exists
 * between OnSelect and OnDeselect, so the row itself holds the state and the control is set from
 * it. A click on the check box comes in through OnInplaceCheck, goes on to SetCheck and ends as a
 * value change. A layout name from the dialog goes through SetValue, which also updates the bound
 * string.
 */
#include "frames/dialogs/PlanRows.h"

#include "frames/dialogs/NameDialogs.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Layouts.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/Window.h"

// ---- check-and-expand group --------------------------------------------------------

COVPropGridCheckExpandItem::COVPropGridCheckExpandItem(const CString& caption, COVDlgBasis* dialog)
    : COVAcadPropItemBase(caption, dialog) {
  // CTabPageGestaltung::OnGridNotify recognises a check group by this value and then casts the
  // item to this class, so a row of another class must not carry it.
  SetItemData(kItemDataCheckGroup);
  SetFlags(0);
}

// Clearing the tick also closes the group, while setting it leaves the group as it is. No value
// change is reported from here; OnInplaceCheck does that.
void COVPropGridCheckExpandItem::SetCheck(bool check) {
  check_ = check;
  if (bound_) *bound_ = check ? 1 : 0;
  if (!check) Collapse();
}

// The tick is taken from the variable, not written to it, and any value other than 0 counts as
// ticked. A null pointer unticks the row and ends the mirroring.
void COVPropGridCheckExpandItem::BindToCheck(std::int32_t* bound) {
  bound_ = bound;
  check_ = bound_ && *bound_ != 0;
}

void COVPropGridCheckExpandItem::OnInplaceButtonDown() {
  if (check_) InplaceButtonDown();
}

void COVPropGridCheckExpandItem::showKitButton(bool show) {
  if (CWnd* button = GetInplaceButton()) button->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// The state is stored before the virtual SetCheck runs, so GetCheck already gives the new answer
// inside an override.
void COVPropGridCheckExpandItem::OnInplaceCheck(bool on) {
  check_ = on;
  SetCheck(on);
  OnValueChanged(GetValue());
}

// Makes room for the check box. With a kit rectangle starting at 100 the text starts at 117, and
// checkBoxRect puts the box from 100 to 114, which leaves a gap of 3.
CRect COVPropGridCheckExpandItem::GetValueRect() {
  CRect value = CXTPPropertyGridItem::GetValueRect();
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

// Goes through Click rather than SetCheck, so the change takes the same way as a user's click. A
// box already in the wanted state counts as success.
bool COVPropGridCheckExpandItem::ovSetInplaceCheck(bool on, std::string& error) {
  if (!checkBox_.m_hWnd) {
    error = "the row \"" + GetCaption().str() + "\" shows no check box";
    return false;
  }
  // The user clicks the box only when it shows the other state.
  if ((checkBox_.GetCheck() == BST_CHECKED) != on) checkBox_.Click();
  return true;
}

// ---- layout ------------------------------------------------------------------------

COVAcadPropGridItemLayout::COVAcadPropGridItemLayout(const CString& caption, COVDlgBasis* dialog,
                                                     bool includeModel)
    : COVAcadPropItemBase(caption, dialog), includeModel_(includeModel) {
  SetFlags(xtpGridItemHasComboButton);
  FillLayoutList();
}

// Without a working database or layout dictionary the list stays empty, because it is cleared
// first. The iterator belongs to the caller and is deleted before the dictionary, opened for
// reading, is closed.
void COVAcadPropGridItemLayout::FillLayoutList() {
  CXTPPropertyGridItemConstraints& list = *GetConstraints();
  list.RemoveAll();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbDictionary* layouts = nullptr;
  if (!db || db->getLayoutDictionary(layouts, AcDb::kForRead) != Acad::eOk) return;
  AcDbDictionaryIterator* it = layouts->newIterator();
  for (; it && !it->done(); it->next()) {
    const std::string name = it->name();
    if (name != "Model" || includeModel_) list.AddConstraint(CString(name));
  }
  delete it;
  layouts->close();
}

// A name already in the list is selected instead of being added twice. Cancel or an empty name
// leaves the row unchanged.
void COVAcadPropGridItemLayout::OnButtonClicked() {
  CDLgLayoutNeu dialog;
  dialog.mode = frameKind_ == 0 ? 1 : 2;
  if (dialog.DoModal() != IDOK || dialog.layoutName.IsEmpty()) return;
  CXTPPropertyGridItemConstraints& list = *GetConstraints();
  int index = list.FindConstraint(dialog.layoutName);
  if (index < 0) index = list.AddConstraint(dialog.layoutName);
  list.SetCurrent(index);
  SetValue(list.GetAt(index));
}

void COVAcadPropGridItemLayout::OnSelect() {
  CXTPPropertyGridItem::OnSelect();
  const CRect value = GetValueRect();
  showInplaceControl(button_, *this, CRect(value.left - 20, value.top - 2, value.left, value.bottom), 0,
                     "...");
}

void COVAcadPropGridItemLayout::OnDeselect() {
  CXTPPropertyGridItem::OnDeselect();
  removeInplaceControl(button_);
}

BOOL COVAcadPropGridItemLayout::OnDrawItemValue(CDC& dc, CRect rect) {
  try {
    dc.DrawText(GetValue(), &rect, DT_SINGLELINE | DT_VCENTER);
  } catch (...) {
    showFrameException("COVPropGridButtonComboItem::OnDrawItemValue");
  }
  return TRUE;
}

bool COVAcadPropGridItemLayout::ovClickInplaceControl(std::string& error) {
  return clickInplaceControl(button_, *this, error);
}

// Unlike BindToCheck, this writes the row's present text into the string at once, so the row must
// be given its value before it is bound.
void COVAcadPropGridItemLayout::BindToText(std::string* bound) {
  bound_ = bound;
  if (bound_) *bound_ = GetValue().str();
}

void COVAcadPropGridItemLayout::SetValue(CString value) {
  CXTPPropertyGridItem::SetValue(value);
  if (bound_) *bound_ = value.str();
}
