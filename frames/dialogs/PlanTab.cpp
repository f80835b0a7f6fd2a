/*
 * Edits one plan frame template in a property grid and keeps a list of named templates together
 * with their file. Rows are bound to members of context_.plan, so a template is chosen by
 * assigning to plan in place and calling RefreshGrid. In the combo box number 0 stands for
 * workingCopy_ and number n for templateList_[n - 1]. Edits reach the list through OnNewTemplate
 * and the file through WritePlanTemplateFile. Grid changes arrive in OnGridNotify, which updates
 * what depends on them and repaints the preview. BuildGrid creates the rows and has to run before
 * the methods that fill them.
 */
#include "frames/dialogs/PlanTab.h"

#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameTexts.h"
#include "frames/dialogs/BlockGroupItems.h"
#include "frames/dialogs/CheckGroupItem.h"
#include "frames/dialogs/DialogTexts.h"
#include "frames/dialogs/FoldMarkItems.h"
#include "frames/dialogs/FrameTabOwner.h"
#include "frames/dialogs/GridTheme.h"
#include "frames/dialogs/InplaceControls.h"
#include "frames/dialogs/LayerColorItems.h"
#include "frames/dialogs/LayoutItem.h"
#include "frames/dialogs/NameDialogs.h"
#include "frames/dialogs/PaperSizeItems.h"
#include "frames/dialogs/PlanTemplateFile.h"
#include "frames/dialogs/ValueItems.h"
#include "framework/OvInvoce.h"
#include "framework/TextFormat.h"
#include "platform/mfc/File.h"
#include "platform/mfc/FileDialog.h"

namespace {

// The key is a text key: frameText turns it into the file name that is looked up for the user.
std::string userFile(const char* key) {
  std::string path;
  cOvInvoce().GetUserIniFile("OVAX_VERODUDUVU", frameText(key), path);
  return path;
}

}  // namespace

CTabPageGestaltung::CTabPageGestaltung(COVFrameTabOwner& owner, cFrameDocCntx& context)
    : CXTResizeDialog(IDD, &owner), owner_(owner), context_(context) {
  SetTemplate("", 200, 260, WS_CHILD | DS_CONTROL);
  AddControl(kTitle, "Static", "", WS_VISIBLE, 5, 4, 190, 12);
  AddControl(kNameLabel, "Static", "", WS_VISIBLE, 5, 20, 50, 10);
  // CBS_SORT orders the rows by name, so a row index says nothing about the place in
  // templateList_. The template's number is therefore kept as item data of the row.
  AddControl(kTemplates, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, 60, 18, 135,
             80, "templates");
  // Created without WS_VISIBLE; BuildGrid passes its id to createFrameGrid along with that of the
  // grid.
  AddControl(kGridFrame, "Static", "", 0, 5, 36, 190, 220);
}

// The order matters: the combo box is subclassed before BuildGrid adds the nameless row to it, and
// the template file is read after BuildGrid, because reading refills the rows. Only then can the
// template used last be looked up by name.
BOOL CTabPageGestaltung::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  SetDlgItemText(kTitle, frameText("RsTxTabDesign").c_str());
  SetDlgItemText(kNameLabel, frameText("RsTxNameLabel").c_str());
  templates_.SubclassDlgItem(kTemplates, this);
  BuildGrid();
  if (!context_.lastFileName.empty()) ReadPlanTemplateFile(context_.lastFileName);
  const int row = context_.lastFilterName.empty() ? -1 : templates_.FindRow(context_.lastFilterName);
  // Row 0 is the nameless row, so only a later row can be a stored template. If the name is found
  // in row 3 and that row carries number 2, templateList_[1] becomes the plan.
  const int number = row > 0 ? static_cast<int>(templates_.GetItemData(row)) : 0;
  if (row > 0 && number > 0 && number <= static_cast<int>(templateList_.size())) {
    templates_.SetCurSel(row);
    context_.plan = templateList_[static_cast<std::size_t>(number - 1)];
    RefreshGrid();
  } else {
    // BuildGrid copied the plan into workingCopy_ after filling the rows, so this drops just the
    // name and the grid needs no refresh.
    context_.plan = workingCopy_;
  }
  SetResize(kGrid, 0, 0, 0.5, 0.5);
  SetResize(kTemplates, 0, 0, 1, 0);
  return TRUE;
}

