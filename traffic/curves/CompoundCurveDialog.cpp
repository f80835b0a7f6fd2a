/*
 * Shows the compound curve dialog and runs the command around it. The controls write straight into
 * the shared ElCurveState, and buttons that need the drawing end the dialog with their own id.
 * runElCurveDialog then does the pick or the construction and opens the same dialog object again,
 * so picked flags and the details state survive between showings. OnInitDialog refills the
 * controls from the state each time. The loop ends when the user closes the dialog or keeps a
 * construction.
 */
#include "traffic/curves/CompoundCurveDialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/HelpFile.h"
#include "framework/ModuleRes.h"
#include "framework/MsgBox.h"
#include "framework/NumberText.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/Units.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/win/Window.h"
#include "traffic/CommandStates.h"
#include "traffic/DialogLayout.h"
#include "traffic/FieldValues.h"
#include "traffic/ModuleResources.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/curves/CompoundCurve.h"

namespace trf {

namespace {

std::string fmt(const char* format, double value) { return ov::fw::formatText(format, value); }

}  // namespace

// Holds the state by reference: changes take effect at once, and closing the dialog does not take
// them back.
DlgElCurve::DlgElCurve(ElCurveState& state, CWnd* parent) : CDialog(IDD, parent), state_(state) {
  buildTemplate();
}

// Lays the dialog out in memory, in dialog units. Captions that have a text key are replaced in
// OnInitDialog, so for those the wording here is only a stand-by.
void DlgElCurve::buildTemplate() {
  SetTemplate("Korbbogen", 242, 385);
  AddControl(kOverviewGroup, "Button", " Übersicht", kShown | BS_GROUPBOX, 7, 7, 227, 174);
  AddControl(kPicture, "Static", "", kShown | SS_BITMAP, 12, 16, 216, 119);
  AddControl(kEntryLabel, "Static", "Eingangsfahrbahnkante", kShown, 15, 144, 80, 11);
  AddControl(kPickEntry, "Button", "", kPush, 101, 140, 16, 15);
  AddControl(kEntryStatus, "Static", "Element wählen", kShown, 123, 144, 50, 11);
  AddControl(kExitLabel, "Static", "Ausgangsfahrbahnbreite", kShown, 15, 161, 80, 11);
  AddControl(kPickExit, "Button", "", kPush, 101, 157, 16, 15);
  AddControl(kExitStatus, "Static", "Element wählen", kShown, 123, 161, 50, 11);
  AddControl(kParameterGroup, "Button", " Parameter", kShown | BS_GROUPBOX, 8, 184, 227, 71);
  // WS_GROUP starts the radio group of the three kinds. Their ids must follow one another, as
  // onKind and OnCommand calculate with them.
  AddControl(kKindArc, "Button", "Kreisbogen", kShown | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 15, 197,
             51, 10);
  AddControl(kKindTwoCentre, "Button", "2-teil. Korbbogen", kShown | BS_AUTORADIOBUTTON, 15, 209, 71, 10);
  AddControl(kKindThreeCentre, "Button", "3-teil. Korbbogen", kShown | BS_AUTORADIOBUTTON, 15, 221, 71, 10);
  AddControl(kRadius1Label, "Static", "Radius 1", kShown, 126, 198, 33, 12);
  AddControl(kRadius1, "Edit", "", kEdit, 174, 197, 36, 13);
  AddControl(kPickRadius1, "Button", "", kPush, 213, 196, 16, 15);
  AddControl(kRadius2Label, "Static", "Radius 2", kShown, 126, 215, 33, 12);
  AddControl(kRadius2, "Edit", "", kEdit, 174, 214, 36, 13);
  AddControl(kPickRadius2, "Button", "", kPush, 213, 213, 16, 15);
  AddControl(kRatioLabel, "Static", "Winkelverhältnis", kShown, 28, 237, 53, 8);
  AddControl(kRatio1, "Edit", "", kEdit, 90, 234, 19, 13);
  AddControl(kRatioColon1, "Static", " : ", kShown | SS_CENTER, 111, 237, 8, 8);
  AddControl(kRatio2, "Edit", "", kEdit, 121, 234, 19, 13);
  AddControl(kRatioColon2, "Static", " : ", kShown | SS_CENTER, 142, 237, 8, 8);
  AddControl(kRatio3, "Edit", "", kEdit, 152, 234, 19, 13);
  AddControl(kTieEdges, "Button", "angrenzende Linien anbinden", kShown | BS_AUTOCHECKBOX | WS_TABSTOP, 15,
             261, 109, 10);
  AddControl(kDimGroup, "Button", "Bemassung", kShown | BS_GROUPBOX, 8, 274, 227, 61);
  AddControl(kDimension, "Button", "erstellen", kShown | BS_AUTOCHECKBOX | WS_TABSTOP, 15, 284, 43, 10);
  AddControl(kDimAsGroup, "Button", "als Gruppe bilden", kShown | BS_AUTOCHECKBOX | WS_TABSTOP, 26, 297, 71,
             10);
  AddControl(kDimTextHeightLabel, "Static", "Texthöhe", kShown, 127, 295, 43, 10);
  AddControl(kDimTextHeight, "Edit", "", kEdit, 173, 294, 36, 13);
  AddControl(kPickDimTextHeight, "Button", "", kPush, 213, 293, 16, 15);
  AddControl(kDimLayerLabel, "Static", "Bemassung:", kShown, 26, 313, 41, 8);
  // Read-only because the layer is changed through the choose button or the swatch, not by typing.
  AddControl(kDimLayer, "Edit", "", kShown | ES_READONLY | WS_BORDER, 74, 312, 119, 14);
  AddControl(kDimSwatch, "Button", "Button1", kShown | BS_OWNERDRAW, 198, 313, 10, 10);
  AddControl(kChooseDimLayer, "Button", "", kPush, 213, 311, 16, 15);
  AddControl(kLayerGroup, "Button", " Layer von Korbbogen", kShown | BS_GROUPBOX, 7, 337, 227, 24);
  // A new WS_GROUP keeps this pair apart from the kinds, so choosing a layer does not clear the
  // chosen kind.
  AddControl(kCurrentLayer, "Button", "aktueller Layer", kShown | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
             15, 347, 63, 10);
  AddControl(kTangentLayer, "Button", "von den Tangenten", kShown | BS_AUTORADIOBUTTON, 115, 347, 79, 10);
  AddControl(IDOK, "Button", "Anwenden", kShown | BS_DEFPUSHBUTTON | WS_TABSTOP, 8, 364, 41, 14);
  AddControl(kPreview, "Button", "Vorschau", kPush, 54, 364, 41, 14);
  AddControl(kDetails, "Button", "Details", kPush, 100, 364, 41, 14);
  AddControl(IDCANCEL, "Button", "Schließen", kPush, 147, 364, 41, 14);
  AddControl(kHelp, "Button", "Hilfe", kPush, 192, 364, 41, 14);
}

// Runs at each showing, so it also displays what was picked or chosen while the dialog was closed.
// Edits and buttons are subclassed before the pictures are set and the fields filled.
BOOL DlgElCurve::OnInitDialog() {
  CDialog::OnInitDialog();
  setDialogIcon(*this);
  for (std::size_t i = 0; i < std::size(kNumberEdits); ++i) edits_[i].SubclassDlgItem(kNumberEdits[i], this);
  for (std::size_t i = 0; i < std::size(kPictureButtons); ++i)
    pickButtons_[i].SubclassDlgItem(kPictureButtons[i], this);
  loadButtonStrip(pictures_, kButtonStrip);
  setButtonPictures(*this, pictures_,
                    {{kPickEntry, kPickPoint},
                     {kPickExit, kPickPoint},
                     {kPickRadius1, kPickPoint},
                     {kPickRadius2, kPickPoint},
                     {kChooseDimLayer, kLayers},
                     {kPickDimTextHeight, kTextHeight}});
  SetWindowText(tx(key::TiEllipticalCurves).c_str());
  // Spaces around a group box caption keep the frame line off the text.
  const auto boxed = [](const char* k) { return " " + tx(k) + " "; };
  SetDlgItemText(kOverviewGroup, boxed(key::StcOverview).c_str());
  SetDlgItemText(kEntryLabel, tx(key::StcEdgeIn).c_str());
  SetDlgItemText(kExitLabel, tx(key::StcEdgeOut).c_str());
  SetDlgItemText(kEntryStatus, tx(entryPicked ? key::StcAvailable : key::StcSelectElement).c_str());
  SetDlgItemText(kExitStatus, tx(exitPicked ? key::StcAvailable : key::StcSelectElement).c_str());
  SetDlgItemText(kParameterGroup, boxed(key::StcParameter).c_str());
  SetDlgItemText(kKindArc, tx(key::ChkArch1).c_str());
  SetDlgItemText(kKindTwoCentre, tx(key::ChkArch2).c_str());
  SetDlgItemText(kKindThreeCentre, tx(key::ChkArch3).c_str());
  SetDlgItemText(kRadius1Label, tx(key::StcRadius1).c_str());
  SetDlgItemText(kRadius2Label, tx(key::StcRadius2).c_str());
  SetDlgItemText(kRatioLabel, tx(key::StcAngleRatio).c_str());
  SetDlgItemText(kTieEdges, tx(key::ChkTieEdges).c_str());
  SetDlgItemText(kDimGroup, boxed(key::StcDim).c_str());
  SetDlgItemText(kDimension, tx(key::ChkBuild).c_str());
  SetDlgItemText(kDimAsGroup, tx(key::ChkCreateAsGroup).c_str());
  SetDlgItemText(kDimTextHeightLabel, tx(key::StcTextHeight).c_str());
  SetDlgItemText(kDimLayerLabel, tx(key::StcDimLayer).c_str());
  SetDlgItemText(kLayerGroup, boxed(key::StcEllipticalCurveLayer).c_str());
  SetDlgItemText(kCurrentLayer, tx(key::ChkCurrentLayer).c_str());
  SetDlgItemText(kTangentLayer, tx(key::ChkFromTangents).c_str());
  SetDlgItemText(IDOK, tx(key::BtnApply).c_str());
  // Apply and preview need both edges, so they stay disabled until entry and exit have been
  // picked.
  const bool both = entryPicked && exitPicked;
  GetDlgItem(IDOK)->EnableWindow(both);
  GetDlgItem(kPreview)->EnableWindow(both);
  layoutDetails();
  SetDlgItemText(IDCANCEL, tx(key::BtnClose).c_str());
  SetDlgItemText(kHelp, tx(key::BtnHelp).c_str());
  state_.dimLayer.ShowName(this, kDimLayer);
  // A stored kind other than 2 or 3 becomes 1, and onKind writes that back to the state. The call
  // also fills the radius and ratio fields.
  onKind(state_.kind == 2 || state_.kind == 3 ? state_.kind : 1);
  showTextHeight();
  CheckDlgButton(kDimension, state_.dim ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kDimAsGroup, state_.group ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kTieEdges, state_.tieEdges ? BST_CHECKED : BST_UNCHECKED);
  CheckRadioButton(kCurrentLayer, kTangentLayer, state_.currentLayer ? kCurrentLayer : kTangentLayer);
  moveToKeptPosition(*this, state_.dialog.x, state_.dialog.y);
  return TRUE;
}

void DlgElCurve::showTextHeight() {
  // The two -1 arguments stand for the drawing's current unit format and precision, so the text
  // may be rounded. It is remembered so that checkField can tell whether the user edited it.
  char buffer[256] = {};
  acdbRToS(state_.textHeight, -1, -1, buffer);
  shownTextHeight_ = buffer;
  SetDlgItemText(kDimTextHeight, buffer);
}

// Switches the dialog to a kind: picture, radio button, enabled fields and their contents. Each
// kind has its own stored ratios, so switching to and fro loses no values.
void DlgElCurve::onKind(int kind) {
  state_.kind = kind;
  showPicture(*this, kPicture,
              kind == 2   ? kTwoCentrePicture
              : kind == 3 ? kThreeCentrePicture
                          : kCircularArcPicture);
  // Kind 1 is the first radio button, so kind 3 checks kFirstKind + 2.
  CheckRadioButton(kFirstKind, kFirstKind + kKindCount - 1, kFirstKind + kind - 1);
  const auto enable = [this](int id, bool on) { GetDlgItem(id)->EnableWindow(on); };
  enable(kRatioLabel, kind != 1);
  enable(kRatioColon1, kind != 1);
  enable(kRatioColon2, kind == 3);
  enable(kRatio1, kind != 1);
  // The second ratio can be edited only for two centres. With three centres it is the fixed 1.0
  // the outer ratios refer to.
  enable(kRatio2, kind == 2);
  enable(kRatio3, kind == 3);
  enable(kRadius2Label, kind == 2);
  enable(kRadius2, kind == 2);
  enable(kPickRadius2, kind == 2);
  SetDlgItemText(kRadius1, fmt("%.3f", state_.radius1).c_str());
  // Fields that do not apply are blanked on screen only; their values stay in the state.
  SetDlgItemText(kRadius2, kind == 2 ? fmt("%.3f", state_.radius2).c_str() : "");
  SetDlgItemText(kRatio1,
                 kind == 1 ? "" : fmt("%.1f", kind == 2 ? state_.ratio2_1 : state_.ratio3_1).c_str());
  SetDlgItemText(kRatio2, kind == 1 ? "" : kind == 2 ? fmt("%.1f", state_.ratio2_2).c_str() : "1.0");
  SetDlgItemText(kRatio3, kind == 3 ? fmt("%.1f", state_.ratio3_3).c_str() : "");
}

void DlgElCurve::layoutDetails() {
  // The arrows show what the next click does: << folds the details away, >> opens them.
  SetDlgItemText(kDetails, (tx(key::BtnDetails) + (detailsShown ? "<<" : ">>")).c_str());
  for (int id : {kTieEdges, kDimGroup, kDimension})
    GetDlgItem(id)->ShowWindow(detailsShown ? SW_SHOW : SW_HIDE);
  // The button row follows the last visible part: the layer group when details are shown,
  // otherwise the place of the first hidden control.
  layoutButtonRow(*this, detailsShown ? kLayerGroup : kTieEdges, detailsShown);
}

void DlgElCurve::keepPosition() { dialogPosition(*this, state_.dialog.x, state_.dialog.y); }

// Takes a number greater than zero from the text. Otherwise value becomes the fallback and the
// result is false; callers pass the current value as fallback, so a bad entry changes nothing.
bool DlgElCurve::ParsePositive(double& value, const char* text, double fallback, double scale) {
  double number = 0.0;
  // The scale is a power of ten that stands for the number of decimals: 100 gives 2, 10 gives 1
  // and 1e7 gives 7. Rounding protects against a logarithm that comes out just below the whole
  // number. The negated comparison rejects NaN as well.
  if (!ov::fw::readDecimals(text, static_cast<int>(std::lround(std::log10(scale))), number) ||
      !(number > 0.0)) {
    value = fallback;
    return false;
  }
  value = number;
  return true;
}

// Called when a field loses the focus. A valid entry goes into the state, and the field is then
// rewritten from the state, so a rejected entry is replaced by the last good value.
void DlgElCurve::checkField(int id) {
  CString text;
  GetDlgItemText(id, text);
  const char* typed = text;
  double* target = nullptr;
  // Defaults for the two radii; the ratio cases below replace them.
  double scale = 100.0;
  const char* format = "%.3f";
  ValueRange range = kPositiveLengths;
  switch (id) {
    case kRadius1:
      target = &state_.radius1;
      break;
    case kRadius2:
      target = &state_.radius2;
      break;
    case kRatio1:
      // The first ratio field serves two kinds, so the kind decides which stored value it changes.
      target = state_.kind == 2 ? &state_.ratio2_1 : &state_.ratio3_1;
      scale = 10.0;
      range = kFactors;
      format = "%.1f";
      break;
    case kRatio2:
      target = &state_.ratio2_2;
      scale = 10.0;
      range = kFactors;
      format = "%.1f";
      break;
    case kRatio3:
      target = &state_.ratio3_3;
      scale = 10.0;
      range = kFactors;
      format = "%.1f";
      break;
    case kDimTextHeight: {
      // Shown in the drawing's units, so read back in them; an unedited
      // field keeps the exact value.
      if (shownTextHeight_ == typed) return;
      double value = 0.0;
      // Reads the text in the drawing's current unit format, which need not be decimal. The result
      // is written out again as decimal text, such as 2.5000000000 for 2.5, because ParsePositive
      // expects that.
      if (acdbDisToF(typed, -1, &value) != RTNORM)
        msgBoxError(tx(key::MsgIncorrectUserInput));
      else if (checkFieldValue(value, kPositiveLengths))
        ParsePositive(state_.textHeight, ov::fw::formatText("%.10f", value).c_str(), state_.textHeight, 1e7);
      // Shows the height now in force, whether the entry was accepted or not.
      showTextHeight();
      return;
    }
    default:
      // Other controls that lose the focus end up here and change nothing.
      return;
  }
  // A disabled field is blank or shows a fixed value. Without this test the 1.0 shown for three
  // centres would overwrite the second ratio of the two-centre curve.
  if (!GetDlgItem(id)->IsWindowEnabled()) return;
  double value = 0.0;
  // ParsePositive runs only after the range check has passed, and its failure leaves the target as
  // it was.
  if (readFieldValue(typed, range, value) && !ParsePositive(*target, typed, *target, scale))
    msgBoxError(tx(key::MsgIncorrectUserInput));
  SetDlgItemText(id, fmt(format, *target).c_str());
}

// Sorts the messages by notification code first, then by control. Settings are stored on the spot,
// while commands that need the drawing close the dialog.
BOOL DlgElCurve::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_KILLFOCUS) {
    checkField(id);
    return TRUE;
  }
  // BN_CLICKED is 0, the code that IDOK and IDCANCEL also carry when the Enter or Esc key sends
  // them.
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kKindArc:
    case kKindTwoCentre:
    case kKindThreeCentre:
      // Turns the button id back into kind 1 to 3, the reverse of the sum in onKind.
      onKind(id - kFirstKind + 1);
      return TRUE;
    case kDetails:
      detailsShown = !detailsShown;
      layoutDetails();
      return TRUE;
    case kCurrentLayer:
      state_.currentLayer = true;
      return TRUE;
    case kTangentLayer:
      state_.currentLayer = false;
      return TRUE;
    case kDimAsGroup:
      state_.group = IsDlgButtonChecked(kDimAsGroup) == BST_CHECKED;
      return TRUE;
    case kDimension:
      state_.dim = IsDlgButtonChecked(kDimension) == BST_CHECKED;
      return TRUE;
    case kTieEdges:
      state_.tieEdges = IsDlgButtonChecked(kTieEdges) == BST_CHECKED;
      return TRUE;
    case IDOK:
      // The position is stored before each EndDialog, so the next showing opens where the user
      // left the window.
      keepPosition();
      EndDialog(IDOK);
      return TRUE;
    case kPreview:
      keepPosition();
      EndDialog(kPreview);
      return TRUE;
    case IDCANCEL:
      keepPosition();
      EndDialog(IDCANCEL);
      return TRUE;
    case kPickDimTextHeight:
    case kChooseDimLayer:
    case kPickEntry:
    case kPickExit:
    case kPickRadius1:
    case kPickRadius2:
      // Picking in the drawing is not possible under a modal dialog, so the button's id goes to
      // runElCurveDialog, which does the work and shows the dialog again.
      keepPosition();
      EndDialog(id);
      return TRUE;
    case kDimSwatch:
      keepPosition();
      // A click on the colour swatch counts as a click on the choose button beside it.
      EndDialog(kChooseDimLayer);
      return TRUE;
    case kHelp:
      cHelpFile::ShowTopic(trafficContext().ModuleTitle(), "Traffic", "korb_para");
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

