/*
 * Runs the main dialog of the standard cross-section and its layer options around the state in
 * context.crossSection. A dialog closes for work outside it, and its run loop does that work by
 * the returned control id and opens the same object again. OnInitDialog therefore rebuilds the
 * window from the state at each opening, and entries have to be in the state before EndDialog. In
 * the main dialog a selection flows from the combos into the state and on to the slide and width
 * fields; endWith reads the fields back.
 */
#include "traffic/crosssections/CrossSectionDialog.h"

#include "framework/HelpFile.h"
#include "framework/ModuleRes.h"
#include "framework/MsgBox.h"
#include "framework/SysVarSave.h"
#include "framework/TextFormat.h"
#include "platform/cad/ui/HostFrame.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/OleControls.h"
#include "platform/win/Shell.h"
#include "platform/win/SystemInfo.h"
#include "traffic/DialogLayout.h"
#include "traffic/ModuleResources.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/crosssections/CrossSection.h"
#include "traffic/crosssections/CrossSectionAxis.h"

namespace trf {

namespace {

using O = cDlgCrSectOpts;

// Layer rows of the options dialog: label, swatch, field, button.
struct CrossSectionLayerRow {
  // Control ids. The button id also serves as the dialog result by which runCrossSectionOptions
  // finds the row again.
  int label, swatch, field, button;
  const char* text;
  int layer;  // CrossSectionState::Layer
};
// The row index links this table with kRowTops and swatches_, so a new row needs a top as well.
// The layer is named in each row, so the rows need not follow the order of the layer enum.
constexpr CrossSectionLayerRow kCrossSectionLayerRows[O::kLayerRowCount] = {
    {O::kTrackLabel, O::kTrackSwatch, O::kTrackLayer, O::kTrackChoose, key::StcLayerTrack,
     CrossSectionState::Track},
    {O::kParkingLabel, O::kParkingSwatch, O::kParkingLayer, O::kParkingChoose, key::StcLayerLay_by,
     CrossSectionState::Parking},
    {O::kSideStripLabel, O::kSideStripSwatch, O::kSideStripLayer, O::kSideStripChoose, key::StcLayerSideStrip,
     CrossSectionState::Greenstrip},
    {O::kStripLabel, O::kStripSwatch, O::kStripLayer, O::kStripChoose, key::StcLayerTrafficableStripe,
     CrossSectionState::Strip},
    {O::kCycleLabel, O::kCycleSwatch, O::kCycleLayer, O::kCycleChoose, key::StcLayerCycleTrack,
     CrossSectionState::Cyclepath},
    {O::kFootLabel, O::kFootSwatch, O::kFootLayer, O::kFootChoose, key::StcLayerFootway,
     CrossSectionState::FootPath},
    {O::kBorderLabel, O::kBorderSwatch, O::kBorderLayer, O::kBorderChoose, key::StcLayerBoundary,
     CrossSectionState::Border},
    {O::kSectionLabel, O::kSectionSwatch, O::kSectionLayer, O::kSectionChoose, key::StcLayerCrossSection,
     CrossSectionState::StdSection},
};
// Tops in dialog units. The wider step from 120 to 146 sets the section layer apart from the strip
// layers.
constexpr int kRowTops[O::kLayerRowCount] = {15, 32, 50, 67, 84, 102, 120, 146};

}  // namespace

// ---- dialog 110 ------------------------------------------------------------------------

cDlgStdCrossSection::cDlgStdCrossSection(cTrafficDocCntx& context, CWnd* parent)
    : CDialog(IDD, parent), context_(context) {
  // The captions here are replaced by the translated texts in OnInitDialog; a new control with
  // text needs an entry there too.
  SetTemplate("Regelquerschnitt", 326, 258);
  AddControl(kAreaLabel, "Static", "Art des Gebiets", kShown, 4, 3, 151, 8);
  AddControl(kRoadLabel, "Static", "Art der Straße", kShown, 170, 3, 150, 8);
  // The list must stay unsorted: the selected index is used directly as the catalogue position, so
  // CBS_SORT would select the wrong area. The same holds for the road list.
  AddControl(kAreas, "ComboBox", "", kShown | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 2, 13, 156, 128);
  AddControl(kRoads, "ComboBox", "", kShown | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 168, 13, 156, 133);
  // Index 4 is the middle field; 3 down to 0 run outwards on the left and 5 to 8 on the right.
  // showWidthFields relies on this order.
  const int xs[kWidthCount] = {16, 45, 74, 103, 148, 191, 220, 249, 278};
  for (int i = 0; i < kWidthCount; ++i) AddControl(kFirstWidth + i, "Edit", "", kEdit, xs[i], 159, 28, 14);
  AddControl(kHint, "Static", "Hinweis: Achse in der Fahrbahnmitte", kShown, 4, 180, 135, 8);
  AddControl(kFillArea, "Button", "Flächenfüllung", kShown | BS_AUTOCHECKBOX | WS_TABSTOP, 151, 180, 89, 10);
  AddControl(kReset, "Button", "Reset", kPush, 256, 178, 50, 14);
  AddControl(kAxisGroup, "Button", " Achsdefinition ", kShown | BS_GROUPBOX, 3, 199, 229, 35);
  AddControl(kAxisLabel, "Static", "Achse wählen", kShown, 12, 214, 46, 8);
  AddControl(kPickAxis, "Button", "", kPush, 62, 211, 16, 14);
  AddControl(kFromLabel, "Static", "von Station", kShown | SS_RIGHT, 85, 214, 41, 8);
  // Read-only, because the stations come from the axis pick and are only displayed here.
  AddControl(kFrom, "Edit", "", kShown | ES_READONLY | WS_BORDER, 130, 212, 38, 14);
  AddControl(kToLabel, "Static", "bis", kShown | SS_RIGHT, 171, 214, 13, 8);
  AddControl(kTo, "Edit", "", kShown | ES_READONLY | WS_BORDER, 187, 212, 38, 14);
  AddControl(kSectionGroup, "Button", " Regelquerschnitt ", kShown | BS_GROUPBOX, 239, 199, 83, 36);
  AddControl(kInsert, "Button", "Einfügen", kPush, 255, 212, 50, 14);
  AddControl(kOptions, "Button", "Optionen ...", kPush, 2, 240, 50, 14);
  AddControl(IDOK, "Button", "Anwenden", kShown | BS_DEFPUSHBUTTON | WS_TABSTOP, 56, 240, 50, 14);
  AddControl(kPreview, "Button", "Vorschau", kPush, 110, 240, 50, 14);
  AddControl(IDCANCEL, "Button", "Schließen", kPush, 220, 240, 50, 14);
  AddControl(kHelp, "Button", "Hilfe", kPush, 273, 240, 50, 14);
}

// Called at each opening, so also after every trip to the drawing or the options. Nothing may be
// initialised here that has to survive such a trip.
BOOL cDlgStdCrossSection::OnInitDialog() {
  CDialog::OnInitDialog();
  setDialogIcon(*this);
  loadButtonStrip(pictures_, kSmallButtonStrip);
  setButtonPictures(*this, pictures_, {{kPickAxis, kSelectObject}});
  // The slide control is not part of the template, so its rectangle is converted from dialog units
  // to pixels by hand. It has to exist before applySelection sends it a file.
  CRect slideRect(2, 29, 2 + 322, 29 + 127);
  MapDialogRect(&slideRect);
  slide_.Create("", kShown, slideRect, this, kSlide);
  const std::pair<int, const char*> texts[] = {
      {kAreaLabel, key::StcTypeOfArea},
      {kRoadLabel, key::StcTypeOfRoad},
      {kHint, key::StcCrossSectionHint},
      {kFillArea, key::ChkAreaFilling},
      {kReset, key::BtnReset},
      {kAxisGroup, key::StcDefinitionAxes},
      {kAxisLabel, key::StcSelectAxe},
      {kFromLabel, key::StcFromStationTo1},
      {kToLabel, key::StcFromStationTo2},
      {kSectionGroup, key::StcCrossSection},
      {kInsert, key::BtnInsert},
      {kOptions, key::BtnOptionen},
      {IDOK, key::BtnApply},
      {kPreview, key::BtnPreview},
      {IDCANCEL, key::BtnClose},
      {kHelp, key::BtnHelp},
  };
  SetWindowText(tx(key::TiCrossSections).c_str());
  for (const auto& [id, k] : texts) SetDlgItemText(id, tx(k).c_str());
  for (int i = 0; i < kWidthCount; ++i) {
    // The field objects outlast the window, and each opening has new edit controls to attach them
    // to.
    widthFields_[i].SubclassDlgItem(kFirstWidth + i, this);
    widthFields_[i].SetZeroAllowed(true);
  }
  CrossSectionState& s = context_.crossSection;
  auto* areas = static_cast<CComboBox*>(GetDlgItem(kAreas));
  for (std::uint32_t a = 0; a < s.catalog.GetAreaCount(); ++a) {
    std::string name;
    s.catalog.GetAreaName(name, a);
    areas->AddString(name.c_str());
  }
  areas->SetCurSel(s.area);
  // The road list depends on s.area, and refilling it clears the selection, so the road is
  // selected only afterwards.
  fillRoadCombo();
  static_cast<CComboBox*>(GetDlgItem(kRoads))->SetCurSel(s.road);
  // With false the widths in the state are kept. A reload here would throw away what the user
  // typed before picking an axis or visiting the options.
  applySelection(false);
  CheckDlgButton(kFillArea, s.fillArea ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(kFrom, s.fromText.c_str());
  SetDlgItemText(kTo, s.toText.c_str());
  // Drawing needs an axis. The pick happens while the dialog is closed, so checking once per
  // opening is enough.
  GetDlgItem(IDOK)->EnableWindow(s.axisChosen);
  GetDlgItem(kPreview)->EnableWindow(s.axisChosen);
  moveToKeptPosition(*this, s.dialog.x, s.dialog.y);
  return TRUE;
}

// Leaves the combo without a selection; the caller has to set one before applySelection reads it.
void cDlgStdCrossSection::fillRoadCombo() {
  CrossSectionState& s = context_.crossSection;
  auto* roads = static_cast<CComboBox*>(GetDlgItem(kRoads));
  roads->ResetContent();
  const auto a = static_cast<std::uint32_t>(s.area);
  for (std::uint32_t r = 0; r < s.catalog.GetRoadCount(a); ++r) {
    std::string name;
    s.catalog.GetRoadName(name, a, r);
    roads->AddString(name.c_str());
  }
}

// Takes the selection from the combos, so they must be set first. The state is written before the
// slide is resolved, since that step gets nothing but the context, and a reload comes before the
// two display steps, which read its widths and strip counts. OnInitDialog passes false, a change
// by the user true.
void cDlgStdCrossSection::applySelection(bool reload) {
  CrossSectionState& s = context_.crossSection;
  s.area = static_cast<CComboBox*>(GetDlgItem(kAreas))->GetCurSel();
  s.road = static_cast<CComboBox*>(GetDlgItem(kRoads))->GetCurSel();
  resolveCrossSectionSlide(context_);
  showSlide(s.slidePath);
  if (reload) loadCrossSectionWidths(context_);
  showWidthFields();
  fillWidthFields();
}

// Sets the background before the file. If the host gives no colours the background stays 0, black.
// The darkening applies only when all three channels exceed 0x88: white 0xFFFFFF becomes 0x555555,
// while pure yellow stays.
void cDlgStdCrossSection::showSlide(const std::string& path) {
  DWORD colour = 0;
  AcColorSettings colours;
  if (acedGetCurrentColors(&colours))
    colour = getVarShort("TILEMODE") == 1 ? colours.dwGfxModelBkColor : colours.dwGfxLayoutBkColor;
  // A light background would swallow the slide's light lines: darken it.
  if (GetRValue(colour) > 0x88 && GetGValue(colour) > 0x88 && GetBValue(colour) > 0x88) colour &= 0x55555555;
  slide_.SetProperty8(false);
  slide_.SetBackColor(static_cast<LONG>(colour));
  slide_.SetSlideFile(path);
}

// Shows the middle field and as many neighbours as there are outer strips. With leftOuter 2, field
// 3 needs 1 and field 2 needs 2, so both show, while 1 and 0 stay hidden. With rightOuter 3 fields
// 5, 6 and 7 show. Visibility matters beyond looks, because ReadWidths skips hidden fields.
void cDlgStdCrossSection::showWidthFields() {
  const CrossSectionState& s = context_.crossSection;
  for (int i = 0; i < kWidthCount; ++i) {
    bool shown = true;
    if (i < 4) shown = s.leftOuter >= 4 - i;
    if (i > 4) shown = s.rightOuter >= i - 4;
    GetDlgItem(kFirstWidth + i)->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  }
}

// Fills hidden fields too. Three decimals are shown, so 4.3 appears as 4.300, and digits beyond
// the third are lost when the text is read back.
void cDlgStdCrossSection::fillWidthFields() {
  for (int i = 0; i < kWidthCount; ++i)
    SetDlgItemText(kFirstWidth + i, ov::fw::formatText("%.3lf", context_.crossSection.widths[i]).c_str());
}

// Checks every visible field before reporting, so several bad entries give one message. A bad
// field leaves 0.0 in the state but keeps its text on screen for correction. Widths of hidden
// fields stay as they were.
bool cDlgStdCrossSection::ReadWidths() {
  bool ok = true;
  for (int i = 0; i < kWidthCount; ++i) {
    if (!GetDlgItem(kFirstWidth + i)->IsWindowVisible()) continue;
    double& width = context_.crossSection.widths[i];
    width = 0.0;
    if (widthFields_[i].Validate())
      width = widthFields_[i].GetValue();
    else
      ok = false;
  }
  if (!ok) msgBoxError(tx(key::MsgIncorrectWidthInput));
  return ok;
}

// The one way out for the actions handled in the run loop. A bad width keeps the dialog open, so
// none of them starts with unread input. The window position is saved because the next opening
// creates a new window.
void cDlgStdCrossSection::endWith(int code) {
  if (!ReadWidths()) return;
  CRect window;
  GetWindowRect(&window);
  context_.crossSection.dialog = {window.left, window.top};
  EndDialog(code);
}

// Returns TRUE for what is handled here and leaves the rest to the base class. IDCANCEL goes there
// too, so closing neither checks nor stores the width fields.
BOOL cDlgStdCrossSection::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  CrossSectionState& s = context_.crossSection;
  if (code == CBN_SELCHANGE && id == kAreas) {
    s.area = static_cast<CComboBox*>(GetDlgItem(kAreas))->GetCurSel();
    fillRoadCombo();
    // The old road position may not exist in the new area: position 6 is valid in Wohnrand, but
    // Freizeit has only four roads.
    s.road = 0;
    static_cast<CComboBox*>(GetDlgItem(kRoads))->SetCurSel(0);
    // SetCurSel sends no CBN_SELCHANGE, so the new road has to be applied explicitly.
    applySelection(true);
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == kRoads) {
    applySelection(true);
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kFillArea:
      // Stored at once, so endWith need not read the check box.
      s.fillArea = IsDlgButtonChecked(kFillArea) == BST_CHECKED;
      return TRUE;
    case kReset:
      // Repeats the width part of a new selection; area, road and slide stay.
      loadCrossSectionWidths(context_);
      showWidthFields();
      fillWidthFields();
      return TRUE;
    case kPickAxis:
    case kInsert:
    case kOptions:
    case kPreview:
    case IDOK:
      endWith(id);
      return TRUE;
    case kHelp:
      cHelpFile::ShowTopic(trafficContext().ModuleTitle(), "Traffic", "rprofil_para");
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

// Loops until IDCANCEL or -1, the result of a dialog that could not be opened. IDOK draws and
// brings the dialog back. An action gets its input from the context alone, since the window is
// gone by then.
void runCrossSectionDialog(cTrafficDocCntx& context) {
  CrossSectionState& s = context.crossSection;
  cModuleRes& resources = moduleResources();
  resources.SwitchToModule();
  cDlgStdCrossSection dialog(context);
  resources.SwitchBack();
  // Needed before the first opening, because OnInitDialog shows the widths without loading them.
  loadCrossSectionWidths(context);
  // Each run starts without an axis, while area, road and options carry over from the run before.
  s.axisChosen = false;
  s.fromText.clear();
  s.toText.clear();
  s.axis.reset();
  for (;;) {
    const INT_PTR result = runModuleDialog(dialog);
    if (result == -1 || result == IDCANCEL) break;
    if (result == IDOK || result == cDlgStdCrossSection::kPreview)
      drawCrossSectionStrips(context);
    else if (result == cDlgStdCrossSection::kOptions)
      runCrossSectionOptions(context);
    else if (result == cDlgStdCrossSection::kInsert)
      insertCrossSectionBlock(context);
    else if (result == cDlgStdCrossSection::kPickAxis)
      pickCrossSectionAxis(context);
  }
  releaseCrossSectionAxis(context);
  // Comes before the reset, so the catalogue still has this run's widths when they are stored.
  storeCrossSectionWidths(context);
  s.catalog.ResetWidths();
}

// ---- dialog 111 ------------------------------------------------------------------------

cDlgCrSectOpts::cDlgCrSectOpts(cTrafficDocCntx& context, CWnd* parent)
    : CDialog(IDD, parent), context_(context) {
  SetTemplate("Optionen", 186, 228);
  AddControl(kLayerGroup, "Button", " Layer-Eigenschaften ", kShown | BS_GROUPBOX, 3, 2, 180, 166);
  // Builds the rows from the table with empty captions, which OnInitDialog fills. BS_OWNERDRAW on
  // the swatches makes Windows ask OnDrawItem to paint them.
  for (int i = 0; i < kLayerRowCount; ++i) {
    const CrossSectionLayerRow& row = kCrossSectionLayerRows[i];
    const int y = kRowTops[i];
    AddControl(row.label, "Static", "", kShown, 11, y, 50, 8);
    AddControl(row.swatch, "Button", "", kShown | BS_OWNERDRAW, 67, y, 11, 11);
    AddControl(row.field, "Edit", "", kShown | ES_READONLY | WS_BORDER, 83, y, 74, 14);
    AddControl(row.button, "Button", "", kPush, 161, y, 14, 14);
  }
  // Second line of the side strip label: that row starts at 50 and its label is 8 high, so this
  // one begins at 58.
  AddControl(kGreenStripLabel, "Static", "", kShown, 11, 58, 50, 8);
  AddControl(kLibraryGroup, "Button", " Verzeichnis für die Regelprofile ", kShown | BS_GROUPBOX, 3, 171, 180,
             34);
  AddControl(kLibraryPath, "Edit", "", kShown | ES_READONLY | WS_BORDER, 9, 183, 148, 14);
  AddControl(kBrowse, "Button", "...", kPush, 159, 183, 18, 14);
  AddControl(IDCANCEL, "Button", "Schließen", kPush, 79, 210, 50, 14);
  AddControl(kHelp, "Button", "Hilfe", kPush, 133, 210, 50, 14);
}

// Reads layer names and colours from the state at each opening, so a layer chosen between two
// openings appears without further updating.
BOOL cDlgCrSectOpts::OnInitDialog() {
  CDialog::OnInitDialog();
  setDialogIcon(*this);
  loadButtonStrip(pictures_, kSmallButtonStrip);
  for (const CrossSectionLayerRow& row : kCrossSectionLayerRows)
    setButtonPictures(*this, pictures_, {{row.button, kLayers}});
  CrossSectionState& s = context_.crossSection;
  SetWindowText(tx(key::TiCrossSectionsOptions).c_str());
  SetDlgItemText(kLayerGroup, (" " + tx(key::StcLayerAttributes) + " ").c_str());
  for (int i = 0; i < kLayerRowCount; ++i) {
    const CrossSectionLayerRow& row = kCrossSectionLayerRows[i];
    // The slash leads on to the green strip label below; both texts share one layer.
    const std::string label = row.label == kSideStripLabel ? tx(row.text) + " /" : tx(row.text);
    SetDlgItemText(row.label, label.c_str());
    cLayerDesc& layer = s.layers[row.layer];
    swatches_[i] = layer.DisplayColor();
    // A name kept for display goes first; without one the layer writes its own name into the
    // field.
    if (!s.shownLayerNames[row.layer].empty())
      SetDlgItemText(row.field, s.shownLayerNames[row.layer].c_str());
    else
      layer.ShowName(this, row.field);
  }
  SetDlgItemText(kGreenStripLabel, tx(key::StcLayerGreenStrip).c_str());
  SetDlgItemText(kLibraryGroup, (" " + tx(key::MsgFolder4CrossSections) + " ").c_str());
  SetDlgItemText(IDCANCEL, tx(key::BtnClose).c_str());
  SetDlgItemText(kHelp, tx(key::BtnHelp).c_str());
  SetDlgItemText(kLibraryPath, s.libraryPath.c_str());
  SetWindowPos(nullptr, s.optionsDialog.x, s.optionsDialog.y, 0, 0, SWP_NOSIZE);
  return TRUE;
}

// Changes the library path as soon as a folder is chosen, with no confirmation by the dialog.
// Cancelling the browser leaves it as it was.
void cDlgCrSectOpts::browseLibrary() {
  CrossSectionState& s = context_.crossSection;
  char chosen[260] = {};
  BROWSEINFO info;
  info.hwndOwner = m_hWnd;
  info.lpszTitle = tx(key::MsgFolder4CrossSectionBlocks).c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  // Receives only the folder's display name; the full path comes from the item list below.
  info.pszDisplayName = chosen;
  if (PIDLIST_ABSOLUTE list = SHBrowseForFolder(&info)) {
    char path[260] = {};
    if (SHGetPathFromIDList(list, path)) s.libraryPath = path;
    // The shell hands over ownership of the list, so it is freed whether or not it gave a path.
    CoTaskMemFree(list);
  }
  SetDlgItemText(kLibraryPath, s.libraryPath.c_str());
}

// Swatch and button of a row do the same. Both end the dialog with the button id, so the run loop
// compares one id per row. The position is saved first for the reopening.
BOOL cDlgCrSectOpts::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  for (const CrossSectionLayerRow& row : kCrossSectionLayerRows) {
    if (id != row.swatch && id != row.button) continue;
    CRect window;
    GetWindowRect(&window);
    context_.crossSection.optionsDialog = {window.left, window.top};
    EndDialog(row.button);
    return TRUE;
  }
  if (id == kBrowse) {
    browseLibrary();
    return TRUE;
  }
  if (id == kHelp) {
    cHelpFile::ShowTopic(trafficContext().ModuleTitle(), "Traffic", "rprofil_layerpara");
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Finds the row by its swatch id; the index then selects the colour read at opening.
void cDlgCrSectOpts::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  for (int i = 0; i < kLayerRowCount; ++i) {
    if (kCrossSectionLayerRows[i].swatch != controlId) continue;
    drawSwatch(item, swatches_[i]);
    return;
  }
  CDialog::OnDrawItem(controlId, item);
}

// Each layer choice closes the dialog, and chooseLayerName gets the layer and its display name to
// update before the reopening. IDOK ends the loop although there is no such button, because the
// Enter key can send it.
void runCrossSectionOptions(cTrafficDocCntx& context) {
  CrossSectionState& s = context.crossSection;
  cModuleRes& resources = moduleResources();
  resources.SwitchToModule();
  cDlgCrSectOpts dialog(context);
  resources.SwitchBack();
  for (;;) {
    const INT_PTR result = runModuleDialog(dialog);
    if (result == -1 || result == IDOK || result == IDCANCEL) break;
    for (const CrossSectionLayerRow& row : kCrossSectionLayerRows)
      if (row.button == result) chooseLayerName(s.layers[row.layer], s.shownLayerNames[row.layer]);
  }
}

}  // namespace trf
