/*
 * Offers the drawing's layouts in a combo row and lets a small button add a name that is not among
 * them. The button's window exists from OnSelect to OnDeselect, and its click comes back through
 * CInplaceButton to OnButtonClicked. A name taken there passes through SetValue, which also copies
 * it into the bound string.
 */
#include "frames/dialogs/LayoutItem.h"

#include "frames/dialogs/NameDialogs.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Layouts.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/Window.h"

// ---- layout ------------------------------------------------------------------------

COVAcadPropGridItemLayout::COVAcadPropGridItemLayout(const CString& caption, COVDlgBasis* dialog,
                                                     bool includeModel)
    : COVAcadPropItemBase(caption, dialog), includeModel_(includeModel) {
  SetFlags(xtpGridItemHasComboButton);
  // The list is read once here; layouts the drawing gains later appear only after another
  // FillLayoutList.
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
  // The iterator belongs to the caller and is deleted before the dictionary it walks is closed.
  // The close must be reached, or the dictionary stays open for reading.
  delete it;
  layouts->close();
}

void COVAcadPropGridItemLayout::OnButtonClicked() {
  CDLgLayoutNeu dialog;
  dialog.mode = frameKind_ == 0 ? 1 : 2;
  if (dialog.DoModal() != IDOK || dialog.layoutName.IsEmpty()) return;
  CXTPPropertyGridItemConstraints& list = *GetConstraints();
  int index = list.FindConstraint(dialog.layoutName);
  // A name already in the list is selected again and not added twice.
  if (index < 0) index = list.AddConstraint(dialog.layoutName);
  list.SetCurrent(index);
  SetValue(list.GetAt(index));
}

void COVAcadPropGridItemLayout::OnSelect() {
  CXTPPropertyGridItem::OnSelect();
  const CRect value = GetValueRect();
  // The button takes the last 20 pixels of the caption column: with the value starting at 100 it
  // runs from 80 to 100.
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
  // TRUE tells the theme that the value is painted, even after an exception, so DrawItem does not
  // draw it again.
  return TRUE;
}

void COVAcadPropGridItemLayout::BindToText(std::string* bound) {
  bound_ = bound;
  if (bound_) *bound_ = GetValue().str();
}

void COVAcadPropGridItemLayout::SetValue(CString value) {
  CXTPPropertyGridItem::SetValue(value);
  if (bound_) *bound_ = value.str();
}
