/*
 * Runs a dialog tab on which one map template is edited in a property grid and stored, loaded,
 * deleted, exported or imported by name. context_.map is the template being edited: the grid rows
 * hold pointers into it, so loading assigns to it in place, and RefreshGrid must follow to bring
 * the rows up to date. reference_ is the state that the blank list row restores and that unsaved
 * edits are compared with. The combo box ties each designation to a record number, and from that
 * number the record's key in the drawing is formed.
 */
#include "frames/dialogs/MapTab.h"

#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameTexts.h"
#include "frames/dialogs/CheckGroupItem.h"
#include "frames/dialogs/DialogTexts.h"
#include "frames/dialogs/FrameTabOwner.h"
#include "frames/dialogs/GridTheme.h"
#include "frames/dialogs/LayerColorItems.h"
#include "frames/dialogs/LayoutItem.h"
#include "frames/dialogs/MapGroupItems.h"
#include "frames/dialogs/MapTemplates.h"
#include "frames/dialogs/NameDialogs.h"
#include "frames/dialogs/ValueItems.h"
#include "framework/OvInvoce.h"
#include "framework/TextFormat.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/File.h"
#include "platform/mfc/FileDialog.h"

namespace {

// The record key for a number held as item data in the list, for example 3 gives "MAP§3". New
// records get their key from NewMapKey instead, and MapKeyNumber turns that key back into the
// number.
std::string mapKey(int number) { return ov::fw::formatText("MAP§%d", number); }

// Takes the text between the first pair of parentheses and drops all up to its first dot: "Maps
// (*.abc)|*.abc||" gives "*.abc" and then "abc". Without a proper pair the result is empty, and
// without a dot the whole pattern is returned.
std::string defaultExtension(const std::string& filter) {
  const std::size_t open = filter.find('('), close = filter.find(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  std::string pattern = filter.substr(open + 1, close - open - 1);
  const std::size_t dot = pattern.find('.');
  return dot == std::string::npos ? pattern : pattern.substr(dot + 1);
}

}  // namespace

CTabPageOptionen::CTabPageOptionen(COVFrameTabOwner& owner, cFrameDocCntx& context)
    : CXTResizeDialog(IDD, &owner), owner_(owner), context_(context) {
  SetTemplate("", 134, 135, WS_CHILD | DS_CONTROL);
  AddControl(kTitle, "Static", "", WS_VISIBLE, 5, 4, 124, 12);
  AddControl(kNameLabel, "Static", "", WS_VISIBLE, 5, 20, 45, 10);
  // CBS_SORT orders the rows by designation, so a row index says nothing about the record number.
  // The number has to be read from the item data of the row.
  AddControl(kTemplates, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, 52, 18, 77,
             80, "map templates");
  AddControl(kGridFrame, "Static", "", WS_DISABLED, 5, 34, 124, 98);
}

BOOL CTabPageOptionen::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  SetDlgItemText(kTitle, frameText("RsTxTabExtendOptions").c_str());
  SetDlgItemText(kNameLabel, frameText("RsTxNameLabel").c_str());
  templates_.SubclassDlgItem(kTemplates, this);
  CMapCornerData& area = context_.map.mapArea;
  // The area is set anew from three of its own corners before BuildGrid hands it to the rows, so
  // the grid starts with corners that belong together.
  area.SetFrom3Points(area.lowerLeft, area.lowerRight, area.upperLeft);
  FillMapTemplateList();
  BuildGrid();
  // Taken only after BuildGrid, so that values the rows wrote into the map while being filled are
  // part of the reference and do not count as a user's change later. The designation is cleared
  // because this state belongs to no stored template.
  reference_ = context_.map;
  reference_.designation.clear();
  context_.map = reference_;
  const int row = context_.lastMapName.empty() ? -1 : templates_.FindRow(context_.lastMapName);
  // Row 0 is the blank entry, so only a higher row is a stored template. SetCurSel sends no
  // notification to the dialog, which is why the load is called directly.
  if (row > 0) {
    templates_.SetCurSel(row);
    OnSelEndOkTemplate();
  }
  SetResize(kGrid, 0, 0, 1, 1);
  SetResize(kTemplates, 0, 0, 1, 0);
  return TRUE;
}

