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

constexpr int kFirstWidthField = 1044;
constexpr int kSlideId = 1037;

// Layer rows of the options dialog: label, swatch, field, button.
struct LayerRow {
  int label, swatch, field, button;
  const char* text;
  int layer;  // CrossSectionState::Layer
};
constexpr LayerRow kRows[8] = {
    {1074, 1048, 1049, 1050, key::StcLayerTrack, CrossSectionState::Track},
    {1075, 1051, 1052, 1053, key::StcLayerLay_by, CrossSectionState::Parking},
    {1076, 1054, 1055, 1056, key::StcLayerSideStrip, CrossSectionState::Greenstrip},
    {1078, 1057, 1058, 1059, key::StcLayerTrafficableStripe, CrossSectionState::Strip},
    {1079, 1060, 1061, 1062, key::StcLayerCycleTrack, CrossSectionState::Cyclepath},
    {1080, 1063, 1064, 1065, key::StcLayerFootway, CrossSectionState::FootPath},
    {1082, 1069, 1070, 1071, key::StcLayerBoundary, CrossSectionState::Border},
    {1081, 1066, 1067, 1068, key::StcLayerCrossSection, CrossSectionState::StdSection},
};
constexpr int kRowTops[8] = {15, 32, 50, 67, 84, 102, 120, 146};

}  // namespace

// ---- dialog 110 ------------------------------------------------------------------------

cDlgStdCrossSection::cDlgStdCrossSection(cTrafficDocCntx& context, CWnd* parent)
    : CDialog(IDD, parent), context_(context) {
  SetTemplate("Regelquerschnitt", 326, 258);
  AddControl(1083, "Static", "Art des Gebiets", kShown, 4, 3, 151, 8);
  AddControl(1084, "Static", "Art der Straße", kShown, 170, 3, 150, 8);
  AddControl(1035, "ComboBox", "", kShown | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 2, 13, 156, 128);
  AddControl(1036, "ComboBox", "", kShown | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 168, 13, 156, 133);
  const int xs[9] = {16, 45, 74, 103, 148, 191, 220, 249, 278};
  for (int i = 0; i < 9; ++i) AddControl(kFirstWidthField + i, "Edit", "", kEdit, xs[i], 159, 28, 14);
  AddControl(1085, "Static", "Hinweis: Achse in der Fahrbahnmitte", kShown, 4, 180, 135, 8);
  AddControl(1038, "Button", "Flächenfüllung", kShown | BS_AUTOCHECKBOX | WS_TABSTOP, 151, 180, 89, 10);
  AddControl(1039, "Button", "Reset", kPush, 256, 178, 50, 14);
  AddControl(1086, "Button", " Achsdefinition ", kShown | BS_GROUPBOX, 3, 199, 229, 35);
  AddControl(1087, "Static", "Achse wählen", kShown, 12, 214, 46, 8);
  AddControl(1041, "Button", "", kPush, 62, 211, 16, 14);
  AddControl(1088, "Static", "von Station", kShown | SS_RIGHT, 85, 214, 41, 8);
  AddControl(1042, "Edit", "", kShown | ES_READONLY | WS_BORDER, 130, 212, 38, 14);
  AddControl(1089, "Static", "bis", kShown | SS_RIGHT, 171, 214, 13, 8);
  AddControl(1043, "Edit", "", kShown | ES_READONLY | WS_BORDER, 187, 212, 38, 14);
  AddControl(1090, "Button", " Regelquerschnitt ", kShown | BS_GROUPBOX, 239, 199, 83, 36);
  AddControl(1040, "Button", "Einfügen", kPush, 255, 212, 50, 14);
  AddControl(1033, "Button", "Optionen ...", kPush, 2, 240, 50, 14);
  AddControl(IDOK, "Button", "Anwenden", kShown | BS_DEFPUSHBUTTON | WS_TABSTOP, 56, 240, 50, 14);
  AddControl(1034, "Button", "Vorschau", kPush, 110, 240, 50, 14);
  AddControl(IDCANCEL, "Button", "Schließen", kPush, 220, 240, 50, 14);
  AddControl(1032, "Button", "Hilfe", kPush, 273, 240, 50, 14);
}

