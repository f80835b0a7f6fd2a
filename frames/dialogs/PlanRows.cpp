#include "frames/dialogs/PlanRows.h"

#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Layouts.h"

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

bool COVPropGridCheckExpandItem::ovSetInplaceCheck(bool on, std::string&) {
  if (on == check_) return true;
  SetCheck(on);
  OnValueChanged(GetValue());
  return true;
}

// ---- layout ------------------------------------------------------------------------

COVAcadPropGridItemLayout::COVAcadPropGridItemLayout(const CString& caption, COVDlgBasis* dialog)
    : COVAcadPropItemBase(caption, dialog) {
  SetFlags(xtpGridItemHasEdit | xtpGridItemHasComboButton);
}

void COVAcadPropGridItemLayout::FillLayoutList() {
  CXTPPropertyGridItemConstraints& list = *GetConstraints();
  list.RemoveAll();
  list.AddConstraint("Model");
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbDictionary* layouts = nullptr;
  if (!db || db->getLayoutDictionary(layouts, AcDb::kForRead) != Acad::eOk) return;
  const AcDbObjectId model = acedLayoutManager()->modelLayoutId();
  AcDbDictionaryIterator* it = layouts->newIterator();
  for (; it && !it->done(); it->next())
    if (it->objectId() != model) list.AddConstraint(it->name());
  delete it;
  layouts->close();
}

void COVAcadPropGridItemLayout::BindToText(std::string* bound) {
  bound_ = bound;
  if (bound_) *bound_ = GetValue().str();
}

void COVAcadPropGridItemLayout::SetValue(CString value) {
  CXTPPropertyGridItem::SetValue(value);
  if (bound_) *bound_ = value.str();
}
