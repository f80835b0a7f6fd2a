/*
 * Runs the sight-triangle dialog as a loop of modal showings and paints its swatches, indicators
 * and junction picture. Most controls write straight into the document's ViewAreaState as the user
 * changes them, and OnInitDialog fills the controls from that state again at each showing. An
 * action that needs the drawing closes the window with a control id as result; runViewAreaDialog
 * then picks, constructs or chooses a layer and shows the same dialog object again. That object
 * carries the four indicators from one showing to the next, and they decide whether Apply and
 * Preview are enabled.
 */
#include "traffic/sightareas/ViewAreaDialog.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "framework/HelpFile.h"
#include "framework/ModuleRes.h"
#include "framework/NumberText.h"
#include "framework/TextFormat.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/win/SystemInfo.h"
#include "traffic/CommandStates.h"
#include "traffic/DialogLayout.h"
#include "traffic/FieldValues.h"
#include "traffic/ModuleResources.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/sightareas/ViewArea.h"

namespace trf {

namespace {

// The position in this list is the classification index used in kSpeeds, kLegs and
// state_.classification, so the three tables must keep the same row order.
constexpr const char* kClassifications[6] = {
    "Anliegerstraße/Anliegerweg", "Anliegerstraße/Anliegerstraße", "Sammelstraße/Anliegerstraße",
    "Hauptsammelstraße",          "angebaute Hauptverkehrsstraße", "anbaufreie Hauptverkehrsstraße"};
// Speeds (km/h) and sight legs (m) by classification; 0: no such speed.
constexpr int kSpeeds[6][3] = {{30, 0, 0},   {30, 40, 50}, {40, 50, 60},
                               {40, 50, 60}, {30, 40, 50}, {50, 60, 70}};
// Same rows and columns as kSpeeds: row 2, column 1 is 50 km/h there and 60 m here. A 0 may stand
// only at the end of a row, because fillVelocities skips it and a gap in the middle would shift
// the list index against the column.
constexpr int kLegs[6][3] = {{30, 0, 0},    {30, 40, 60}, {40, 60, 85},
                             {50, 70, 100}, {30, 50, 70}, {70, 85, 110}};

using V = cDlgVisibility;

// Per layer row (descriptor order): name field, swatch, button.
struct ViewAreaLayerRow {
  int field, swatch, button;
};
// Row i belongs to state_.layers[i], state_.layerTexts[i], colours_[i] and options[i] in
// OnDrawItem, so a change of order here must be made in all of them.
constexpr ViewAreaLayerRow kViewAreaLayerRows[ViewAreaState::kLayerCount] = {
    {V::kHatchApproachLayer, V::kHatchApproachSwatch, V::kChooseHatchApproach},
    {V::kHatchArriveLayer, V::kHatchArriveSwatch, V::kChooseHatchArrive},
    {V::kSolidApproachLayer, V::kSolidApproachSwatch, V::kChooseSolidApproach},
    {V::kSolidArriveLayer, V::kSolidArriveSwatch, V::kChooseSolidArrive},
    {V::kCarLayer, V::kCarSwatch, V::kChooseCarLayer}};
// The kHatch box itself is left out: it has to stay enabled so that the hatches can be switched on
// again. The same holds for kSolid and kCars and their lists.
constexpr int kHatchControls[] = {V::kHatchesToBack,       V::kHatchApproachLabel,  V::kHatchApproachLayer,
                                  V::kHatchApproachSwatch, V::kChooseHatchApproach, V::kHatchArriveLabel,
                                  V::kHatchArriveLayer,    V::kHatchArriveSwatch,   V::kChooseHatchArrive,
                                  V::kHatchScaleLabel,     V::kHatchScale};
constexpr int kSolidControls[] = {V::kSolidApproachLabel,  V::kSolidApproachLayer, V::kSolidApproachSwatch,
                                  V::kChooseSolidApproach, V::kSolidArriveLabel,   V::kSolidArriveLayer,
                                  V::kSolidArriveSwatch,   V::kChooseSolidArrive};
constexpr int kCarControls[] = {V::kCarLayerLabel, V::kCarLayer, V::kCarSwatch, V::kChooseCarLayer};
constexpr int kBottomButtons[] = {IDOK, V::kPreview, V::kDetails, IDCANCEL, V::kHelp};
constexpr DWORD kIndicator = kShown | BS_OWNERDRAW;

}  // namespace

// The range check also covers the -1 that GetCurSel returns when nothing is selected.
// Classification 0 with speed 1 passes the check and still gives 0, from the table.
int cDlgVisibility::SideLength(int classification, int speed) {
  if (classification < 0 || classification > 5 || speed < 0 || speed > 2) return 0;
  return kLegs[classification][speed];
}

// Runs once for all showings, so what is set up here outlives each window. The picture is loaded
// from the resources active at this moment, which is why runViewAreaDialog switches to the module
// around the construction. The captions given here are mostly replaced in OnInitDialog.
cDlgVisibility::cDlgVisibility(ViewAreaState& state, CWnd* parent) : CDialog(IDD, parent), state_(state) {
  overview_.Attach(moduleResources().LoadBitmap(kJunctionPicture));
  background_.CreateSolidBrush(trafficContext().Colors().btnFace);
  SetTemplate("Sichtfelder konstruieren", 267, 428);
  AddControl(kOverviewGroup, "Button", "Übersicht", kShown | BS_GROUPBOX, 3, 2, 260, 170);
  AddControl(kOverviewFrame, "Static", "", kShown | SS_GRAYFRAME, 10, 14, 246, 131);
  AddControl(kPickRightCar, "Button", "", kPush, 208, 21, 16, 15);
  AddControl(kRightCarIndicator, "Button", "", kIndicator, 227, 21, 16, 15);
  AddControl(kPickRoadEdge, "Button", "", kPush, 119, 73, 16, 15);
  AddControl(kRoadEdgeIndicator, "Button", "", kIndicator, 138, 73, 16, 15);
  AddControl(kPickLeftCar, "Button", "", kPush, 19, 95, 16, 15);
  AddControl(kLeftCarIndicator, "Button", "", kIndicator, 38, 95, 16, 15);
  AddControl(kPickSideCar, "Button", "", kPush, 162, 120, 16, 15);
  AddControl(kSideCarIndicator, "Button", "", kIndicator, 180, 120, 16, 15);
  AddControl(kPickAll, "Button", "", kPush, 17, 149, 16, 15);
  AddControl(kPickAllLabel, "Static", "Alle Achsen wählen", kShown, 38, 152, 112, 8);
  AddControl(kBuildGroup, "Button", "Gruppe bilden", kCheck, 171, 151, 77, 10);
  AddControl(kPropertiesGroup, "Button", "Eigenschaften", kShown | BS_GROUPBOX, 3, 176, 260, 60);
  AddControl(kClassificationLabel, "Static", "Klassifizierung", kShown, 12, 189, 150, 8);
  AddControl(kSpeedLabel, "Static", "Geschwindigkeit", kShown, 138, 189, 119, 8);
  // Neither this list nor the speed list has CBS_SORT: both selections are used as table indexes,
  // and sorting would break that link.
  AddControl(kClassification, "ComboBox", "", kShown | CBS_DROPDOWNLIST | WS_TABSTOP, 11, 201, 120, 109);
  AddControl(kSpeed, "ComboBox", "", kShown | CBS_DROPDOWNLIST | WS_TABSTOP, 137, 201, 120, 108);
  AddControl(kLegLengthLabel, "Static", "Schenkellänge", kShown, 139, 219, 52, 8);
  AddControl(kLegLength, "Edit", "", kEdit | ES_READONLY, 195, 217, 51, 14);
  AddControl(kDetailsGroup, "Button", "Details", kShown | BS_GROUPBOX, 4, 239, 260, 165);
  AddControl(kHatch, "Button", "Schraffur", kCheck, 13, 251, 80, 10);
  AddControl(kHatchesToBack, "Button", "Schraffuren im Hintergrund", kCheck, 100, 251, 141, 10);
  AddControl(kHatchApproachLabel, "Static", "Anfahrtsbereich:", kShown, 21, 267, 70, 8);
  AddControl(kHatchApproachLayer, "Edit", "", kEdit | ES_READONLY, 100, 265, 120, 14);
  AddControl(kHatchApproachSwatch, "Button", "Button1", kIndicator, 224, 266, 10, 10);
  AddControl(kChooseHatchApproach, "Button", "", kPush, 239, 264, 16, 15);
  AddControl(kHatchArriveLabel, "Static", "Annäherungsbereich:", kShown, 21, 283, 69, 8);
  AddControl(kHatchArriveLayer, "Edit", "", kEdit | ES_READONLY, 100, 280, 120, 14);
  AddControl(kHatchArriveSwatch, "Button", "Button1", kIndicator, 224, 282, 10, 10);
  AddControl(kChooseHatchArrive, "Button", "", kPush, 239, 280, 16, 15);
  AddControl(kHatchScaleLabel, "Static", "Schraffur-Faktor:", kShown, 102, 300, 63, 8);
  AddControl(kHatchScale, "Edit", "", kEdit, 174, 298, 46, 14);
  AddControl(kSolid, "Button", "Flächenfüllung", kCheck, 14, 312, 80, 10);
  AddControl(kSolidApproachLabel, "Static", "Anfahrtsbereich", kShown, 25, 332, 70, 8);
  AddControl(kSolidApproachLayer, "Edit", "", kEdit | ES_READONLY, 101, 330, 120, 14);
  AddControl(kSolidApproachSwatch, "Button", "Button1", kIndicator, 225, 332, 10, 10);
  AddControl(kChooseSolidApproach, "Button", "", kPush, 240, 329, 16, 15);
  AddControl(kSolidArriveLabel, "Static", "Annäherungsbereich", kShown, 25, 347, 69, 8);
  AddControl(kSolidArriveLayer, "Edit", "", kEdit | ES_READONLY, 101, 346, 120, 14);
  AddControl(kSolidArriveSwatch, "Button", "Button1", kIndicator, 225, 347, 10, 10);
  AddControl(kChooseSolidArrive, "Button", "", kPush, 240, 345, 16, 15);
  AddControl(kCars, "Button", "PKW darstellen", kCheck, 13, 366, 80, 10);
  AddControl(kCarLayerLabel, "Static", "PKW Layer:", kShown, 25, 382, 72, 8);
  AddControl(kCarLayer, "Edit", "", kEdit | ES_READONLY, 100, 380, 120, 14);
  AddControl(kCarSwatch, "Button", "Button1", kIndicator, 224, 382, 10, 10);
  AddControl(kChooseCarLayer, "Button", "", kPush, 239, 379, 16, 15);
  AddControl(IDOK, "Button", "Anwenden", kShown | BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 409, 50, 14);
  AddControl(kPreview, "Button", "Vorschau", kPush, 57, 409, 50, 14);
  AddControl(kDetails, "Button", "Details", kPush, 110, 409, 47, 14);
  AddControl(IDCANCEL, "Button", "Schließen", kPush, 160, 409, 50, 14);
  AddControl(kHelp, "Button", "Hilfe", kPush, 213, 409, 50, 14);
}

// Called at every showing, as each one creates new windows. It must therefore restore everything
// visible from state_ and indicators, and the indicator buttons have to be subclassed anew.
BOOL cDlgVisibility::OnInitDialog() {
  CDialog::OnInitDialog();
  setDialogIcon(*this);
  loadButtonStrip(images_, kButtonStrip);
  for (std::size_t i = 0; i < std::size(kIndicators); ++i)
    indicatorButtons_[i].SubclassDlgItem(kIndicators[i], this);
  SetWindowText(tx(key::TiVisibility).c_str());
  const auto boxed = [](const char* k) { return " " + tx(k) + " "; };
  SetDlgItemText(kOverviewGroup, boxed(key::StcOverview).c_str());
  SetDlgItemText(kPropertiesGroup, boxed(key::StcProperties).c_str());
  SetDlgItemText(kDetailsGroup, boxed(key::StcDetails).c_str());
  const struct {
    int id;
    const char* key;
  } texts[] = {{kPickAllLabel, key::BtnSelectAllAxes},
               {kBuildGroup, key::ChkBuildGroup},
               {kClassificationLabel, key::StcClassification},
               {kSpeedLabel, key::StcVelocity},
               {kLegLengthLabel, key::StcSideLength},
               {kHatch, key::ChkHatch},
               {kHatchesToBack, key::ChkHatchesToBack},
               {kHatchApproachLabel, key::StcApproachSection},
               {kHatchArriveLabel, key::StcConvergenceSection},
               {kHatchScaleLabel, key::StcHatchFactor},
               {kSolid, key::ChkAreaFilling},
               {kSolidApproachLabel, key::StcApproachSection},
               {kSolidArriveLabel, key::StcConvergenceSection},
               {kCars, key::ChkDisplayCar},
               {kCarLayerLabel, key::StcLayerCar},
               {IDOK, key::BtnApply},
               {kPreview, key::BtnPreview},
               {IDCANCEL, key::BtnClose},
               {kHelp, key::BtnHelp}};
  for (const auto& t : texts) SetDlgItemText(t.id, tx(t.key).c_str());
  // The boxes must be set before updateDetails runs, because the enable methods it calls read them
  // back into state_. In the other order, the still unticked boxes would clear hatch, solid and
  // cars.
  CheckDlgButton(kBuildGroup, state_.group ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kHatch, state_.hatch ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSolid, state_.solid ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kCars, state_.cars ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kHatchesToBack, state_.hatchesToBack ? BST_CHECKED : BST_UNCHECKED);
  updateDetails();
  // Trailing zeros go first, then a bare point: 2.500 becomes 2.5, and 10.000 becomes 10. and then
  // 10. The point stops the first loop, so zeros of the whole part survive.
  std::string factor = ov::fw::formatText("%.3lf", state_.hatchScale);
  while (!factor.empty() && factor.back() == '0') factor.pop_back();
  while (!factor.empty() && factor.back() == '.') factor.pop_back();
  // Setting the text raises EN_CHANGE, so readHatchScale(false) runs here too and takes the
  // displayed factor back into the state if it is accepted.
  SetDlgItemText(kHatchScale, factor.c_str());
  auto* classes = static_cast<CComboBox*>(GetDlgItem(kClassification));
  classes->ResetContent();
  for (const char* name : kClassifications) classes->AddString(name);
  // SetCurSel sends no CBN_SELCHANGE, so the speed list and the leg length have to be brought up
  // to date by the two calls below. The speeds come first, since fillVelocities may change the
  // speed index that the length depends on.
  classes->SetCurSel(state_.classification);
  fillVelocities();
  updateSideLength();
  for (int i = 0; i < ViewAreaState::kLayerCount; ++i) {
    // Read again at each showing, because the layer may have been changed between two showings.
    // OnDrawItem paints from these kept colours.
    colours_[i] = state_.layers[i].DisplayColor();
    if (state_.layerTexts[i].empty())
      state_.layers[i].ShowName(this, kViewAreaLayerRows[i].field);
    else
      SetDlgItemText(kViewAreaLayerRows[i].field, state_.layerTexts[i].c_str());
  }
  for (int id : kPickButtons) setButtonPictures(*this, images_, {{id, kPickPoint}});
  for (const ViewAreaLayerRow& row : kViewAreaLayerRows)
    setButtonPictures(*this, images_, {{row.button, kLayers}});
  // All three cars and the road edge must be defined before anything can be built. Setting this
  // only here is enough, because every pick closes the dialog and the next showing comes through
  // this method.
  const bool ready = indicators[0] && indicators[1] && indicators[2] && indicators[3];
  GetDlgItem(IDOK)->EnableWindow(ready);
  GetDlgItem(kPreview)->EnableWindow(ready);
  moveToKeptPosition(*this, state_.dialog.x, state_.dialog.y);
  return TRUE;
}

// Rebuilds the speed list for the current classification and keeps the speed index, not the speed:
// index 1 is 40 km/h in row 1 and 60 km/h in row 5. With no valid classification the list stays
// empty.
void cDlgVisibility::fillVelocities() {
  auto* speeds = static_cast<CComboBox*>(GetDlgItem(kSpeed));
  speeds->ResetContent();
  if (state_.classification < 0 || state_.classification > 5) return;
  // Row 0 has one speed only, so an index of 1 or 2 kept from another classification would select
  // nothing.
  if (state_.classification == 0) state_.speed = 0;
  for (int speed : kSpeeds[state_.classification])
    if (speed) speeds->AddString(std::to_string(speed).c_str());
  speeds->SetCurSel(state_.speed);
}

void cDlgVisibility::updateSideLength() {
  // A pair without a leg leaves the last valid length in the state, and the field goes on showing
  // it. Classification 4 with speed index 2 gives 70 and shows "70 m".
  if (const int leg = SideLength(state_.classification, state_.speed)) state_.legLength = leg;
  SetDlgItemText(kLegLength, ov::fw::formatText("%d m", state_.legLength).c_str());
}

// The check box is the source here and state_.hatch follows it, so the box must hold the right
// value before the call. The solid and car methods work the same way.
void cDlgVisibility::enableHatchControls() {
  state_.hatch = IsDlgButtonChecked(kHatch) == BST_CHECKED;
  for (int id : kHatchControls) GetDlgItem(id)->EnableWindow(state_.hatch);
}

void cDlgVisibility::enableSolidControls() {
  state_.solid = IsDlgButtonChecked(kSolid) == BST_CHECKED;
  for (int id : kSolidControls) GetDlgItem(id)->EnableWindow(state_.solid);
}

void cDlgVisibility::enableCarControls() {
  state_.cars = IsDlgButtonChecked(kCars) == BST_CHECKED;
  for (int id : kCarControls) GetDlgItem(id)->EnableWindow(state_.cars);
}

// Brings the details panel in line with the three option boxes and state_.details. It serves both
// the first display and the Details button, which flips state_.details beforehand.
void cDlgVisibility::updateDetails() {
  enableHatchControls();
  enableSolidControls();
  enableCarControls();
  SetDlgItemText(kDetails, (tx(key::BtnDetails) + (state_.details ? "<<" : ">>")).c_str());
  for (int id : {kDetailsGroup, kHatch, kHatchesToBack})
    GetDlgItem(id)->ShowWindow(state_.details ? SW_SHOW : SW_HIDE);
  layoutButtonRow(*this, kDetailsGroup, state_.details, kBottomButtons);
}

void cDlgVisibility::keepPosition() { dialogPosition(*this, state_.dialog.x, state_.dialog.y); }

bool cDlgVisibility::readHatchScale(bool tell) {
  CString text;
  GetDlgItemText(kHatchScale, text);
  double value = 0.0;
  // The state changes only when the text parses and the value lies within kFactors; otherwise the
  // last valid factor stays.
  if (ov::fw::readWholeNumber(text, value) && kFactors.holds(value)) {
    state_.hatchScale = value;
    return true;
  }
  if (tell) {
    // NAN lies in no range, so the check cannot pass whatever the field held. The parsed value
    // would not do here: after unreadable text it may still be the initial 0.0.
    checkFieldValue(NAN, kFactors);
    GotoDlgCtrl(GetDlgItem(kHatchScale));
  }
  return false;
}

// Sorts by notification code first and by control id second. Edit changes and list selections are
// consumed here for all controls; only clicks reach the button handling below.
BOOL cDlgVisibility::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_CHANGE) {
    // Silent on purpose: while a number is being typed the field is often empty or incomplete, and
    // a message at each keystroke would get in the way.
    if (id == kHatchScale) readHatchScale(false);
    return TRUE;
  }
  if (code == CBN_SELCHANGE) {
    if (id == kClassification) {
      state_.classification = static_cast<CComboBox*>(GetDlgItem(kClassification))->GetCurSel();
      // A new classification changes the speeds on offer, so the list is refilled before the
      // length is looked up. A new speed needs only the length.
      fillVelocities();
      updateSideLength();
    } else if (id == kSpeed) {
      state_.speed = static_cast<CComboBox*>(GetDlgItem(kSpeed))->GetCurSel();
      updateSideLength();
    }
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  for (int button : kPickButtons)
    if (id == button) {
      // The position has to be taken while the window still exists, so that the next showing opens
      // in the same place.
      keepPosition();
      EndDialog(id);
      return TRUE;
    }
  // A click on a swatch counts as a click on its button: both end with the button's id, so the
  // loop has to know only that one.
  for (const ViewAreaLayerRow& row : kViewAreaLayerRows)
    if (id == row.button || id == row.swatch) {
      keepPosition();
      EndDialog(row.button);
      return TRUE;
    }
  switch (id) {
    case kBuildGroup:
      state_.group = IsDlgButtonChecked(kBuildGroup) == BST_CHECKED;
      return TRUE;
    case kHatchesToBack:
      state_.hatchesToBack = IsDlgButtonChecked(kHatchesToBack) == BST_CHECKED;
      return TRUE;
    case kHatch:
      enableHatchControls();
      // OnDrawItem paints a swatch in the button-face colour while its option is off, so a repaint
      // is needed for the change to show.
      for (int swatch : {kHatchApproachSwatch, kHatchArriveSwatch}) GetDlgItem(swatch)->Invalidate();
      return TRUE;
    case kSolid:
      enableSolidControls();
      for (int swatch : {kSolidApproachSwatch, kSolidArriveSwatch}) GetDlgItem(swatch)->Invalidate();
      return TRUE;
    case kCars:
      enableCarControls();
      GetDlgItem(kCarSwatch)->Invalidate();
      return TRUE;
    case kDetails:
      state_.details = !state_.details;
      updateDetails();
      return TRUE;
    case kHelp:
      cHelpFile::ShowTopic(trafficContext().ModuleTitle(), "Traffic", "viewarea");
      return TRUE;
    case kPreview:
      // The preview draws with the factor the field shows, or not at all.
      if (!readHatchScale(true)) return TRUE;
      keepPosition();
      EndDialog(kPreview);
      return TRUE;
    case IDOK:
      if (!readHatchScale(true)) return TRUE;
      state_.hatch = IsDlgButtonChecked(kHatch) == BST_CHECKED;
      state_.solid = IsDlgButtonChecked(kSolid) == BST_CHECKED;
      state_.cars = IsDlgButtonChecked(kCars) == BST_CHECKED;
      state_.group = IsDlgButtonChecked(kBuildGroup) == BST_CHECKED;
      keepPosition();
      EndDialog(IDOK);
      return TRUE;
    // Closing leaves the position from the last other exit in place. It does not undo settings:
    // lists, boxes and a valid factor were written to the state as they changed.
    case IDCANCEL:
      EndDialog(IDCANCEL);
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

// Handles the owner-drawn buttons: first the five layer swatches, then the four indicators, with
// the rest left to the base class. indicators and kIndicators share one order, so the same index
// gives both the button and its status.
void cDlgVisibility::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  const bool options[ViewAreaState::kLayerCount] = {state_.hatch, state_.hatch, state_.solid, state_.solid,
                                                    state_.cars};
  for (int i = 0; i < ViewAreaState::kLayerCount; ++i)
    if (kViewAreaLayerRows[i].swatch == controlId) {
      drawSwatch(item, options[i] ? colours_[i] : trafficContext().Colors().btnFace);
      return;
    }
  for (std::size_t i = 0; i < std::size(kIndicators); ++i)
    if (kIndicators[i] == controlId) {
      CDC* dc = item ? CDC::FromHandle(item->hDC) : nullptr;
      if (dc)
        images_.Draw(dc, indicators[i] ? kDefined : kUndefined,
                     CPoint(item->rcItem.left + 1, item->rcItem.top + 5), ILD_NORMAL);
      return;
    }
  CDialog::OnDrawItem(controlId, item);
}

// Read-only and disabled edit fields ask for their colour as CTLCOLOR_STATIC, so the layer names
// and the leg length get the dialog's background, while editable fields keep the usual one. The
// brush remains owned by background_ and must live as long as the dialog.
HBRUSH cDlgVisibility::OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) {
  if (ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_LISTBOX)
    return CDialog::OnCtlColor(dc, control, ctlColor);
  if (dc) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  }
  return static_cast<HBRUSH>(background_.GetSafeHandle());
}