// The counterpart of StoreExpandStates: a flag of 0 leaves the row as it is and does not close it.
void CTabPageGestaltung::expandBy(CXTPPropertyGridItem* item, int flag) {
  if (item && context_.planGridFlags[static_cast<std::size_t>(flag)]) item->Expand();
}

// Creates the rows from the current plan, loads their list files, fills them through RefreshGrid
// and then restores which rows were open. Many rows receive the address of a member of
// context_.plan, so that object must stay where it is as long as the grid exists.
void CTabPageGestaltung::BuildGrid() {
  createFrameGrid(grid_, *this, kGridFrame, kGrid);
  CVeroduduvuData& plan = context_.plan;
  const bool inch = context_.inch != 0;

  units_ = grid_.AddCategory(dialogText("RsTxFaktoren"));
  units_->SetDescription(dialogText("TtPlUnits"));
  modelUnit_ = units_->AddChildItem(
      new CXTPPropertyGridItem("Model", dialogText(inch ? "RsTxUnitZoll" : "RsTxUnitM")));
  modelUnit_->SetFlags(xtpGridItemHasComboButton);
  modelUnit_->GetConstraints()->AddConstraint(dialogText("RsTxUnitM"));
  modelUnit_->GetConstraints()->AddConstraint(dialogText("RsTxUnitZoll"));
  // Engineering and architectural units are inch units: no choice then.
  const int lunits = owner_.Lunits();
  modelUnit_->SetReadOnly(lunits == 3 || lunits == 4);
  modelUnit_->SetDescription(dialogText("TtPlUnitsModel"));
  layoutUnit_ = units_->AddChildItem(
      new CXTPPropertyGridItem("Layout", dialogText(inch ? "RsTxUnitZoll" : "RsTxUnitMm")));
  layoutUnit_->SetReadOnly(TRUE);
  layoutUnit_->SetDescription(dialogText("TtPlUnitsLayout"));

  general_ = grid_.AddCategory(dialogText("RsTxGroupGeneral"));
  general_->SetDescription(dialogText("TtPlGen"));
  scale_ = static_cast<COVAcadScaleItem*>(
      general_->AddChildItem(new COVAcadScaleItem(dialogText("RsTxScale"), &owner_)));
  // Model metres against paper millimetres give a factor of 1000; with inches on both sides it is
  // 1. OnUnitChanged has to set the same pair again.
  scale_->SetFactor(inch ? 1.0 : 1000.0);
  scale_->SetDescription(dialogText("TtPlGenScale"));
  paperSize_ = static_cast<COVPropertyGridPaperSize*>(general_->AddChildItem(new COVPropertyGridPaperSize(
      dialogText("RsTxItemPageSize"), &owner_, plan.paperSize, &plan.paperSize)));
  paperSize_->SetWidthCaption(dialogText("RsTxWidth"));
  paperSize_->SetHeightCaption(dialogText("RsTxHeight"));
  paperSize_->SetDescription(dialogText("TtPlGenBlattSize"));
  paperSize_->SetDescriptions(dialogText("TtPlGenBlattSizeH"), dialogText("TtPlGenBlattSizeW"));
  addLayerRows(paperSize_, "RsObjectExternBorder", "TtPlGenBlattSizeLayer", "TtPlGenBlattSizeColor",
               plan.paperSize.layerKey, plan.paperSize.color, paperLayer_, paperColor_);
  innerBorder_ = static_cast<COVAcadItemBool*>(general_->AddChildItem(
      new COVAcadItemBool(dialogText("RsTxItemBorder"), plan.offsetInnen.enable, nullptr)));
  innerBorder_->BindToBool(&plan.offsetInnen.enable);
  innerBorder_->SetDescription(dialogText("TtPlGenInsBorder"));
  // The distances are typed in the drawing's paper unit.
  plan.offsetInnen.inch = inch ? 1 : 0;
  offsets_ =
      static_cast<COVPropGridItemOffsetInnen*>(innerBorder_->AddChildItem(new COVPropGridItemOffsetInnen(
          dialogText("RsObjectInsideBorderOffset"), plan.offsetInnen, &plan.offsetInnen)));
  offsets_->SetCaptions(dialogText("RsTxItemLeft"), dialogText("RsTxItemTop"), dialogText("RsTxItemRight"),
                        dialogText("RsTxItemBottom"));
  offsets_->SetDescription(dialogText("TtPlGenInsBorderOffsets"));
  offsets_->SetDescriptions(dialogText("TtPlGenInsBorderOffsetL"), dialogText("TtPlGenInsBorderOffsetT"),
                            dialogText("TtPlGenInsBorderOffsetR"), dialogText("TtPlGenInsBorderOffsetB"));
  addLayerRows(innerBorder_, "RsObjectInsideBorder", "TtPlGenInsBorderLayer", "TtPlGenInsBorderColor",
               plan.offsetInnen.layerKey, plan.offsetInnen.color, innerLayer_, innerColor_);
  layout_ = static_cast<COVAcadPropGridItemLayout*>(general_->AddChildItem(
      new COVAcadPropGridItemLayout(dialogText("RsTxItemLayoutSelect"), &owner_, true)));
  layout_->SetDescription(dialogText("TtPlGenLayout"));
  viewport_ = static_cast<COVAcadVPortItem*>(
      general_->AddChildItem(new COVAcadVPortItem(dialogText("RsTxItemVPortInsert"), &owner_)));
  viewport_->SetDescription(dialogText("TtPlGenVPort"));

  design_ = grid_.AddCategory(dialogText("RsTxGroupDesign"));
  design_->SetItemData(kItemDataDesignCategory);
  design_->SetDescription(dialogText("TtPlDes"));
  foldMarks_ = static_cast<COVPropItemFaltMarken*>(design_->AddChildItem(new COVPropItemFaltMarken(
      dialogText("RsTxItemPaperFoldMark"), &owner_, plan.faltMarken, &plan.faltMarken)));
  foldMarks_->SetDescription(dialogText("TtPlDesFM"));
  foldMarks_->SetLayerDescription(dialogText("TtPlDesFM_Layer"));
  foldMarks_->SetColorDescription(dialogText("TtPlDesFM_Color"));
  // Builds one block group, used for both the title block and the north arrow. The description
  // keys are put together from the prefix: "TtPlDesTB" gives "TtPlDesTBScale",
  // "TtPlDesTBOffsetBR_X" and so on, so a new prefix needs a text for each of these endings.
  const auto blockGroup = [&](const char* caption, const char* object, CPlankopfData& data,
                              const char* chooserIni, const char* prefix) {
    // Set before the row is constructed, because the row is given data as its starting value.
    data.auxText = frameText("RsTxtItemOffsetBR");
    auto* group = static_cast<COVPropGrItemCheckOffset*>(design_->AddChildItem(new COVPropGrItemCheckOffset(
        dialogText(caption), &owner_, frameText("RsObjectArtPlanBorder"), frameText(object), data, &data)));
    group->SetChooserIni(frameText(chooserIni));
    group->SetLayerModuleKey("OVAX_VERODUDUVU");
    const std::string key(prefix);
    group->SetDescriptions(dialogText(key.c_str()), dialogText((key + "OffsetBR").c_str()),
                           dialogText((key + "OffsetBR_X").c_str()), dialogText((key + "OffsetBR_Y").c_str()),
                           dialogText((key + "Scale").c_str()), dialogText((key + "Layer").c_str()));
    group->SetColorDescription(dialogText((key + "Color").c_str()));
    return group;
  };
  titleBlock_ =
      blockGroup("RsTxItemTitleBlock", "RsObjectPlanStempel", plan.plankopf, "TxIniStaempelDm", "TtPlDesTB");
  northArrow_ =
      blockGroup("RsNorthArrow", "RsObjectNordArrow", plan.nordPfeil, "TXIniNordPfeil", "TtPlDesNA");
  northAngle_ = static_cast<COVPropGrItemBlockAngle*>(northArrow_->AddChildItem(new COVPropGrItemBlockAngle(
      dialogText("RsTxAzimut"), &owner_, plan.nordPfeil.angle, &plan.nordPfeil.angle)));
  northAngle_->SetDescription(dialogText("TtPlDesNARotate"));

  // The lists come first, so that RefreshGrid sets scale, sheet size and fold marks on rows whose
  // choices are already loaded.
  SetListFiles();
  RefreshGrid();
  // Rows are opened after RefreshGrid has put the ticks in place, since OnGridNotify closes a
  // check group that is opened without its tick.
  expandBy(units_, kPl1);
  expandBy(general_, kPl2);
  expandBy(paperSize_, kPl2_1);
  if (plan.offsetInnen.enable) expandBy(innerBorder_, kPl2_2);
  expandBy(offsets_, kPl2_2_1);
  expandBy(design_, kPl3);
  // The fold marks open exactly when they are drawn, if so wished.
  if (context_.planGridFlags[kPl3_1] && plan.faltMarken.enable) foldMarks_->Expand();
  // An unticked block group stays closed.
  if (plan.plankopf.enable) expandBy(titleBlock_, kPl3_2);
  // The offset row inside the group has its own flag, which is applied even when the group itself
  // stays closed.
  titleBlock_->ExpandOffset(context_.planGridFlags[kPl3_2_1] != 0);
  if (plan.nordPfeil.enable) expandBy(northArrow_, kPl3_3);
  northArrow_->ExpandOffset(context_.planGridFlags[kPl3_3_1] != 0);

  // The working row: the template as the settings held it, without a name.
  workingCopy_ = plan;
  workingCopy_.name.clear();
  const int row = templates_.AddString("");
  templates_.SetItemData(row, 0);
  templates_.SetCurSel(row);
}