// The swatch is owner-drawn and takes its colour from the dimension layer at each repaint, so no
// copy of the colour has to be kept up to date.
void DlgElCurve::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  if (controlId == kDimSwatch) {
    drawSwatch(item, state_.dimLayer.DisplayColor());
    return;
  }
  CDialog::OnDrawItem(controlId, item);
}

BOOL DlgElCurve::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Only the common header may be read until the code shows that the message really is a key
  // notification from one of the edits.
  const auto* notify = reinterpret_cast<const EditKeyNotify*>(lParam);
  if (notify && notify->header.code == kEditKeyNotification) {
    // Enter (13) and Esc (27) in an edit only move the focus to the apply or close button. Leaving
    // the edit sends EN_KILLFOCUS, so checkField takes over the typed value before anything is
    // carried out.
    if (notify->virtualKey == 13) GotoDlgCtrl(GetDlgItem(IDOK));
    if (notify->virtualKey == 27) GotoDlgCtrl(GetDlgItem(IDCANCEL));
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

}  // namespace trf

namespace trf {

// Runs the command as a loop of showing the dialog, doing what its result asks for, and showing it
// again.
void runElCurveDialog(cTrafficDocCntx& context) {
  ElCurveState& s = context.elCurve;
  // Two null ids mean that neither edge has been picked yet; constructCompoundCurve refuses to
  // work with them.
  context.sharedIds.assign(2, AcDbObjectId());
  cModuleRes& resources = moduleResources();
  // The module's resources are active only while the dialog object is built, and SwitchBack must
  // follow.
  resources.SwitchToModule();
  DlgElCurve dialog(s, CWnd::FromHandle(GetMainWindow()));
  resources.SwitchBack();
  for (;;) {
    const INT_PTR result = runModuleDialog(dialog);
    // -1 means that the dialog could not be shown. Trying again would loop without end.
    if (result == -1 || result == IDCANCEL) break;
    if (result == IDOK || result == DlgElCurve::kPreview) {
      // Apply and preview take the same path. A kept curve ends the command, while a refused or
      // rejected one brings the dialog back with its values and edges.
      if (constructCompoundCurve(context)) break;
      continue;
    }
    switch (result) {
      case DlgElCurve::kPickEntry:
        // The flag follows the latest pick: a cancelled one clears it, and apply and preview are
        // disabled at the next showing.
        dialog.entryPicked = pickElCurveEdge(context, true);
        break;
      case DlgElCurve::kPickExit:
        dialog.exitPicked = pickElCurveEdge(context, false);
        break;
      case DlgElCurve::kPickRadius1:
        pickElCurveRadius(s.radius1, 1);
        break;
      case DlgElCurve::kPickRadius2:
        pickElCurveRadius(s.radius2, 2);
        break;
      case DlgElCurve::kChooseDimLayer: {
        std::string name;
        // The name itself is not used here; the next showing takes the layer name from s.dimLayer.
        chooseLayerName(s.dimLayer, name);
        break;
      }
      case DlgElCurve::kPickDimTextHeight:
        pickElCurveTextHeight(s.textHeight, s.dimLayer.DisplayColor());
        break;
      default:
        break;
    }
  }
  // The ids belong to this run only, and the list is emptied on each way out of the loop.
  context.sharedIds.clear();
}

}  // namespace trf