// Paints the junction picture as part of the background, so the pick buttons and indicators lie on
// top of it. The picture is copied unscaled, 2 pixels inside the frame control, whose place is
// converted from screen to client coordinates.
BOOL cDlgVisibility::OnEraseBkgnd(CDC* dc) {
  const BOOL erased = CDialog::OnEraseBkgnd(dc);
  if (!dc || !overview_.GetSafeHandle()) return erased;
  BITMAP info{};
  overview_.GetBitmap(&info);
  CRect frame;
  GetDlgItem(kOverviewFrame)->GetWindowRect(&frame);
  ScreenToClient(&frame);
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CBitmap* old = memory.SelectObject(&overview_);
  dc->BitBlt(frame.left + 2, frame.top + 2, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
  // The bitmap must be released from the memory DC before that DC goes away, since it is selected
  // again at the next erase and a bitmap can be in only one DC at a time.
  memory.SelectObject(old);
  return TRUE;
}

void runViewAreaDialog(cTrafficDocCntx& context) {
  ViewAreaState& s = context.viewArea;
  // The road edge has to be picked anew in each run of the command. The new dialog object likewise
  // starts with all four indicators off.
  s.edgeDefined = false;
  moduleResources().SwitchToModule();
  cDlgVisibility dialog(s, nullptr);
  moduleResources().SwitchBack();
  for (;;) {
    const INT_PTR result = runModuleDialog(dialog);
    if (result == -1 || result == IDCANCEL) break;
    // Apply ends the command whether or not the construction was kept. A preview ends it only when
    // kept; otherwise the dialog returns with the picks still in place.
    if (result == IDOK) {
      constructSightAreas(context, false);
      break;
    }
    if (result == cDlgVisibility::kPreview) {
      if (constructSightAreas(context, true)) break;
      continue;
    }
    switch (result) {
      case cDlgVisibility::kPickLeftCar:
        dialog.indicators[0] = s.leftCar.InsertCar(tx(key::TxVisiGetLeftCar).c_str());
        break;
      case cDlgVisibility::kPickSideCar:
        // Index 1 is the side-street car and 2 the right car, following kIndicators, although
        // pickCarsAndEdge takes its prompts in the order left, right, side.
        dialog.indicators[1] = s.sideCar.InsertCar(tx(key::TxVisiGetMidCar).c_str());
        break;
      case cDlgVisibility::kPickRightCar:
        dialog.indicators[2] = s.rightCar.InsertCar(tx(key::TxVisiGetRightCar).c_str());
        break;
      case cDlgVisibility::kPickRoadEdge:
        dialog.indicators[3] =
            pickRoadEdge(context, tx(key::TxVisiGetEdge1).c_str(), tx(key::TxVisiGetEdge2).c_str());
        break;
      case cDlgVisibility::kPickAll:
        pickCarsAndEdge(context, tx(key::TxVisiGetLeftCar).c_str(), tx(key::TxVisiGetRightCar).c_str(),
                        tx(key::TxVisiGetMidCar).c_str(), tx(key::TxVisiGetEdge0).c_str(),
                        tx(key::TxVisiGetEdge1).c_str(), tx(key::TxVisiGetEdge2).c_str());
        // The indicators are taken from the state and not from the result, because the sequence
        // may stop partway. If only the edge fails, the three cars still show as defined while
        // Apply and Preview stay disabled.
        dialog.indicators = {s.leftCar.carDefined, s.sideCar.carDefined, s.rightCar.carDefined,
                             s.edgeDefined};
        break;
      default:
        // The remaining results are the layer buttons. The next showing then displays the chosen
        // layer's name and colour through OnInitDialog.
        for (int i = 0; i < ViewAreaState::kLayerCount; ++i)
          if (kViewAreaLayerRows[i].button == result) chooseLayerName(s.layers[i], s.layerTexts[i]);
        break;
    }
  }
  // Every way out of the loop passes here, including a dialog that could not be shown (-1), so the
  // temporary edge line and the picked cars are erased in each case.
  eraseRoadEdge(context);
  for (cVisiCar* car : {&s.leftCar, &s.sideCar, &s.rightCar}) car->EraseCar();
}

}  // namespace trf