// Rebuilds the list with the blank row, number 0, and one row for each stored template. The
// selection falls back to the blank row, but context_.map is left alone; callers that want another
// selection or another template in the grid must set them afterwards.
void CTabPageOptionen::FillMapTemplateList() {
  templates_.ResetContent();
  templates_.AddRow("", 0);
  for (const StoredMapTemplate& stored : ListMapDefs(context_.mapKeyCounter))
    templates_.AddRow(stored.designation, stored.number);
  templates_.SetCurSel(0);
}

// Stored templates have numbers above 0, so the blank row counts as nothing selected.
bool CTabPageOptionen::HasStoredTemplateSelected() const { return templates_.SelectedNumber() > 0; }

void CTabPageOptionen::OnUpdateStoredTemplateCmd(CCmdUI* cmdUI) {
  if (cmdUI) cmdUI->Enable(HasStoredTemplateSelected());
}

// Called after templates have been written, so the drawing's unit matches the one the templates
// were edited in.
void CTabPageOptionen::setStoredUnits() { context_.drawingInch = context_.inch; }

// Creates the rows once and gives them pointers to the fields of context_.map. Values come
// afterwards from RefreshGrid, and the saved open or closed states last, because they depend on
// the switches set there.
void CTabPageOptionen::BuildGrid() {
  createFrameGrid(grid_, *this, kGridFrame, kGrid);
  CKartenRahmenData& map = context_.map;
  const auto& flags = context_.mapGridFlags;

  general_ = grid_.AddCategory(dialogText("RsTxGroupGeneral"));
  general_->SetDescription(dialogText("TtMapGen"));
  info_ = general_->AddChildItem(
      new CXTPPropertyGridItem(dialogText("RsTxItemKarteInfo"), CString(map.information)));
  info_->SetDescription(dialogText("TtMapGenInfo"));
  scale_ = static_cast<COVAcadScaleItem*>(
      general_->AddChildItem(new COVAcadScaleItem(dialogText("RsTxScale"), &owner_)));
  scale_->SetDescription(dialogText("TtMapGenScale"));
  std::string scales;
  cOvInvoce().GetUserIniFile("OVAX_VERODUDUVU", frameText("TxIniScales"), scales);
  scale_->LoadScaleList(scales);
  layer_ = static_cast<COVPropGridItemLayer*>(
      general_->AddChildItem(new COVPropGridItemLayer(dialogText("RsTxLayer"))));
  layer_->SetDescription(dialogText("TtMapGenLayer"));
  color_ =
      static_cast<COVAcadItemColor*>(general_->AddChildItem(new COVAcadItemColor(dialogText("RsTxColor"))));
  color_->SetDescription(dialogText("TtMapGenColor"));
  // Layer and colour are linked both ways, so each row can react to a change in the other.
  // RefreshGrid has to break one direction for a moment when it loads a colour of its own.
  layer_->Link(color_);
  color_->Link(layer_);
  layer_->SetObject(frameText("RsObjectMapBorderInner"), frameText("RsObjectArtMapBorder"));
  layer_->SetDirectory(context_.UserIniFolder());
  layer_->SetModuleKey("OVAX_VERODUDUVU");
  color_->BindToColorData(&map.viewport.color);
  layer_->RefreshFromObject();
  // Bound after RefreshFromObject, so the layer chosen by that call cannot reach the template's
  // layerKey through this row.
  layer_->BindToText(&map.viewport.sheet.layerKey);
  mapArea_ =
      static_cast<COVAcadPropGridItemMapBorder*>(general_->AddChildItem(new COVAcadPropGridItemMapBorder(
          dialogText("RsTxItemMapArea"), &owner_, map.mapArea, &map.mapArea, &map.viewport)));
  mapArea_->SetDescription(dialogText("TtMapGenMA"));
  mapArea_->SetDescriptions(dialogText("TtMapGenMARotate"), dialogText("TtMapGenMA_LB"),
                            dialogText("TtMapGenMA_LB_X"), dialogText("TtMapGenMA_LB_Y"),
                            dialogText("TtMapGenMA_LT"), dialogText("TtMapGenMA_RB"),
                            dialogText("TtMapGenMA_RT"));
  layout_ = static_cast<COVAcadPropGridItemLayout*>(general_->AddChildItem(
      new COVAcadPropGridItemLayout(dialogText("RsTxItemLayoutSelect"), &owner_, false)));
  layout_->SetFrameKind(2);
  layout_->SetDescription(dialogText("TtMapGenLayout"));

  design_ = grid_.AddCategory(dialogText("RsTxGroupDesign"));
  design_->SetDescription(dialogText("TtMapDes"));
  raster_ = static_cast<COVAcadPropGridItemMapRaster*>(design_->AddChildItem(
      new COVAcadPropGridItemMapRaster(dialogText("RsTxItemRasterDraw"), &owner_, map.raster, &map.raster)));
  raster_->SetDescriptions(dialogText("TtMapDesRaster"), dialogText("TtMapDesRasterLayer"),
                           dialogText("TtMapDesRasterSize"), dialogText("TtMapDesRasterColor"),
                           dialogText("TtMapDesRasterSizeX"), dialogText("TtMapDesRasterSizeY"),
                           dialogText("TtMapDesRasterCrossSize"), dialogText("TtMapDesGridLineInBorder"));
  border_ = static_cast<COvAcadPropGridItemMapExternBorder*>(
      design_->AddChildItem(new COvAcadPropGridItemMapExternBorder(
          dialogText("RsTxItemMapExternBorder"), &owner_, map.externBorder, &map.externBorder)));
  border_->SetDescription(dialogText("TtMapDesOB"));
  border_->SetDescriptions(dialogText("TtMapDesOB_Layer"), dialogText("TtMapDesOB_Color"),
                           dialogText("TtMapDesOB_Offset"));
  texts_ =
      static_cast<COvAcadPropGridItemMapKoordText*>(design_->AddChildItem(new COvAcadPropGridItemMapKoordText(
          dialogText("RsTxItemMapDrawKoordinaten"), &owner_, map.texts, &map.texts)));
  texts_->SetDescriptions();

  RefreshGrid();
  // The flags are those written by StoreExpandStates. A flag for an inner group is applied even
  // when its parent stays closed, so the inner state shows once the parent is opened.
  if (flags[kMap1]) general_->Expand();
  if (flags[kMap1_1]) mapArea_->Expand();
  mapArea_->ExpandLowerLeft(flags[kMap1_1_1] != 0);
  if (flags[kMap2]) design_->Expand();
  // A switched-off element stays closed.
  if (flags[kMap2_1] && map.raster.enable) raster_->Expand();
  raster_->ExpandSize(flags[kMap2_1_1] != 0);
  if (flags[kMap2_2] && map.externBorder.enable) border_->Expand();
  if (flags[kMap2_3] && map.texts.enable) texts_->Expand();
  texts_->ExpandSides(flags[kMap2_3_1] != 0, flags[kMap2_3_2] != 0);
}

