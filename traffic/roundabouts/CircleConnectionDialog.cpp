#include "traffic/roundabouts/CircleConnectionDialog.h"

#include "framework/HelpFile.h"
#include "framework/ModuleRes.h"
#include "framework/MsgBox.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/Units.h"
#include "platform/mfc/ControlMessages.h"
#include "traffic/CommandStates.h"
#include "traffic/DialogLayout.h"
#include "traffic/ModuleResources.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/roundabouts/CircleConnection.h"

namespace trf {

namespace {

constexpr int kExitEdit = 7115;
constexpr int kEntryEdit = 7114;
// The buttons that end the dialog with their own id.
constexpr int kActionButtons[5] = {7113, 7036, 7037, 7117, 7116};
constexpr int kIconButtons[7] = {7113, 7036, 7037, 7117, 7116, 7118, 7119};

}  // namespace

DlgCircleCon::DlgCircleCon(CircleConState& state) : CDialog(IDD, nullptr), state_(state) {
  SetTemplate("Anbindung an Kreisverkehr", 293, 343);
  AddControl(7065, "Button", " Übersicht ", kShown | BS_GROUPBOX, 7, 7, 279, 221);
  AddControl(7016, "Static", "", kShown | SS_BITMAP, 13, 16, 268, 208);
  AddControl(7123, "Button", " Elemente wählen ", kShown | BS_GROUPBOX, 7, 231, 149, 71);
  AddControl(7113, "Button", "", kPush, 13, 243, 16, 15);
  AddControl(7101, "Static", "Radius", kShown, 39, 243, 90, 15);
  AddControl(7104, "Static", "fehlt!", kShown | SS_CENTER, 133, 243, 21, 15);
  AddControl(7036, "Button", "", kPush, 13, 262, 16, 15);
  AddControl(7102, "Static", "linker Fahrbahnrand (LR)", kShown, 39, 262, 90, 15);
  AddControl(7105, "Static", "fehlt!", kShown | SS_CENTER, 133, 262, 21, 15);
  AddControl(7037, "Button", "", kPush, 13, 281, 16, 15);
  AddControl(7103, "Static", "rechter Fahrbahnrand (RR)", kShown, 39, 281, 90, 15);
  AddControl(7106, "Static", "fehlt!", kShown | SS_CENTER, 133, 281, 21, 15);
  AddControl(7124, "Button", " Ausrundung wählen ", kShown | BS_GROUPBOX, 162, 231, 124, 71);
  AddControl(7112, "Static", "Ausfahrt", kShown, 166, 243, 30, 12);
  AddControl(kExitEdit, "Edit", "", kEdit, 199, 244, 57, 12);
  AddControl(7117, "Button", "", kPush, 262, 243, 16, 15);
  AddControl(7118, "Button", "", kPush, 208, 262, 16, 15);
  AddControl(7119, "Button", "", kPush, 229, 262, 16, 15);
  AddControl(7111, "Static", "Einfahrt", kShown, 166, 281, 30, 12);
  AddControl(kEntryEdit, "Edit", "", kEdit, 199, 282, 57, 12);
  AddControl(7116, "Button", "", kPush, 262, 281, 16, 15);
  AddControl(7125, "Button", "Bogen mit Fahrbahnkante verknüpfen", kShown | BS_AUTOCHECKBOX | WS_TABSTOP, 7,
             305, 270, 11);
  AddControl(IDOK, "Button", "Anwenden", kShown | BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 322, 50, 14);
  AddControl(8, "Button", "Vorschau", kPush, 83, 322, 50, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kPush, 159, 322, 50, 14);
  AddControl(7122, "Button", "Hilfe", kPush, 235, 322, 50, 14);
}

double& DlgCircleCon::radiusOf(int id) { return id == kExitEdit ? state_.exitRadius : state_.entryRadius; }

std::string& DlgCircleCon::shownOf(int id) { return id == kExitEdit ? shownExit_ : shownEntry_; }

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
  if (acdbDisToF(text, -1, &value) == RTNORM && value > 0.0)
    radiusOf(id) = value;
  else
    msgBoxError(tx(key::MsgIncorrectUserInput));
  showRadius(id);
}

void DlgCircleCon::copyRadius(int from, int to) {
  CString text;
  GetDlgItemText(from, text);
  SetDlgItemText(to, text);
  radiusOf(to) = radiusOf(from);
  shownOf(to) = static_cast<const char*>(text);
}

void DlgCircleCon::keepPosition() { dialogPosition(*this, state_.dialog.x, state_.dialog.y); }

