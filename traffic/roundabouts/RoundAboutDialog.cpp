/*
 * Lets the user set up a roundabout in a dialog that closes for each action needing the drawing
 * and then opens again. runRoundAboutDialog owns the loop: it runs the dialog, acts on the control
 * id it ended with, and runs the same dialog object again until the construction is kept or the
 * dialog is closed. Both share one RoundAboutState by reference, so a point picked or a layer
 * chosen in between shows at the next opening. Edits are written to that state as they lose focus,
 * not on Apply, so closing with Cancel takes nothing back.
 */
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
#include "traffic/FieldValues.h"
#include "traffic/ModuleResources.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/roundabouts/RoundAbout.h"

namespace trf {

namespace {

// The value edits in the order of shown_.
constexpr int kValueEdits[DlgRoundAbout::kValueEditCount] = {
    DlgRoundAbout::kCenterX,   DlgRoundAbout::kCenterY,     DlgRoundAbout::kRadius,
    DlgRoundAbout::kMainWidth, DlgRoundAbout::kSecondWidth, DlgRoundAbout::kCycleWidth};
// The buttons that end the dialog with their own id.
constexpr int kPickButtons[DlgRoundAbout::kPickButtonCount] = {
    DlgRoundAbout::kPickCenter,       DlgRoundAbout::kPickRadius,        DlgRoundAbout::kPickThreePoints,
    DlgRoundAbout::kPickMainWidth,    DlgRoundAbout::kPickSecondWidth,   DlgRoundAbout::kPickCycleWidth,
    DlgRoundAbout::kMainLayerChoose,  DlgRoundAbout::kSecondLayerChoose, DlgRoundAbout::kCycleLayerChoose,
    DlgRoundAbout::kLimitLayerChoose, DlgRoundAbout::kInnerLayerChoose};

// The layer rows: label, name field, swatch, button, label key, descriptor.
struct RoundAboutLayerRow {
  // The four controls of a row share y, its top edge in dialog units.
  int label, field, swatch, button, y;
  // A text key that OnInitDialog passes to tx, not the caption itself.
  const char* text;
  // Index into both state_.layers and chosenNames, so a row finds its layer by this number and not
  // by its place in the table.
  int layer;
};
// The rows stand 17 units apart, from 263 to 331. The last button ends at 331 + 15 = 346, inside
// the layer group that ends at 251 + 105 = 356, so a sixth row would need a taller group and a
// lower button row as well as a higher kLayerRowCount.
constexpr RoundAboutLayerRow kRoundAboutLayerRows[DlgRoundAbout::kLayerRowCount] = {
    {DlgRoundAbout::kMainLayerLabel, DlgRoundAbout::kMainLayerName, DlgRoundAbout::kMainLayerSwatch,
     DlgRoundAbout::kMainLayerChoose, 263, key::StcAdequateTrack, RoundAboutState::MainTrack},
    {DlgRoundAbout::kSecondLayerLabel, DlgRoundAbout::kSecondLayerName, DlgRoundAbout::kSecondLayerSwatch,
     DlgRoundAbout::kSecondLayerChoose, 280, key::StcTraversableTrack, RoundAboutState::SecondTrack},
    {DlgRoundAbout::kCycleLayerLabel, DlgRoundAbout::kCycleLayerName, DlgRoundAbout::kCycleLayerSwatch,
     DlgRoundAbout::kCycleLayerChoose, 297, key::StcCycleTrack, RoundAboutState::CycleTrack},
    {DlgRoundAbout::kLimitLayerLabel, DlgRoundAbout::kLimitLayerName, DlgRoundAbout::kLimitLayerSwatch,
     DlgRoundAbout::kLimitLayerChoose, 314, key::StcTrackBoundaryLine, RoundAboutState::TrackLimit},
    {DlgRoundAbout::kInnerLayerLabel, DlgRoundAbout::kInnerLayerName, DlgRoundAbout::kInnerLayerSwatch,
     DlgRoundAbout::kInnerLayerChoose, 331, key::StcInnerCircleArea, RoundAboutState::InnerCircle},
};

}  // namespace

// Builds the template in memory, with positions and sizes in dialog units. The captions given here
// are placeholders: OnInitDialog replaces them with the texts from tx, so a wording changed only
// here does not show. The state is held by reference and must outlive the dialog.
DlgRoundAbout::DlgRoundAbout(RoundAboutState& state) : CDialog(IDD, nullptr), state_(state) {
  SetTemplate("Kreisverkehr", 283, 380);
  AddControl(kParametersGroup, "Button", " Kreisparameter ", kShown | BS_GROUPBOX, 6, 3, 107, 147);
  AddControl(kCenterLabel, "Static", "Mittelpunkt:", kShown, 11, 21, 60, 8);
  AddControl(kXLabel, "Static", "X=", kShown, 15, 35, 12, 8);
  AddControl(kCenterX, "Edit", "", kEdit, 29, 34, 60, 12);
  AddControl(kYLabel, "Static", "Y=", kShown, 15, 52, 12, 8);
  AddControl(kCenterY, "Edit", "", kEdit, 29, 51, 60, 12);
  AddControl(kPickCenter, "Button", "", kPush, 93, 38, 16, 15);
  AddControl(kRadiusLabel, "Static", "Radius", kShown, 11, 80, 60, 8);
  AddControl(kRadius, "Edit", "", kEdit, 29, 93, 60, 12);
  AddControl(kPickRadius, "Button", "", kPush, 93, 92, 16, 15);
  AddControl(kThreePointsLabel, "Static", "Definition über 3 Punkte", kShown, 12, 124, 78, 16);
  AddControl(kPickThreePoints, "Button", "", kPush, 93, 124, 16, 15);
  AddControl(kOverviewGroup, "Button", " Übersicht ", kShown | BS_GROUPBOX, 118, 3, 158, 148);
  AddControl(kPicture, "Static", "", kShown | SS_BITMAP, 123, 12, 147, 135);
  AddControl(kTracksGroup, "Button", " Spurdefinitionen ", kShown | BS_GROUPBOX, 6, 152, 269, 98);
  AddControl(kAsGroup, "Button", "als Gruppe", kShown | BS_AUTOCHECKBOX | WS_TABSTOP, 15, 163, 80, 10);
  AddControl(kMainTrackLabel, "Static", "Hauptfahrspur", kShown, 28, 180, 80, 8);
  AddControl(kMainWidthLabel, "Static", "Fahrspurbreite", kShown, 120, 180, 52, 8);
  AddControl(kMainWidth, "Edit", "", kEdit | ES_RIGHT, 175, 179, 60, 12);
  AddControl(kMainWidthUnit, "Static", "m", kShown, 239, 180, 10, 8);
  AddControl(kPickMainWidth, "Button", "", kPush, 254, 177, 16, 15);
  AddControl(kShowSecondTrack, "Button", "2. Spur darstellen", kShown | BS_AUTOCHECKBOX | WS_TABSTOP, 15, 197,
             90, 10);
  AddControl(kSecondWidthLabel, "Static", "Fahrspurbreite", kShown, 120, 199, 52, 8);
  AddControl(kSecondWidth, "Edit", "", kEdit | ES_RIGHT, 175, 198, 60, 12);
  AddControl(kSecondWidthUnit, "Static", "m", kShown, 239, 200, 10, 8);
  AddControl(kPickSecondWidth, "Button", "", kPush, 254, 197, 16, 15);
  // WS_GROUP starts the radio pair here, and the WS_GROUP on the cycle track box below ends it.
  // Without the two, the automatic radio buttons would not be limited to switching each other off.
  AddControl(kSecondFull, "Button", "vollwertige Fahrspur", kShown | BS_AUTORADIOBUTTON | WS_GROUP, 39, 216,
             100, 10);
  AddControl(kSecondTraversable, "Button", "überfahrbare Fahrspur", kShown | BS_AUTORADIOBUTTON, 147, 216,
             100, 10);
  AddControl(kShowCycleTrack, "Button", "Radweg darstellen", kShown | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP,
             15, 230, 90, 10);
  AddControl(kCycleWidthLabel, "Static", "Fahrspurbreite", kShown, 120, 232, 52, 8);
  AddControl(kCycleWidth, "Edit", "", kEdit | ES_RIGHT, 175, 231, 60, 12);
  AddControl(kCycleWidthUnit, "Static", "m", kShown, 239, 232, 10, 8);
  AddControl(kPickCycleWidth, "Button", "", kPush, 254, 230, 16, 15);
  AddControl(kLayerGroup, "Button", " Layer ", kShown | BS_GROUPBOX, 6, 251, 269, 105);
  for (const RoundAboutLayerRow& row : kRoundAboutLayerRows) {
    AddControl(row.label, "Static", "", kShown, 16, row.y, 94, 14);
    // Read-only, because a layer is changed through its button, which ends the dialog and lets the
    // loop call chooseLayerName.
    AddControl(row.field, "Edit", "", kShown | ES_READONLY | WS_BORDER, 115, row.y, 120, 14);
    // Owner-drawn, so Windows asks OnDrawItem to paint the layer colour.
    AddControl(row.swatch, "Button", "", kShown | BS_OWNERDRAW, 239, row.y, 10, 10);
    AddControl(row.button, "Button", "", kPush, 254, row.y, 16, 15);
  }
  // As the default button this also answers the Enter key, so Enter applies the construction.
  AddControl(IDOK, "Button", "Anwenden", kShown | BS_DEFPUSHBUTTON | WS_TABSTOP, 6, 359, 50, 14);
  AddControl(kPreview, "Button", "Vorschau", kPush, 61, 359, 50, 14);
  AddControl(kDetails, "Button", "Details", kPush, 116, 359, 50, 14);
  AddControl(IDCANCEL, "Button", "Schließen", kPush, 171, 359, 50, 14);
  AddControl(kHelp, "Button", "Hilfe", kPush, 226, 359, 50, 14);
}

// Writes the value with three decimals and remembers the same text in the edit's slot of shown_.
// checkValue compares against that text to tell typing from mere passing through, so a value edit
// must be filled here and not by SetDlgItemText alone.
void DlgRoundAbout::show(int id, double value) {
  const std::string text = ov::fw::formatText("%.3f", value);
  SetDlgItemText(id, text.c_str());
  for (int i = 0; i < kValueEditCount; ++i)
    if (kValueEdits[i] == id) shown_[i] = text;
}

// Runs at each opening of the same dialog object, so it fills every control from state_ again and
// picks up what the loop changed in between.
BOOL DlgRoundAbout::OnInitDialog() {
  CDialog::OnInitDialog();
  setDialogIcon(*this);
  for (int i = 0; i < kPickButtonCount; ++i) buttons_[i].SubclassDlgItem(kPickButtons[i], this);
  // The strip has to be loaded before setButtonPictures hands its pictures to the buttons.
  loadButtonStrip(pictures_, kButtonStrip);
  setButtonPictures(*this, pictures_,
                    {{kPickCenter, kPickPoint},
                     {kPickRadius, kPickPoint},
                     {kPickThreePoints, kPickPoint},
                     {kPickMainWidth, kPickPoint},
                     {kPickSecondWidth, kPickPoint},
                     {kPickCycleWidth, kPickPoint},
                     {kMainLayerChoose, kLayers},
                     {kSecondLayerChoose, kLayers},
                     {kCycleLayerChoose, kLayers},
                     {kLimitLayerChoose, kLayers},
                     {kInnerLayerChoose, kLayers}});
  showPicture(*this, kPicture, kRoundAboutPicture);
  // The edits of a newly opened window are blank, so texts remembered from the last opening must
  // go too. A lane that is switched off is not filled below, and its old text would otherwise stay
  // in shown_.
  shown_ = {};
  CheckDlgButton(kAsGroup, state_.group ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kShowSecondTrack, state_.secondShown ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kShowCycleTrack, state_.cycleShown ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSecondFull, state_.secondFull ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSecondTraversable, state_.secondFull ? BST_UNCHECKED : BST_CHECKED);
  // Both handlers read their check box back into state_, so they must run after the boxes are set
  // above. Called earlier they would find them unchecked and switch the lanes off in the state.
  // They also fill the two optional widths, which is why only the main width is shown below.
  onShowTrack2();
  onShowCycleTrack();
  show(kCenterX, state_.centerX);
  show(kCenterY, state_.centerY);
  show(kRadius, state_.radius);
  show(kMainWidth, state_.mainWidth);
  for (int i = 0; i < kLayerRowCount; ++i) {
    cLayerDesc& layer = state_.layers[kRoundAboutLayerRows[i].layer];
    // The colour is copied for OnDrawItem, and a layer chosen between two openings gets its new
    // colour here.
    swatches_[i] = layer.DisplayColor();
    layer.ShowName(this, kRoundAboutLayerRows[i].field);
    SetDlgItemText(kRoundAboutLayerRows[i].label, tx(kRoundAboutLayerRows[i].text).c_str());
  }
  SetWindowText(tx(key::TiRoundAbout).c_str());
  // Group captions get a blank on either side to keep the frame line off the text.
  const auto boxed = [](const char* k) { return " " + tx(k) + " "; };
  SetDlgItemText(kParametersGroup, boxed(key::StcParameters4Circle).c_str());
  SetDlgItemText(kCenterLabel, tx(key::StcCenterPoint).c_str());
  SetDlgItemText(kXLabel, tx(key::StcXEqual).c_str());
  SetDlgItemText(kYLabel, tx(key::StcYEqual).c_str());
  SetDlgItemText(kRadiusLabel, tx(key::StcRadius).c_str());
  SetDlgItemText(kThreePointsLabel, tx(key::Stc3PointsDefinition).c_str());
  SetDlgItemText(kOverviewGroup, boxed(key::StcOverview).c_str());
  SetDlgItemText(kTracksGroup, boxed(key::StcTrafficDefintion).c_str());
  SetDlgItemText(kAsGroup, tx(key::ChkAsGroup).c_str());
  SetDlgItemText(kMainTrackLabel, tx(key::StcMainTrack).c_str());
  for (int id : {kMainWidthLabel, kSecondWidthLabel, kCycleWidthLabel})
    SetDlgItemText(id, tx(key::StcTrackWidth).c_str());
  for (int id : {kMainWidthUnit, kSecondWidthUnit, kCycleWidthUnit})
    SetDlgItemText(id, tx(key::StcLengthUnit).c_str());
  SetDlgItemText(kShowSecondTrack, tx(key::ChkShowTrack2).c_str());
  SetDlgItemText(kSecondFull, tx(key::ChkAdequateTrack).c_str());
  SetDlgItemText(kSecondTraversable, tx(key::ChkTraversableTrack).c_str());
  SetDlgItemText(kShowCycleTrack, tx(key::ChkCycleTrack).c_str());
  SetDlgItemText(kLayerGroup, boxed(key::StcLayer).c_str());
  SetDlgItemText(IDOK, tx(key::BtnApply).c_str());
  SetDlgItemText(kPreview, tx(key::BtnPreview).c_str());
  SetDlgItemText(kHelp, tx(key::BtnHelp).c_str());
  SetDlgItemText(IDCANCEL, tx(key::BtnClose).c_str());
  moveToKeptPosition(*this, state_.dialog.x, state_.dialog.y);
  updateDetails();
  return TRUE;
}

// Takes the check box into the state and enables or greys the second lane's controls to match.
// Switching the lane off leaves its stored width and the text in the edit alone, so switching it
// on again brings the same width back.
void DlgRoundAbout::onShowTrack2() {
  state_.secondShown = IsDlgButtonChecked(kShowSecondTrack) == BST_CHECKED;
  for (int id :
       {kSecondWidthLabel, kSecondWidth, kPickSecondWidth, kSecondFull, kSecondTraversable, kSecondWidthUnit})
    GetDlgItem(id)->EnableWindow(state_.secondShown);
  if (state_.secondShown) show(kSecondWidth, state_.secondWidth);
}

// Works as onShowTrack2 does, but also blanks the width while the track is off. The stored
// cycleWidth is untouched and returns with the next tick.
void DlgRoundAbout::onShowCycleTrack() {
  state_.cycleShown = IsDlgButtonChecked(kShowCycleTrack) == BST_CHECKED;
  for (int id : {kCycleWidthLabel, kCycleWidth, kPickCycleWidth, kCycleWidthUnit})
    GetDlgItem(id)->EnableWindow(state_.cycleShown);
  if (state_.cycleShown) {
    show(kCycleWidth, state_.cycleWidth);
  } else {
    SetDlgItemText(kCycleWidth, "");
    // Slot 5 is the place of kCycleWidth in kValueEdits and must follow if that table is
    // reordered. Clearing it keeps the remembered text equal to the blank edit, so checkValue sees
    // no typing there.
    shown_[5].clear();
  }
}

void DlgRoundAbout::updateDetails() {
  // The arrows tell what the next click does: "<<" folds the open layer part away, ">>" unfolds
  // it.
  SetDlgItemText(kDetails, (tx(key::BtnDetails) + (state_.details ? "<<" : ">>")).c_str());
  for (int id : {kLayerGroup, kMainLayerLabel, kMainLayerName, kMainLayerSwatch, kMainLayerChoose})
    GetDlgItem(id)->ShowWindow(state_.details ? SW_SHOW : SW_HIDE);
  layoutButtonRow(*this, kLayerGroup, state_.details);
}

// Has to run before EndDialog, while the window still has a position to read. OnInitDialog moves
// the next opening there.
void DlgRoundAbout::keepPosition() { dialogPosition(*this, state_.dialog.x, state_.dialog.y); }

bool DlgRoundAbout::ParseReal3(const char* text, double& value) {
  return ov::fw::readDecimals(text, 3, value);
}

// Takes one edit into the state when it loses focus. The id selects the target field and its
// permitted range; ids of other edits, such as the read-only layer names, fall through to the
// default and change nothing.
void DlgRoundAbout::checkValue(int id) {
  double* target = nullptr;
  // A lane of no width draws its ring as two circles on one another.
  ValueRange range = kPositiveLengths;
  // Stays 0 for an id outside the table, which does no harm because the switch returns for such
  // ids before the slot is used.
  int slot = 0;
  for (int i = 0; i < kValueEditCount; ++i)
    if (kValueEdits[i] == id) slot = i;
  switch (id) {
    case kCenterX:
      target = &state_.centerX;
      range = kCoordinates;
      break;
    case kCenterY:
      target = &state_.centerY;
      range = kCoordinates;
      break;
    case kRadius:
      target = &state_.radius;
      break;
    case kMainWidth:
      target = &state_.mainWidth;
      break;
    case kSecondWidth:
      target = &state_.secondWidth;
      break;
    case kCycleWidth:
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
  // readFieldValue checks the number against the range first, then ParseReal3 reads the text again
  // and supplies the value that is stored, cut to three decimals: 3.4567 becomes 3.456, not 3.457.
  // If either fails, the old value stays.
  if (readFieldValue(text, range, value) && ParseReal3(text, value)) *target = value;
  // Shown in both cases, so a refused entry is replaced by the stored value, and shown_ matches
  // the edit again.
  show(id, *target);
}

// Handles leaving an edit and clicking a button; other notifications go to the base class.
// Anything that needs the drawing or ends the round keeps the position and ends the dialog with an
// id that runRoundAboutDialog understands.
BOOL DlgRoundAbout::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_KILLFOCUS) {
    checkValue(id);
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  for (const RoundAboutLayerRow& row : kRoundAboutLayerRows)
    if (id == row.swatch) {
      keepPosition();
      // A click on the colour swatch ends with the id of the row's choose button, so the loop
      // handles both in the same way.
      EndDialog(row.button);
      return TRUE;
    }
  // kPickButtons must list every button the loop acts on besides Apply and Preview; one left out
  // would go to the base class and never end the dialog.
  for (int button : kPickButtons)
    if (id == button) {
      keepPosition();
      EndDialog(id);
      return TRUE;
    }
  switch (id) {
    case kAsGroup:
      state_.group = IsDlgButtonChecked(kAsGroup) == BST_CHECKED;
      return TRUE;
    case kShowSecondTrack:
      onShowTrack2();
      return TRUE;
    case kShowCycleTrack:
      onShowCycleTrack();
      return TRUE;
    case kSecondFull:
      state_.secondFull = true;
      CheckDlgButton(kSecondTraversable, BST_UNCHECKED);
      return TRUE;
    case kSecondTraversable:
      state_.secondFull = false;
      CheckDlgButton(kSecondFull, BST_UNCHECKED);
      return TRUE;
    case kDetails:
      state_.details = !state_.details;
      updateDetails();
      return TRUE;
    case kHelp:
      cHelpFile::ShowTopic(trafficContext().ModuleTitle(), "Traffic", "kvs_para");
      return TRUE;
    case kPreview:
    case IDOK:
    case IDCANCEL:
      keepPosition();
      EndDialog(id);
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

// Finds the row by its swatch id and paints the colour copied at opening; other owner-drawn
// controls go to the base class.
void DlgRoundAbout::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  for (int i = 0; i < kLayerRowCount; ++i)
    if (kRoundAboutLayerRows[i].swatch == controlId) {
      drawSwatch(item, swatches_[i]);
      return;
    }
  CDialog::OnDrawItem(controlId, item);
}

// Each round runs the dialog and then one action in the drawing. The results of the picks are not
// looked at, since the dialog opens again either way and shows whatever the state then holds.
void runRoundAboutDialog(cTrafficDocCntx& context) {
  RoundAboutState& s = context.roundAbout;
  moduleResources().SwitchToModule();
  DlgRoundAbout dialog(s);
  moduleResources().SwitchBack();
  for (;;) {
    const INT_PTR result = runModuleDialog(dialog);
    // -1 means that the dialog could not be opened; without this test the loop would try again for
    // ever.
    if (result == -1 || result == IDCANCEL) break;
    if (result == IDOK || result == DlgRoundAbout::kPreview) {
      // Apply and Preview take the same path: a kept construction ends the command, a declined one
      // returns to the dialog with all its settings.
      if (drawRoundAbout(context)) break;
      continue;
    }
    switch (result) {
      case DlgRoundAbout::kPickThreePoints:
        defineRoundAboutBy3Points(s.centerX, s.centerY, s.radius);
        break;
      case DlgRoundAbout::kPickCenter:
        pickRoundAboutCenter(s.centerX, s.centerY);
        break;
      case DlgRoundAbout::kPickRadius:
        // The radius pick is given the current centre, so the centre should be set first.
        pickRoundAboutRadius(s.radius, s.centerX, s.centerY);
        break;
      case DlgRoundAbout::kPickMainWidth:
        pickRoundAboutWidth(s.mainWidth, 1);
        break;
      case DlgRoundAbout::kPickSecondWidth:
        pickRoundAboutWidth(s.secondWidth, 2);
        break;
      case DlgRoundAbout::kPickCycleWidth:
        pickRoundAboutWidth(s.cycleWidth, 3);
        break;
      default:
        // What is left are the layer buttons. The row gives the layer index, and an id that
        // matches no row just opens the dialog again.
        for (const RoundAboutLayerRow& row : kRoundAboutLayerRows)
          if (row.button == result) chooseLayerName(s.layers[row.layer], s.chosenNames[row.layer]);
        break;
    }
  }
}

}  // namespace trf