// Shows context_.map in all rows. Needed after every assignment to the map, since the rows keep
// their own values and do not notice that the fields behind their pointers have changed.
void CTabPageOptionen::RefreshGrid() {
  CKartenRahmenData& map = context_.map;
  info_->SetValue(CString(map.information));
  // The unit factor goes in before the scale text, so the row already has the right factor when it
  // receives the text: 1.0 for inch drawings, 1000.0 otherwise.
  scale_->SetFactor(context_.inch ? 1.0 : 1000.0);
  scale_->SetValue(CString(map.viewport.scaleText));
  scale_->BindToText(&map.viewport.scaleText);
  // A copy, because color_ is bound to this very field and setting the layer may change it through
  // the link. Without the copy the template's own colour could be lost before SetColorData puts it
  // back.
  const CColorData color = map.viewport.color;
  if (color.HasOwnColor()) {
    // The layer alone: the template's own colour stays.
    layer_->Link(nullptr);
    layer_->SetLayer(map.viewport.sheet.layerKey);
    layer_->Link(color_);
    color_->SetColorData(color);
  } else {
    // No colour of its own: the link stays in place, so the colour row can follow the layer.
    layer_->SetLayer(map.viewport.sheet.layerKey);
  }
  layout_->FillLayoutList();
  layout_->SetValue(CString(map.layoutName));
  layout_->BindToText(&map.layoutName);
  color_->BindToColorData(&map.viewport.color);
  layer_->BindToText(&map.viewport.sheet.layerKey);
  // Copied before the call, as are raster, border and texts below. Each row writes through to the
  // field it is bound to, so a reference to that field could change while the row is still reading
  // from it.
  const CMapCornerData area = map.mapArea;
  mapArea_->BindToCornerData(&map.mapArea);
  mapArea_->SetMapCorners(area);
  const CMapRasterData raster = map.raster;
  raster_->SetData(raster);
  const CMapExternBorderData border = map.externBorder;
  border_->SetData(border);
  const CMapTextData texts = map.texts;
  texts_->SetData(texts);
}

