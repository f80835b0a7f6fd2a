#include "spotheights/dialogs/PaletteDlg.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/mfc/Button.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/MessageBox.h"
#include "platform/win/MessageBox.h"
#include "spotheights/model/AnnotationSelection.h"
#include "spotheights/model/DocData.h"
#include "spotheights/model/Osnaps.h"
#include "spotheights/model/PickRun.h"
#include "spotheights/model/SlopeApp.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

namespace {

constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kCheck = kTab | BS_AUTOCHECKBOX;

bool checked(const CDialog& dialog, int id) { return dialog.IsDlgButtonChecked(id) == BST_CHECKED; }

void check(CDialog& dialog, int id, std::int32_t flag) { dialog.CheckDlgButton(id, flag != 0 ? 1 : 0); }

std::string text(const char* section, const char* key, const char* def) {
  return moduleText(section, key, def);
}

void runMainDialog() {
  auto* palette = new CPaletteDlg(nullptr);
  palette->DoModal();
  delete palette;
}

void runInputDialog(PickRunState& run, CSlopePoint* firstCopy) {
  cDlgCreate dialog(&run, nullptr);
  dialog.m_points.push_back(firstCopy);
  dialog.DoModal();
}

}  // namespace

void CPageCreate::initControls() {
  CDialog& d = host_;
  d.SetDlgItemText(1008, text("CREATE", "SelectPoints", "Select points:").c_str());
  d.SetDlgItemText(CPaletteDlg::kPickPoints,
                   text("CREATE", "PickPoints", "Pick point(s) in drawing").c_str());
  d.SetDlgItemText(CPaletteDlg::kOpenInputDialog,
                   text("CREATE", "OpenInputDialog", "Open input-dialog").c_str());
  d.SetDlgItemText(3279, text("CREATE", "Settings", "Settings:").c_str());
  d.SetDlgItemText(1012, text("CREATE", "DrawPointsInOneDir", "Draw points in one direction").c_str());
  d.SetDlgItemText(1014, text("CREATE", "ConnectPointsWithLines", "Connect points with lines").c_str());
  d.SetDlgItemText(3350, text("CREATE", "3DfallOsnap", "3Dfall Osnap:").c_str());
  d.SetDlgItemText(1016, text("CREATE", "StartingNumber", "Starting number ").c_str());
  d.SetDlgItemText(CPaletteDlg::kPerpOsnap,
                   text("SETUP_PAGE", "PerpOsnap", "Activate perpendicular on projection osnap").c_str());
  d.SetDlgItemText(CPaletteDlg::kPointOsnap,
                   text("SETUP_PAGE", "PointOsnap", "Activate point osnap").c_str());
  d.SetDlgItemText(CPaletteDlg::kConnectionOsnap,
                   text("SETUP_PAGE", "ConnectionOsnap", "Activate connection osnap").c_str());
  d.SetDlgItemText(CPaletteDlg::kPointsInserted,
                   ("0 " + text("CREATE", "PointsInserted", "points inserted")).c_str());
  check(d, CPaletteDlg::kDrawInOneDirection, g_settings.DrawPointsInOneDirection);
  check(d, CPaletteDlg::kConnectWithLines, g_settings.ConnectPointsWithLines);
  check(d, CPaletteDlg::kOpenInputDialog, g_settings.OpenInputDialog);
  const std::uint32_t start =
      g_currentDocData ? static_cast<std::uint32_t>(g_currentDocData->startPointNumber) : 0;
  d.SetDlgItemText(CPaletteDlg::kStartNumber, std::to_string(start).c_str());
  showSnapBoxes();
}

void CPageCreate::showSnapBoxes() {
  check(host_, CPaletteDlg::kPerpOsnap, g_settings.PerpendicularOnProjection);
  check(host_, CPaletteDlg::kPointOsnap, g_settings.Point);
  check(host_, CPaletteDlg::kConnectionOsnap, g_settings.Connection);
}

int CPageCreate::pickPoints() { return runPickPoints(this); }

void CPageCreate::onPickPoints() {
  CDialog& d = host_;
  g_settings.DrawPointsInOneDirection = checked(d, CPaletteDlg::kDrawInOneDirection) ? 1 : 0;
  g_settings.ConnectPointsWithLines = checked(d, CPaletteDlg::kConnectWithLines) ? 1 : 0;
  g_settings.OpenInputDialog = checked(d, CPaletteDlg::kOpenInputDialog) ? 1 : 0;
  CString typed;
  d.GetDlgItemText(CPaletteDlg::kStartNumber, typed);
  g_settings.StartingNumber = static_cast<std::uint32_t>(std::atoi(typed.GetString()));
  char name[256];
  std::snprintf(name, sizeof name, "%s%d%s", g_settings.NamePrefix.c_str(),
                static_cast<int>(g_settings.StartingNumber), g_settings.NameSuffix.c_str());
  if (!isPointNameUnique(name)) {
    std::string message;
    errText(message, kErrNotUniqueName);
    ::MessageBox(d.GetSafeHwnd(), message.c_str(), "OV\xC2\xB7HORTAVO", MB_OK);
    showSnapBoxes();
    return;
  }
  const int inserted = pickPoints();
  if (g_currentDocData)
    g_currentDocData->startPointNumber = static_cast<std::int32_t>(g_settings.StartingNumber);
  d.SetDlgItemText(CPaletteDlg::kStartNumber, std::to_string(g_settings.StartingNumber).c_str());
  char counter[256];
  std::snprintf(counter, sizeof counter, "%d %s", inserted,
                text("CREATE", "PointsInserted", "points inserted").c_str());
  d.SetDlgItemText(CPaletteDlg::kPointsInserted, counter);
  check(d, CPaletteDlg::kDrawInOneDirection, g_settings.DrawPointsInOneDirection);
  showSnapBoxes();
}

