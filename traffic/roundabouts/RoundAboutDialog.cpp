#include "traffic/roundabouts/RoundAboutDialog.h"

#include <cmath>

#include "framework/HelpFile.h"
#include "framework/ModuleRes.h"
#include "framework/MsgBox.h"
#include "framework/NumberText.h"
#include "framework/TextFormat.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/win/SystemInfo.h"
#include "traffic/CommandStates.h"
#include "traffic/DialogLayout.h"
#include "traffic/ModuleResources.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/roundabouts/RoundAbout.h"

namespace trf {

namespace {

constexpr int kValueEdits[6] = {7105, 7106, 7104, 7130, 7131, 7132};
constexpr int kPickButtons[11] = {7126, 7113, 7011, 7026, 7027, 7031, 7136, 7029, 7030, 7139, 7035};

// The layer rows: label, name field, swatch, button, label key, descriptor.
struct LayerRow {
  int label, field, swatch, button, y;
  const char* text;
  int layer;
};
constexpr LayerRow kRows[5] = {
    {7133, 7134, 7135, 7136, 263, key::StcAdequateTrack, RoundAboutState::MainTrack},
    {7055, 7062, 7023, 7029, 280, key::StcTraversableTrack, RoundAboutState::SecondTrack},
    {7056, 7063, 7024, 7030, 297, key::StcCycleTrack, RoundAboutState::CycleTrack},
    {7057, 7064, 7032, 7139, 314, key::StcTrackBoundaryLine, RoundAboutState::TrackLimit},
    {7058, 7065, 7034, 7035, 331, key::StcInnerCircleArea, RoundAboutState::InnerCircle},
};

}  // namespace

DlgRoundAbout::DlgRoundAbout(RoundAboutState& state) : CDialog(IDD, nullptr), state_(state) {
  SetTemplate("Kreisverkehr", 283, 380);
  AddControl(7100, "Button", " Kreisparameter ", kShown | BS_GROUPBOX, 6, 3, 107, 147);
  AddControl(7110, "Static", "Mittelpunkt:", kShown, 11, 21, 60, 8);
  AddControl(7178, "Static", "X=", kShown, 15, 35, 12, 8);
  AddControl(7105, "Edit", "", kEdit, 29, 34, 60, 12);
  AddControl(7179, "Static", "Y=", kShown, 15, 52, 12, 8);
  AddControl(7106, "Edit", "", kEdit, 29, 51, 60, 12);
  AddControl(7126, "Button", "", kPush, 93, 38, 16, 15);
  AddControl(7101, "Static", "Radius", kShown, 11, 80, 60, 8);
  AddControl(7104, "Edit", "", kEdit, 29, 93, 60, 12);
  AddControl(7113, "Button", "", kPush, 93, 92, 16, 15);
  AddControl(7103, "Static", "Definition über 3 Punkte", kShown, 12, 124, 78, 16);
  AddControl(7011, "Button", "", kPush, 93, 124, 16, 15);
  AddControl(7127, "Button", " Übersicht ", kShown | BS_GROUPBOX, 118, 3, 158, 148);
  AddControl(7017, "Static", "", kShown | SS_BITMAP, 123, 12, 147, 135);
  AddControl(7107, "Button", " Spurdefinitionen ", kShown | BS_GROUPBOX, 6, 152, 269, 98);
  AddControl(7087, "Button", "als Gruppe", kShown | BS_AUTOCHECKBOX | WS_TABSTOP, 15, 163, 80, 10);
  AddControl(7108, "Static", "Hauptfahrspur", kShown, 28, 180, 80, 8);
  AddControl(7109, "Static", "Fahrspurbreite", kShown, 120, 180, 52, 8);
  AddControl(7130, "Edit", "", kEdit | ES_RIGHT, 175, 179, 60, 12);
  AddControl(7171, "Static", "m", kShown, 239, 180, 10, 8);
  AddControl(7026, "Button", "", kPush, 254, 177, 16, 15);
  AddControl(7129, "Button", "2. Spur darstellen", kShown | BS_AUTOCHECKBOX | WS_TABSTOP, 15, 197, 90, 10);
  AddControl(7112, "Static", "Fahrspurbreite", kShown, 120, 199, 52, 8);
  AddControl(7131, "Edit", "", kEdit | ES_RIGHT, 175, 198, 60, 12);
  AddControl(7172, "Static", "m", kShown, 239, 200, 10, 8);
  AddControl(7027, "Button", "", kPush, 254, 197, 16, 15);
  AddControl(7137, "Button", "vollwertige Fahrspur", kShown | BS_AUTORADIOBUTTON | WS_GROUP, 39, 216, 100,
             10);
  AddControl(7138, "Button", "überfahrbare Fahrspur", kShown | BS_AUTORADIOBUTTON, 147, 216, 100, 10);
  AddControl(7046, "Button", "Radweg darstellen", kShown | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 15, 230,
             90, 10);
  AddControl(7111, "Static", "Fahrspurbreite", kShown, 120, 232, 52, 8);
  AddControl(7132, "Edit", "", kEdit | ES_RIGHT, 175, 231, 60, 12);
  AddControl(7173, "Static", "m", kShown, 239, 232, 10, 8);
  AddControl(7031, "Button", "", kPush, 254, 230, 16, 15);
  AddControl(7170, "Button", " Layer ", kShown | BS_GROUPBOX, 6, 251, 269, 105);
  for (const LayerRow& row : kRows) {
    AddControl(row.label, "Static", "", kShown, 16, row.y, 94, 14);
    AddControl(row.field, "Edit", "", kShown | ES_READONLY | WS_BORDER, 115, row.y, 120, 14);
    AddControl(row.swatch, "Button", "", kShown | BS_OWNERDRAW, 239, row.y, 10, 10);
    AddControl(row.button, "Button", "", kPush, 254, row.y, 16, 15);
  }
  AddControl(IDOK, "Button", "Anwenden", kShown | BS_DEFPUSHBUTTON | WS_TABSTOP, 6, 359, 50, 14);
  AddControl(8, "Button", "Vorschau", kPush, 61, 359, 50, 14);
  AddControl(6, "Button", "Details", kPush, 116, 359, 50, 14);
  AddControl(IDCANCEL, "Button", "Schließen", kPush, 171, 359, 50, 14);
  AddControl(7128, "Button", "Hilfe", kPush, 226, 359, 50, 14);
}

void DlgRoundAbout::show(int id, double value) {
  const std::string text = ov::fw::formatText("%.3f", value);
  SetDlgItemText(id, text.c_str());
  for (int i = 0; i < 6; ++i)
    if (kValueEdits[i] == id) shown_[i] = text;
}

BOOL DlgRoundAbout::OnInitDialog() {
  CDialog::OnInitDialog();
  setDialogIcon(*this);
  for (int i = 0; i < 11; ++i) buttons_[i].SubclassDlgItem(kPickButtons[i], this);
  loadButtonStrip(pictures_, kButtonStrip);
  setButtonPictures(*this, pictures_,
                    {{7126, kPickPoint},
                     {7113, kPickPoint},
                     {7011, kPickPoint},
                     {7026, kPickPoint},
                     {7027, kPickPoint},
                     {7031, kPickPoint},
                     {7136, kLayers},
                     {7029, kLayers},
                     {7030, kLayers},
                     {7139, kLayers},
                     {7035, kLayers}});
  showPicture(*this, 7017, kRoundAboutPicture);
  shown_ = {};
  CheckDlgButton(7087, state_.group ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(7129, state_.secondShown ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(7046, state_.cycleShown ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(7137, state_.secondFull ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(7138, state_.secondFull ? BST_UNCHECKED : BST_CHECKED);
  onShowTrack2();
  onShowCycleTrack();
  show(7105, state_.centerX);
  show(7106, state_.centerY);
  show(7104, state_.radius);
  show(7130, state_.mainWidth);
  for (int i = 0; i < 5; ++i) {
    cLayerDesc& layer = state_.layers[kRows[i].layer];
    swatches_[i] = layer.DisplayColor();
    layer.ShowName(this, kRows[i].field);
    SetDlgItemText(kRows[i].label, tx(kRows[i].text).c_str());
  }
  SetWindowText(tx(key::TiRoundAbout).c_str());
  const auto boxed = [](const char* k) { return " " + tx(k) + " "; };
  SetDlgItemText(7100, boxed(key::StcParameters4Circle).c_str());
  SetDlgItemText(7110, tx(key::StcCenterPoint).c_str());
  SetDlgItemText(7178, tx(key::StcXEqual).c_str());
  SetDlgItemText(7179, tx(key::StcYEqual).c_str());
  SetDlgItemText(7101, tx(key::StcRadius).c_str());
  SetDlgItemText(7103, tx(key::Stc3PointsDefinition).c_str());
  SetDlgItemText(7127, boxed(key::StcOverview).c_str());
  SetDlgItemText(7107, boxed(key::StcTrafficDefintion).c_str());
  SetDlgItemText(7087, tx(key::ChkAsGroup).c_str());
  SetDlgItemText(7108, tx(key::StcMainTrack).c_str());
  for (int id : {7109, 7112, 7111}) SetDlgItemText(id, tx(key::StcTrackWidth).c_str());
  for (int id : {7171, 7172, 7173}) SetDlgItemText(id, tx(key::StcLengthUnit).c_str());
  SetDlgItemText(7129, tx(key::ChkShowTrack2).c_str());
  SetDlgItemText(7137, tx(key::ChkAdequateTrack).c_str());
  SetDlgItemText(7138, tx(key::ChkTraversableTrack).c_str());
  SetDlgItemText(7046, tx(key::ChkCycleTrack).c_str());
  SetDlgItemText(7170, boxed(key::StcLayer).c_str());
  SetDlgItemText(IDOK, tx(key::BtnApply).c_str());
  SetDlgItemText(8, tx(key::BtnPreview).c_str());
  SetDlgItemText(7128, tx(key::BtnHelp).c_str());
  SetDlgItemText(IDCANCEL, tx(key::BtnClose).c_str());
  SetWindowPos(nullptr, state_.dialog.x, state_.dialog.y, 0, 0, SWP_NOSIZE);
  updateDetails();
  return TRUE;
}

void DlgRoundAbout::onShowTrack2() {
  state_.secondShown = IsDlgButtonChecked(7129) == BST_CHECKED;
  for (int id : {7112, 7131, 7027, 7137, 7138, 7172}) GetDlgItem(id)->EnableWindow(state_.secondShown);
  if (state_.secondShown) show(7131, state_.secondWidth);
}

void DlgRoundAbout::onShowCycleTrack() {
  state_.cycleShown = IsDlgButtonChecked(7046) == BST_CHECKED;
  for (int id : {7111, 7132, 7031, 7173}) GetDlgItem(id)->EnableWindow(state_.cycleShown);
  if (state_.cycleShown) {
    show(7132, state_.cycleWidth);
  } else {
    SetDlgItemText(7132, "");
    shown_[5].clear();
  }
}

void DlgRoundAbout::updateDetails() {
  SetDlgItemText(6, (tx(key::BtnDetails) + (state_.details ? "<<" : ">>")).c_str());
  for (int id : {7170, 7133, 7134, 7135, 7136})
    GetDlgItem(id)->ShowWindow(state_.details ? SW_SHOW : SW_HIDE);
  layoutButtonRow(*this, 7170, state_.details);
}

void DlgRoundAbout::keepPosition() { dialogPosition(*this, state_.dialog.x, state_.dialog.y); }

bool DlgRoundAbout::ParseReal3(const char* text, double& value) {
  return ov::fw::readDecimals(text, 3, value);
}

void DlgRoundAbout::checkValue(int id) {
  double* target = nullptr;
  bool anySign = false;
  int slot = 0;
  for (int i = 0; i < 6; ++i)
    if (kValueEdits[i] == id) slot = i;
  switch (id) {
    case 7105:
      target = &state_.centerX;
      anySign = true;
      break;
    case 7106:
      target = &state_.centerY;
      anySign = true;
      break;
    case 7104:
      target = &state_.radius;
      break;
    case 7130:
      target = &state_.mainWidth;
      break;
    case 7131:
      target = &state_.secondWidth;
      break;
    case 7132:
      target = &state_.cycleWidth;
      break;
    default:
      return;
  }
  CString text;
  GetDlgItemText(id, text);
  // An edit left without typing keeps the exact stored value.
  if (shown_[slot] == static_cast<const char*>(text) || !GetDlgItem(id)->IsWindowEnabled()) return;
  double value = 0.0;
  if (ParseReal3(text, value) && (anySign || value >= 0.0))
    *target = value;
  else
    msgBoxError(tx(key::MsgIncorrectUserInput));
  show(id, *target);
}

BOOL DlgRoundAbout::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_KILLFOCUS) {
    checkValue(id);
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  for (const LayerRow& row : kRows)
    if (id == row.swatch) {
      keepPosition();
      EndDialog(row.button);
      return TRUE;
    }
  for (int button : kPickButtons)
    if (id == button) {
      keepPosition();
      EndDialog(id);
      return TRUE;
    }
  switch (id) {
    case 7087:
      state_.group = IsDlgButtonChecked(7087) == BST_CHECKED;
      return TRUE;
    case 7129:
      onShowTrack2();
      return TRUE;
    case 7046:
      onShowCycleTrack();
      return TRUE;
    case 7137:
      state_.secondFull = true;
      CheckDlgButton(7138, BST_UNCHECKED);
      return TRUE;
    case 7138:
      state_.secondFull = false;
      CheckDlgButton(7137, BST_UNCHECKED);
      return TRUE;
    case 6:
      state_.details = !state_.details;
      updateDetails();
      return TRUE;
    case 7128:
      cHelpFile::ShowTopic(trafficContext().ModuleTitle(), "Traffic", "kvs_para");
      return TRUE;
    case 8:
    case IDOK:
    case IDCANCEL:
      keepPosition();
      EndDialog(id);
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void DlgRoundAbout::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  for (int i = 0; i < 5; ++i)
    if (kRows[i].swatch == controlId) {
      drawSwatch(item, swatches_[i]);
      return;
    }
  CDialog::OnDrawItem(controlId, item);
}

void runRoundAboutDialog(cTrafficDocCntx& context) {
  RoundAboutState& s = context.roundAbout;
  moduleResources().SwitchToModule();
  DlgRoundAbout dialog(s);
  moduleResources().SwitchBack();
  for (;;) {
    const INT_PTR result = runModuleDialog(dialog);
    if (result == -1 || result == IDCANCEL) break;
    if (result == IDOK || result == 8) {
      if (drawRoundAbout(context)) break;
      continue;
    }
    switch (result) {
      case 7011:
        defineRoundAboutBy3Points(s.centerX, s.centerY, s.radius);
        break;
      case 7126:
        pickRoundAboutCenter(s.centerX, s.centerY);
        break;
      case 7113:
        pickRoundAboutRadius(s.radius, s.centerX, s.centerY);
        break;
      case 7026:
        pickRoundAboutWidth(s.mainWidth, 1);
        break;
      case 7027:
        pickRoundAboutWidth(s.secondWidth, 2);
        break;
      case 7031:
        pickRoundAboutWidth(s.cycleWidth, 3);
        break;
      default:
        for (const LayerRow& row : kRows)
          if (row.button == result) chooseLayerName(s.layers[row.layer], s.chosenNames[row.layer]);
        break;
    }
  }
}

}  // namespace trf
