/*
 * Lets the user gather the circle, the edges and the fillet radii and start the construction.
 * Picking needs the drawing, so a button that works there closes the dialog with its own control
 * id; runCircleConDialog does the work and shows the same DlgCircleCon object again. The object's
 * public flags and the CircleConState carry everything across that gap, and OnInitDialog rebuilds
 * the visible controls from them on each showing. Radii and the tie option go into the state as
 * they are edited, so Cancel does not take them back.
 */
#include "traffic/roundabouts/CircleConnectionDialog.h"

#include "framework/HelpFile.h"
#include "framework/ModuleRes.h"
#include "framework/MsgBox.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/Units.h"
#include "platform/mfc/ControlMessages.h"
#include "traffic/CommandStates.h"
#include "traffic/DialogLayout.h"
#include "traffic/FieldValues.h"
#include "traffic/ModuleResources.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/roundabouts/CircleConnection.h"

namespace trf {

namespace {

// The buttons that end the dialog with their own id.
constexpr int kActionButtons[] = {DlgCircleCon::kPickCircle, DlgCircleCon::kPickLeftEdge,
                                  DlgCircleCon::kPickRightEdge, DlgCircleCon::kPickExitRadius,
                                  DlgCircleCon::kPickEntryRadius};
// Position i belongs to buttons_[i], which OnInitDialog attaches to this control. Each id here
// also has its entry in the picture list there, so a new icon button needs both and a higher
// kIconButtonCount.
constexpr int kCircleIconButtons[DlgCircleCon::kIconButtonCount] = {
    DlgCircleCon::kPickCircle,     DlgCircleCon::kPickLeftEdge,    DlgCircleCon::kPickRightEdge,
    DlgCircleCon::kPickExitRadius, DlgCircleCon::kPickEntryRadius, DlgCircleCon::kCopyExitToEntry,
    DlgCircleCon::kCopyEntryToExit};

}  // namespace

// Holds state by reference, so it must outlive the dialog. The German captions serve the template
// only; OnInitDialog overwrites them with the texts from tx.
DlgCircleCon::DlgCircleCon(CircleConState& state) : CDialog(IDD, nullptr), state_(state) {
  SetTemplate("Anbindung an Kreisverkehr", 293, 343);
  AddControl(kOverviewGroup, "Button", " Übersicht ", kShown | BS_GROUPBOX, 7, 7, 279, 221);
  AddControl(kPicture, "Static", "", kShown | SS_BITMAP, 13, 16, 268, 208);
  AddControl(kElementsGroup, "Button", " Elemente wählen ", kShown | BS_GROUPBOX, 7, 231, 149, 71);
  AddControl(kPickCircle, "Button", "", kPush, 13, 243, 16, 15);
  AddControl(kCircleLabel, "Static", "Radius", kShown, 39, 243, 90, 15);
  AddControl(kCircleStatus, "Static", "fehlt!", kShown | SS_CENTER, 133, 243, 21, 15);
  AddControl(kPickLeftEdge, "Button", "", kPush, 13, 262, 16, 15);
  AddControl(kLeftEdgeLabel, "Static", "linker Fahrbahnrand (LR)", kShown, 39, 262, 90, 15);
  AddControl(kLeftEdgeStatus, "Static", "fehlt!", kShown | SS_CENTER, 133, 262, 21, 15);
  AddControl(kPickRightEdge, "Button", "", kPush, 13, 281, 16, 15);
  AddControl(kRightEdgeLabel, "Static", "rechter Fahrbahnrand (RR)", kShown, 39, 281, 90, 15);
  AddControl(kRightEdgeStatus, "Static", "fehlt!", kShown | SS_CENTER, 133, 281, 21, 15);
  AddControl(kFilletsGroup, "Button", " Ausrundung wählen ", kShown | BS_GROUPBOX, 162, 231, 124, 71);
  AddControl(kExitLabel, "Static", "Ausfahrt", kShown, 166, 243, 30, 12);
  AddControl(kExitRadius, "Edit", "", kEdit, 199, 244, 57, 12);
  AddControl(kPickExitRadius, "Button", "", kPush, 262, 243, 16, 15);
  AddControl(kCopyExitToEntry, "Button", "", kPush, 208, 262, 16, 15);
  AddControl(kCopyEntryToExit, "Button", "", kPush, 229, 262, 16, 15);
  AddControl(kEntryLabel, "Static", "Einfahrt", kShown, 166, 281, 30, 12);
  AddControl(kEntryRadius, "Edit", "", kEdit, 199, 282, 57, 12);
  AddControl(kPickEntryRadius, "Button", "", kPush, 262, 281, 16, 15);
  AddControl(kTieArc, "Button", "Bogen mit Fahrbahnkante verknüpfen", kShown | BS_AUTOCHECKBOX | WS_TABSTOP,
             7, 305, 270, 11);
  AddControl(IDOK, "Button", "Anwenden", kShown | BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 322, 50, 14);
  AddControl(kPreview, "Button", "Vorschau", kPush, 83, 322, 50, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kPush, 159, 322, 50, 14);
  AddControl(kHelp, "Button", "Hilfe", kPush, 235, 322, 50, 14);
}

// An id other than kExitRadius means the entry radius. shownOf pairs the ids the same way, so a
// radius and its remembered text stay together.
double& DlgCircleCon::radiusOf(int id) { return id == kExitRadius ? state_.exitRadius : state_.entryRadius; }

std::string& DlgCircleCon::shownOf(int id) { return id == kExitRadius ? shownExit_ : shownEntry_; }

// The two -1 arguments ask acdbRToS for the drawing's current unit format and precision, so the
// text can be rounded: at two decimals 12.3456 shows as 12.35 while the state keeps 12.3456. The
// text is remembered so that readRadius can tell typing from a mere visit.
void DlgCircleCon::showRadius(int id) {
  char buffer[256] = {};
  acdbRToS(radiusOf(id), -1, -1, buffer);
  shownOf(id) = buffer;
  SetDlgItemText(id, buffer);
}

void DlgCircleCon::readRadius(int id) {
  CString text;
  GetDlgItemText(id, text);
  // Shown in the drawing's units, so read back in them; an edit left
  // without typing keeps the exact value.
  if (shownOf(id) == static_cast<const char*>(text)) return;
  double value = 0.0;
  // Text that does not parse and values out of range leave the state alone, and the showRadius at
  // the end then puts the old radius back into the edit. An accepted value is shown again in the
  // drawing's format.
  if (acdbDisToF(text, -1, &value) != RTNORM)
    msgBoxError(tx(key::MsgIncorrectUserInput));
  else if (checkFieldValue(value, kPositiveLengths))
    radiusOf(id) = value;
  showRadius(id);
}

// Copies the exact value beside the text. The text is also noted as shown, because the next loss
// of focus would otherwise parse it, and a radius of 12.3456 shown as 12.35 would turn into 12.35.
void DlgCircleCon::copyRadius(int from, int to) {
  CString text;
  GetDlgItemText(from, text);
  SetDlgItemText(to, text);
  radiusOf(to) = radiusOf(from);
  shownOf(to) = static_cast<const char*>(text);
}

// Has to run before EndDialog, while the window still exists; the next OnInitDialog moves the new
// window to this place.
void DlgCircleCon::keepPosition() { dialogPosition(*this, state_.dialog.x, state_.dialog.y); }

BOOL DlgCircleCon::OnInitDialog() {
  CDialog::OnInitDialog();
  setDialogIcon(*this);
  // Each showing creates new controls, so the button objects are attached again every time.
  for (int i = 0; i < kIconButtonCount; ++i) buttons_[i].SubclassDlgItem(kCircleIconButtons[i], this);
  loadButtonStrip(pictures_, kButtonStrip);
  setButtonPictures(*this, pictures_,
                    {{kPickCircle, kSelectObject},
                     {kPickLeftEdge, kSelectObject},
                     {kPickRightEdge, kSelectObject},
                     {kPickExitRadius, kPickPoint},
                     {kPickEntryRadius, kPickPoint},
                     {kCopyExitToEntry, kArrowDown},
                     {kCopyEntryToExit, kArrowUp}});
  showPicture(*this, kPicture, kConnectionPicture);
  SetWindowText(tx(key::TiCircleConnection).c_str());
  const auto boxed = [](const char* k) { return " " + tx(k) + " "; };
  SetDlgItemText(kOverviewGroup, boxed(key::StcOverview).c_str());
  SetDlgItemText(kElementsGroup, boxed(key::StcSelectElements).c_str());
  SetDlgItemText(kFilletsGroup, boxed(key::StcSelectGateway).c_str());
  SetDlgItemText(kCircleLabel, tx(key::StcRadius).c_str());
  SetDlgItemText(kLeftEdgeLabel, tx(key::StcLeftRoadEdge).c_str());
  SetDlgItemText(kRightEdgeLabel, tx(key::StcRightRoadEdge).c_str());
  SetDlgItemText(kExitLabel, tx(key::StcGatewayOut).c_str());
  SetDlgItemText(kEntryLabel, tx(key::StcGatewayIn).c_str());
  SetDlgItemText(kTieArc, tx(key::ChkConnectArchToReadEdge).c_str());
  SetDlgItemText(IDOK, tx(key::BtnApply).c_str());
  SetDlgItemText(kPreview, tx(key::BtnPreview).c_str());
  SetDlgItemText(IDCANCEL, tx(key::BtnCancel).c_str());
  SetDlgItemText(kHelp, tx(key::BtnHelp).c_str());
  const auto status = [](bool chosen) { return tx(chosen ? key::StcAvailable : key::StcMissing); };
  SetDlgItemText(kCircleStatus, status(circleChosen).c_str());
  SetDlgItemText(kLeftEdgeStatus, status(leftChosen).c_str());
  SetDlgItemText(kRightEdgeStatus, status(rightChosen).c_str());
  // One edge is enough because connectHalf skips a half without an edge: the circle and the right
  // edge alone give just the entry fillet.
  const bool ready = circleChosen && (leftChosen || rightChosen);
  GetDlgItem(IDOK)->EnableWindow(ready);
  GetDlgItem(kPreview)->EnableWindow(ready);
  showRadius(kExitRadius);
  showRadius(kEntryRadius);
  CheckDlgButton(kTieArc, state_.tieArc ? BST_CHECKED : BST_UNCHECKED);
  moveToKeptPosition(*this, state_.dialog.x, state_.dialog.y);
  // TRUE leaves the initial focus to the dialog manager.
  return TRUE;
}

// Enter and Escape arrive as IDOK and IDCANCEL with code 0, the value of BN_CLICKED, and so take
// the same path as the buttons. Both are handled here because the base class would end the dialog
// without keepPosition.
BOOL DlgCircleCon::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // A click on a button normally takes the focus from the edit first, so a typed radius is read
  // before the button's own command arrives.
  if (code == EN_KILLFOCUS) {
    if (id == kExitRadius || id == kEntryRadius) readRadius(id);
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  // The id becomes the dialog's result, which the switch in runCircleConDialog maps to the
  // matching pick.
  for (int button : kActionButtons)
    if (id == button) {
      keepPosition();
      EndDialog(id);
      return TRUE;
    }
  switch (id) {
    case kCopyExitToEntry:
      copyRadius(kExitRadius, kEntryRadius);
      return TRUE;
    case kCopyEntryToExit:
      copyRadius(kEntryRadius, kExitRadius);
      return TRUE;
    case kTieArc:
      state_.tieArc = IsDlgButtonChecked(kTieArc) == BST_CHECKED;
      return TRUE;
    case kHelp:
      cHelpFile::ShowTopic(trafficContext().ModuleTitle(), "Traffic", "kvz_para");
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

void runCircleConDialog(cTrafficDocCntx& context) {
  CircleConState& s = context.circleCon;
  // Starts with empty slots, in step with the new dialog object, whose chosen flags are all false.
  context.sharedIds.assign(3, AcDbObjectId());
  moduleResources().SwitchToModule();
  DlgCircleCon dialog(s);
  moduleResources().SwitchBack();
  for (;;) {
    const INT_PTR result = runModuleDialog(dialog);
    // -1 is the result of a modal dialog that could not be created; without this exit the loop
    // would try it again forever.
    if (result == -1 || result == IDCANCEL) break;
    // Apply and Preview run the same construction with the same keep question. Apply then ends the
    // loop, while Preview returns to the dialog even if the arcs were kept.
    if (result == IDOK) {
      constructCircleConnection(context);
      break;
    }
    switch (result) {
      case DlgCircleCon::kPreview:
        constructCircleConnection(context);
        break;
      case DlgCircleCon::kPickCircle:
        dialog.circleChosen = pickConnectionElement(context, 1);
        break;
      case DlgCircleCon::kPickLeftEdge:
        dialog.leftChosen = pickConnectionElement(context, 2);
        break;
      case DlgCircleCon::kPickRightEdge:
        dialog.rightChosen = pickConnectionElement(context, 3);
        break;
      case DlgCircleCon::kPickExitRadius:
        // The radius goes straight into the state, and showRadius displays it when the dialog
        // opens again.
        pickConnectionRadius(s.exitRadius, false);
        break;
      case DlgCircleCon::kPickEntryRadius:
        pickConnectionRadius(s.entryRadius, true);
        break;
      default:
        break;
    }
  }
  // Every way out of the loop passes here, so no picked ids stay in the context after the command.
  context.sharedIds.clear();
}

}  // namespace trf