BOOL DlgCircleCon::OnInitDialog() {
  CDialog::OnInitDialog();
  setDialogIcon(*this);
  for (int i = 0; i < 7; ++i) buttons_[i].SubclassDlgItem(kIconButtons[i], this);
  loadButtonStrip(pictures_, kButtonStrip);
  setButtonPictures(*this, pictures_,
                    {{7113, kSelectObject},
                     {7036, kSelectObject},
                     {7037, kSelectObject},
                     {7117, kPickPoint},
                     {7116, kPickPoint},
                     {7118, kArrowDown},
                     {7119, kArrowUp}});
  showPicture(*this, 7016, kConnectionPicture);
  SetWindowText(tx(key::TiCircleConnection).c_str());
  const auto boxed = [](const char* k) { return " " + tx(k) + " "; };
  SetDlgItemText(7065, boxed(key::StcOverview).c_str());
  SetDlgItemText(7123, boxed(key::StcSelectElements).c_str());
  SetDlgItemText(7124, boxed(key::StcSelectGateway).c_str());
  SetDlgItemText(7101, tx(key::StcRadius).c_str());
  SetDlgItemText(7102, tx(key::StcLeftRoadEdge).c_str());
  SetDlgItemText(7103, tx(key::StcRightRoadEdge).c_str());
  SetDlgItemText(7112, tx(key::StcGatewayOut).c_str());
  SetDlgItemText(7111, tx(key::StcGatewayIn).c_str());
  SetDlgItemText(7125, tx(key::ChkConnectArchToReadEdge).c_str());
  SetDlgItemText(IDOK, tx(key::BtnApply).c_str());
  SetDlgItemText(8, tx(key::BtnPreview).c_str());
  SetDlgItemText(IDCANCEL, tx(key::BtnCancel).c_str());
  SetDlgItemText(7122, tx(key::BtnHelp).c_str());
  const auto status = [](bool chosen) { return tx(chosen ? key::StcAvailable : key::StcMissing); };
  SetDlgItemText(7104, status(circleChosen).c_str());
  SetDlgItemText(7105, status(leftChosen).c_str());
  SetDlgItemText(7106, status(rightChosen).c_str());
  const bool ready = circleChosen && (leftChosen || rightChosen);
  GetDlgItem(IDOK)->EnableWindow(ready);
  GetDlgItem(8)->EnableWindow(ready);
  showRadius(kExitEdit);
  showRadius(kEntryEdit);
  CheckDlgButton(7125, state_.tieArc ? BST_CHECKED : BST_UNCHECKED);
  SetWindowPos(nullptr, state_.dialog.x, state_.dialog.y, 0, 0, SWP_NOSIZE);
  return TRUE;
}

BOOL DlgCircleCon::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_KILLFOCUS) {
    if (id == kExitEdit || id == kEntryEdit) readRadius(id);
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  for (int button : kActionButtons)
    if (id == button) {
      keepPosition();
      EndDialog(id);
      return TRUE;
    }
  switch (id) {
    case 7118:
      copyRadius(kExitEdit, kEntryEdit);
      return TRUE;
    case 7119:
      copyRadius(kEntryEdit, kExitEdit);
      return TRUE;
    case 7125:
      state_.tieArc = IsDlgButtonChecked(7125) == BST_CHECKED;
      return TRUE;
    case 7122:
      cHelpFile::ShowTopic(trafficContext().ModuleTitle(), "Traffic", "kvz_para");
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

void runCircleConDialog(cTrafficDocCntx& context) {
  CircleConState& s = context.circleCon;
  context.sharedIds.assign(3, AcDbObjectId());
  moduleResources().SwitchToModule();
  DlgCircleCon dialog(s);
  moduleResources().SwitchBack();
  for (;;) {
    const INT_PTR result = runModuleDialog(dialog);
    if (result == -1 || result == IDCANCEL) break;
    if (result == IDOK) {
      constructCircleConnection(context);
      break;
    }
    switch (result) {
      case 8:
        constructCircleConnection(context);
        break;
      case 7113:
        dialog.circleChosen = pickConnectionElement(context, 1);
        break;
      case 7036:
        dialog.leftChosen = pickConnectionElement(context, 2);
        break;
      case 7037:
        dialog.rightChosen = pickConnectionElement(context, 3);
        break;
      case 7117:
        pickConnectionRadius(s.exitRadius, false);
        break;
      case 7116:
        pickConnectionRadius(s.entryRadius, true);
        break;
      default:
        break;
    }
  }
  context.sharedIds.clear();
}

}  // namespace trf