LRESULT CTabPageOptionen::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == XTPWM_PROPERTYGRID_NOTIFY)
    return OnGridNotify(static_cast<int>(wParam), reinterpret_cast<CXTPPropertyGridItem*>(lParam));
  return CXTResizeDialog::WindowProc(message, wParam, lParam);
}

LRESULT CTabPageOptionen::OnGridNotify(int code, CXTPPropertyGridItem* item) {
  // The item data marks the Yes/No groups, and the cast below relies on it. Collapsing may raise
  // the same notification again, but the item is then no longer expanded, so it ends there.
  if (code == XTP_PGN_ITEMEXPANDCHANGED && item && item->GetItemData() == kItemDataBoolGroup) {
    // A switched-off element cannot be opened.
    if (item->IsExpanded() && !static_cast<CXTPPropertyGridItemBool*>(item)->GetBool()) item->Collapse();
    return 1;
  }
  // info_ is a plain grid item without a bound field, so its text is carried into the template
  // here.
  if (code == XTP_PGN_ITEMVALUE_CHANGED && item == info_) {
    context_.map.information = info_->GetValue().str();
    return 0;
  }
  // The row's bound text covers only scaleText; the numeric factor that belongs to it is stored
  // here.
  if (code == XTP_PGN_ITEMVALUE_CHANGED && item == scale_) {
    context_.map.viewport.factor = scale_->GetScale();
    return 1;
  }
  return 0;
}

BOOL CTabPageOptionen::OnCommand(WPARAM wParam, LPARAM lParam) {
  // CBN_SELENDOK comes when the user confirms a choice, not when the list is closed without one.
  if (LOWORD(wParam) == kTemplates && HIWORD(wParam) == CBN_SELENDOK) {
    OnSelEndOkTemplate();
    return TRUE;
  }
  if (LOWORD(wParam) == kCmdMapTemplateSave) {
    OnSaveMapTemplateToDwg();
    return TRUE;
  }
  return CXTResizeDialog::OnCommand(wParam, lParam);
}

// Loads the chosen template into the grid. ConfirmChoice comes first and may offer to save the
// edits made so far; if it returns false, nothing is loaded.
void CTabPageOptionen::OnSelEndOkTemplate() {
  if (!templates_.ConfirmChoice(context_.map.designation, [this] { AskSaveChangedTemplate(); })) return;
  const int number = templates_.SelectedNumber();
  if (number == 0) {
    context_.map = reference_;
    RefreshGrid();
    return;
  }
  // A fresh record: a template that fails half-way changes nothing.
  CKartenRahmenData stored;
  if (!ReadMapDefXrecord(mapKey(number), stored)) {
    CString name;
    templates_.GetLBText(templates_.GetCurSel(), name);
    owner_.ShowError(
        ov::fw::formatText("Die Kartenvorlage \"%s\" der Zeichnung ist beschädigt.", name.GetString()));
    return;
  }
  context_.map = stored;
  RefreshGrid();
}

// Finds the record by the designation of the edited map, not by the list selection, which has
// already moved to the new choice when the question comes up. A map named "A" whose row holds 7 is
// compared with "MAP§7"; one without a listed name is compared with reference_. An unreadable
// record counts as unchanged, so no question is asked.
bool CTabPageOptionen::IsTemplateChanged() {
  const std::string& name = context_.map.designation;
  const int row = name.empty() ? -1 : templates_.FindRow(name);
  const int number = row > 0 ? static_cast<int>(templates_.GetItemData(row)) : 0;
  if (number > 0) {
    CKartenRahmenData stored;
    if (!ReadMapDefXrecord(mapKey(number), stored)) return false;
    return stored != context_.map;
  }
  return reference_ != context_.map;
}

void CTabPageOptionen::AskSaveChangedTemplate() {
  if (IsTemplateChanged() &&
      owner_.AskQuestion(frameText("QSTxtMapDefChange") + "\n" + frameText("QSTxtChangesSave")))
    OnSaveMapTemplateToDwg();
}

