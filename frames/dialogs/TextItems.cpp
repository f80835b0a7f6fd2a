/*
 * Edits the height and the style of the coordinate texts as two grid rows. Each row keeps its
 * shown text and a bound variable of the owner in step: an accepted value goes through SetHeight
 * or take, which write both. Typed heights are range-checked, and a refused one puts the old text
 * back. For the outside height module and the host's style command the dialog is hidden first and
 * shown again afterwards, and the result comes back into the row.
 */
#include "frames/dialogs/TextItems.h"

#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameLayout.h"
#include "frames/core/FrameTexts.h"
#include "frames/core/RecordChecks.h"
#include "frames/dialogs/FrameDlgBasis.h"
#include "frames/dialogs/FrameResources.h"
#include "framework/ColorValue.h"
#include "framework/OvInvoce.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/View.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/uikits/PropertyGrid.h"

// ---- text height ------------------------------------------------------------------------

COVAcadTextHeightItem::COVAcadTextHeightItem(const CString& caption, COVDlgBasis* dialog, double height,
                                             double* bound)
    : COVAcadPropItemBase(caption, dialog) {
  SetFlags(xtpGridItemHasEdit);
  BindToDouble(bound);
  // BindToDouble has just written the initial 0 to the bound variable; height is a copy, so it is
  // still right even when it was read from that same variable.
  SetHeight(height);
}

void COVAcadTextHeightItem::BindToDouble(double* bound) {
  bound_ = bound;
  if (bound_) *bound_ = height_;
}

void COVAcadTextHeightItem::SetHeight(double height) {
  height_ = height;
  if (bound_) *bound_ = height_;
  CXTPPropertyGridItem::SetValue(CString(ConvertDoubleToString(height_)));
}

void COVAcadTextHeightItem::SetValue(CString value) {
  double height = height_;
  // height starts as the old value and a refused text leaves it so; SetHeight then overwrites the
  // refused text with the old height in the drawing's units.
  readRowNumber(GetCaption(), value.str(), RowReading::kDistance, ov::frames::kLeastTextHeight,
                ov::frames::kMaxFrameLength, height);
  SetHeight(height);
}

void COVAcadTextHeightItem::OnSelect() {
  CXTPPropertyGridItem::OnSelect();
  // The base rectangle is needed here: the override below has already cut off the 20 pixels the
  // button is to fill.
  const CRect value = CXTPPropertyGridItem::GetValueRect();
  button_.SetOwnerItem(this);
  button_.SetImage(kBitmapTextHeight);
  if (showInplaceControl(button_, *this, CRect(value.right - 20, value.top - 2, value.right, value.bottom),
                         0))
    setInplaceImage(button_, button_.GetImage(), CSize(16, 16));
}

void COVAcadTextHeightItem::OnDeselect() {
  CXTPPropertyGridItem::OnDeselect();
  removeInplaceControl(button_);
}

CRect COVAcadTextHeightItem::GetValueRect() {
  CRect value = CXTPPropertyGridItem::GetValueRect();
  value.right -= 20;
  return value;
}

BOOL COVAcadTextHeightItem::OnDrawItemValue(CDC& dc, CRect rect) {
  try {
    rect.right -= 20;
    dc.DrawText(GetValue(), &rect, DT_SINGLELINE | DT_VCENTER);
  } catch (...) {
  }
  return TRUE;
}

void COVAcadTextHeightItem::OnButtonClicked() {
  cFrameDocCntx* context = currentFrameContext();
  if (!context) return;
  cOvInvoce invoce;
  const COLORREF colour =
      cColorValue::FromCode(static_cast<std::uint32_t>(context->map.texts.color.code)).ToColorRef();
  double height = height_;
  int status = RTCAN;
  {
    // The plan template's layout, when it names one.
    CFrameLayoutSwitch layout(context->plan.layoutName);
    // Hidden before the layout changes and shown again before the block ends; the layout object
    // goes out of scope there, ahead of any error box.
    if (Dialog()) Dialog()->HideForPicking();
    layout.Enter();
    // On a sheet the texts are drawn at their size.
    const std::string scale = invoce.IsPaperSpace() ? "1:1" : context->map.viewport.scaleText;
    status = invoce.TextHeight(height, context->userIniPath, "TextHeight", static_cast<std::int32_t>(colour),
                               "OVAX_VERODUDUVU", scale, context->inch ? 0 : 1);
    if (Dialog()) Dialog()->ShowAfterPicking();
  }
  if (status != RTNORM) return;
  // The outside module's height is taken as a typed one would be.
  if (ov::frames::isTextHeight(height))
    SetHeight(height);
  else
    refuseRowText(GetCaption(), ov::fw::formatText("%g", height), "eine Zahl", ov::frames::kLeastTextHeight,
                  ov::frames::kMaxFrameLength);
}

