/*
 * Runs the stationing dialog: it shows the deploy state in its controls, checks what the user
 * types and starts the actions. The dialog closes for each action that needs the drawing and hands
 * over the id of the pressed button as its result. runDeployDialog carries out the matching action
 * and then opens the same dialog object again, until it is cancelled or cannot be opened. What
 * must survive the closing therefore lives in the DeployState or in the dialog object's members,
 * and OnInitDialog fills the controls from there each time.
 */
#include "traffic/stationing/DeploymentDialog.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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
#include "traffic/FieldValues.h"
#include "traffic/ModuleResources.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/stationing/Deployment.h"
#include "traffic/stationing/StationAxis.h"

namespace trf {

namespace {

constexpr DWORD kRadio = kShown | BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kCentred = kShown | SS_CENTERIMAGE;

struct ControlText {
  int id;
  const char* key;
};
// Pairs of control and text key, applied in OnInitDialog over the German texts the constructor
// puts into the template. A control with a fixed caption needs a row here to follow the text
// tables.
constexpr ControlText kControlTexts[] = {
    {IDOK, key::BtnOk},
    {IDCANCEL, key::BtnClose},
    {DlgDeploy::kHelp, key::BtnHelp},
    {DlgDeploy::kSelectAxisLabel, key::StcSelectPolyline},
    {DlgDeploy::kAxisLengthLabel, key::StcTotalLength},
    {DlgDeploy::kDirectionLabel, key::StcDirection},
    {DlgDeploy::kStartPointLabel, key::StcStartingPoint},
    {DlgDeploy::kEndPointLabel, key::StcEndPoint},
    {DlgDeploy::kStartStationLabel, key::StcMeasureOffset},
    {DlgDeploy::kModeInterval, key::ChkStationInterval},
    {DlgDeploy::kModePoint, key::ChkPointOnPolyline},
    {DlgDeploy::kModeTyped, key::ChkInputStation},
    {DlgDeploy::kStationEndPoint, key::ChkStationEndPoint},
    {DlgDeploy::kApplyInterval, key::BtnApply},
    {DlgDeploy::kApplyTyped, key::BtnApply},
    {DlgDeploy::kApplyPoint, key::BtnApply},
    {DlgDeploy::kLabelHeightLabel, key::StcTextHeight},
    {DlgDeploy::kDecimalsLabel, key::StcDecimalPlaces},
    {DlgDeploy::kCrossLineLabel, key::StcLineLength},
    {DlgDeploy::kLeftLengthLabel, key::StcLeft},
    {DlgDeploy::kRightLengthLabel, key::StcRight},
    {DlgDeploy::kUsePrefix, key::ChkPrefix},
    {DlgDeploy::kUseSuffix, key::ChkSuffix},
    {DlgDeploy::kLabelLeft, key::ChkLeft},
    {DlgDeploy::kLabelRight, key::ChkRight},
    {DlgDeploy::kFormatPlus, key::StcNumber1},
    {DlgDeploy::kFormatKilometre, key::StcNumber2},
    {DlgDeploy::kFormatHecto, key::StcNumber3},
    {DlgDeploy::kFormatPlain, key::StcNumber4},
    {DlgDeploy::kLineLayerLabel, key::StcStationLines},
    {DlgDeploy::kLabelLayerLabel, key::StcStationCaption},
};
// Group boxes are kept apart because their titles get a blank on both sides, which sets them off
// from the frame line.
constexpr ControlText kGroupBoxes[] = {
    {DlgDeploy::kAxisGroup, key::StcAxisAttributes},
    {DlgDeploy::kStationingGroup, key::StcDeploy},
    {DlgDeploy::kLabelGroup, key::StcLabelAttributes},
    {DlgDeploy::kLayerGroup, key::StcLayerAttributes},
};

// The position in kNumberFields is also the index into shown_, where the last displayed text of a
// field is kept. The result -1 marks a control that is not a number field, and it must not be used
// as an index.
int slotOf(int id) {
  for (int i = 0; i < std::ssize(DlgDeploy::kNumberFields); ++i)
    if (DlgDeploy::kNumberFields[i] == id) return i;
  return -1;
}

}  // namespace

DlgDeploy::DlgDeploy(DeployState& state, CWnd* parent) : CDialog(IDD, parent), state_(state) {
  // Neither the axis length nor the interval has a settings key, so both start afresh with the
  // command, the interval at 10. The constructor runs once before the loop, so a changed interval
  // survives the reopening of the dialog.
  state_.axisLength = 0.0;
  state_.interval = 10.0;
  SetTemplate("Stationierung", 482, 212);
  AddControl(kAxisGroup, "Button", "Achseneigenschaften", kShown | BS_GROUPBOX, 7, 7, 217, 69);
  AddControl(kSelectAxisLabel, "Static", "Polylinie wählen", kCentred, 14, 20, 57, 15);
  AddControl(kSelectAxis, "Button", "", kPush, 154, 20, 16, 15);
  AddControl(kAxisStatus, "Static", "bitte wählen", kCentred, 174, 20, 49, 15);
  AddControl(kAxisLengthLabel, "Static", "Gesamtlänge:", kCentred, 14, 36, 57, 15);
  AddControl(kAxisLength, "Edit", "", kEdit | ES_READONLY, 80, 37, 67, 12);
  AddControl(kReverseAxis, "Button", "", kPush, 154, 36, 16, 15);
  AddControl(kDirectionLabel, "Static", "Richtungssinn", kCentred, 174, 36, 49, 15);
  AddControl(kZoomStart, "Button", "", kPush, 80, 52, 16, 15);
  AddControl(kStartPointLabel, "Static", "Anfangspunkt", kCentred, 102, 52, 48, 15);
  AddControl(kZoomEnd, "Button", "", kPush, 154, 52, 16, 15);
  AddControl(kEndPointLabel, "Static", "Endpunkt", kCentred, 174, 52, 48, 15);
  AddControl(kStationingGroup, "Button", "Stationierung", kShown | BS_GROUPBOX, 7, 81, 217, 104);
  AddControl(kStartStationLabel, "Static", "Anlegemaß", kCentred, 12, 91, 78, 15);
  AddControl(kStartStation, "Edit", "", kEdit, 91, 92, 57, 12);
  AddControl(kModeInterval, "Button", "Stationsintervall", kRadio | WS_GROUP, 12, 110, 78, 15);
  AddControl(kInterval, "Edit", "", kEdit, 91, 112, 57, 12);
  AddControl(kPickInterval, "Button", "", kPush | WS_GROUP, 154, 110, 16, 15);
  AddControl(kApplyInterval, "Button", "Anwenden", kPush, 171, 111, 50, 14);
  AddControl(kModePoint, "Button", "Punkt auf Polylinien", kRadio, 12, 130, 78, 15);
  AddControl(kPickStationPoint, "Button", "", kPush, 154, 130, 16, 15);
  // This button is created without WS_VISIBLE and disabled. Its id serves as the dialog result for
  // stationing a picked point, which the button kPickStationPoint and the mode test in OnCommand
  // return.
  AddControl(kApplyPoint, "Button", "Anwenden", WS_CHILD | WS_DISABLED, 171, 130, 50, 14);
  AddControl(kModeTyped, "Button", "Station eingeben", kRadio, 12, 150, 78, 15);
  AddControl(kTypedStation, "Edit", "", kEdit, 91, 150, 57, 12);
  AddControl(kApplyTyped, "Button", "Anwenden", kPush, 171, 151, 50, 14);
  AddControl(kStationEndPoint, "Button", "Endpunkt stationieren", kCheck, 26, 170, 93, 10);
  AddControl(kLabelGroup, "Button", "Beschriftungseigenschaften", kShown | BS_GROUPBOX, 229, 7, 244, 120);
  AddControl(kLabelHeightLabel, "Static", "Texthöhe", kShown, 239, 25, 43, 10);
  AddControl(kLabelHeight, "Edit", "", kEdit, 285, 23, 36, 13);
  AddControl(kPickLabelHeight, "Button", "", kPush, 325, 22, 16, 15);
  AddControl(kDecimalsLabel, "Static", "Nachkomma", kShown, 240, 44, 43, 12);
  AddControl(kDecimals, "ComboBox", "", kShown | CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP, 284, 42, 57, 48);
  AddControl(kUsePrefix, "Button", "Präfix", kCheck, 241, 61, 35, 13);
  AddControl(kPrefix, "Edit", "", kEdit, 284, 61, 57, 12);
  AddControl(kUseSuffix, "Button", "Suffix", kCheck, 241, 78, 35, 13);
  AddControl(kSuffix, "Edit", "", kEdit, 284, 77, 57, 12);
  AddControl(kLabelLeft, "Button", "links", kRadio | WS_GROUP, 368, 21, 29, 10);
  AddControl(kLabelRight, "Button", "rechts", kRadio, 368, 32, 36, 10);
  AddControl(kFormatPlus, "Button", "0 + 100.000", kRadio | WS_GROUP, 368, 53, 56, 10);
  AddControl(kFormatKilometre, "Button", "km 1 + 100.000", kRadio, 368, 65, 67, 10);
  AddControl(kFormatHecto, "Button", "1.1 + 00.00", kRadio, 368, 77, 55, 10);
  AddControl(kFormatPlain, "Button", "1100.00", kRadio, 368, 89, 43, 10);
  AddControl(kCrossLineLabel, "Static", "Länge der Querlinien", kShown, 242, 98, 67, 8);
  AddControl(kLeftLengthLabel, "Static", "links", kShown, 242, 111, 25, 10);
  AddControl(kLeftLength, "Edit", "", kEdit, 284, 109, 36, 13);
  AddControl(kPickLeftLength, "Button", "", kPush, 324, 108, 16, 15);
  AddControl(kRightLengthLabel, "Static", "rechts", kShown, 368, 111, 25, 10);
  AddControl(kRightLength, "Edit", "", kEdit, 412, 109, 36, 13);
  AddControl(kPickRightLength, "Button", "", kPush, 452, 107, 16, 15);
  AddControl(kLayerGroup, "Button", "Layereigenschaften", kShown | BS_GROUPBOX, 229, 130, 246, 55);
  AddControl(kLineLayerLabel, "Static", "Stationslinien", kShown, 236, 147, 70, 8);
  AddControl(kLineLayer, "Edit", "", kShown | ES_READONLY | WS_BORDER | ES_AUTOHSCROLL, 315, 145, 120, 14);
  AddControl(kLineSwatch, "Button", "Button1", kShown | BS_OWNERDRAW, 439, 147, 10, 10);
  AddControl(kChooseLineLayer, "Button", "", kPush, 455, 144, 16, 15);
  AddControl(kLabelLayerLabel, "Static", "Stationsbeschriftung", kShown, 237, 166, 70, 8);
  AddControl(kLabelLayer, "Edit", "", kShown | ES_READONLY | WS_BORDER | ES_AUTOHSCROLL, 315, 164, 120, 14);
  AddControl(kLabelSwatch, "Button", "Button1", kShown | BS_OWNERDRAW, 439, 166, 10, 10);
  AddControl(kChooseLabelLayer, "Button", "", kPush, 455, 163, 16, 15);
  // This default button also lacks WS_VISIBLE. It gives the Enter key a target, so that Enter in a
  // field is answered with IDOK and not with one of the visible buttons.
  AddControl(IDOK, "Button", "OK", WS_CHILD | BS_DEFPUSHBUTTON, 7, 191, 50, 14);
  AddControl(IDCANCEL, "Button", "Schließen", kPush, 155, 191, 50, 14);
  AddControl(kHelp, "Button", "Hilfe", kPush, 275, 191, 50, 14);
}

// Writes the state's value into the field and remembers the text, so that checkNumber can tell an
// untouched field from an edited one. A new number field needs a case here, one in checkNumber and
// an entry in kNumberFields.
void DlgDeploy::showNumber(int id) {
  const int slot = slotOf(id);
  double value = 0.0;
  switch (id) {
    case kStartStation:
      value = state_.startStation;
      break;
    case kInterval:
      value = state_.interval;
      break;
    case kTypedStation:
      value = state_.typedStation;
      break;
    case kLabelHeight:
      value = state_.labelHeight;
      break;
    case kLeftLength:
      value = state_.leftLength;
      break;
    case kRightLength:
      value = state_.rightLength;
      break;
    default:
      // Leaving here for an unknown id also keeps a slot of -1 from reaching shown_ below.
      return;
  }
  std::string text;
  if (id == kStartStation || id == kLabelHeight) {
    char buffer[256] = {};
    // Passing -1 for unit mode and precision takes the drawing's current settings, so these two
    // fields follow the units the user works in.
    acdbRToS(value, -1, -1, buffer);
    text = buffer;
  } else {
    // The value is cut to three decimals instead of rounded: 12.3456 becomes 12345.6, then 12345,
    // and shows as 12.345, where plain formatting would give 12.346.
    text = ov::fw::formatText("%.3f", std::floor(value * 1000.0) / 1000.0);
  }
  shown_[slot] = text;
  SetDlgItemText(id, text.c_str());
}

// Runs on each opening of the dialog, not once per command, because the loop shows the same object
// again after an action. The controls are new every time and get their whole content from the
// state and the members.
BOOL DlgDeploy::OnInitDialog() {
  CDialog::OnInitDialog();
  setDialogIcon(*this);
  for (std::size_t i = 0; i < std::size(kPictureButtons); ++i)
    buttons_[i].SubclassDlgItem(kPictureButtons[i], this);
  loadButtonStrip(pictures_, kButtonStrip);
  setButtonPictures(*this, pictures_,
                    {{kSelectAxis, kSelectObject},
                     {kReverseAxis, kDirection},
                     {kZoomStart, kZoom},
                     {kZoomEnd, kZoom},
                     {kPickInterval, kPickPoint},
                     {kPickStationPoint, kPickPoint},
                     {kPickLabelHeight, kTextHeight},
                     {kPickLeftLength, kPickPoint},
                     {kPickRightLength, kPickPoint},
                     {kChooseLineLayer, kLayers},
                     {kChooseLabelLayer, kLayers}});
  // The colours are fetched again on each opening, since a layer may have been changed in between.
  // OnDrawItem paints the swatches with them, and the label colour also goes to the text height
  // module.
  lineColour = state_.lineLayer.DisplayColor();
  labelColour = state_.labelLayer.DisplayColor();
  state_.lineLayer.ShowName(this, kLineLayer);
  state_.labelLayer.ShowName(this, kLabelLayer);
  SetDlgItemText(kAxisStatus, tx(axisSelected ? key::StcSelected : key::StcAsk4Selection).c_str());
  SetDlgItemText(kAxisLength, axisSelected ? ov::fw::formatText("%.3f", state_.axisLength).c_str() : "");
  // Reversing and zooming need an axis, so these buttons stay disabled until one has been
  // selected.
  for (int id : {kReverseAxis, kZoomEnd, kZoomStart}) GetDlgItem(id)->EnableWindow(axisSelected);
  auto* decimals = static_cast<CComboBox*>(GetDlgItem(kDecimals));
  decimals->ResetContent();
  const char* items[6] = {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000"};
  // The number of decimals is stored with each item and read back from there when the selection
  // changes. Preselecting below goes by position instead, so the items must stay in rising order
  // from 0 to 5.
  for (int i = 0; i < 6; ++i) decimals->SetItemData(decimals->AddString(items[i]), static_cast<DWORD_PTR>(i));
  // The clamp keeps a value from the state within the six items, as an index outside them would
  // leave the list without a selection.
  state_.decimals = std::clamp(state_.decimals, 0, 5);
  decimals->SetCurSel(state_.decimals);
  CheckDlgButton(kLabelLeft, state_.labelLeft ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kLabelRight, state_.labelLeft ? BST_UNCHECKED : BST_CHECKED);
  updateFormatRadios();
  SetDlgItemText(kPrefix, state_.prefix.c_str());
  GetDlgItem(kPrefix)->EnableWindow(state_.prefixOn);
  CheckDlgButton(kUsePrefix, state_.prefixOn ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(kSuffix, state_.suffix.c_str());
  GetDlgItem(kSuffix)->EnableWindow(state_.suffixOn);
  CheckDlgButton(kUseSuffix, state_.suffixOn ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kStationEndPoint, state_.endPoint ? BST_CHECKED : BST_UNCHECKED);
  // This also fills shown_, which has to match the fields before the user can leave one of them.
  for (int id : kNumberFields) showNumber(id);
  updateModeControls();
  SetWindowText(tx(key::TiDeploy).c_str());
  for (const ControlText& row : kControlTexts) SetDlgItemText(row.id, tx(row.key).c_str());
  for (const ControlText& row : kGroupBoxes) SetDlgItemText(row.id, (" " + tx(row.key) + " ").c_str());
  moveToKeptPosition(*this, state_.dialog.x, state_.dialog.y);
  return TRUE;
}

void DlgDeploy::updateModeControls() {
  // The mode comes from the state and may be outside the known ones; clamping makes sure that one
  // of the three radio buttons is checked.
  state_.mode = std::clamp(state_.mode, 0, kModeCount - 1);
  const int mode = state_.mode;
  CheckDlgButton(kModeInterval, mode == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kModePoint, mode == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kModeTyped, mode == 2 ? BST_CHECKED : BST_UNCHECKED);
  GetDlgItem(kInterval)->EnableWindow(mode == 0);
  GetDlgItem(kPickInterval)->EnableWindow(mode == 0);
  // The apply buttons need both their mode and a selected axis. The value fields need just the
  // mode, so an interval or a station can be typed before an axis is chosen.
  GetDlgItem(kApplyInterval)->EnableWindow(mode == 0 && axisSelected);
  GetDlgItem(kPickStationPoint)->EnableWindow(mode == 1 && axisSelected);
  GetDlgItem(kTypedStation)->EnableWindow(mode == 2);
  GetDlgItem(kApplyTyped)->EnableWindow(mode == 2 && axisSelected);
  GetDlgItem(kStationEndPoint)->EnableWindow(mode == 0);
}

void DlgDeploy::updateFormatRadios() {
  state_.format = std::clamp(state_.format, 0, kFormatCount - 1);
  // The format number is an offset from the first radio button, so the four ids must be
  // consecutive and in the order of the formats: format 2 checks kFirstFormat + 2.
  CheckRadioButton(kFirstFormat, kFirstFormat + kFormatCount - 1, kFirstFormat + state_.format);
}

// Called when an edit field loses the focus. A valid entry goes into the state and an invalid one
// is dropped; either way showNumber then rewrites the field from the state, so after a refusal the
// old value comes back.
void DlgDeploy::checkNumber(int id) {
  const int slot = slotOf(id);
  if (slot < 0) return;
  CString text;
  GetDlgItemText(id, text);
  // An edit left without typing keeps the exact value it shows.
  if (shown_[slot] == static_cast<const char*>(text)) return;
  double value = 0.0;
  // The fields shown in the drawing's units are read back in them.
  const bool inUnits = id == kStartStation || id == kLabelHeight;
  // A label height of 0 stands for the drawing's text size; one that shows
  // as 0 without being 0 would write labels nobody reads.
  const ValueRange range = id == kStartStation || id == kTypedStation ? kStations
                           : id == kLabelHeight                       ? kPositiveLengthsOrZero
                                                                      : kLengths;
  // Both ways check the range as well as the text. The unit fields are parsed by the host, so they
  // accept what the drawing's unit format allows.
  bool read = inUnits ? acdbDisToF(text, -1, &value) == RTNORM && checkFieldValue(value, range)
                      : readFieldValue(text, range, value);
  // The interval shows three decimals: one that shows as 0.000 without
  // being 0 would run into more marks than anyone reads (0 itself is said
  // when the stations are drawn).
  if (read && id == kInterval && value != 0.0) read = checkFieldValue(value, kPositiveLengths);
  if (read) {
    switch (id) {
      case kStartStation:
        state_.startStation = value;
        break;
      case kInterval:
        state_.interval = value;
        break;
      case kTypedStation:
        state_.typedStation = value;
        break;
      case kLabelHeight:
        state_.labelHeight = value;
        break;
      case kLeftLength:
        state_.leftLength = value;
        break;
      case kRightLength:
        state_.rightLength = value;
        break;
      default:
        break;
    }
  } else if (inUnits && acdbDisToF(text, -1, &value) != RTNORM) {
    // The text is parsed a second time to tell unreadable input from a readable number outside the
    // range; this message is for the unreadable kind.
    msgBoxError(tx(key::MsgIncorrectUserInput));
  }
  showNumber(id);
}

void DlgDeploy::keepPosition() { dialogPosition(*this, state_.dialog.x, state_.dialog.y); }

// Sorts notifications by their code first: lost focus, then a changed list selection, then clicks.
// A click either changes the state and leaves the dialog open, or ends the dialog with an id that
// runDeployDialog understands.
BOOL DlgDeploy::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_KILLFOCUS) {
    if (id == kPrefix || id == kSuffix) {
      CString text;
      GetDlgItemText(id, text);
      std::string trimmed = static_cast<const char*>(text);
      // A text of blanks alone ends up empty: nothing is found, so the first erase removes
      // everything, and in the second npos + 1 wraps to 0, which is harmless on the empty string.
      trimmed.erase(0, trimmed.find_first_not_of(" \t"));
      trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
      (id == kPrefix ? state_.prefix : state_.suffix) = trimmed;
      SetDlgItemText(id, trimmed.c_str());
      return TRUE;
    }
    // Edits that are not number fields, such as the read-only layer names, arrive here too and are
    // ignored by checkNumber.
    checkNumber(id);
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == kDecimals) {
    auto* decimals = static_cast<CComboBox*>(GetDlgItem(kDecimals));
    const int selected = decimals->GetCurSel();
    if (selected >= 0) state_.decimals = static_cast<int>(decimals->GetItemData(selected));
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kModeInterval:
    case kModePoint:
    case kModeTyped:
      // The mode is the distance of the id from kFirstMode, so the three radio ids must follow
      // each other in the order interval, point, typed station.
      state_.mode = id - kFirstMode;
      updateModeControls();
      return TRUE;
    case kFormatPlus:
    case kFormatKilometre:
    case kFormatHecto:
    case kFormatPlain:
      state_.format = id - kFirstFormat;
      updateFormatRadios();
      return TRUE;
    case kLabelLeft:
      state_.labelLeft = IsDlgButtonChecked(kLabelLeft) == BST_CHECKED;
      if (state_.labelLeft) CheckDlgButton(kLabelRight, BST_UNCHECKED);
      return TRUE;
    case kLabelRight:
      // One flag stands for both side buttons, so the right one stores the opposite of its own
      // check mark, and each handler clears the other button when its side is chosen.
      state_.labelLeft = IsDlgButtonChecked(kLabelRight) != BST_CHECKED;
      if (!state_.labelLeft) CheckDlgButton(kLabelLeft, BST_UNCHECKED);
      return TRUE;
    case kUsePrefix:
      state_.prefixOn = IsDlgButtonChecked(kUsePrefix) == BST_CHECKED;
      GetDlgItem(kPrefix)->EnableWindow(state_.prefixOn);
      return TRUE;
    case kUseSuffix:
      state_.suffixOn = IsDlgButtonChecked(kUseSuffix) == BST_CHECKED;
      GetDlgItem(kSuffix)->EnableWindow(state_.suffixOn);
      return TRUE;
    case kStationEndPoint:
      state_.endPoint = IsDlgButtonChecked(kStationEndPoint) == BST_CHECKED;
      return TRUE;
    case kHelp:
      cHelpFile::ShowTopic(trafficContext().ModuleTitle(), "Traffic", "station");
      return TRUE;
    case IDOK:
      // IDOK has no case of its own in runDeployDialog, so the loop simply opens the dialog again.
      // The position is not stored on this way out.
      EndDialog(IDOK);
      return TRUE;
    case kApplyInterval:
    case kApplyTyped:
      // The position has to be read while the window still exists, hence before EndDialog. The
      // same order holds for the other exits that keep it.
      keepPosition();
      // In point mode the result is turned into kApplyPoint, so that the action always fits the
      // selected mode, whichever apply button sent the command.
      EndDialog(state_.mode == 1 ? kApplyPoint : id);
      return TRUE;
    case kPickStationPoint:
      keepPosition();
      // The button's own id has no case in the loop, so the id of the point action is returned
      // instead. This case must come before the search through kPictureButtons, which would return
      // the id unchanged.
      EndDialog(kApplyPoint);
      return TRUE;
    case kLineSwatch:
      keepPosition();
      // A click on a colour swatch counts as a click on the layer button beside it; the label
      // swatch below works the same way.
      EndDialog(kChooseLineLayer);
      return TRUE;
    case kLabelSwatch:
      keepPosition();
      EndDialog(kChooseLabelLayer);
      return TRUE;
    case IDCANCEL:
      keepPosition();
      EndDialog(IDCANCEL);
      return TRUE;
    default:
      break;
  }
  // The remaining picture buttons need no handling of their own here: each ends the dialog with
  // its id. A new one therefore needs an entry in kPictureButtons and a case in runDeployDialog.
  for (int button : kPictureButtons)
    if (button == id) {
      keepPosition();
      EndDialog(id);
      return TRUE;
    }
  return CDialog::OnCommand(wParam, lParam);
}

// The swatches are owner-drawn buttons and get their colour from the members set in OnInitDialog;
// other controls are left to the base class.
void DlgDeploy::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  if (controlId == kLineSwatch)
    drawSwatch(item, lineColour);
  else if (controlId == kLabelSwatch)
    drawSwatch(item, labelColour);
  else
    CDialog::OnDrawItem(controlId, item);
}

