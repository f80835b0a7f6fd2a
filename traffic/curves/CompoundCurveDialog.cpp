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
#include "traffic/ModuleResources.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/curves/CompoundCurve.h"

namespace trf {

namespace {

constexpr int kEditIds[6] = {7078, 7079, 7081, 7082, 7083, 7096};
constexpr int kPickIds[6] = {7068, 7069, 7080, 7010, 7097, 7091};

std::string fmt(const char* format, double value) { return ov::fw::formatText(format, value); }

}  // namespace

DlgElCurve::DlgElCurve(ElCurveState& state, CWnd* parent) : CDialog(IDD, parent), state_(state) {
  buildTemplate();
}

void DlgElCurve::buildTemplate() {
  SetTemplate("Korbbogen", 242, 385);
  AddControl(7065, "Button", " Übersicht", kShown | BS_GROUPBOX, 7, 7, 227, 174);
  AddControl(7037, "Static", "", kShown | SS_BITMAP, 12, 16, 216, 119);
  AddControl(7066, "Static", "Eingangsfahrbahnkante", kShown, 15, 144, 80, 11);
  AddControl(7068, "Button", "", kPush, 101, 140, 16, 15);
  AddControl(7070, "Static", "Element wählen", kShown, 123, 144, 50, 11);
  AddControl(7067, "Static", "Ausgangsfahrbahnbreite", kShown, 15, 161, 80, 11);
  AddControl(7069, "Button", "", kPush, 101, 157, 16, 15);
  AddControl(7071, "Static", "Element wählen", kShown, 123, 161, 50, 11);
  AddControl(7072, "Button", " Parameter", kShown | BS_GROUPBOX, 8, 184, 227, 71);
  AddControl(7073, "Button", "Kreisbogen", kShown | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 15, 197, 51,
             10);
  AddControl(7074, "Button", "2-teil. Korbbogen", kShown | BS_AUTORADIOBUTTON, 15, 209, 71, 10);
  AddControl(7075, "Button", "3-teil. Korbbogen", kShown | BS_AUTORADIOBUTTON, 15, 221, 71, 10);
  AddControl(7076, "Static", "Radius 1", kShown, 126, 198, 33, 12);
  AddControl(7078, "Edit", "", kEdit, 174, 197, 36, 13);
  AddControl(7080, "Button", "", kPush, 213, 196, 16, 15);
  AddControl(7077, "Static", "Radius 2", kShown, 126, 215, 33, 12);
  AddControl(7079, "Edit", "", kEdit, 174, 214, 36, 13);
  AddControl(7010, "Button", "", kPush, 213, 213, 16, 15);
  AddControl(7099, "Static", "Winkelverhältnis", kShown, 28, 237, 53, 8);
  AddControl(7081, "Edit", "", kEdit, 90, 234, 19, 13);
  AddControl(7041, "Static", " : ", kShown | SS_CENTER, 111, 237, 8, 8);
  AddControl(7082, "Edit", "", kEdit, 121, 234, 19, 13);
  AddControl(7042, "Static", " : ", kShown | SS_CENTER, 142, 237, 8, 8);
  AddControl(7083, "Edit", "", kEdit, 152, 234, 19, 13);
  AddControl(7084, "Button", "angrenzende Linien anbinden", kShown | BS_AUTOCHECKBOX | WS_TABSTOP, 15, 261,
             109, 10);
  AddControl(7085, "Button", "Bemassung", kShown | BS_GROUPBOX, 8, 274, 227, 61);
  AddControl(7086, "Button", "erstellen", kShown | BS_AUTOCHECKBOX | WS_TABSTOP, 15, 284, 43, 10);
  AddControl(7087, "Button", "als Gruppe bilden", kShown | BS_AUTOCHECKBOX | WS_TABSTOP, 26, 297, 71, 10);
  AddControl(7095, "Static", "Texthöhe", kShown, 127, 295, 43, 10);
  AddControl(7096, "Edit", "", kEdit, 173, 294, 36, 13);
  AddControl(7097, "Button", "", kPush, 213, 293, 16, 15);
  AddControl(7088, "Static", "Bemassung:", kShown, 26, 313, 41, 8);
  AddControl(7089, "Edit", "", kShown | ES_READONLY | WS_BORDER, 74, 312, 119, 14);
  AddControl(7090, "Button", "Button1", kShown | BS_OWNERDRAW, 198, 313, 10, 10);
  AddControl(7091, "Button", "", kPush, 213, 311, 16, 15);
  AddControl(7094, "Button", " Layer von Korbbogen", kShown | BS_GROUPBOX, 7, 337, 227, 24);
  AddControl(7092, "Button", "aktueller Layer", kShown | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 15, 347,
             63, 10);
  AddControl(7093, "Button", "von den Tangenten", kShown | BS_AUTORADIOBUTTON, 115, 347, 79, 10);
  AddControl(IDOK, "Button", "Anwenden", kShown | BS_DEFPUSHBUTTON | WS_TABSTOP, 8, 364, 41, 14);
  AddControl(8, "Button", "Vorschau", kPush, 54, 364, 41, 14);
  AddControl(6, "Button", "Details", kPush, 100, 364, 41, 14);
  AddControl(IDCANCEL, "Button", "Schließen", kPush, 147, 364, 41, 14);
  AddControl(7128, "Button", "Hilfe", kPush, 192, 364, 41, 14);
}

BOOL DlgElCurve::OnInitDialog() {
  CDialog::OnInitDialog();
  setDialogIcon(*this);
  for (int i = 0; i < 6; ++i) {
    edits_[i].SubclassDlgItem(kEditIds[i], this);
    pickButtons_[i].SubclassDlgItem(kPickIds[i], this);
  }
  loadButtonStrip(pictures_, kButtonStrip);
  setButtonPictures(*this, pictures_,
                    {{7068, kPickPoint},
                     {7069, kPickPoint},
                     {7080, kPickPoint},
                     {7010, kPickPoint},
                     {7091, kLayers},
                     {7097, kTextHeight}});
  SetWindowText(tx(key::TiEllipticalCurves).c_str());
  const auto boxed = [](const char* k) { return " " + tx(k) + " "; };
  SetDlgItemText(7065, boxed(key::StcOverview).c_str());
  SetDlgItemText(7066, tx(key::StcEdgeIn).c_str());
  SetDlgItemText(7067, tx(key::StcEdgeOut).c_str());
  SetDlgItemText(7070, tx(entryPicked ? key::StcAvailable : key::StcSelectElement).c_str());
  SetDlgItemText(7071, tx(exitPicked ? key::StcAvailable : key::StcSelectElement).c_str());
  SetDlgItemText(7072, boxed(key::StcParameter).c_str());
  SetDlgItemText(7073, tx(key::ChkArch1).c_str());
  SetDlgItemText(7074, tx(key::ChkArch2).c_str());
  SetDlgItemText(7075, tx(key::ChkArch3).c_str());
  SetDlgItemText(7076, tx(key::StcRadius1).c_str());
  SetDlgItemText(7077, tx(key::StcRadius2).c_str());
  SetDlgItemText(7099, tx(key::StcAngleRatio).c_str());
  SetDlgItemText(7084, tx(key::ChkTieEdges).c_str());
  SetDlgItemText(7085, boxed(key::StcDim).c_str());
  SetDlgItemText(7086, tx(key::ChkBuild).c_str());
  SetDlgItemText(7087, tx(key::ChkCreateAsGroup).c_str());
  SetDlgItemText(7095, tx(key::StcTextHeight).c_str());
  SetDlgItemText(7088, tx(key::StcDimLayer).c_str());
  SetDlgItemText(7094, boxed(key::StcEllipticalCurveLayer).c_str());
  SetDlgItemText(7092, tx(key::ChkCurrentLayer).c_str());
  SetDlgItemText(7093, tx(key::ChkFromTangents).c_str());
  SetDlgItemText(IDOK, tx(key::BtnApply).c_str());
  SetDlgItemText(7059, tx(key::BtnSelectAllAxes).c_str());
  const bool both = entryPicked && exitPicked;
  GetDlgItem(IDOK)->EnableWindow(both);
  GetDlgItem(8)->EnableWindow(both);
  layoutDetails();
  SetDlgItemText(IDCANCEL, tx(key::BtnClose).c_str());
  SetDlgItemText(7128, tx(key::BtnHelp).c_str());
  state_.dimLayer.ShowName(this, 7089);
  onKind(state_.kind == 2 || state_.kind == 3 ? state_.kind : 1);
  showTextHeight();
  CheckDlgButton(7086, state_.dim ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(7087, state_.group ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(7084, state_.tieEdges ? BST_CHECKED : BST_UNCHECKED);
  CheckRadioButton(7092, 7093, state_.currentLayer ? 7092 : 7093);
  SetWindowPos(nullptr, state_.dialog.x, state_.dialog.y, 0, 0, SWP_NOSIZE);
  return TRUE;
}

void DlgElCurve::showTextHeight() {
  char buffer[256] = {};
  acdbRToS(state_.textHeight, -1, -1, buffer);
  shownTextHeight_ = buffer;
  SetDlgItemText(7096, buffer);
}

void DlgElCurve::onKind(int kind) {
  state_.kind = kind;
  showPicture(*this, 7037,
              kind == 2   ? kTwoCentrePicture
              : kind == 3 ? kThreeCentrePicture
                          : kCircularArcPicture);
  CheckRadioButton(7073, 7075, 7072 + kind);
  const auto enable = [this](int id, bool on) { GetDlgItem(id)->EnableWindow(on); };
  enable(7099, kind != 1);
  enable(7041, kind != 1);
  enable(7042, kind == 3);
  enable(7081, kind != 1);
  enable(7082, kind == 2);
  enable(7083, kind == 3);
  enable(7077, kind == 2);
  enable(7079, kind == 2);
  enable(7010, kind == 2);
  SetDlgItemText(7078, fmt("%.3f", state_.radius1).c_str());
  SetDlgItemText(7079, kind == 2 ? fmt("%.3f", state_.radius2).c_str() : "");
  SetDlgItemText(7081, kind == 1 ? "" : fmt("%.1f", kind == 2 ? state_.ratio2_1 : state_.ratio3_1).c_str());
  SetDlgItemText(7082, kind == 1 ? "" : kind == 2 ? fmt("%.1f", state_.ratio2_2).c_str() : "1.0");
  SetDlgItemText(7083, kind == 3 ? fmt("%.1f", state_.ratio3_3).c_str() : "");
}

void DlgElCurve::layoutDetails() {
  SetDlgItemText(6, (tx(key::BtnDetails) + (detailsShown ? "<<" : ">>")).c_str());
  for (int id : {7084, 7085, 7086}) GetDlgItem(id)->ShowWindow(detailsShown ? SW_SHOW : SW_HIDE);
  layoutButtonRow(*this, detailsShown ? 7094 : 7084, detailsShown);
}

void DlgElCurve::keepPosition() { dialogPosition(*this, state_.dialog.x, state_.dialog.y); }

bool DlgElCurve::ParsePositive(double& value, const char* text, double fallback, double scale) {
  double number = 0.0;
  if (!ov::fw::readDecimals(text, static_cast<int>(std::lround(std::log10(scale))), number) ||
      !(number > 0.0)) {
    value = fallback;
    return false;
  }
  value = number;
  return true;
}

void DlgElCurve::checkField(int id) {
  CString text;
  GetDlgItemText(id, text);
  const char* typed = text;
  double* target = nullptr;
  double scale = 100.0;
  const char* format = "%.3f";
  switch (id) {
    case 7078:
      target = &state_.radius1;
      break;
    case 7079:
      target = &state_.radius2;
      break;
    case 7081:
      target = state_.kind == 2 ? &state_.ratio2_1 : &state_.ratio3_1;
      scale = 10.0;
      format = "%.1f";
      break;
    case 7082:
      target = &state_.ratio2_2;
      scale = 10.0;
      format = "%.1f";
      break;
    case 7083:
      target = &state_.ratio3_3;
      scale = 10.0;
      format = "%.1f";
      break;
    case 7096: {
      // Shown in the drawing's units, so read back in them; an unedited
      // field keeps the exact value.
      if (shownTextHeight_ == typed) return;
      double value = 0.0;
      if (acdbDisToF(typed, -1, &value) == RTNORM && value > 0.0) {
        ParsePositive(state_.textHeight, ov::fw::formatText("%.10f", value).c_str(), state_.textHeight, 1e7);
      } else {
        msgBoxError(tx(key::MsgIncorrectUserInput));
      }
      showTextHeight();
      return;
    }
    default:
      return;
  }
  if (!GetDlgItem(id)->IsWindowEnabled()) return;
  if (!ParsePositive(*target, typed, *target, scale)) msgBoxError(tx(key::MsgIncorrectUserInput));
  SetDlgItemText(id, fmt(format, *target).c_str());
}

BOOL DlgElCurve::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_KILLFOCUS) {
    checkField(id);
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case 7073:
    case 7074:
    case 7075:
      onKind(id - 7072);
      return TRUE;
    case 6:
      detailsShown = !detailsShown;
      layoutDetails();
      return TRUE;
    case 7092:
      state_.currentLayer = true;
      return TRUE;
    case 7093:
      state_.currentLayer = false;
      return TRUE;
    case 7087:
      state_.group = IsDlgButtonChecked(7087) == BST_CHECKED;
      return TRUE;
    case 7086:
      state_.dim = IsDlgButtonChecked(7086) == BST_CHECKED;
      return TRUE;
    case 7084:
      state_.tieEdges = IsDlgButtonChecked(7084) == BST_CHECKED;
      return TRUE;
    case IDOK:
      keepPosition();
      EndDialog(IDOK);
      return TRUE;
    case 8:
      keepPosition();
      EndDialog(8);
      return TRUE;
    case IDCANCEL:
      keepPosition();
      EndDialog(IDCANCEL);
      return TRUE;
    case 7097:
    case 7091:
    case 7068:
    case 7069:
    case 7080:
    case 7010:
      keepPosition();
      EndDialog(id);
      return TRUE;
    case 7090:
      keepPosition();
      EndDialog(7091);
      return TRUE;
    case 7128:
      cHelpFile::ShowTopic(trafficContext().ModuleTitle(), "Traffic", "korb_para");
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void DlgElCurve::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  if (controlId == 7090) {
    drawSwatch(item, state_.dimLayer.DisplayColor());
    return;
  }
  CDialog::OnDrawItem(controlId, item);
}

BOOL DlgElCurve::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* notify = reinterpret_cast<const EditKeyNotify*>(lParam);
  if (notify && notify->header.code == kEditKeyNotification) {
    if (notify->virtualKey == 13) GotoDlgCtrl(GetDlgItem(IDOK));
    if (notify->virtualKey == 27) GotoDlgCtrl(GetDlgItem(IDCANCEL));
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

}  // namespace trf

namespace trf {

void runElCurveDialog(cTrafficDocCntx& context) {
  ElCurveState& s = context.elCurve;
  context.sharedIds.assign(2, AcDbObjectId());
  cModuleRes& resources = moduleResources();
  resources.SwitchToModule();
  DlgElCurve dialog(s, CWnd::FromHandle(GetMainWindow()));
  resources.SwitchBack();
  for (;;) {
    const INT_PTR result = runModuleDialog(dialog);
    if (result == -1 || result == IDCANCEL) break;
    if (result == IDOK || result == 8) {
      if (constructCompoundCurve(context)) break;
      continue;
    }
    switch (result) {
      case 7068:
        dialog.entryPicked = pickElCurveEdge(context, true);
        break;
      case 7069:
        dialog.exitPicked = pickElCurveEdge(context, false);
        break;
      case 7080:
        pickElCurveRadius(s.radius1, 1);
        break;
      case 7010:
        pickElCurveRadius(s.radius2, 2);
        break;
      case 7091: {
        std::string name;
        chooseLayerName(s.dimLayer, name);
        break;
      }
      case 7097:
        pickElCurveTextHeight(s.textHeight, s.dimLayer.DisplayColor());
        break;
      default:
        break;
    }
  }
  context.sharedIds.clear();
}

}  // namespace trf