// Adds a linked pair of layer and colour rows under parent and returns them through layerRow and
// colorRow. Both references, layerKey and color, are bound by address, so they must refer to
// members that live as long as the rows.
void CTabPageGestaltung::addLayerRows(CXTPPropertyGridItem* parent, const char* object,
                                      const char* layerDescription, const char* colorDescription,
                                      std::string& layerKey, CColorData& color,
                                      COVPropGridItemLayer*& layerRow, COVAcadItemColor*& colorRow) {
  layerRow = static_cast<COVPropGridItemLayer*>(
      parent->AddChildItem(new COVPropGridItemLayer(dialogText("RsTxLayer"))));
  colorRow =
      static_cast<COVAcadItemColor*>(parent->AddChildItem(new COVAcadItemColor(dialogText("RsTxColor"))));
  // The link is made in both directions before either row is filled, so each knows its partner
  // from the first value on.
  layerRow->Link(colorRow);
  colorRow->Link(layerRow);
  layerRow->SetObject(frameText(object), frameText("RsObjectArtPlanBorder"));
  layerRow->SetDirectory(context_.UserIniFolder());
  layerRow->SetModuleKey("OVAX_VERODUDUVU");
  layerRow->SetDescription(dialogText(layerDescription));
  colorRow->SetDescription(dialogText(colorDescription));
  // The layer system's layer for the object, by layer, unless the template
  // names its own.
  layerRow->RefreshFromObject();
  refreshLayerRows(layerRow, colorRow, layerKey, color);
  // Binding comes last: the object's default layer and the template's own values are set while
  // neither row is attached to the template yet.
  layerRow->BindToText(&layerKey);
  colorRow->BindToColorData(&color);
}