void runDeployDialog(cTrafficDocCntx& context) {
  DeployState& s = context.deploy;
  // Two null ids to start with: slot 1 takes the group of the marks, so the marks of one dialog
  // run gather in one group until a failed interval run resets it.
  context.sharedIds.assign(2, AcDbObjectId());
  // The dialog object is built while the module's resources are active, and the switch is undone
  // right afterwards, before the dialog is shown.
  moduleResources().SwitchToModule();
  DlgDeploy dialog(s, nullptr);
  moduleResources().SwitchBack();
  for (;;) {
    const INT_PTR result = runModuleDialog(dialog);
    // A result of -1 means that the dialog could not be opened. Without this test the loop would
    // try again forever, as -1 matches no case below.
    if (result == -1 || result == IDCANCEL) break;
    switch (result) {
      case DlgDeploy::kApplyInterval:
        applyStationInterval(context);
        break;
      case DlgDeploy::kApplyTyped:
        stationInputValue(context);
        break;
      case DlgDeploy::kApplyPoint:
        stationPickedPoint(context);
        break;
      case DlgDeploy::kPickLabelHeight:
        // The height goes in by reference, so the state holds the result at once; the same is true
        // of the lengths and the interval picked below.
        getDeployTextHeight(s.labelHeight, dialog.labelColour);
        break;
      case DlgDeploy::kPickLeftLength:
        pickCrossLineLength(s.leftLength, true);
        break;
      case DlgDeploy::kPickRightLength:
        pickCrossLineLength(s.rightLength, false);
        break;
      case DlgDeploy::kReverseAxis:
        reverseAxis(context);
        break;
      case DlgDeploy::kZoomStart:
        zoomToAxisEnd(context, false);
        break;
      case DlgDeploy::kZoomEnd:
        zoomToAxisEnd(context, true);
        break;
      case DlgDeploy::kPickInterval:
        // The return value is not needed: a failed pick has shown its message and left the
        // interval as it was.
        pickStationInterval(s.interval);
        break;
      case DlgDeploy::kChooseLabelLayer:
        chooseLayerName(s.labelLayer, s.labelLayerChoice);
        break;
      case DlgDeploy::kChooseLineLayer:
        chooseLayerName(s.lineLayer, s.lineLayerChoice);
        break;
      case DlgDeploy::kSelectAxis:
        // The flag is kept in the dialog object, which outlives its window; the next OnInitDialog
        // uses it to show the length and enable the axis buttons. A failed selection clears it and
        // so locks the actions again.
        dialog.axisSelected = selectAxis(context, s.axisLength);
        if (dialog.axisSelected) showAxisDirection(context);
        break;
      default:
        break;
    }
  }
  // Both ways out of the loop arrive here. The preview objects are erased from the drawing before
  // their ids are dropped, while clearing sharedIds forgets the group's id without erasing the
  // marks.
  forgetAxis(context);
  eraseEntities(s.previewIds);
  s.previewIds.clear();
  context.sharedIds.clear();
}

}  // namespace trf
