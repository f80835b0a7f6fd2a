/*
 * Lets the user enter a bus bay and has it drawn. The dialog works directly on the BusBayState; a
 * button that needs the drawing ends the dialog with a control id, and runBusBayDialog acts on
 * that id and opens the same dialog object again. Accepted changes in the value fields go into the
 * selected set at once, while Apply and Preview first read the fields into the working set, from
 * which constructBusBay draws. The reference line's id stays in sharedIds for the length of the
 * loop.
 */
#include "traffic/busbays/BusBayDialog.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

#include "framework/HelpFile.h"
#include "framework/ModuleRes.h"
#include "framework/NumberText.h"
#include "framework/TextFormat.h"
#include "platform/mfc/ComboBox.h"
#include "platform/win/Window.h"
#include "traffic/CommandStates.h"
#include "traffic/DialogLayout.h"
#include "traffic/FieldValues.h"
#include "traffic/GeometryToolkit.h"
#include "traffic/ModuleResources.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/busbays/BusBay.h"

namespace trf {

namespace {

// What the value fields (a, l, b, t, R1 to R4) edit.
constexpr double BusBayParameters::*kMembers[cDlgBusBay::kValueCount] = {
    &BusBayParameters::a,  &BusBayParameters::l,  &BusBayParameters::b,  &BusBayParameters::t,
    &BusBayParameters::r1, &BusBayParameters::r2, &BusBayParameters::r3, &BusBayParameters::r4};
// Indexed like kMembers, as are the prompts below and the captions in the constructor; a new order
// has to be made in all of them.
constexpr const char* kLabels[cDlgBusBay::kValueCount] = {
    key::StcBusBayLength_A, key::StcBusBayLength_L, key::StcBusBayLength_B, key::StcBusBayLength_T,
    key::StcBusBayRadius_1, key::StcBusBayRadius_2, key::StcBusBayRadius_3, key::StcBusBayRadius_4};
constexpr const char* kPickPrompts[cDlgBusBay::kValueCount] = {
    key::TxBusBayLength_A, key::TxBusBayLength_L, key::TxBusBayLength_B, key::TxBusBayLength_T,
    key::TxBusBayRadius_1, key::TxBusBayRadius_2, key::TxBusBayRadius_3, key::TxBusBayRadius_4};
constexpr int kBusBayIconButtons[] = {
    cDlgBusBay::kPickReference, cDlgBusBay::kPickTextHeight, cDlgBusBay::kChooseDimLayer,
    cDlgBusBay::valuePick(0),   cDlgBusBay::valuePick(1),    cDlgBusBay::valuePick(2),
    cDlgBusBay::valuePick(3),   cDlgBusBay::valuePick(4),    cDlgBusBay::valuePick(5),
    cDlgBusBay::valuePick(6),   cDlgBusBay::valuePick(7)};

// The value an edit or (pickIndex) a pick button belongs to; -1 for none.
int valueIndex(int id) {
  // Edits lie at even offsets from kFirstValue, each pick at the odd offset after its edit: offset
  // 6 is the edit of value 3 (t), while offset 7 gives -1 here and 3 through pickIndex.
  const int i = (id - cDlgBusBay::kFirstValue) / 2;
  return id >= cDlgBusBay::kFirstValue && id <= cDlgBusBay::valueEdit(cDlgBusBay::kValueCount - 1) &&
                 (id - cDlgBusBay::kFirstValue) % 2 == 0
             ? i
             : -1;
}
int pickIndex(int id) { return valueIndex(id - 1); }  // a pick follows its edit

}  // namespace

cDlgBusBay::cDlgBusBay(BusBayState& state, CWnd* parent) : CDialog(IDD, parent), state_(state) {
  // The captions given here are replaced by the keyed texts in OnInitDialog; positions and sizes
  // are in dialog units.
  SetTemplate("Busbucht konstruieren", 376, 290);
  AddControl(kPicture, "Static", "", kShown | SS_BITMAP, 4, 4, 367, 114);
  AddControl(kReferenceLabel, "Static", "Bezugslinie wählen", kShown, 8, 126, 80, 10);
  AddControl(kPickReference, "Button", "", kPush, 92, 123, 16, 15);
  AddControl(kReferenceStatus, "Static", "kein Objekt gewählt", kShown, 114, 126, 80, 10);
  AddControl(kTypeLabel, "Static", "Parameter", kShown, 200, 126, 40, 10);
  AddControl(kTypes, "ComboBox", "", kShown | CBS_DROPDOWNLIST | WS_TABSTOP, 244, 124, 127, 120);
  AddControl(kLayerGroup, "Button", " Layer ", kShown | BS_GROUPBOX, 4, 142, 180, 120);
  // WS_GROUP here and on the dimension box bounds the pair of radio buttons.
  AddControl(kFromLeader, "Button", "von Führungslinie", kShown | BS_AUTORADIOBUTTON | WS_GROUP, 10, 155, 80,
             10);
  AddControl(kCurrentLayer, "Button", "aktueller Layer", kShown | BS_AUTORADIOBUTTON, 96, 155, 80, 10);
  AddControl(kDimension, "Button", "Bemaßung", kShown | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 10, 172, 80,
             10);
  AddControl(kTextHeightLabel, "Static", "Texthöhe", kShown, 10, 190, 50, 10);
  AddControl(kTextHeightField, "Edit", "", kEdit | ES_RIGHT, 64, 188, 60, 12);
  AddControl(kPickTextHeight, "Button", "", kPush, 128, 186, 16, 15);
  AddControl(kDimLayerName, "Edit", "", kShown | ES_READONLY | WS_BORDER, 10, 210, 130, 14);
  AddControl(kDimLayerSwatch, "Button", "", kShown | BS_OWNERDRAW, 146, 212, 10, 10);
  AddControl(kChooseDimLayer, "Button", "", kPush, 162, 209, 16, 15);
  AddControl(kParameterGroup, "Button", " Busbucht-Parameter ", kShown | BS_GROUPBOX, 190, 142, 182, 66);
  AddControl(kRadiusGroup, "Button", " Busbucht-Radien", kShown | BS_GROUPBOX, 190, 210, 182, 66);
  const char* captions[kValueCount] = {
      "Einfahrtslänge (a)",       "Halteabschnitt (l)", "Ausfahrtslänge (b)",
      "Tiefe Halteabschnitt (t)", "Einfahrt (R1)",      "Beginn Halteabschnitt (R2)",
      "Ende Halteabschnitt (R3)", "Ausfahrt (R4)"};
  for (int i = 0; i < kValueCount; ++i) {
    // Lengths fill the upper group and radii the lower one, 13 units apart: value 1 stands at 152
    // + 13 = 165, value 5 at 220 + 13 = 233.
    const int y = (i < 4 ? 152 : 220) + (i % 4) * 13;
    AddControl(kFirstValueLabel + i, "Static", captions[i], kShown, 196, y + 1, 100, 10);
    AddControl(valueEdit(i), "Edit", "", kEdit | ES_RIGHT, 298, y, 50, 12);
    AddControl(valuePick(i), "Button", "", kPush, 352, y - 1, 16, 13);
  }
  AddControl(IDOK, "Button", "Anwenden", kShown | BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 272, 50, 14);
  AddControl(kPreview, "Button", "Vorschau", kPush, 60, 272, 50, 14);
  AddControl(IDCANCEL, "Button", "Schließen", kPush, 264, 272, 50, 14);
  AddControl(kHelp, "Button", "Hilfe", kPush, 320, 272, 50, 14);
}

BOOL cDlgBusBay::OnInitDialog() {
  CDialog::OnInitDialog();
  setDialogIcon(*this);
  for (int i = 0; i < std::ssize(kBusBayIconButtons); ++i)
    buttons_[i].SubclassDlgItem(kBusBayIconButtons[i], this);
  loadButtonStrip(pictures_, kSmallButtonStrip);
  setButtonPictures(
      *this, pictures_,
      {{kPickReference, kSelectObject}, {kPickTextHeight, kTextHeight}, {kChooseDimLayer, kLayers}});
  for (int i = 0; i < kValueCount; ++i) setButtonPictures(*this, pictures_, {{valuePick(i), kPickPoint}});
  showPicture(*this, kPicture, kBusBayPicture);
  // Field 0 is the text height; the eight values follow as fields 1 to 8.
  fields_[0].SubclassDlgItem(kTextHeightField, this);
  for (int i = 0; i < kValueCount; ++i) fields_[i + 1].SubclassDlgItem(valueEdit(i), this);
  SetWindowText(tx(key::TiBusBay).c_str());
  const auto boxed = [](const char* k) { return " " + tx(k) + " "; };
  SetDlgItemText(kReferenceLabel, tx(key::StcSelectReferenceLine).c_str());
  SetDlgItemText(kTypeLabel, tx(key::StcParameter).c_str());
  SetDlgItemText(kLayerGroup, boxed(key::StcLayer).c_str());
  SetDlgItemText(kFromLeader, tx(key::ChkFromLeader).c_str());
  SetDlgItemText(kCurrentLayer, tx(key::ChkCurrentLayer).c_str());
  SetDlgItemText(kDimension, tx(key::ChkDimension).c_str());
  SetDlgItemText(kTextHeightLabel, tx(key::StcTextHeight).c_str());
  SetDlgItemText(kParameterGroup, boxed(key::StcBusBayParameter).c_str());
  SetDlgItemText(kRadiusGroup, boxed(key::StcBusBayRadii).c_str());
  for (int i = 0; i < kValueCount; ++i) SetDlgItemText(kFirstValueLabel + i, tx(kLabels[i]).c_str());
  SetDlgItemText(IDOK, tx(key::BtnApply).c_str());
  SetDlgItemText(kPreview, tx(key::BtnPreview).c_str());
  SetDlgItemText(IDCANCEL, tx(key::BtnClose).c_str());
  SetDlgItemText(kHelp, tx(key::BtnHelp).c_str());
  fields_[0].SetZeroAllowed(true);
  SetDlgItemText(kReferenceStatus,
                 tx(objectSelected ? key::StcObjectSelected : key::StcNoObjectSelected).c_str());
  auto* types = static_cast<CComboBox*>(GetDlgItem(kTypes));
  types->ResetContent();
  for (int i = 0; i < 10; ++i) types->AddString(busBayTypeName(i));
  types->SetCurSel(state_.type);
  showParameters();
  CheckDlgButton(kFromLeader, state_.layerMode == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kCurrentLayer, state_.layerMode == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kDimension, state_.dim ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(kTextHeightField, ov::fw::formatText("%.3lf", state_.dimTextHeight).c_str());
  // Kept as a member because the swatch is painted from it and the loop hands it to the
  // text-height module after the dialog has closed.
  colour = state_.dimLayer.DisplayColor();
  // A layer name the user has chosen takes precedence over the descriptor's own.
  if (state_.chosenDimLayerName.empty())
    state_.dimLayer.ShowName(this, kDimLayerName);
  else
    SetDlgItemText(kDimLayerName, state_.chosenDimLayerName.c_str());
  if (trafficContext().LayerTrace()) state_.dimLayer.Dump("BusBay Layer if ready for display");
  GetDlgItem(kChooseDimLayer)->EnableWindow(state_.dim);
  // Without a reference line there is nothing to build on, so Apply and Preview stay off until a
  // pick has succeeded.
  GetDlgItem(IDOK)->EnableWindow(objectSelected);
  GetDlgItem(kPreview)->EnableWindow(objectSelected);
  moveToKeptPosition(*this, state_.dialog.x, state_.dialog.y);
  return TRUE;
}

void cDlgBusBay::showParameters() {
  // Held to the range before it indexes the sets; a combo box without a selection reports -1.
  state_.type = std::clamp(state_.type, 0, 9);
  // Only the user's set can be edited, and the pick buttons follow the fields.
  const bool editable = state_.type == 0;
  for (int i = 0; i < kValueCount; ++i) {
    const int id = valueEdit(i);
    SetDlgItemText(id, ov::fw::formatText("%.3lf", state_.sets[state_.type].*kMembers[i]).c_str());
    static_cast<CEdit*>(GetDlgItem(id))->SetReadOnly(!editable);
    GetDlgItem(valuePick(i))->EnableWindow(editable);
  }
}

bool cDlgBusBay::readParameters() {
  // A field that does not hold its value is said and gets the focus back;
  // nothing of the dialog is taken.
  const auto read = [this](int id, ValueRange range, double& value) {
    CString text;
    GetDlgItemText(id, text);
    if (readFieldValue(text, range, value)) return true;
    GotoDlgCtrl(GetDlgItem(id));
    return false;
  };
  // The fields are read into copies that are stored together at the end, so a bad text height,
  // read last, leaves the working set untouched too.
  BusBayParameters values = state_.working;
  for (int i = 0; i < kValueCount; ++i)
    if (!read(valueEdit(i), busBayValueRange(i), values.*kMembers[i])) return false;
  // A typed text height is taken like the picked one.
  double height = state_.dimTextHeight;
  if (!read(kTextHeightField, kPositiveLengths, height)) return false;
  state_.working = values;
  state_.dimTextHeight = height;
  return true;
}

void cDlgBusBay::onChangeValue(int id) {
  CString text;
  GetDlgItemText(id, text);
  // While the user types, only a length the field would take is kept; the
  // rest is said when the dialog is applied.
  double value = 0.0;
  if (id == kTextHeightField) {
    if (ov::fw::readWholeNumber(text, value) && kPositiveLengths.holds(value)) state_.dimTextHeight = value;
    return;
  }
  // OnCommand passes on only the value edits and the text height, so the index is 0 to 7 here. An
  // entry out of range leaves the last accepted value in the set.
  if (ov::fw::readWholeNumber(text, value) && busBayValueRange(valueIndex(id)).holds(value))
    state_.sets[std::clamp(state_.type, 0, 9)].*kMembers[valueIndex(id)] = value;
}

void cDlgBusBay::keepPosition() { dialogPosition(*this, state_.dialog.x, state_.dialog.y); }

BOOL cDlgBusBay::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_CHANGE) {
    if (valueIndex(id) >= 0 || id == kTextHeightField) onChangeValue(id);
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == kTypes) {
    // The type must change before the fields are filled, as showParameters takes the values from
    // the set it selects.
    state_.type = static_cast<CComboBox*>(GetDlgItem(kTypes))->GetCurSel();
    showParameters();
    return TRUE;
  }
  // Enter and Escape arrive as IDOK and IDCANCEL with code 0, which is BN_CLICKED, so they go on
  // to the switch below.
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  if (pickIndex(id) >= 0 || id == kPickReference || id == kPickTextHeight || id == kChooseDimLayer ||
      id == kDimLayerSwatch) {
    // The drawing cannot be picked in while the modal dialog is up, so the dialog closes and its
    // result tells the loop what to do. A click on the swatch counts as the layer button.
    keepPosition();
    EndDialog(id == kDimLayerSwatch ? kChooseDimLayer : id);
    return TRUE;
  }
  switch (id) {
    case kFromLeader:
    case kCurrentLayer:
      state_.layerMode = id == kFromLeader ? 0 : 1;
      CheckDlgButton(kFromLeader, state_.layerMode == 0 ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(kCurrentLayer, state_.layerMode == 1 ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    case kDimension:
      state_.dim = IsDlgButtonChecked(kDimension) == BST_CHECKED;
      // The swatch's colour depends on state_.dim, so it has to be painted again.
      GetDlgItem(kDimLayerSwatch)->Invalidate();
      GetDlgItem(kChooseDimLayer)->EnableWindow(state_.dim);
      return TRUE;
    case kHelp:
      cHelpFile::ShowTopic(trafficContext().ModuleTitle(), "Traffic", "bus_para");
      return TRUE;
    case kPreview:
    case IDOK:
      // A field with a bad value keeps the dialog open, with the focus already in that field.
      if (!readParameters()) return TRUE;
      keepPosition();
      EndDialog(id);
      return TRUE;
    case IDCANCEL:
      // Neither the position nor the working set is taken over, but values already accepted into a
      // set stay there.
      EndDialog(IDCANCEL);
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void cDlgBusBay::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  if (controlId != kDimLayerSwatch) {
    CDialog::OnDrawItem(controlId, item);
    return;
  }
  // Without dimensions the swatch blends into the dialog by taking the button face colour.
  drawSwatch(item, state_.dim ? colour : trafficContext().Colors().btnFace);
}

void runBusBayDialog(cTrafficDocCntx& context) {
  BusBayState& s = context.busBay;
  // One null id: the slot that pickBusBayReference fills, and the mark by which constructBusBay
  // knows that no line was picked.
  context.sharedIds.assign(1, AcDbObjectId());
  moduleResources().SwitchToModule();
  cDlgBusBay dialog(s, CWnd::FromHandle(GetMainWindow()));
  moduleResources().SwitchBack();
  for (;;) {
    // One dialog object serves all rounds, which carries objectSelected from one opening to the
    // next.
    const INT_PTR result = runModuleDialog(dialog);
    // -1 stands for a dialog that could not be made; without this exit the loop would try it again
    // and again.
    if (result == -1 || result == IDCANCEL) break;
    if (result == IDOK) {
      // The answer is not needed: Apply ends the loop whether the bay was kept, rejected or
      // refused.
      constructBusBay(context);
      break;
    }
    if (result == cDlgBusBay::kPreview) {
      // A bay kept from the preview is finished; a rejected or refused one leads back to the
      // dialog for other values.
      if (constructBusBay(context)) break;
      continue;
    }
    const int pick = pickIndex(static_cast<int>(result));
    if (pick >= 0) {
      // A picked distance is held to the field's values like a typed one.
      double picked = std::numeric_limits<double>::quiet_NaN();
      // The distance starts as NaN; if it is still NaN after the call, none was given and the set
      // keeps its value.
      getDist(tx(kPickPrompts[pick]).c_str(), picked);
      if (!std::isnan(picked) && checkFieldValue(picked, busBayValueRange(pick)))
        s.sets[std::clamp(s.type, 0, 9)].*kMembers[pick] = picked;
      continue;
    }
    switch (result) {
      case cDlgBusBay::kPickReference:
        // A failed pick also takes back an earlier success, so Apply and Preview are off again at
        // the next opening.
        dialog.objectSelected = pickBusBayReference(context);
        break;
      case cDlgBusBay::kChooseDimLayer:
        chooseLayerName(s.dimLayer, s.chosenDimLayerName);
        break;
      case cDlgBusBay::kPickTextHeight:
        askBusBayTextHeight(s.dimTextHeight, dialog.colour);
        break;
      default:
        break;
    }
  }
  // Other dialog loops use the same list, so it is left empty for them.
  context.sharedIds.clear();
}

}  // namespace trf