// The layer is set first and a colour of the template's own after it. Without such a colour the
// colour row stays as SetLayer leaves it.
void CTabPageGestaltung::refreshLayerRows(COVPropGridItemLayer* layerRow, COVAcadItemColor* colorRow,
                                          const std::string& layerKey, const CColorData& color) {
  layerRow->SetLayer(layerKey);
  if (color.HasOwnColor()) colorRow->SetColorData(color);
}

// The sheet sizes and fold marks have one file for each unit, so this must run again after
// context_.inch changes. The scale list is the same file for both.
void CTabPageGestaltung::SetListFiles() {
  const bool inch = context_.inch != 0;
  scale_->LoadScaleList(userFile("TxIniScales"));
  paperSize_->LoadSizeList(userFile(inch ? "TxIniBlatSizesUSA" : "TxIniBlatSizesDin"));
  foldMarks_->LoadFormatList(userFile(inch ? "TxIniFoldMarkUSA" : "TxIniFoldMarkDin"));
}

// Copies context_.plan into the rows. Call it after each assignment to plan, because the rows do
// not notice that the values behind their pointers have changed.
void CTabPageGestaltung::RefreshGrid() {
  CVeroduduvuData& plan = context_.plan;
  if (cOvInvoce().IsPaperSpace()) {
    // On a sheet the frame is drawn 1:1.
    scale_->SetValue("1:1");
    scale_->SetReadOnly(TRUE);
    context_.plotScaleRatio = 1.0;
  } else {
    scale_->SetReadOnly(FALSE);
    scale_->SetValue(CString(plan.scaleText));
    // Bound after SetValue, so the row already shows the template's scale when the string is
    // attached to it.
    scale_->BindToText(&plan.scaleText);
    // A scale of 0 or less is not taken over, and the ratio set before stays in force.
    if (scale_->GetScale() > 0) context_.plotScaleRatio = scale_->GetScale();
  }
  paperSize_->SetPaperSize(plan.paperSize);
  refreshLayerRows(paperLayer_, paperColor_, plan.paperSize.layerKey, plan.paperSize.color);
  refreshLayerRows(innerLayer_, innerColor_, plan.offsetInnen.layerKey, plan.offsetInnen.color);
  innerBorder_->SetBool(plan.offsetInnen.enable);
  // The unit comes from the context and not from the template, and is set before the distances are
  // handed to their row.
  plan.offsetInnen.inch = context_.inch != 0 ? 1 : 0;
  offsets_->SetOffset(plan.offsetInnen);
  // The list is read from the drawing again at each refresh, so layouts added or removed since
  // then are taken into account.
  layout_->FillLayoutList();
  layout_->SetValue(CString(plan.layoutName));
  // BindToText writes the row's text into plan.layoutName. Bound before SetValue, a new row would
  // replace the template's layout name with its own empty text.
  layout_->BindToText(&plan.layoutName);
  // Reads the text of the layout row, so it has to follow the SetValue above.
  updateViewportRow();
  foldMarks_->SetData(plan.faltMarken);
  titleBlock_->SetData(plan.plankopf);
  northArrow_->SetData(plan.nordPfeil);
  northAngle_->SetAngle(plan.nordPfeil.angle);
}