// ---- text style -------------------------------------------------------------------------

namespace {

std::string textStyleVar() {
  resbuf rb{};
  if (acedGetVar("TEXTSTYLE", &rb) != RTNORM || rb.restype != RTSTR || !rb.resval.rstring) return {};
  std::string style = rb.resval.rstring;
  // acedGetVar allocates the string for its caller, so it is copied and then freed here.
  std::free(rb.resval.rstring);
  return style;
}

void setTextStyleVar(const std::string& style) {
  resbuf rb{};
  rb.restype = RTSTR;
  // resbuf wants a non-const pointer; style outlives the call that reads it.
  rb.resval.rstring = const_cast<char*>(style.c_str());
  acedSetVar("TEXTSTYLE", &rb);
}

}  // namespace

COVAcadTextStilItem::COVAcadTextStilItem(const CString& caption, COVDlgBasis* dialog,
                                         const std::string& style, std::string* bound)
    : COVAcadPropItemBase(caption, dialog) {
  SetFlags(xtpGridItemHasComboButton);
  std::string name = style;
  FillStyleList(name);
  CXTPPropertyGridItem::SetValue(CString(name));
  BindToText(bound);
}

// style goes in as the wanted name and comes out as "Standard" when no record bears exactly that
// name, letter case included. If the table cannot be opened, list and style both stay as they are.
void COVAcadTextStilItem::FillStyleList(std::string& style) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbTextStyleTable* table = nullptr;
  if (!db || db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) {
    acutPrintf("Unable to open Text Style table.\n");
    return;
  }
  CXTPPropertyGridItemConstraints& list = *GetConstraints();
  list.RemoveAll();
  bool found = false;
  AcDbTextStyleTableIterator* it = nullptr;
  table->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbTextStyleTableRecord* record = nullptr;
    if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
    std::string name;
    record->getName(name);
    record->close();
    list.AddConstraint(CString(name));
    found = found || name == style;
  }
  delete it;
  table->close();
  // OnValueChanged counts on this entry being last when it inserts a new style before it.
  list.AddConstraint(CString(frameText("RsTxWeitereTextstile")));
  if (!found) style = "Standard";
}

void COVAcadTextStilItem::take(const std::string& style) {
  CXTPPropertyGridItem::SetValue(CString(style));
  if (bound_) *bound_ = style;
}

void COVAcadTextStilItem::SetStyle(const std::string& style) {
  std::string name = style;
  FillStyleList(name);
  take(name);
}

void COVAcadTextStilItem::BindToText(std::string* bound) {
  bound_ = bound;
  if (bound_) *bound_ = GetValue().str();
}

void COVAcadTextStilItem::OnValueChanged(CString value) {
  CXTPPropertyGridItemConstraints& list = *GetConstraints();
  const std::string more = frameText("RsTxWeitereTextstile");
  if (value.str() != more) {
    take(value.str());
    return;
  }
  // The command works by changing TEXTSTYLE, so the drawing's own setting is kept and put back at
  // the end. If the user cancels, the variable still holds that setting and the row takes it.
  const std::string before = textStyleVar();
  acedInitDialog(1);
  // The style command asks the user (its dialog or the command line).
  ov::ResBufPtr command(acutBuildList(RTSTR, "_style", RTSTR, PAUSE, 0));
  if (!command) {
    acutPrintf("Couldn't create list\n");
  } else {
    if (Dialog()) Dialog()->HideForPicking();
    acedCmd(command.get());
    if (Dialog()) Dialog()->ShowAfterPicking();
  }
  const std::string chosen = textStyleVar();
  if (!chosen.empty()) {
    int index = list.FindConstraint(CString(chosen));
    if (index < 0) {
      // The entry for more styles is taken off and added again behind the new name: Standard,
      // Notes, more becomes Standard, Notes, Big, more.
      list.RemoveAt(list.GetCount() - 1);
      index = list.AddConstraint(CString(chosen));
      list.AddConstraint(CString(more));
    }
    list.SetCurrent(index);
    take(chosen);
  }
  setTextStyleVar(before);
}