BOOL cDlgStdCrossSection::OnInitDialog() {
  CDialog::OnInitDialog();
  setDialogIcon(*this);
  loadButtonStrip(pictures_, kSmallButtonStrip);
  setButtonPictures(*this, pictures_, {{1041, kSelectObject}});
  CRect slideRect(2, 29, 2 + 322, 29 + 127);
  MapDialogRect(&slideRect);
  slide_.Create("", kShown, slideRect, this, kSlideId);
  const std::pair<int, const char*> texts[] = {
      {1083, key::StcTypeOfArea},   {1084, key::StcTypeOfRoad},     {1085, key::StcCrossSectionHint},
      {1038, key::ChkAreaFilling},  {1039, key::BtnReset},          {1086, key::StcDefinitionAxes},
      {1087, key::StcSelectAxe},    {1088, key::StcFromStationTo1}, {1089, key::StcFromStationTo2},
      {1090, key::StcCrossSection}, {1040, key::BtnInsert},         {1033, key::BtnOptionen},
      {IDOK, key::BtnApply},        {1034, key::BtnPreview},        {IDCANCEL, key::BtnClose},
      {1032, key::BtnHelp},
  };
  SetWindowText(tx(key::TiCrossSections).c_str());
  for (const auto& [id, k] : texts) SetDlgItemText(id, tx(k).c_str());
  for (int i = 0; i < 9; ++i) {
    widthFields_[i].SubclassDlgItem(kFirstWidthField + i, this);
    widthFields_[i].SetZeroAllowed(true);
  }
  CrossSectionState& s = context_.crossSection;
  auto* areas = static_cast<CComboBox*>(GetDlgItem(1035));
  for (std::uint32_t a = 0; a < s.catalog.GetAreaCount(); ++a) {
    std::string name;
    s.catalog.GetAreaName(name, a);
    areas->AddString(name.c_str());
  }
  areas->SetCurSel(s.area);
  fillRoadCombo();
  static_cast<CComboBox*>(GetDlgItem(1036))->SetCurSel(s.road);
  applySelection(false);
  CheckDlgButton(1038, s.fillArea ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(1042, s.fromText.c_str());
  SetDlgItemText(1043, s.toText.c_str());
  GetDlgItem(IDOK)->EnableWindow(s.axisChosen);
  GetDlgItem(1034)->EnableWindow(s.axisChosen);
  SetWindowPos(nullptr, s.dialog.x, s.dialog.y, 0, 0, SWP_NOSIZE);
  return TRUE;
}

void cDlgStdCrossSection::fillRoadCombo() {
  CrossSectionState& s = context_.crossSection;
  auto* roads = static_cast<CComboBox*>(GetDlgItem(1036));
  roads->ResetContent();
  const auto a = static_cast<std::uint32_t>(s.area);
  for (std::uint32_t r = 0; r < s.catalog.GetRoadCount(a); ++r) {
    std::string name;
    s.catalog.GetRoadName(name, a, r);
    roads->AddString(name.c_str());
  }
}

void cDlgStdCrossSection::applySelection(bool reload) {
  CrossSectionState& s = context_.crossSection;
  s.area = static_cast<CComboBox*>(GetDlgItem(1035))->GetCurSel();
  s.road = static_cast<CComboBox*>(GetDlgItem(1036))->GetCurSel();
  resolveCrossSectionSlide(context_);
  showSlide(s.slidePath);
  if (reload) loadCrossSectionWidths(context_);
  showWidthFields();
  fillWidthFields();
}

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

void cDlgStdCrossSection::showWidthFields() {
  const CrossSectionState& s = context_.crossSection;
  for (int i = 0; i < 9; ++i) {
    bool shown = true;
    if (i < 4) shown = s.leftOuter >= 4 - i;
    if (i > 4) shown = s.rightOuter >= i - 4;
    GetDlgItem(kFirstWidthField + i)->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  }
}

void cDlgStdCrossSection::fillWidthFields() {
  for (int i = 0; i < 9; ++i)
    SetDlgItemText(kFirstWidthField + i,
                   ov::fw::formatText("%.3lf", context_.crossSection.widths[i]).c_str());
}

bool cDlgStdCrossSection::ReadWidths() {
  bool ok = true;
  for (int i = 0; i < 9; ++i) {
    if (!GetDlgItem(kFirstWidthField + i)->IsWindowVisible()) continue;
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

void cDlgStdCrossSection::endWith(int code) {
  if (!ReadWidths()) return;
  CRect window;
  GetWindowRect(&window);
  context_.crossSection.dialog = {window.left, window.top};
  EndDialog(code);
}

BOOL cDlgStdCrossSection::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  CrossSectionState& s = context_.crossSection;
  if (code == CBN_SELCHANGE && id == 1035) {
    s.area = static_cast<CComboBox*>(GetDlgItem(1035))->GetCurSel();
    fillRoadCombo();
    s.road = 0;
    static_cast<CComboBox*>(GetDlgItem(1036))->SetCurSel(0);
    applySelection(true);
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == 1036) {
    applySelection(true);
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case 1038:
      s.fillArea = IsDlgButtonChecked(1038) == BST_CHECKED;
      return TRUE;
    case 1039:
      loadCrossSectionWidths(context_);
      showWidthFields();
      fillWidthFields();
      return TRUE;
    case 1041:
    case 1040:
    case 1033:
    case 1034:
    case IDOK:
      endWith(id);
      return TRUE;
    case 1032:
      cHelpFile::ShowTopic(trafficContext().ModuleTitle(), "Traffic", "rprofil_para");
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void runCrossSectionDialog(cTrafficDocCntx& context) {
  CrossSectionState& s = context.crossSection;
  cModuleRes& resources = moduleResources();
  resources.SwitchToModule();
  cDlgStdCrossSection dialog(context);
  resources.SwitchBack();
  loadCrossSectionWidths(context);
  s.axisChosen = false;
  s.fromText.clear();
  s.toText.clear();
  s.axis.reset();
  for (;;) {
    const INT_PTR result = runModuleDialog(dialog);
    if (result == -1 || result == IDCANCEL) break;
    if (result == IDOK || result == 1034)
      drawCrossSectionStrips(context);
    else if (result == 1033)
      runCrossSectionOptions(context);
    else if (result == 1040)
      insertCrossSectionBlock(context);
    else if (result == 1041)
      pickCrossSectionAxis(context);
  }
  releaseCrossSectionAxis(context);
  storeCrossSectionWidths(context);
  s.catalog.ResetWidths();
}

// ---- dialog 111 ------------------------------------------------------------------------

cDlgCrSectOpts::cDlgCrSectOpts(cTrafficDocCntx& context, CWnd* parent)
    : CDialog(IDD, parent), context_(context) {
  SetTemplate("Optionen", 186, 228);
  AddControl(1072, "Button", " Layer-Eigenschaften ", kShown | BS_GROUPBOX, 3, 2, 180, 166);
  for (int i = 0; i < 8; ++i) {
    const LayerRow& row = kRows[i];
    const int y = kRowTops[i];
    AddControl(row.label, "Static", "", kShown, 11, y, 50, 8);
    AddControl(row.swatch, "Button", "", kShown | BS_OWNERDRAW, 67, y, 11, 11);
    AddControl(row.field, "Edit", "", kShown | ES_READONLY | WS_BORDER, 83, y, 74, 14);
    AddControl(row.button, "Button", "", kPush, 161, y, 14, 14);
  }
  AddControl(1077, "Static", "", kShown, 11, 58, 50, 8);
  AddControl(1073, "Button", " Verzeichnis für die Regelprofile ", kShown | BS_GROUPBOX, 3, 171, 180, 34);
  AddControl(1046, "Edit", "", kShown | ES_READONLY | WS_BORDER, 9, 183, 148, 14);
  AddControl(1047, "Button", "...", kPush, 159, 183, 18, 14);
  AddControl(IDCANCEL, "Button", "Schließen", kPush, 79, 210, 50, 14);
  AddControl(1045, "Button", "Hilfe", kPush, 133, 210, 50, 14);
}

BOOL cDlgCrSectOpts::OnInitDialog() {
  CDialog::OnInitDialog();
  setDialogIcon(*this);
  loadButtonStrip(pictures_, kSmallButtonStrip);
  for (const LayerRow& row : kRows) setButtonPictures(*this, pictures_, {{row.button, kLayers}});
  CrossSectionState& s = context_.crossSection;
  SetWindowText(tx(key::TiCrossSectionsOptions).c_str());
  SetDlgItemText(1072, (" " + tx(key::StcLayerAttributes) + " ").c_str());
  for (int i = 0; i < 8; ++i) {
    const LayerRow& row = kRows[i];
    const std::string label = row.label == 1076 ? tx(row.text) + " /" : tx(row.text);
    SetDlgItemText(row.label, label.c_str());
    cLayerDesc& layer = s.layers[row.layer];
    swatches_[i] = layer.DisplayColor();
    if (!s.shownLayerNames[row.layer].empty())
      SetDlgItemText(row.field, s.shownLayerNames[row.layer].c_str());
    else
      layer.ShowName(this, row.field);
  }
  SetDlgItemText(1077, tx(key::StcLayerGreenStrip).c_str());
  SetDlgItemText(1073, (" " + tx(key::MsgFolder4CrossSections) + " ").c_str());
  SetDlgItemText(IDCANCEL, tx(key::BtnClose).c_str());
  SetDlgItemText(1045, tx(key::BtnHelp).c_str());
  SetDlgItemText(1046, s.libraryPath.c_str());
  SetWindowPos(nullptr, s.optionsDialog.x, s.optionsDialog.y, 0, 0, SWP_NOSIZE);
  return TRUE;
}

void cDlgCrSectOpts::browseLibrary() {
  CrossSectionState& s = context_.crossSection;
  char chosen[260] = {};
  BROWSEINFO info;
  info.hwndOwner = m_hWnd;
  info.lpszTitle = tx(key::MsgFolder4CrossSectionBlocks).c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.pszDisplayName = chosen;
  if (PIDLIST_ABSOLUTE list = SHBrowseForFolder(&info)) {
    char path[260] = {};
    if (SHGetPathFromIDList(list, path)) s.libraryPath = path;
    CoTaskMemFree(list);
  }
  SetDlgItemText(1046, s.libraryPath.c_str());
}

BOOL cDlgCrSectOpts::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  for (const LayerRow& row : kRows) {
    if (id != row.swatch && id != row.button) continue;
    CRect window;
    GetWindowRect(&window);
    context_.crossSection.optionsDialog = {window.left, window.top};
    EndDialog(row.button);
    return TRUE;
  }
  if (id == 1047) {
    browseLibrary();
    return TRUE;
  }
  if (id == 1045) {
    cHelpFile::ShowTopic(trafficContext().ModuleTitle(), "Traffic", "rprofil_layerpara");
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void cDlgCrSectOpts::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  for (int i = 0; i < 8; ++i) {
    if (kRows[i].swatch != controlId) continue;
    drawSwatch(item, swatches_[i]);
    return;
  }
  CDialog::OnDrawItem(controlId, item);
}

void runCrossSectionOptions(cTrafficDocCntx& context) {
  CrossSectionState& s = context.crossSection;
  cModuleRes& resources = moduleResources();
  resources.SwitchToModule();
  cDlgCrSectOpts dialog(context);
  resources.SwitchBack();
  for (;;) {
    const INT_PTR result = runModuleDialog(dialog);
    if (result == -1 || result == IDOK || result == IDCANCEL) break;
    for (const LayerRow& row : kRows)
      if (row.button == result) chooseLayerName(s.layers[row.layer], s.shownLayerNames[row.layer]);
  }
}

}  // namespace trf