// A viewport can be chosen only for a named layout other than "Model"; with no layout the row is
// locked as well.
void CTabPageGestaltung::updateViewportRow() {
  const std::string layout = layout_->GetValue().str();
  viewport_->SetReadOnly(layout.empty() || layout == "Model");
}

// Writes the flags that BuildGrid reads when the grid is next made. A check group closed for want
// of its tick is stored as 0, the same as one closed by hand.
void CTabPageGestaltung::StoreExpandStates() {
  auto store = [&](CXTPPropertyGridItem* item, int flag) {
    if (item) context_.planGridFlags[static_cast<std::size_t>(flag)] = item->IsExpanded() ? 1 : 0;
  };
  store(units_, kPl1);
  store(general_, kPl2);
  store(paperSize_, kPl2_1);
  store(innerBorder_, kPl2_2);
  store(offsets_, kPl2_2_1);
  store(design_, kPl3);
  store(foldMarks_, kPl3_1);
  store(titleBlock_, kPl3_2);
  store(northArrow_, kPl3_3);
  context_.planGridFlags[kPl3_2_1] = titleBlock_ && titleBlock_->IsOffsetExpanded() ? 1 : 0;
  context_.planGridFlags[kPl3_3_1] = northArrow_ && northArrow_->IsOffsetExpanded() ? 1 : 0;
}

// The grid gets the Return key first. When it has pressed an in-place button the message ends
// here, and the dialog's own handling of Return does not see it.
BOOL CTabPageGestaltung::PreTranslateMessage(MSG* msg) {
  if (msg && pressInplaceButtonOnReturn(grid_, *msg)) return TRUE;
  return CXTResizeDialog::PreTranslateMessage(msg);
}

LRESULT CTabPageGestaltung::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The grid reports through a message whose wParam is the notification code and whose lParam is
  // the item concerned.
  if (message == XTPWM_PROPERTYGRID_NOTIFY)
    return OnGridNotify(static_cast<int>(wParam), reinterpret_cast<CXTPPropertyGridItem*>(lParam));
  return CXTResizeDialog::WindowProc(message, wParam, lParam);
}

// Answers 1 for the notifications it handles and 0 for the others. The cast to
// COVPropGridCheckExpandItem relies on the item data alone. If Collapse sends a notification of
// its own, the item is no longer expanded and the condition fails, so the handling does not loop.
LRESULT CTabPageGestaltung::OnGridNotify(int code, CXTPPropertyGridItem* item) {
  switch (code) {
    case XTP_PGN_ITEMEXPANDCHANGED:
      // An unticked group cannot be opened.
      if (item && item->GetItemData() == kItemDataCheckGroup && item->IsExpanded() &&
          !static_cast<COVPropGridCheckExpandItem*>(item)->GetCheck())
        item->Collapse();
      return 1;
    case XTP_PGN_SELECTION_CHANGED:
      return 1;
    case XTP_PGN_ITEMVALUE_CHANGED:
      if (item == scale_ && scale_->GetScale() > 0) context_.plotScaleRatio = scale_->GetScale();
      if (item == modelUnit_) OnUnitChanged();
      if (item == layout_) updateViewportRow();
      // Comes after the updates above, so the preview is drawn with the new ratio, unit and
      // layout.
      owner_.RepaintPreview();
      return 1;
    default:
      return 0;
  }
}

