/*
 * Builds the create page from a template made in code and starts a pick run from it. The shared
 * state is g_settings: opening the page fills the boxes from it, the pick button writes the option
 * boxes and the start number back, and runPickPoints then does the run. A snap box works at once,
 * storing its flag and switching its osnap, while the option boxes are read when a run starts.
 * After a run the page reads the settings again, since they may have changed meanwhile, and hands
 * the start number to the current drawing's data.
 */
#include "spotheights/dialogs/PageCreate.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/mfc/Button.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/MessageBox.h"
#include "platform/win/MessageBox.h"
#include "spotheights/dialogs/ControlStyles.h"
#include "spotheights/dialogs/NumberField.h"
#include "spotheights/model/AnnotationSelection.h"
#include "spotheights/model/DocData.h"
#include "spotheights/model/Osnaps.h"
#include "spotheights/model/PickRun.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

namespace {

bool checked(const CDialog& dialog, int id) { return dialog.IsDlgButtonChecked(id) == BST_CHECKED; }

// Settings flags are integers. A nonzero value is reduced to 1 because CheckDlgButton takes 2 as
// the grey, undecided state.
void check(CDialog& dialog, int id, std::int32_t flag) { dialog.CheckDlgButton(id, flag != 0 ? 1 : 0); }

}  // namespace

IMPLEMENT_DYNAMIC(CPageCreate, CPropertyPage)

CPageCreate::CPageCreate() : CPropertyPage(kTemplateId) {
  // The two check boxes 9 units wide keep an empty caption, since the labels beside them carry the
  // text; OnInitDialog sets the captions of the labels, groups and buttons.
  SetTemplate("", 318, 258);
  AddControl(kSettingsGroup, "Button", "Settings:", WS_VISIBLE | BS_GROUPBOX, 8, 15, 304, 95);
  AddControl(kDrawInOneDirectionLabel, "Static", "", WS_VISIBLE | SS_LEFT, 16, 32, 115, 8);
  AddControl(kDrawInOneDirection, "Button", "", kCheckBox, 136, 33, 9, 8);
  AddControl(kConnectWithLinesLabel, "Static", "", WS_VISIBLE | SS_LEFT, 15, 48, 115, 8);
  AddControl(kConnectWithLines, "Button", "", kCheckBox, 136, 49, 9, 8);
  AddControl(kStartNumberLabel, "Static", "", WS_VISIBLE | SS_LEFT, 15, 79, 108, 8);
  AddControl(kStartNumber, "Edit", "", kTabStop | WS_BORDER | ES_AUTOHSCROLL, 126, 75, 31, 14);
  AddControl(kSnapGroup, "Button", "", WS_VISIBLE | BS_GROUPBOX, 8, 121, 304, 66);
  AddControl(kPerpOsnap, "Button", "", kCheckBox, 18, 138, 230, 10);
  AddControl(kPointOsnap, "Button", "", kCheckBox, 18, 150, 230, 10);
  AddControl(kConnectionOsnap, "Button", "", kCheckBox, 18, 162, 230, 10);
  AddControl(kSelectPointsGroup, "Button", "Select points:", WS_VISIBLE | BS_GROUPBOX, 7, 199, 304, 46);
  AddControl(kPickPoints, "Button", "", kTabStop | BS_PUSHBUTTON, 13, 215, 80, 14);
  AddControl(kPointsInserted, "Static", "", WS_VISIBLE | SS_LEFT, 109, 217, 88, 8);
  AddControl(kOpenInputDialog, "Button", "", kCheckBox, 219, 217, 80, 10);
}

void CPageCreate::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kStartNumber, m_startNumber);
}

BOOL CPageCreate::OnInitDialog() {
  // The base call runs DoDataExchange, which ties m_startNumber to its edit window; setup below
  // needs that window.
  if (!CPropertyPage::OnInitDialog()) return FALSE;
  CDialog& d = *this;
  d.SetDlgItemText(kSelectPointsGroup, moduleText("CREATE", "SelectPoints", "Select points:").c_str());
  d.SetDlgItemText(kPickPoints, moduleText("CREATE", "PickPoints", "Pick point(s) in drawing").c_str());
  d.SetDlgItemText(kOpenInputDialog, moduleText("CREATE", "OpenInputDialog", "Open input-dialog").c_str());
  d.SetDlgItemText(kSettingsGroup, moduleText("CREATE", "Settings", "Settings:").c_str());
  d.SetDlgItemText(kDrawInOneDirectionLabel,
                   moduleText("CREATE", "DrawPointsInOneDir", "Draw points in one direction").c_str());
  d.SetDlgItemText(kConnectWithLinesLabel,
                   moduleText("CREATE", "ConnectPointsWithLines", "Connect points with lines").c_str());
  d.SetDlgItemText(kSnapGroup, moduleText("CREATE", "3DfallOsnap", "3Dfall Osnap:").c_str());
  d.SetDlgItemText(kStartNumberLabel, moduleText("CREATE", "StartingNumber", "Starting number ").c_str());
  d.SetDlgItemText(
      kPerpOsnap,
      moduleText("SETUP_PAGE", "PerpOsnap", "Activate perpendicular on projection osnap").c_str());
  d.SetDlgItemText(kPointOsnap, moduleText("SETUP_PAGE", "PointOsnap", "Activate point osnap").c_str());
  d.SetDlgItemText(kConnectionOsnap,
                   moduleText("SETUP_PAGE", "ConnectionOsnap", "Activate connection osnap").c_str());
  // The counter starts at 0 and later shows the count of the latest run, not a running total.
  d.SetDlgItemText(kPointsInserted,
                   ("0 " + moduleText("CREATE", "PointsInserted", "points inserted")).c_str());
  check(d, kDrawInOneDirection, g_settings.DrawPointsInOneDirection);
  check(d, kConnectWithLines, g_settings.ConnectPointsWithLines);
  check(d, kOpenInputDialog, g_settings.OpenInputDialog);
  // The drawing's start number, not the settings file's: the number belongs to the drawing.
  const std::uint32_t start =
      g_currentDocData ? static_cast<std::uint32_t>(g_currentDocData->startPointNumber) : 0;
  m_startNumber.setup(static_cast<double>(start), 0, false);
  showSnapBoxes();
  return TRUE;
}