void CPageCreate::onSnapClicked(int id) {
  const bool on = checked(host_, id);
  switch (id) {
    case CPaletteDlg::kPerpOsnap:
      g_settings.PerpendicularOnProjection = on ? 1 : 0;
      on ? activatePerpOsnap() : deactivatePerpOsnap();
      break;
    case CPaletteDlg::kPointOsnap:
      g_settings.Point = on ? 1 : 0;
      on ? activatePointOsnap() : deactivatePointOsnap();
      break;
    case CPaletteDlg::kConnectionOsnap:
      g_settings.Connection = on ? 1 : 0;
      on ? activateConnectionOsnap() : deactivateConnectionOsnap();
      break;
    default:
      break;
  }
}

CPaletteDlg::CPaletteDlg(CWnd* parent) : CDialog(kTemplateId, parent), create_(*this) {
  SetTemplate(moduleText("DIALOG", "Title", "3Dfall").c_str(), 318, 280);
  AddControl(3279, "Button", "Settings:", WS_VISIBLE | BS_GROUPBOX, 8, 15, 304, 95);
  AddControl(1012, "Static", "", WS_VISIBLE | SS_LEFT, 16, 32, 115, 8);
  AddControl(kDrawInOneDirection, "Button", "", kCheck, 136, 33, 9, 8);
  AddControl(1014, "Static", "", WS_VISIBLE | SS_LEFT, 15, 48, 115, 8);
  AddControl(kConnectWithLines, "Button", "", kCheck, 136, 49, 9, 8);
  AddControl(1016, "Static", "", WS_VISIBLE | SS_LEFT, 15, 79, 108, 8);
  AddControl(kStartNumber, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 126, 75, 31, 14);
  AddControl(3350, "Button", "", WS_VISIBLE | BS_GROUPBOX, 8, 121, 304, 66);
  AddControl(kPerpOsnap, "Button", "", kCheck, 18, 138, 230, 10);
  AddControl(kPointOsnap, "Button", "", kCheck, 18, 150, 230, 10);
  AddControl(kConnectionOsnap, "Button", "", kCheck, 18, 162, 230, 10);
  AddControl(1008, "Button", "Select points:", WS_VISIBLE | BS_GROUPBOX, 7, 199, 304, 46);
  AddControl(kPickPoints, "Button", "", kTab | BS_PUSHBUTTON, 13, 215, 80, 14);
  AddControl(kPointsInserted, "Static", "", WS_VISIBLE | SS_LEFT, 109, 217, 88, 8);
  AddControl(kOpenInputDialog, "Button", "", kCheck, 219, 217, 80, 10);
  AddControl(IDOK, "Button", moduleText("DIALOG", "OK", "OK").c_str(), kTab | BS_DEFPUSHBUTTON, 150, 258, 50,
             14);
  AddControl(IDCANCEL, "Button", moduleText("DIALOG", "Cancel", "Cancel").c_str(), kTab, 205, 258, 50, 14);
}

CPaletteDlg::~CPaletteDlg() {
  g_settings.setPalette(nullptr);
  if (g_currentDocData) g_currentDocData->model.writeModelXData();
}

BOOL CPaletteDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  g_settings.setPalette(this);
  create_.initControls();
  return TRUE;
}

BOOL CPaletteDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case kPickPoints:
        create_.onPickPoints();
        return TRUE;
      case kPerpOsnap:
      case kPointOsnap:
      case kConnectionOsnap:
        create_.onSnapClicked(id);
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

cDlgCreate::cDlgCreate(PickRunState* run, CWnd* parent) : CDialog(kTemplateId, parent), run_(run) {
  SetTemplate(moduleText("EDIT_VALUES", "Title", "Input values").c_str(), 200, 60);
  AddControl(IDOK, "Button", moduleText("INPUT_VALUES", "OK", "OK").c_str(), kTab | BS_DEFPUSHBUTTON, 40, 35,
             50, 14);
  AddControl(IDCANCEL, "Button", moduleText("INPUT_VALUES", "Cancel", "Cancel").c_str(), kTab, 110, 35, 50,
             14);
}

cDlgCreate::~cDlgCreate() {
  for (CSlopePoint* point : m_points) delete point;
}

void installSlopeDialogs() {
  setMainDialogRunner(runMainDialog);
  setInputDialogRunner(runInputDialog);
}