// ---- the template list ------------------------------------------------------------------

CVeroduduvuData* CTabPageGestaltung::templateOf(int number) {
  if (number == 0) return &workingCopy_;
  if (number < 0 || number > static_cast<int>(templateList_.size())) return nullptr;
  return &templateList_[static_cast<std::size_t>(number - 1)];
}

BOOL CTabPageGestaltung::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kTemplates && HIWORD(wParam) == CBN_SELENDOK) {
    OnSelEndOkTemplate();
    return TRUE;
  }
  return CXTResizeDialog::OnCommand(wParam, lParam);
}

// Puts the chosen template into the grid. If ConfirmChoice returns false, plan and rows stay as
// they are.
void CTabPageGestaltung::OnSelEndOkTemplate() {
  // The current template may have to be stored first.
  if (!templates_.ConfirmChoice(context_.plan.name, [this] { CheckTemplateChanged(); })) return;
  // The number is read after ConfirmChoice, because the callback may end in OnNewTemplate, which
  // can add a row and move the selection.
  if (CVeroduduvuData* t = templateOf(templates_.SelectedNumber())) context_.plan = *t;
  RefreshGrid();
}

// Compares the plan with the entry it came from: the working copy when it has no name, otherwise
// the template of that name. A name without a row counts as unchanged. Nothing is asked or stored
// here.
int CTabPageGestaltung::IsTemplateChanged() {
  const std::string& name = context_.plan.name;
  CVeroduduvuData* stored = &workingCopy_;
  if (!name.empty()) {
    const int row = templates_.FindRow(name);
    if (row < 0) return 0;
    stored = templateOf(static_cast<int>(templates_.GetItemData(row)));
  }
  return stored && *stored != context_.plan ? 1 : 0;
}

// Asks whether to keep edits before a caller replaces the plan. Equal contents pass without a
// question, and yes leads to OnNewTemplate, where the user can still cancel or pick another name.
// After a no the edits remain in plan until the caller overwrites it.
void CTabPageGestaltung::CheckTemplateChanged() {
  const std::string& name = context_.plan.name;
  CVeroduduvuData* stored = &workingCopy_;
  const int row = name.empty() ? -1 : templates_.FindRow(name);
  if (row > 0) stored = templateOf(static_cast<int>(templates_.GetItemData(row)));
  if (!stored || *stored == context_.plan) return;
  if (owner_.AskQuestion(frameText("QSTxtPlanDefChange") + "\n" + frameText("QSTxtChangesSave")))
    OnNewTemplate();
}

// Stores the plan under a name, as a new entry or over an existing one. Cancelling the name
// dialog, an empty name or a no to the overwrite question leaves the list and the plan's name
// unchanged.
void CTabPageGestaltung::OnNewTemplate() {
  CDlgNameSelect names;
  names.mode = 1;
  names.name = context_.plan.name;
  names.autoSave = context_.autoSave;
  if (names.DoModal() != IDOK) return;
  context_.autoSave = names.autoSave;
  const std::string name = names.name.str();
  if (name.empty()) {
    owner_.ShowError(frameText("TxtErrBezeichnung") + "\n");
    return;
  }
  const int row = templates_.FindRow(name);
  if (row < 0) {
    // The name goes into the plan before the copy is made, so the stored entry carries it and
    // later comparisons with the plan find no difference.
    context_.plan.name = name;
    templateList_.push_back(context_.plan);
    // Taken after push_back, the size is the new entry's number: a third template gets 3 and sits
    // at index 2.
    const int number = static_cast<int>(templateList_.size());
    templates_.SetCurSel(templates_.AddRow(name, number));
  } else {
    if (!owner_.AskQuestion(frameText("QSTxtPlanDefOverride"))) return;
    const int number = static_cast<int>(templates_.GetItemData(row));
    context_.plan.name = name;
    // The test for number > 0 keeps the working copy from being overwritten under a name.
    if (CVeroduduvuData* t = templateOf(number); t && number > 0) *t = context_.plan;
    templates_.SetCurSel(row);
  }
  // Set before the automatic save, because a successful write clears it again. If writing fails or
  // the file dialog is cancelled, the mark stays.
  fileChanged_ = true;
  if (context_.autoSave) {
    if (context_.lastFileName.empty())
      OnSavePlanTemplatesAs();
    else
      WritePlanTemplateFile(context_.lastFileName);
  }
}