// Asks for a name, then either adds a record or, after a question, overwrites the one with that
// name. Cancelling the name dialog, an empty name or a "no" to overwriting leaves the drawing as
// it was.
void CTabPageOptionen::OnSaveMapTemplateToDwg() {
  CDlgNameSelect names;
  names.mode = 0;
  names.name = context_.map.designation;
  if (names.DoModal() != IDOK) return;
  const std::string name = names.name.str();
  if (name.empty()) {
    owner_.ShowError(frameText("TxtErrBezeichnung") + "\n");
    return;
  }
  const int row = templates_.FindRow(name);
  if (row < 0) {
    // Set before writing, because the designation is stored in the record and the list is later
    // filled from it.
    context_.map.designation = name;
    const std::string key = context_.NewMapKey();
    if (!WriteMapDefXrecord(context_.map, key)) return;
    // The sorted combo box decides the position, so the returned index is needed to attach the
    // number and select the row.
    const int added = templates_.AddString(name.c_str());
    templates_.SetItemData(added, static_cast<DWORD_PTR>(cFrameDocCntx::MapKeyNumber(key)));
    templates_.SetCurSel(added);
    setStoredUnits();
    return;
  }
  if (!owner_.AskQuestion(frameText("QSTxtMapDefOverride"))) return;
  context_.map.designation = name;
  // The existing number is used again, so the record is replaced and no second one appears under
  // the same name.
  WriteMapDefXrecord(context_.map, mapKey(static_cast<int>(templates_.GetItemData(row))));
  setStoredUnits();
  templates_.SetCurSel(row);
}

void CTabPageOptionen::OnDeleteMapTemplate() {
  const int row = templates_.GetCurSel();
  const int number = templates_.SelectedNumber();
  if (number <= 0 || !DeleteMapDefXrecord(mapKey(number))) return;
  FillMapTemplateList();
  // Moves to the row above the deleted one: deleting row 3 selects row 2, deleting row 1 selects
  // the blank row. The map is then replaced without a question about unsaved edits, by that
  // template or, for the blank row or an unreadable record, by reference_.
  const int select = row > 0 ? row - 1 : 0;
  templates_.SetCurSel(select);
  CKartenRahmenData stored;
  if (select >= 1 && ReadMapDefXrecord(mapKey(templates_.SelectedNumber()), stored))
    context_.map = stored;
  else
    context_.map = reference_;
  RefreshGrid();
}

void CTabPageOptionen::OnDeleteAllMapTemplates() {
  if (!DeleteAllMapDefs()) {
    context_.mapKeyCounter = 0;
    return;
  }
  context_.map = reference_;
  templates_.ResetContent();
  // With no templates left to list, the blank row is put back directly.
  templates_.AddRow("", 0);
  templates_.SetCurSel(0);
  RefreshGrid();
}

// Exports the templates as they are stored in the drawing; edits in the grid that have not been
// saved are not included. The unit is passed along with them, and the import compares it with the
// current one.
void CTabPageOptionen::OnExportMapTemplates() {
  const std::string filter = frameText("TxMapFileFilter");
  const std::string extension = defaultExtension(filter);
  CFileDialog files(FALSE, extension.c_str(), frameText("TxMapFileDefault").c_str(),
                    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), this);
  if (files.DoModal() != IDOK) return;
  // The stored templates in list order (sorted by designation).
  std::vector<CKartenRahmenData> templates;
  // Starts at 1 to skip the blank row. A record that cannot be read is left out, so with five
  // templates and one unreadable the message reports 4.
  for (int row = 1; row < templates_.GetCount(); ++row) {
    CKartenRahmenData stored;
    if (ReadMapDefXrecord(mapKey(static_cast<int>(templates_.GetItemData(row))), stored))
      templates.push_back(stored);
  }
  CFileException error;
  if (!writeMapTemplateFile(files.GetPathName().str(), context_.inch, templates, &error)) {
    error.ReportError();
    return;
  }
  owner_.ShowInfo(ov::fw::formatText("%d %s", static_cast<int>(templates.size()),
                                     frameText("TxMsgBoxMapDefExport").c_str()));
}

