#include "frames/dialogs/PlanRows.h"

#include "frames/dialogs/NameDialogs.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Layouts.h"
#include "platform/mfc/Window.h"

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
  check_ = bound_ && *bound_ != 0;
}

void COVPropGridCheckExpandItem::OnInplaceButtonDown() {
  if (check_) InplaceButtonDown();
}

void COVPropGridCheckExpandItem::showKitButton(bool show) {
  if (CWnd* button = GetInplaceButton()) button->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

bool COVPropGridCheckExpandItem::ovSetInplaceCheck(bool on, std::string&) {
  if (on == check_) return true;
  check_ = on;
  SetCheck(on);
  OnValueChanged(GetValue());
  return true;
}

// ---- layout ------------------------------------------------------------------------

COVAcadPropGridItemLayout::COVAcadPropGridItemLayout(const CString& caption, COVDlgBasis* dialog,
                                                     bool includeModel)
    : COVAcadPropItemBase(caption, dialog), includeModel_(includeModel) {
  SetFlags(xtpGridItemHasComboButton);
  FillLayoutList();
}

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

bool COVAcadPropGridItemLayout::ovClickInplaceControl(std::string&) {
  OnButtonClicked();
  return true;
}

void COVAcadPropGridItemLayout::BindToText(std::string* bound) {
  bound_ = bound;
  if (bound_) *bound_ = GetValue().str();
}

void COVAcadPropGridItemLayout::SetValue(CString value) {
  CXTPPropertyGridItem::SetValue(value);
  if (bound_) *bound_ = value.str();
}