// Removes the selected template; the nameless row has number 0 and cannot be deleted.
void CTabPageGestaltung::OnDeleteTemplate() {
  const int row = templates_.GetCurSel();
  if (row < 0) return;
  const int number = static_cast<int>(templates_.GetItemData(row));
  if (number <= 0 || number > static_cast<int>(templateList_.size())) return;
  templateList_.erase(templateList_.begin() + (number - 1));
  // The numbers after the deleted one move down, so the rows are rebuilt. Deleting 2 of 3 turns
  // the old 3 into 2 and selects 1; deleting 1 selects 0, the working copy.
  templates_.ResetContent();
  templates_.AddRow("", 0);
  for (std::size_t i = 0; i < templateList_.size(); ++i)
    templates_.AddRow(templateList_[i].name, static_cast<int>(i + 1));
  fileChanged_ = true;
  templates_.SelectNumber(number - 1);
  if (CVeroduduvuData* t = templateOf(number - 1)) context_.plan = *t;
  RefreshGrid();
}

// Offers to keep pending edits first, since a file that is read replaces the template list.
void CTabPageGestaltung::OnOpenPlanTemplates() {
  CheckTemplateChanged();
  const std::string filter = frameText("TxPlanFileFilter");
  // The text between the first pair of parentheses in the filter serves as the extension. If one
  // is missing or they stand in the wrong order, it is empty.
  const std::size_t open = filter.find('('), close = filter.find(')');
  const std::string extension = open != std::string::npos && close != std::string::npos && close > open
                                    ? filter.substr(open + 1, close - open - 1)
                                    : std::string();
  CFileDialog files(TRUE, extension.c_str(), nullptr, OFN_HIDEREADONLY, filter.c_str());
  if (files.DoModal() != IDOK) return;
  const std::string path = files.GetPathName().str();
  // The check comes first because it leaves the list alone, whereas ReadPlanTemplateFile empties
  // the list before it reports a wrong unit.
  if (CheckPlanTemplateFile(path)) ReadPlanTemplateFile(path);
}

void CTabPageGestaltung::OnSavePlanTemplatesAs() {
  CFileDialog files(FALSE, nullptr, frameText("TxPlanFileDefault").c_str(),
                    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, frameText("TxPlanFileFilter").c_str());
  if (files.DoModal() != IDOK) return;
  const std::string path = files.GetPathName().str();
  WritePlanTemplateFile(path);
  context_.lastFileName = path;
  owner_.UpdateCaption();
}

// Reports a file that cannot be opened, has a bad header or uses the other unit, and changes no
// state. Other statuses pass this switch; damaged records are reported by ReadPlanTemplateFile.
bool CTabPageGestaltung::CheckPlanTemplateFile(const std::string& path) {
  CFileException error;
  const PlanFileRead r = checkPlanTemplateFile(path, &error);
  switch (r.status) {
    case PlanFileStatus::kCannotOpen:
      error.ReportError();
      return false;
    case PlanFileStatus::kBadHeader:
      owner_.ShowError(path + " " + frameText("TxErrTemplFileNotCorrect"));
      return false;
    default:
      break;
  }
  if (r.inch != context_.inch) {
    owner_.ShowUnitMismatch(r.inch != 0, path);
    return false;
  }
  return true;
}