BOOL CPageCreate::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case kPickPoints:
        OnPickPoints();
        return TRUE;
      case kPerpOsnap:
      case kPointOsnap:
      case kConnectionOsnap:
        onSnapClicked(id);
        return TRUE;
      default:
        break;
    }
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CPageCreate::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A nonzero wParam of WM_SHOWWINDOW means the page is being shown; hiding it needs no refresh.
  const LRESULT result = CPropertyPage::WindowProc(message, wParam, lParam);
  // A run on another page or the driver's keywords may have switched the snaps.
  if (message == WM_SHOWWINDOW && wParam) showSnapBoxes();
  return result;
}

// Brings the three boxes in line with the settings. Setting a check from code sends no BN_CLICKED,
// so onSnapClicked does not run and no osnap is switched here.
void CPageCreate::showSnapBoxes() {
  check(*this, kPerpOsnap, g_settings.PerpendicularOnProjection);
  check(*this, kPointOsnap, g_settings.Point);
  check(*this, kConnectionOsnap, g_settings.Connection);
}

int CPageCreate::pickPoints() { return runPickPoints(this); }

// The option boxes go into the settings first, then the number must be in range, then the name
// must be unique, and only then does the run start. A stop at either check leaves the drawing's
// own start number as it was, although the option boxes are already stored.
void CPageCreate::OnPickPoints() {
  CDialog& d = *this;
  g_settings.DrawPointsInOneDirection = checked(d, kDrawInOneDirection) ? 1 : 0;
  g_settings.ConnectPointsWithLines = checked(d, kConnectWithLines) ? 1 : 0;
  g_settings.OpenInputDialog = checked(d, kOpenInputDialog) ? 1 : 0;
  // A number past the largest would run the names past the 32-bit numbers
  // the drawing keeps, and one the next session could not read back: the
  // field is refused and the run does not start.
  std::uint32_t number = 0;
  if (!readCountField(*d.GetDlgItem(kStartNumber), 0, kLargestStartNumber, number)) return;
  g_settings.StartingNumber = number;
  char name[256];
  // The name to test is prefix, number and suffix in a row: P, 12 and a give P12a. A name over 255
  // bytes is cut to fit the buffer.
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
  // The setting is read again instead of the local number, so a number moved on by the run is
  // kept: a start of 5 that stands at 8 afterwards is stored as 8. Without current drawing data
  // only the field is updated.
  if (g_currentDocData)
    g_currentDocData->startPointNumber = static_cast<std::int32_t>(g_settings.StartingNumber);
  m_startNumber.setValue(static_cast<double>(g_settings.StartingNumber));
  char counter[256];
  std::snprintf(counter, sizeof counter, "%d %s", inserted,
                moduleText("CREATE", "PointsInserted", "points inserted").c_str());
  d.SetDlgItemText(kPointsInserted, counter);
  check(d, kDrawInOneDirection, g_settings.DrawPointsInOneDirection);
  showSnapBoxes();
}

// The state of the box decides, and the flag is written along with the switch of the osnap, so a
// later showSnapBoxes shows what was clicked.
void CPageCreate::onSnapClicked(int id) {
  const bool on = checked(*this, id);
  switch (id) {
    case kPerpOsnap:
      g_settings.PerpendicularOnProjection = on ? 1 : 0;
      on ? activatePerpOsnap() : deactivatePerpOsnap();
      break;
    case kPointOsnap:
      g_settings.Point = on ? 1 : 0;
      on ? activatePointOsnap() : deactivatePointOsnap();
      break;
    case kConnectionOsnap:
      g_settings.Connection = on ? 1 : 0;
      on ? activateConnectionOsnap() : deactivateConnectionOsnap();
      break;
    default:
      break;
  }
}