// Reports the first reason to refuse a file: it cannot be opened, its header is wrong, or its unit
// differs. Other results pass, so a file with a damaged record is still accepted and
// OnImportMapTemplates deals with it.
bool CTabPageOptionen::CheckMapTemplateFile(const std::string& path) {
  CFileException error;
  const MapFileRead r = checkMapTemplateFile(path, &error);
  if (r.status == MapFileStatus::kCannotOpen) {
    error.ReportError();
    return false;
  }
  if (r.status == MapFileStatus::kBadHeader) {
    owner_.ShowError(path + " " + frameText("TxErrTemplFileNotCorrect"));
    return false;
  }
  if (r.inch != context_.inch) {
    owner_.ShowUnitMismatch(r.inch != 0, path);
    return false;
  }
  return true;
}

void CTabPageOptionen::OnImportMapTemplates() {
  const std::string filter = frameText("TxMapFileFilter");
  CFileDialog files(TRUE, nullptr, frameText("TxMapFileDefault").c_str(), OFN_HIDEREADONLY, filter.c_str(),
                    this);
  if (files.DoModal() != IDOK) return;
  const std::string path = files.GetPathName().str();
  if (!CheckMapTemplateFile(path)) return;
  CFileException error;
  const MapFileRead r = readMapTemplateFile(path, context_.inch, &error);
  if (r.status == MapFileStatus::kCannotOpen) {
    error.ReportError();
    return;
  }
  // Both cases were already reported by CheckMapTemplateFile, which read the same file just
  // before.
  if (r.status == MapFileStatus::kBadHeader || r.status == MapFileStatus::kUnitMismatch) return;
  int count = 0;
  // Each template gets a new key, so an import adds records and does not replace those with the
  // same designation. Only successful writes are counted.
  for (const CKartenRahmenData& t : r.templates)
    if (WriteMapDefXrecord(t, context_.NewMapKey())) ++count;
  FillMapTemplateList();
  setStoredUnits();
  const std::string imported = ov::fw::formatText("%d %s", count, frameText("TxMsgBoxMapDefInport").c_str());
  // A damaged record ends the import: what came before it stays, and the
  // file is named as faulty after the count.
  // Bytes after the last template are said, not passed over.
  std::string ignored = r.ignoredBytes
                            ? ov::fw::formatText("\n%s: %llu Bytes nach der letzten Vorlage ignoriert.",
                                                 path.c_str(), r.ignoredBytes)
                            : std::string();
  // The note decides how the result is shown. With 5 templates imported and 2 rejected, the count
  // and the note appear as a warning; a damaged record makes it an error, and without any note it
  // is plain information.
  if (r.rejectedTemplates)
    ignored += ov::fw::formatText("\n%s: %d Vorlagen mit ungültigen Werten ignoriert.", path.c_str(),
                                  r.rejectedTemplates);
  if (r.status == MapFileStatus::kBadRecord)
    owner_.ShowError(imported + "\n" + path + " " + frameText("TxErrTemplFileNotCorrect") + ignored);
  else if (!ignored.empty())
    owner_.ShowWarning("", imported + ignored);
  else
    owner_.ShowInfo(imported);
}

// Keeps the open and closed groups for the next BuildGrid. The row pointers are tested because the
// grid may not have been built yet; flags of missing rows then keep their earlier values.
void CTabPageOptionen::StoreExpandStates() {
  auto& flags = context_.mapGridFlags;
  const auto store = [&](int flag, bool expanded) {
    flags[static_cast<std::size_t>(flag)] = expanded ? 1 : 0;
  };
  if (general_) store(kMap1, general_->IsExpanded());
  if (mapArea_) {
    store(kMap1_1, mapArea_->IsExpanded());
    store(kMap1_1_1, mapArea_->IsLowerLeftExpanded());
  }
  if (design_) store(kMap2, design_->IsExpanded());
  if (raster_) {
    store(kMap2_1, raster_->IsExpanded());
    store(kMap2_1_1, raster_->IsSizeExpanded());
  }
  if (border_) store(kMap2_2, border_->IsExpanded());
  if (texts_) {
    store(kMap2_3, texts_->IsExpanded());
    store(kMap2_3_1, texts_->IsXExpanded());
    store(kMap2_3_2, texts_->IsYExpanded());
  }
}

// Makes the current state the new reference: the blank row now leads back to it, and a map without
// a listed name counts as changed only if it differs from it.
void CTabPageOptionen::AcceptCurrentTemplate() { reference_ = context_.map; }
