#include "traffic/busbays/BusBayDialog.h"

#include <cstdio>

#include "framework/HelpFile.h"
#include "framework/ModuleRes.h"
#include "framework/TextFormat.h"
#include "platform/mfc/ComboBox.h"
#include "platform/win/Window.h"
#include "traffic/CommandStates.h"
#include "traffic/DialogLayout.h"
#include "traffic/GeometryToolkit.h"
#include "traffic/ModuleResources.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/busbays/BusBay.h"

namespace trf {

namespace {

constexpr int kTextHeightField = 1027;
// The eight value fields (a, l, b, t, R1 to R4), each with its pick button at id + 1.
constexpr int kFirstValue = 1004;
constexpr double BusBayParameters::*kMembers[8] = {
    &BusBayParameters::a,  &BusBayParameters::l,  &BusBayParameters::b,  &BusBayParameters::t,
    &BusBayParameters::r1, &BusBayParameters::r2, &BusBayParameters::r3, &BusBayParameters::r4};
constexpr const char* kLabels[8] = {key::StcBusBayLength_A, key::StcBusBayLength_L, key::StcBusBayLength_B,
                                    key::StcBusBayLength_T, key::StcBusBayRadius_1, key::StcBusBayRadius_2,
                                    key::StcBusBayRadius_3, key::StcBusBayRadius_4};
constexpr const char* kPickPrompts[8] = {key::TxBusBayLength_A, key::TxBusBayLength_L, key::TxBusBayLength_B,
                                         key::TxBusBayLength_T, key::TxBusBayRadius_1, key::TxBusBayRadius_2,
                                         key::TxBusBayRadius_3, key::TxBusBayRadius_4};
constexpr int kIconButtons[11] = {1020, 1030, 1022, 1005, 1007, 1009, 1011, 1013, 1015, 1017, 1019};

int valueIndex(int id) {
  const int i = (id - kFirstValue) / 2;
  return id >= kFirstValue && id <= kFirstValue + 14 && (id - kFirstValue) % 2 == 0 ? i : -1;
}
int pickIndex(int id) { return valueIndex(id - 1); }

}  // namespace

cDlgBusBay::cDlgBusBay(BusBayState& state, CWnd* parent) : CDialog(IDD, parent), state_(state) {
  SetTemplate("Busbucht konstruieren", 376, 290);
  AddControl(1003, "Static", "", kShown | SS_BITMAP, 4, 4, 367, 114);
  AddControl(1050, "Static", "Bezugslinie wählen", kShown, 8, 126, 80, 10);
  AddControl(1020, "Button", "", kPush, 92, 123, 16, 15);
  AddControl(1031, "Static", "kein Objekt gewählt", kShown, 114, 126, 80, 10);
  AddControl(1051, "Static", "Parameter", kShown, 200, 126, 40, 10);
  AddControl(1023, "ComboBox", "", kShown | CBS_DROPDOWNLIST | WS_TABSTOP, 244, 124, 127, 120);
  AddControl(1052, "Button", " Layer ", kShown | BS_GROUPBOX, 4, 142, 180, 120);
  AddControl(1024, "Button", "von Führungslinie", kShown | BS_AUTORADIOBUTTON | WS_GROUP, 10, 155, 80, 10);
  AddControl(1025, "Button", "aktueller Layer", kShown | BS_AUTORADIOBUTTON, 96, 155, 80, 10);
  AddControl(1026, "Button", "Bemaßung", kShown | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 10, 172, 80, 10);
  AddControl(1053, "Static", "Texthöhe", kShown, 10, 190, 50, 10);
  AddControl(kTextHeightField, "Edit", "", kEdit | ES_RIGHT, 64, 188, 60, 12);
  AddControl(1030, "Button", "", kPush, 128, 186, 16, 15);
  AddControl(1029, "Edit", "", kShown | ES_READONLY | WS_BORDER, 10, 210, 130, 14);
  AddControl(1028, "Button", "", kShown | BS_OWNERDRAW, 146, 212, 10, 10);
  AddControl(1022, "Button", "", kPush, 162, 209, 16, 15);
  AddControl(1054, "Button", " Busbucht-Parameter ", kShown | BS_GROUPBOX, 190, 142, 182, 66);
  AddControl(1059, "Button", " Busbucht-Radien", kShown | BS_GROUPBOX, 190, 210, 182, 66);
  const char* captions[8] = {"Einfahrtslänge (a)",       "Halteabschnitt (l)", "Ausfahrtslänge (b)",
                             "Tiefe Halteabschnitt (t)", "Einfahrt (R1)",      "Beginn Halteabschnitt (R2)",
                             "Ende Halteabschnitt (R3)", "Ausfahrt (R4)"};
  for (int i = 0; i < 8; ++i) {
    const int y = (i < 4 ? 152 : 220) + (i % 4) * 13;
    AddControl(1055 + i, "Static", captions[i], kShown, 196, y + 1, 100, 10);
    AddControl(kFirstValue + 2 * i, "Edit", "", kEdit | ES_RIGHT, 298, y, 50, 12);
    AddControl(kFirstValue + 2 * i + 1, "Button", "", kPush, 352, y - 1, 16, 13);
  }
  AddControl(IDOK, "Button", "Anwenden", kShown | BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 272, 50, 14);
  AddControl(1002, "Button", "Vorschau", kPush, 60, 272, 50, 14);
  AddControl(IDCANCEL, "Button", "Schließen", kPush, 264, 272, 50, 14);
  AddControl(1001, "Button", "Hilfe", kPush, 320, 272, 50, 14);
}

BOOL cDlgBusBay::OnInitDialog() {
  CDialog::OnInitDialog();
  setDialogIcon(*this);
  for (int i = 0; i < 11; ++i) buttons_[i].SubclassDlgItem(kIconButtons[i], this);
  loadButtonStrip(pictures_, kSmallButtonStrip);
  setButtonPictures(*this, pictures_, {{1020, kSelectObject}, {1030, kTextHeight}, {1022, kLayers}});
  for (int i = 0; i < 8; ++i) setButtonPictures(*this, pictures_, {{kFirstValue + 2 * i + 1, kPickPoint}});
  showPicture(*this, 1003, kBusBayPicture);
  fields_[0].SubclassDlgItem(kTextHeightField, this);
  for (int i = 0; i < 8; ++i) fields_[i + 1].SubclassDlgItem(kFirstValue + 2 * i, this);
  SetWindowText(tx(key::TiBusBay).c_str());
  const auto boxed = [](const char* k) { return " " + tx(k) + " "; };
  SetDlgItemText(1050, tx(key::StcSelectReferenceLine).c_str());
  SetDlgItemText(1051, tx(key::StcParameter).c_str());
  SetDlgItemText(1052, boxed(key::StcLayer).c_str());
  SetDlgItemText(1024, tx(key::ChkFromLeader).c_str());
  SetDlgItemText(1025, tx(key::ChkCurrentLayer).c_str());
  SetDlgItemText(1026, tx(key::ChkDimension).c_str());
  SetDlgItemText(1053, tx(key::StcTextHeight).c_str());
  SetDlgItemText(1054, boxed(key::StcBusBayParameter).c_str());
  SetDlgItemText(1059, boxed(key::StcBusBayRadii).c_str());
  for (int i = 0; i < 8; ++i) SetDlgItemText(1055 + i, tx(kLabels[i]).c_str());
  SetDlgItemText(IDOK, tx(key::BtnApply).c_str());
  SetDlgItemText(1002, tx(key::BtnPreview).c_str());
  SetDlgItemText(IDCANCEL, tx(key::BtnClose).c_str());
  SetDlgItemText(1001, tx(key::BtnHelp).c_str());
  fields_[0].SetZeroAllowed(true);
  SetDlgItemText(1031, tx(objectSelected ? key::StcObjectSelected : key::StcNoObjectSelected).c_str());
  auto* types = static_cast<CComboBox*>(GetDlgItem(1023));
  types->ResetContent();
  for (int i = 0; i < 10; ++i) types->AddString(busBayTypeName(i));
  types->SetCurSel(state_.type);
  showParameters();
  CheckDlgButton(1024, state_.layerMode == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(1025, state_.layerMode == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(1026, state_.dim ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(kTextHeightField, ov::fw::formatText("%.3lf", state_.dimTextHeight).c_str());
  colour = state_.dimLayer.DisplayColor();
  if (state_.chosenDimLayerName.empty())
    state_.dimLayer.ShowName(this, 1029);
  else
    SetDlgItemText(1029, state_.chosenDimLayerName.c_str());
  if (trafficContext().LayerTrace()) state_.dimLayer.Dump("BusBay Layer if ready for display");
  GetDlgItem(1022)->EnableWindow(state_.dim);
  GetDlgItem(IDOK)->EnableWindow(objectSelected);
  GetDlgItem(1002)->EnableWindow(objectSelected);
  SetWindowPos(nullptr, state_.dialog.x, state_.dialog.y, 0, 0, SWP_NOSIZE);
  return TRUE;
}

void cDlgBusBay::showParameters() {
  state_.type = std::clamp(state_.type, 0, 9);
  const bool editable = state_.type == 0;
  for (int i = 0; i < 8; ++i) {
    const int id = kFirstValue + 2 * i;
    SetDlgItemText(id, ov::fw::formatText("%.3lf", state_.sets[state_.type].*kMembers[i]).c_str());
    static_cast<CEdit*>(GetDlgItem(id))->SetReadOnly(!editable);
    GetDlgItem(id + 1)->EnableWindow(editable);
  }
}

void cDlgBusBay::readParameters() {
  for (int i = 0; i < 8; ++i) {
    CString text;
    GetDlgItemText(kFirstValue + 2 * i, text);
    double value = 0.0;
    if (std::sscanf(text, "%lf", &value) == 1) state_.working.*kMembers[i] = value;
  }
}

void cDlgBusBay::onChangeValue(int id) {
  CString text;
  GetDlgItemText(id, text);
  double value = 0.0;
  if (std::sscanf(text, "%lf", &value) == 1)
    state_.sets[std::clamp(state_.type, 0, 9)].*kMembers[valueIndex(id)] = value;
}

void cDlgBusBay::keepPosition() { dialogPosition(*this, state_.dialog.x, state_.dialog.y); }

BOOL cDlgBusBay::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_CHANGE) {
    if (valueIndex(id) >= 0) onChangeValue(id);
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == 1023) {
    state_.type = static_cast<CComboBox*>(GetDlgItem(1023))->GetCurSel();
    showParameters();
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  if (pickIndex(id) >= 0 || id == 1020 || id == 1030 || id == 1022 || id == 1028) {
    keepPosition();
    EndDialog(id == 1028 ? 1022 : id);
    return TRUE;
  }
  switch (id) {
    case 1024:
    case 1025:
      state_.layerMode = id == 1024 ? 0 : 1;
      CheckDlgButton(1024, state_.layerMode == 0 ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(1025, state_.layerMode == 1 ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    case 1026:
      state_.dim = IsDlgButtonChecked(1026) == BST_CHECKED;
      GetDlgItem(1028)->Invalidate();
      GetDlgItem(1022)->EnableWindow(state_.dim);
      return TRUE;
    case 1001:
      cHelpFile::ShowTopic(trafficContext().ModuleTitle(), "Traffic", "bus_para");
      return TRUE;
    case 1002:
    case IDOK:
      readParameters();
      keepPosition();
      EndDialog(id);
      return TRUE;
    case IDCANCEL:
      EndDialog(IDCANCEL);
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void cDlgBusBay::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  if (controlId != 1028) {
    CDialog::OnDrawItem(controlId, item);
    return;
  }
  drawSwatch(item, state_.dim ? colour : trafficContext().Colors().btnFace);
}

void runBusBayDialog(cTrafficDocCntx& context) {
  BusBayState& s = context.busBay;
  context.sharedIds.assign(1, AcDbObjectId());
  moduleResources().SwitchToModule();
  cDlgBusBay dialog(s, CWnd::FromHandle(GetMainWindow()));
  moduleResources().SwitchBack();
  for (;;) {
    const INT_PTR result = runModuleDialog(dialog);
    if (result == -1 || result == IDCANCEL) break;
    if (result == IDOK) {
      constructBusBay(context);
      break;
    }
    if (result == 1002) {
      if (constructBusBay(context)) break;
      continue;
    }
    const int pick = pickIndex(static_cast<int>(result));
    if (pick >= 0) {
      getDist(tx(kPickPrompts[pick]).c_str(), s.sets[std::clamp(s.type, 0, 9)].*kMembers[pick]);
      continue;
    }
    switch (result) {
      case 1020:
        dialog.objectSelected = pickBusBayReference(context);
        break;
      case 1022:
        chooseLayerName(s.dimLayer, s.chosenDimLayerName);
        break;
      case 1030:
        askBusBayTextHeight(s.dimTextHeight, dialog.colour);
        break;
      default:
        break;
    }
  }
  context.sharedIds.clear();
}

}  // namespace trf
