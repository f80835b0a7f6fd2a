#include "traffic/stationing/DeploymentDialog.h"

#include <algorithm>
#include <cmath>

#include "framework/HelpFile.h"
#include "framework/ModuleRes.h"
#include "framework/MsgBox.h"
#include "framework/NumberText.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/Units.h"
#include "platform/mfc/ComboBox.h"
#include "traffic/CommandStates.h"
#include "traffic/DialogLayout.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/ModuleResources.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/stationing/Deployment.h"
#include "traffic/stationing/StationAxis.h"

namespace trf {

namespace {

constexpr int kIconButtons[11] = {7168, 7118, 7119, 7120, 7121, 7122, 7097, 7102, 7104, 7167, 7139};
// The number fields in the order of DlgDeploy::shown_; 7152 and 7096 show
// the drawing's units, the others three decimals.
constexpr int kNumberFields[6] = {7152, 7157, 7158, 7096, 7098, 7103};
constexpr DWORD kRadio = kShown | BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = kShown | BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kCentred = kShown | SS_CENTERIMAGE;

struct TextRow {
  int id;
  const char* key;
};
constexpr TextRow kTexts[] = {
    {IDOK, key::BtnOk},
    {IDCANCEL, key::BtnClose},
    {7128, key::BtnHelp},
    {7142, key::StcSelectPolyline},
    {7146, key::StcTotalLength},
    {7174, key::StcDirection},
    {7147, key::StcStartingPoint},
    {7148, key::StcEndPoint},
    {7143, key::StcMeasureOffset},
    {7153, key::ChkStationInterval},
    {7154, key::ChkPointOnPolyline},
    {7155, key::ChkInputStation},
    {7156, key::ChkStationEndPoint},
    {3, key::BtnApply},
    {4, key::BtnApply},
    {5, key::BtnApply},
    {7095, key::StcTextHeight},
    {7099, key::StcDecimalPlaces},
    {7161, key::StcLineLength},
    {7100, key::StcLeft},
    {7101, key::StcRight},
    {7159, key::ChkPrefix},
    {7160, key::ChkSuffix},
    {7150, key::ChkLeft},
    {7151, key::ChkRight},
    {7048, key::StcNumber1},
    {7049, key::StcNumber2},
    {7050, key::StcNumber3},
    {7051, key::StcNumber4},
    {7164, key::StcStationLines},
    {7140, key::StcStationCaption},
};
constexpr TextRow kGroupBoxes[] = {
    {7141, key::StcAxisAttributes},
    {7176, key::StcDeploy},
    {7177, key::StcLabelAttributes},
    {7175, key::StcLayerAttributes},
};

int slotOf(int id) {
  for (int i = 0; i < 6; ++i)
    if (kNumberFields[i] == id) return i;
  return -1;
}

}  // namespace

DlgDeploy::DlgDeploy(DeployState& state, CWnd* parent) : CDialog(IDD, parent), state_(state) {
  state_.axisLength = 0.0;
  state_.interval = 10.0;
  SetTemplate("Stationierung", 482, 212);
  AddControl(7141, "Button", "Achseneigenschaften", kShown | BS_GROUPBOX, 7, 7, 217, 69);
  AddControl(7142, "Static", "Polylinie wählen", kCentred, 14, 20, 57, 15);
  AddControl(7168, "Button", "", kPush, 154, 20, 16, 15);
  AddControl(7145, "Static", "bitte wählen", kCentred, 174, 20, 49, 15);
  AddControl(7146, "Static", "Gesamtlänge:", kCentred, 14, 36, 57, 15);
  AddControl(7149, "Edit", "", kEdit | ES_READONLY, 80, 37, 67, 12);
  AddControl(7118, "Button", "", kPush, 154, 36, 16, 15);
  AddControl(7174, "Static", "Richtungssinn", kCentred, 174, 36, 49, 15);
  AddControl(7119, "Button", "", kPush, 80, 52, 16, 15);
  AddControl(7147, "Static", "Anfangspunkt", kCentred, 102, 52, 48, 15);
  AddControl(7120, "Button", "", kPush, 154, 52, 16, 15);
  AddControl(7148, "Static", "Endpunkt", kCentred, 174, 52, 48, 15);
  AddControl(7176, "Button", "Stationierung", kShown | BS_GROUPBOX, 7, 81, 217, 104);
  AddControl(7143, "Static", "Anlegemaß", kCentred, 12, 91, 78, 15);
  AddControl(7152, "Edit", "", kEdit, 91, 92, 57, 12);
  AddControl(7153, "Button", "Stationsintervall", kRadio | WS_GROUP, 12, 110, 78, 15);
  AddControl(7157, "Edit", "", kEdit, 91, 112, 57, 12);
  AddControl(7121, "Button", "", kPush | WS_GROUP, 154, 110, 16, 15);
  AddControl(3, "Button", "Anwenden", kPush, 171, 111, 50, 14);
  AddControl(7154, "Button", "Punkt auf Polylinien", kRadio, 12, 130, 78, 15);
  AddControl(7122, "Button", "", kPush, 154, 130, 16, 15);
  AddControl(5, "Button", "Anwenden", WS_CHILD | WS_DISABLED, 171, 130, 50, 14);
  AddControl(7155, "Button", "Station eingeben", kRadio, 12, 150, 78, 15);
  AddControl(7158, "Edit", "", kEdit, 91, 150, 57, 12);
  AddControl(4, "Button", "Anwenden", kPush, 171, 151, 50, 14);
  AddControl(7156, "Button", "Endpunkt stationieren", kCheck, 26, 170, 93, 10);
  AddControl(7177, "Button", "Beschriftungseigenschaften", kShown | BS_GROUPBOX, 229, 7, 244, 120);
  AddControl(7095, "Static", "Texthöhe", kShown, 239, 25, 43, 10);
  AddControl(7096, "Edit", "", kEdit, 285, 23, 36, 13);
  AddControl(7097, "Button", "", kPush, 325, 22, 16, 15);
  AddControl(7099, "Static", "Nachkomma", kShown, 240, 44, 43, 12);
  AddControl(7144, "ComboBox", "", kShown | CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP, 284, 42, 57, 48);
  AddControl(7159, "Button", "Präfix", kCheck, 241, 61, 35, 13);
  AddControl(7162, "Edit", "", kEdit, 284, 61, 57, 12);
  AddControl(7160, "Button", "Suffix", kCheck, 241, 78, 35, 13);
  AddControl(7163, "Edit", "", kEdit, 284, 77, 57, 12);
  AddControl(7150, "Button", "links", kRadio | WS_GROUP, 368, 21, 29, 10);
  AddControl(7151, "Button", "rechts", kRadio, 368, 32, 36, 10);
  AddControl(7048, "Button", "0 + 100.000", kRadio | WS_GROUP, 368, 53, 56, 10);
  AddControl(7049, "Button", "km 1 + 100.000", kRadio, 368, 65, 67, 10);
  AddControl(7050, "Button", "1.1 + 00.00", kRadio, 368, 77, 55, 10);
  AddControl(7051, "Button", "1100.00", kRadio, 368, 89, 43, 10);
  AddControl(7161, "Static", "Länge der Querlinien", kShown, 242, 98, 67, 8);
  AddControl(7100, "Static", "links", kShown, 242, 111, 25, 10);
  AddControl(7098, "Edit", "", kEdit, 284, 109, 36, 13);
  AddControl(7102, "Button", "", kPush, 324, 108, 16, 15);
  AddControl(7101, "Static", "rechts", kShown, 368, 111, 25, 10);
  AddControl(7103, "Edit", "", kEdit, 412, 109, 36, 13);
  AddControl(7104, "Button", "", kPush, 452, 107, 16, 15);
  AddControl(7175, "Button", "Layereigenschaften", kShown | BS_GROUPBOX, 229, 130, 246, 55);
  AddControl(7164, "Static", "Stationslinien", kShown, 236, 147, 70, 8);
  AddControl(7165, "Edit", "", kShown | ES_READONLY | WS_BORDER | ES_AUTOHSCROLL, 315, 145, 120, 14);
  AddControl(7166, "Button", "Button1", kShown | BS_OWNERDRAW, 439, 147, 10, 10);
  AddControl(7167, "Button", "", kPush, 455, 144, 16, 15);
  AddControl(7140, "Static", "Stationsbeschriftung", kShown, 237, 166, 70, 8);
  AddControl(7137, "Edit", "", kShown | ES_READONLY | WS_BORDER | ES_AUTOHSCROLL, 315, 164, 120, 14);
  AddControl(7138, "Button", "Button1", kShown | BS_OWNERDRAW, 439, 166, 10, 10);
  AddControl(7139, "Button", "", kPush, 455, 163, 16, 15);
  AddControl(IDOK, "Button", "OK", WS_CHILD | BS_DEFPUSHBUTTON, 7, 191, 50, 14);
  AddControl(IDCANCEL, "Button", "Schließen", kPush, 155, 191, 50, 14);
  AddControl(7128, "Button", "Hilfe", kPush, 275, 191, 50, 14);
}

void DlgDeploy::showNumber(int id) {
  const int slot = slotOf(id);
  double value = 0.0;
  switch (id) {
    case 7152:
      value = state_.startStation;
      break;
    case 7157:
      value = state_.interval;
      break;
    case 7158:
      value = state_.typedStation;
      break;
    case 7096:
      value = state_.labelHeight;
      break;
    case 7098:
      value = state_.leftLength;
      break;
    case 7103:
      value = state_.rightLength;
      break;
    default:
      return;
  }
  std::string text;
  if (id == 7152 || id == 7096) {
    char buffer[256] = {};
    acdbRToS(value, -1, -1, buffer);
    text = buffer;
  } else {
    text = ov::fw::formatText("%.3f", std::floor(value * 1000.0) / 1000.0);
  }
  shown_[slot] = text;
  SetDlgItemText(id, text.c_str());
}

BOOL DlgDeploy::OnInitDialog() {
  CDialog::OnInitDialog();
  setDialogIcon(*this);
  for (int i = 0; i < 11; ++i) buttons_[i].SubclassDlgItem(kIconButtons[i], this);
  loadButtonStrip(pictures_, kButtonStrip);
  setButtonPictures(*this, pictures_,
                    {{7168, kSelectObject},
                     {7118, kDirection},
                     {7119, kZoom},
                     {7120, kZoom},
                     {7121, kPickPoint},
                     {7122, kPickPoint},
                     {7097, kTextHeight},
                     {7102, kPickPoint},
                     {7104, kPickPoint},
                     {7167, kLayers},
                     {7139, kLayers}});
  lineColour = state_.lineLayer.DisplayColor();
  labelColour = state_.labelLayer.DisplayColor();
  state_.lineLayer.ShowName(this, 7165);
  state_.labelLayer.ShowName(this, 7137);
  SetDlgItemText(7145, tx(axisSelected ? key::StcSelected : key::StcAsk4Selection).c_str());
  SetDlgItemText(7149, axisSelected ? ov::fw::formatText("%.3f", state_.axisLength).c_str() : "");
  for (int id : {7118, 7120, 7119}) GetDlgItem(id)->EnableWindow(axisSelected);
  auto* decimals = static_cast<CComboBox*>(GetDlgItem(7144));
  decimals->ResetContent();
  const char* items[6] = {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000"};
  for (int i = 0; i < 6; ++i) decimals->SetItemData(decimals->AddString(items[i]), static_cast<DWORD_PTR>(i));
  state_.decimals = std::clamp(state_.decimals, 0, 5);
  decimals->SetCurSel(state_.decimals);
  CheckDlgButton(7150, state_.labelLeft ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(7151, state_.labelLeft ? BST_UNCHECKED : BST_CHECKED);
  updateFormatRadios();
  SetDlgItemText(7162, state_.prefix.c_str());
  GetDlgItem(7162)->EnableWindow(state_.prefixOn);
  CheckDlgButton(7159, state_.prefixOn ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(7163, state_.suffix.c_str());
  GetDlgItem(7163)->EnableWindow(state_.suffixOn);
  CheckDlgButton(7160, state_.suffixOn ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(7156, state_.endPoint ? BST_CHECKED : BST_UNCHECKED);
  for (int id : kNumberFields) showNumber(id);
  updateModeControls();
  SetWindowText(tx(key::TiDeploy).c_str());
  for (const TextRow& row : kTexts) SetDlgItemText(row.id, tx(row.key).c_str());
  for (const TextRow& row : kGroupBoxes) SetDlgItemText(row.id, (" " + tx(row.key) + " ").c_str());
  SetWindowPos(nullptr, state_.dialog.x, state_.dialog.y, 0, 0, SWP_NOSIZE);
  return TRUE;
}

void DlgDeploy::updateModeControls() {
  state_.mode = std::clamp(state_.mode, 0, 2);
  const int mode = state_.mode;
  CheckDlgButton(7153, mode == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(7154, mode == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(7155, mode == 2 ? BST_CHECKED : BST_UNCHECKED);
  GetDlgItem(7157)->EnableWindow(mode == 0);
  GetDlgItem(7121)->EnableWindow(mode == 0);
  GetDlgItem(3)->EnableWindow(mode == 0 && axisSelected);
  GetDlgItem(7122)->EnableWindow(mode == 1 && axisSelected);
  GetDlgItem(7158)->EnableWindow(mode == 2);
  GetDlgItem(4)->EnableWindow(mode == 2 && axisSelected);
  GetDlgItem(7156)->EnableWindow(mode == 0);
}

void DlgDeploy::updateFormatRadios() {
  state_.format = std::clamp(state_.format, 0, 3);
  CheckRadioButton(7048, 7051, 7048 + state_.format);
}

void DlgDeploy::checkNumber(int id) {
  const int slot = slotOf(id);
  if (slot < 0) return;
  CString text;
  GetDlgItemText(id, text);
  // An edit left without typing keeps the exact value it shows.
  if (shown_[slot] == static_cast<const char*>(text)) return;
  double value = 0.0;
  // The fields shown in the drawing's units are read back in them.
  const bool inUnits = id == 7152 || id == 7096;
  const bool read = inUnits ? acdbDisToF(text, -1, &value) == RTNORM : ov::fw::readNumber(text, value);
  if (read && value >= 0.0) {
    switch (id) {
      case 7152:
        state_.startStation = value;
        break;
      case 7157:
        state_.interval = value;
        break;
      case 7158:
        state_.typedStation = value;
        break;
      case 7096:
        state_.labelHeight = value;
        break;
      case 7098:
        state_.leftLength = value;
        break;
      case 7103:
        state_.rightLength = value;
        break;
      default:
        break;
    }
  } else {
    msgBoxError(tx(key::MsgIncorrectUserInput));
  }
  showNumber(id);
}

void DlgDeploy::keepPosition() { dialogPosition(*this, state_.dialog.x, state_.dialog.y); }

BOOL DlgDeploy::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_KILLFOCUS) {
    if (id == 7162 || id == 7163) {
      CString text;
      GetDlgItemText(id, text);
      std::string trimmed = static_cast<const char*>(text);
      trimmed.erase(0, trimmed.find_first_not_of(" \t"));
      trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
      (id == 7162 ? state_.prefix : state_.suffix) = trimmed;
      SetDlgItemText(id, trimmed.c_str());
      return TRUE;
    }
    checkNumber(id);
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == 7144) {
    auto* decimals = static_cast<CComboBox*>(GetDlgItem(7144));
    const int selected = decimals->GetCurSel();
    if (selected >= 0) state_.decimals = static_cast<int>(decimals->GetItemData(selected));
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case 7153:
    case 7154:
    case 7155:
      state_.mode = id - 7153;
      updateModeControls();
      return TRUE;
    case 7048:
    case 7049:
    case 7050:
    case 7051:
      state_.format = id - 7048;
      updateFormatRadios();
      return TRUE;
    case 7150:
      state_.labelLeft = IsDlgButtonChecked(7150) == BST_CHECKED;
      if (state_.labelLeft) CheckDlgButton(7151, BST_UNCHECKED);
      return TRUE;
    case 7151:
      state_.labelLeft = IsDlgButtonChecked(7151) != BST_CHECKED;
      if (!state_.labelLeft) CheckDlgButton(7150, BST_UNCHECKED);
      return TRUE;
    case 7159:
      state_.prefixOn = IsDlgButtonChecked(7159) == BST_CHECKED;
      GetDlgItem(7162)->EnableWindow(state_.prefixOn);
      return TRUE;
    case 7160:
      state_.suffixOn = IsDlgButtonChecked(7160) == BST_CHECKED;
      GetDlgItem(7163)->EnableWindow(state_.suffixOn);
      return TRUE;
    case 7156:
      state_.endPoint = IsDlgButtonChecked(7156) == BST_CHECKED;
      return TRUE;
    case 7128:
      cHelpFile::ShowTopic(trafficContext().ModuleTitle(), "Traffic", "station");
      return TRUE;
    case IDOK:
      EndDialog(IDOK);
      return TRUE;
    case 3:
    case 4:
      keepPosition();
      EndDialog(state_.mode == 1 ? 5 : id);
      return TRUE;
    case 7122:
      keepPosition();
      EndDialog(5);
      return TRUE;
    case 7166:
      keepPosition();
      EndDialog(7167);
      return TRUE;
    case 7138:
      keepPosition();
      EndDialog(7139);
      return TRUE;
    case IDCANCEL:
      keepPosition();
      EndDialog(IDCANCEL);
      return TRUE;
    default:
      break;
  }
  for (int button : kIconButtons)
    if (button == id) {
      keepPosition();
      EndDialog(id);
      return TRUE;
    }
  return CDialog::OnCommand(wParam, lParam);
}

void DlgDeploy::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  if (controlId == 7166)
    drawSwatch(item, lineColour);
  else if (controlId == 7138)
    drawSwatch(item, labelColour);
  else
    CDialog::OnDrawItem(controlId, item);
}

void runDeployDialog(cTrafficDocCntx& context) {
  DeployState& s = context.deploy;
  context.sharedIds.assign(2, AcDbObjectId());
  moduleResources().SwitchToModule();
  DlgDeploy dialog(s, nullptr);
  moduleResources().SwitchBack();
  for (;;) {
    const INT_PTR result = runModuleDialog(dialog);
    if (result == -1 || result == IDCANCEL) break;
    switch (result) {
      case 3:
        applyStationInterval(context);
        break;
      case 4:
        stationInputValue(context);
        break;
      case 5:
        stationPickedPoint(context);
        break;
      case 7097:
        getDeployTextHeight(s.labelHeight, dialog.labelColour);
        break;
      case 7102:
        pickCrossLineLength(s.leftLength, true);
        break;
      case 7104:
        pickCrossLineLength(s.rightLength, false);
        break;
      case 7118:
        reverseAxis(context);
        break;
      case 7119:
        zoomToAxisEnd(context, false);
        break;
      case 7120:
        zoomToAxisEnd(context, true);
        break;
      case 7121:
        pickStationInterval(s.interval);
        break;
      case 7139:
        chooseLayerName(s.labelLayer, s.labelLayerChoice);
        break;
      case 7167:
        chooseLayerName(s.lineLayer, s.lineLayerChoice);
        break;
      case 7168:
        dialog.axisSelected = selectAxis(context, s.axisLength);
        if (dialog.axisSelected) showAxisDirection(context);
        break;
      default:
        break;
    }
  }
  forgetAxis(context);
  eraseEntities(s.previewIds);
  s.previewIds.clear();
  context.sharedIds.clear();
}

}  // namespace trf