// A file that cannot be opened or has a bad header leaves the present templates and rows in place.
// From then on the old list is gone, whatever the remaining status. The plan and the grid are not
// touched; callers deal with those.
void CTabPageGestaltung::ReadPlanTemplateFile(const std::string& path) {
  CFileException error;
  PlanFileRead r = readPlanTemplateFile(path, context_.inch, &error);
  if (r.status == PlanFileStatus::kCannotOpen) {
    error.ReportError();
    context_.lastFileName.clear();
    owner_.UpdateCaption();
    return;
  }
  if (r.status == PlanFileStatus::kBadHeader) {
    owner_.ShowError(path + " " + frameText("TxErrTemplFileNotCorrect"));
    owner_.UpdateCaption();
    return;
  }
  templateList_.clear();
  templates_.ResetContent();
  templates_.AddRow("", 0);
  if (r.status == PlanFileStatus::kUnitMismatch) {
    // OnInitDialog and OnUnitChanged pass context_.lastFileName itself as path, so clearing it
    // also empties path. Each message that names the file must therefore come before the clear.
    owner_.ShowUnitMismatch(r.inch != 0, path);
    context_.lastFileName.clear();
  } else {
    templateList_ = std::move(r.templates);
    for (std::size_t i = 0; i < templateList_.size(); ++i)
      templates_.AddRow(templateList_[i].name, static_cast<int>(i + 1));
    context_.lastFileName = path;
    if (r.status == PlanFileStatus::kBadRecord) {
      // The text is data: the path goes in front of it, never through it.
      owner_.ShowError(path + " " + frameText("TxErrTemplFileNotCorrect"));
      // The templates that were read stay in the list, but with no file name the next automatic
      // save asks for a file instead of writing over this one.
      context_.lastFileName.clear();
    } else if (r.rejectedTemplates) {
      // Not saved into again: the templates left out stay in the file.
      owner_.ShowError(ov::fw::formatText("%s: %d Vorlagen mit ungültigen Werten ignoriert.", path.c_str(),
                                          r.rejectedTemplates));
      context_.lastFileName.clear();
    }
  }
  fileChanged_ = false;
  owner_.UpdateCaption();
}

// Writes templateList_ only; edits still in context_.plan must go through OnNewTemplate first. An
// empty path leads to the file dialog, which calls back with the chosen path. A failed write
// leaves fileChanged_ as it was.
void CTabPageGestaltung::WritePlanTemplateFile(const std::string& path) {
  if (path.empty()) {
    OnSavePlanTemplatesAs();
    return;
  }
  CFileException error;
  if (!writePlanTemplateFile(path, context_.inch, templateList_, &error)) {
    error.ReportError();
    return;
  }
  fileChanged_ = false;
}

// ---- unit switch ------------------------------------------------------------------------

void CTabPageGestaltung::OnUnitChanged() {
  // The old unit's values stay in their own sections and file.
  context_.WriteFrameSettings();
  // Must run while context_.inch still holds the old unit, because WritePlanTemplateFile passes
  // that value on to the writer.
  if (!context_.lastFileName.empty()) WritePlanTemplateFile(context_.lastFileName);
  templateList_.clear();
  const bool inch = modelUnit_->GetValue().str() != frameText("RsTxUnitM");
  if (context_.drawingInch != -1) {
    const std::string now = frameText(inch ? "RsTxUnitZoll" : "RsTxUnitM");
    const std::string before = frameText(inch ? "RsTxUnitM" : "RsTxUnitZoll");
    owner_.ShowWarning("", frameText("TxEinheitenWarrnung") + " [" + now + "] " +
                               frameText("TxEinheitenWarrnung1") + "\n\n" +
                               frameText("TxEinheitenWarrnung2") + " [" + before + "] " +
                               frameText("TxEinheitenWarrnung3") + "\n\n" +
                               frameText("TxEinheitenWarrnung4") + "\n" + frameText("TxEinheitenWarrnung5"));
  }
  // The switch stands between writing and reading the settings, so the old values are stored under
  // the old unit and the new ones are read under the new unit.
  context_.inch = inch ? 1 : 0;
  context_.ReadFrameSettings();
  // The nameless row now stands for the settings of the new unit, as it did for the old ones after
  // BuildGrid.
  workingCopy_ = context_.plan;
  workingCopy_.name.clear();
  layoutUnit_->SetValue(dialogText(inch ? "RsTxUnitZoll" : "RsTxUnitMm"));
  scale_->SetFactor(inch ? 1.0 : 1000.0);
  templates_.ResetContent();
  templates_.SetCurSel(templates_.AddRow("", 0));
  // ReadPlanTemplateFile updates the caption on each of its ways out, so only the case without a
  // file needs it here.
  if (context_.lastFileName.empty())
    owner_.UpdateCaption();
  else
    ReadPlanTemplateFile(context_.lastFileName);
  // Runs after context_.inch has changed and before RefreshGrid, so that the rows are filled
  // against the lists of the new unit.
  SetListFiles();
  RefreshGrid();
  if (scale_->GetScale() > 0) context_.plotScaleRatio = scale_->GetScale();
  owner_.UpdateMapPage();
}
