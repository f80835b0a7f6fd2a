#include "traffic/sightareas/ViewAreaDialog.h"

#include <cstdio>
#include <string>

#include "framework/HelpFile.h"
#include "framework/ModuleRes.h"
#include "framework/TextFormat.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/win/SystemInfo.h"
#include "traffic/CommandStates.h"
#include "traffic/DialogLayout.h"
#include "traffic/ModuleResources.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/sightareas/ViewArea.h"

namespace trf {

namespace {

constexpr const char* kClassifications[6] = {
    "Anliegerstraße/Anliegerweg", "Anliegerstraße/Anliegerstraße", "Sammelstraße/Anliegerstraße",
    "Hauptsammelstraße",          "angebaute Hauptverkehrsstraße", "anbaufreie Hauptverkehrsstraße"};
// Speeds (km/h) and sight legs (m) by classification; 0: no such speed.
constexpr int kSpeeds[6][3] = {{30, 0, 0},   {30, 40, 50}, {40, 50, 60},
                               {40, 50, 60}, {30, 40, 50}, {50, 60, 70}};
constexpr int kLegs[6][3] = {{30, 0, 0},    {30, 40, 60}, {40, 60, 85},
                             {50, 70, 100}, {30, 50, 70}, {70, 85, 110}};

// The indicator buttons in the order of cDlgVisibility::indicators.
constexpr int kIndicators[4] = {7029, 7031, 7030, 7032};
constexpr int kPickButtons[5] = {7002, 7007, 7005, 7006, 7004};
// Per layer row (descriptor order): name field, swatch, button.
struct LayerRow {
  int field, swatch, button;
};
constexpr LayerRow kRows[ViewAreaState::kLayerCount] = {
    {7060, 7021, 7025}, {7033, 7034, 7035}, {7061, 7022, 7026}, {7062, 7023, 7028}, {7063, 7024, 7027}};
constexpr int kHatchControls[] = {7020, 7053, 7060, 7021, 7025, 7055, 7033, 7034, 7035, 7057, 7019};
constexpr int kSolidControls[] = {7054, 7061, 7022, 7026, 7056, 7062, 7023, 7028};
constexpr int kCarControls[] = {7058, 7063, 7024, 7027};
constexpr int kBottomButtons[] = {IDOK, 7001, 7036, IDCANCEL, 7000};
constexpr DWORD kCheck = kShown | BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kIndicator = kShown | BS_OWNERDRAW;

}  // namespace

int cDlgVisibility::SideLength(int classification, int speed) {
  if (classification < 0 || classification > 5 || speed < 0 || speed > 2) return 0;
  return kLegs[classification][speed];
}

cDlgVisibility::cDlgVisibility(ViewAreaState& state, CWnd* parent) : CDialog(IDD, parent), state_(state) {
  overview_.Attach(moduleResources().LoadBitmap(kJunctionPicture));
  background_.CreateSolidBrush(trafficContext().Colors().btnFace);
  SetTemplate("Sichtfelder konstruieren", 267, 428);
  AddControl(7047, "Button", "Übersicht", kShown | BS_GROUPBOX, 3, 2, 260, 170);
  AddControl(7008, "Static", "", kShown | SS_GRAYFRAME, 10, 14, 246, 131);
  AddControl(7005, "Button", "", kPush, 208, 21, 16, 15);
  AddControl(7030, "Button", "", kIndicator, 227, 21, 16, 15);
  AddControl(7006, "Button", "", kPush, 119, 73, 16, 15);
  AddControl(7032, "Button", "", kIndicator, 138, 73, 16, 15);
  AddControl(7002, "Button", "", kPush, 19, 95, 16, 15);
  AddControl(7029, "Button", "", kIndicator, 38, 95, 16, 15);
  AddControl(7007, "Button", "", kPush, 162, 120, 16, 15);
  AddControl(7031, "Button", "", kIndicator, 180, 120, 16, 15);
  AddControl(7004, "Button", "", kPush, 17, 149, 16, 15);
  AddControl(7059, "Static", "Alle Achsen wählen", kShown, 38, 152, 112, 8);
  AddControl(7003, "Button", "Gruppe bilden", kCheck, 171, 151, 77, 10);
  AddControl(7048, "Button", "Eigenschaften", kShown | BS_GROUPBOX, 3, 176, 260, 60);
  AddControl(7050, "Static", "Klassifizierung", kShown, 12, 189, 150, 8);
  AddControl(7051, "Static", "Geschwindigkeit", kShown, 138, 189, 119, 8);
  AddControl(7009, "ComboBox", "", kShown | CBS_DROPDOWNLIST | WS_TABSTOP, 11, 201, 120, 109);
  AddControl(7010, "ComboBox", "", kShown | CBS_DROPDOWNLIST | WS_TABSTOP, 137, 201, 120, 108);
  AddControl(7052, "Static", "Schenkellänge", kShown, 139, 219, 52, 8);
  AddControl(7011, "Edit", "", kEdit | ES_READONLY, 195, 217, 51, 14);
  AddControl(7049, "Button", "Details", kShown | BS_GROUPBOX, 4, 239, 260, 165);
  AddControl(7012, "Button", "Schraffur", kCheck, 13, 251, 80, 10);
  AddControl(7020, "Button", "Schraffuren im Hintergrund", kCheck, 100, 251, 141, 10);
  AddControl(7053, "Static", "Anfahrtsbereich:", kShown, 21, 267, 70, 8);
  AddControl(7060, "Edit", "", kEdit | ES_READONLY, 100, 265, 120, 14);
  AddControl(7021, "Button", "Button1", kIndicator, 224, 266, 10, 10);
  AddControl(7025, "Button", "", kPush, 239, 264, 16, 15);
  AddControl(7055, "Static", "Annäherungsbereich:", kShown, 21, 283, 69, 8);
  AddControl(7033, "Edit", "", kEdit | ES_READONLY, 100, 280, 120, 14);
  AddControl(7034, "Button", "Button1", kIndicator, 224, 282, 10, 10);
  AddControl(7035, "Button", "", kPush, 239, 280, 16, 15);
  AddControl(7057, "Static", "Schraffur-Faktor:", kShown, 102, 300, 63, 8);
  AddControl(7019, "Edit", "", kEdit, 174, 298, 46, 14);
  AddControl(7013, "Button", "Flächenfüllung", kCheck, 14, 312, 80, 10);
  AddControl(7054, "Static", "Anfahrtsbereich", kShown, 25, 332, 70, 8);
  AddControl(7061, "Edit", "", kEdit | ES_READONLY, 101, 330, 120, 14);
  AddControl(7022, "Button", "Button1", kIndicator, 225, 332, 10, 10);
  AddControl(7026, "Button", "", kPush, 240, 329, 16, 15);
  AddControl(7056, "Static", "Annäherungsbereich", kShown, 25, 347, 69, 8);
  AddControl(7062, "Edit", "", kEdit | ES_READONLY, 101, 346, 120, 14);
  AddControl(7023, "Button", "Button1", kIndicator, 225, 347, 10, 10);
  AddControl(7028, "Button", "", kPush, 240, 345, 16, 15);
  AddControl(7014, "Button", "PKW darstellen", kCheck, 13, 366, 80, 10);
  AddControl(7058, "Static", "PKW Layer:", kShown, 25, 382, 72, 8);
  AddControl(7063, "Edit", "", kEdit | ES_READONLY, 100, 380, 120, 14);
  AddControl(7024, "Button", "Button1", kIndicator, 224, 382, 10, 10);
  AddControl(7027, "Button", "", kPush, 239, 379, 16, 15);
  AddControl(IDOK, "Button", "Anwenden", kShown | BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 409, 50, 14);
  AddControl(7001, "Button", "Vorschau", kPush, 57, 409, 50, 14);
  AddControl(7036, "Button", "Details", kPush, 110, 409, 47, 14);
  AddControl(IDCANCEL, "Button", "Schließen", kPush, 160, 409, 50, 14);
  AddControl(7000, "Button", "Hilfe", kPush, 213, 409, 50, 14);
}

BOOL cDlgVisibility::OnInitDialog() {
  CDialog::OnInitDialog();
  setDialogIcon(*this);
  loadButtonStrip(images_, kButtonStrip);
  for (int i = 0; i < 4; ++i) indicatorButtons_[i].SubclassDlgItem(kIndicators[i], this);
  SetWindowText(tx(key::TiVisibility).c_str());
  const auto boxed = [](const char* k) { return " " + tx(k) + " "; };
  SetDlgItemText(7047, boxed(key::StcOverview).c_str());
  SetDlgItemText(7048, boxed(key::StcProperties).c_str());
  SetDlgItemText(7049, boxed(key::StcDetails).c_str());
  const struct {
    int id;
    const char* key;
  } texts[] = {{7059, key::BtnSelectAllAxes},
               {7003, key::ChkBuildGroup},
               {7050, key::StcClassification},
               {7051, key::StcVelocity},
               {7052, key::StcSideLength},
               {7012, key::ChkHatch},
               {7020, key::ChkHatchesToBack},
               {7053, key::StcApproachSection},
               {7055, key::StcConvergenceSection},
               {7057, key::StcHatchFactor},
               {7013, key::ChkAreaFilling},
               {7054, key::StcApproachSection},
               {7056, key::StcConvergenceSection},
               {7014, key::ChkDisplayCar},
               {7058, key::StcLayerCar},
               {IDOK, key::BtnApply},
               {7001, key::BtnPreview},
               {IDCANCEL, key::BtnClose},
               {7000, key::BtnHelp}};
  for (const auto& t : texts) SetDlgItemText(t.id, tx(t.key).c_str());
  CheckDlgButton(7003, state_.group ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(7012, state_.hatch ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(7013, state_.solid ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(7014, state_.cars ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(7020, state_.hatchesToBack ? BST_CHECKED : BST_UNCHECKED);
  updateDetails();
  std::string factor = ov::fw::formatText("%.3lf", state_.hatchScale);
  while (!factor.empty() && factor.back() == '0') factor.pop_back();
  while (!factor.empty() && factor.back() == '.') factor.pop_back();
  SetDlgItemText(7019, factor.c_str());
  auto* classes = static_cast<CComboBox*>(GetDlgItem(7009));
  classes->ResetContent();
  for (const char* name : kClassifications) classes->AddString(name);
  classes->SetCurSel(state_.classification);
  fillVelocities();
  updateSideLength();
  for (int i = 0; i < ViewAreaState::kLayerCount; ++i) {
    colours_[i] = state_.layers[i].DisplayColor();
    if (state_.layerTexts[i].empty())
      state_.layers[i].ShowName(this, kRows[i].field);
    else
      SetDlgItemText(kRows[i].field, state_.layerTexts[i].c_str());
  }
  for (int id : kPickButtons) setButtonPictures(*this, images_, {{id, kPickPoint}});
  for (const LayerRow& row : kRows) setButtonPictures(*this, images_, {{row.button, kLayers}});
  const bool ready = indicators[0] && indicators[1] && indicators[2] && indicators[3];
  GetDlgItem(IDOK)->EnableWindow(ready);
  GetDlgItem(7001)->EnableWindow(ready);
  SetWindowPos(nullptr, state_.dialog.x, state_.dialog.y, 0, 0, SWP_NOSIZE);
  return TRUE;
}

void cDlgVisibility::fillVelocities() {
  auto* speeds = static_cast<CComboBox*>(GetDlgItem(7010));
  speeds->ResetContent();
  if (state_.classification < 0 || state_.classification > 5) return;
  if (state_.classification == 0) state_.speed = 0;
  for (int speed : kSpeeds[state_.classification])
    if (speed) speeds->AddString(std::to_string(speed).c_str());
  speeds->SetCurSel(state_.speed);
}

void cDlgVisibility::updateSideLength() {
  if (const int leg = SideLength(state_.classification, state_.speed)) state_.legLength = leg;
  SetDlgItemText(7011, ov::fw::formatText("%d m", state_.legLength).c_str());
}

void cDlgVisibility::enableHatchControls() {
  state_.hatch = IsDlgButtonChecked(7012) == BST_CHECKED;
  for (int id : kHatchControls) GetDlgItem(id)->EnableWindow(state_.hatch);
}

void cDlgVisibility::enableSolidControls() {
  state_.solid = IsDlgButtonChecked(7013) == BST_CHECKED;
  for (int id : kSolidControls) GetDlgItem(id)->EnableWindow(state_.solid);
}

void cDlgVisibility::enableCarControls() {
  state_.cars = IsDlgButtonChecked(7014) == BST_CHECKED;
  for (int id : kCarControls) GetDlgItem(id)->EnableWindow(state_.cars);
}

void cDlgVisibility::updateDetails() {
  enableHatchControls();
  enableSolidControls();
  enableCarControls();
  SetDlgItemText(7036, (tx(key::BtnDetails) + (state_.details ? "<<" : ">>")).c_str());
  for (int id : {7049, 7012, 7020}) GetDlgItem(id)->ShowWindow(state_.details ? SW_SHOW : SW_HIDE);
  layoutButtonRow(*this, 7049, state_.details, kBottomButtons);
}

void cDlgVisibility::keepPosition() { dialogPosition(*this, state_.dialog.x, state_.dialog.y); }

void cDlgVisibility::readHatchScale() {
  CString text;
  GetDlgItemText(7019, text);
  double value = 0.0;
  char rest = 0;
  if (std::sscanf(text, "%lf %c", &value, &rest) == 1) state_.hatchScale = value;
}

BOOL cDlgVisibility::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_CHANGE) {
    if (id == 7019) readHatchScale();
    return TRUE;
  }
  if (code == CBN_SELCHANGE) {
    if (id == 7009) {
      state_.classification = static_cast<CComboBox*>(GetDlgItem(7009))->GetCurSel();
      fillVelocities();
      updateSideLength();
    } else if (id == 7010) {
      state_.speed = static_cast<CComboBox*>(GetDlgItem(7010))->GetCurSel();
      updateSideLength();
    }
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  for (int button : kPickButtons)
    if (id == button) {
      keepPosition();
      EndDialog(id);
      return TRUE;
    }
  for (const LayerRow& row : kRows)
    if (id == row.button || id == row.swatch) {
      keepPosition();
      EndDialog(row.button);
      return TRUE;
    }
  switch (id) {
    case 7003:
      state_.group = IsDlgButtonChecked(7003) == BST_CHECKED;
      return TRUE;
    case 7020:
      state_.hatchesToBack = IsDlgButtonChecked(7020) == BST_CHECKED;
      return TRUE;
    case 7012:
      enableHatchControls();
      for (int swatch : {7021, 7034}) GetDlgItem(swatch)->Invalidate();
      return TRUE;
    case 7013:
      enableSolidControls();
      for (int swatch : {7022, 7023}) GetDlgItem(swatch)->Invalidate();
      return TRUE;
    case 7014:
      enableCarControls();
      GetDlgItem(7024)->Invalidate();
      return TRUE;
    case 7036:
      state_.details = !state_.details;
      updateDetails();
      return TRUE;
    case 7000:
      cHelpFile::ShowTopic(trafficContext().ModuleTitle(), "Traffic", "viewarea");
      return TRUE;
    case 7001:
      keepPosition();
      EndDialog(7001);
      return TRUE;
    case IDOK:
      readHatchScale();
      state_.hatch = IsDlgButtonChecked(7012) == BST_CHECKED;
      state_.solid = IsDlgButtonChecked(7013) == BST_CHECKED;
      state_.cars = IsDlgButtonChecked(7014) == BST_CHECKED;
      state_.group = IsDlgButtonChecked(7003) == BST_CHECKED;
      keepPosition();
      EndDialog(IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(IDCANCEL);
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void cDlgVisibility::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  const bool options[ViewAreaState::kLayerCount] = {state_.hatch, state_.hatch, state_.solid, state_.solid,
                                                    state_.cars};
  for (int i = 0; i < ViewAreaState::kLayerCount; ++i)
    if (kRows[i].swatch == controlId) {
      drawSwatch(item, options[i] ? colours_[i] : trafficContext().Colors().btnFace);
      return;
    }
  for (int i = 0; i < 4; ++i)
    if (kIndicators[i] == controlId) {
      CDC* dc = item ? CDC::FromHandle(item->hDC) : nullptr;
      if (dc)
        images_.Draw(dc, indicators[i] ? kDefined : kUndefined,
                     CPoint(item->rcItem.left + 1, item->rcItem.top + 5), ILD_NORMAL);
      return;
    }
  CDialog::OnDrawItem(controlId, item);
}

HBRUSH cDlgVisibility::OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) {
  if (ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_LISTBOX)
    return CDialog::OnCtlColor(dc, control, ctlColor);
  if (dc) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  }
  return static_cast<HBRUSH>(background_.GetSafeHandle());
}

BOOL cDlgVisibility::OnEraseBkgnd(CDC* dc) {
  const BOOL erased = CDialog::OnEraseBkgnd(dc);
  if (!dc || !overview_.GetSafeHandle()) return erased;
  BITMAP info{};
  overview_.GetBitmap(&info);
  CRect frame;
  GetDlgItem(7008)->GetWindowRect(&frame);
  ScreenToClient(&frame);
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CBitmap* old = memory.SelectObject(&overview_);
  dc->BitBlt(frame.left + 2, frame.top + 2, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
  return TRUE;
}

void runViewAreaDialog(cTrafficDocCntx& context) {
  ViewAreaState& s = context.viewArea;
  s.edgeDefined = false;
  moduleResources().SwitchToModule();
  cDlgVisibility dialog(s, nullptr);
  moduleResources().SwitchBack();
  for (;;) {
    const INT_PTR result = runModuleDialog(dialog);
    if (result == -1 || result == IDCANCEL) break;
    if (result == IDOK) {
      constructSightAreas(context, false);
      break;
    }
    if (result == 7001) {
      if (constructSightAreas(context, true)) break;
      continue;
    }
    switch (result) {
      case 7002:
        dialog.indicators[0] = s.leftCar.InsertCar(tx(key::TxVisiGetLeftCar).c_str());
        break;
      case 7007:
        dialog.indicators[1] = s.sideCar.InsertCar(tx(key::TxVisiGetMidCar).c_str());
        break;
      case 7005:
        dialog.indicators[2] = s.rightCar.InsertCar(tx(key::TxVisiGetRightCar).c_str());
        break;
      case 7006:
        dialog.indicators[3] =
            pickRoadEdge(context, tx(key::TxVisiGetEdge1).c_str(), tx(key::TxVisiGetEdge2).c_str());
        break;
      case 7004:
        pickCarsAndEdge(context, tx(key::TxVisiGetLeftCar).c_str(), tx(key::TxVisiGetRightCar).c_str(),
                        tx(key::TxVisiGetMidCar).c_str(), tx(key::TxVisiGetEdge0).c_str(),
                        tx(key::TxVisiGetEdge1).c_str(), tx(key::TxVisiGetEdge2).c_str());
        dialog.indicators = {s.leftCar.carDefined, s.sideCar.carDefined, s.rightCar.carDefined,
                             s.edgeDefined};
        break;
      default:
        for (int i = 0; i < ViewAreaState::kLayerCount; ++i)
          if (kRows[i].button == result) chooseLayerName(s.layers[i], s.layerTexts[i]);
        break;
    }
  }
  eraseRoadEdge(context);
  for (cVisiCar* car : {&s.leftCar, &s.sideCar, &s.rightCar}) car->EraseCar();
}

}  // namespace trf
