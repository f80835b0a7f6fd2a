#include "spotheights/dialogs/PageCreate.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/mfc/Button.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/MessageBox.h"
#include "platform/win/MessageBox.h"
#include "spotheights/model/AnnotationSelection.h"
#include "spotheights/model/DocData.h"
#include "spotheights/model/Osnaps.h"
#include "spotheights/model/PickRun.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

namespace {

constexpr DWORD kTabStop = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kCheckBox = kTabStop | BS_AUTOCHECKBOX;

bool checked(const CDialog& dialog, int id) { return dialog.IsDlgButtonChecked(id) == BST_CHECKED; }

void check(CDialog& dialog, int id, std::int32_t flag) { dialog.CheckDlgButton(id, flag != 0 ? 1 : 0); }

std::string text(const char* section, const char* key, const char* def) {
  return moduleText(section, key, def);
}

}  // namespace

void CPageCreate::addControls() {
  CDialog& d = host_;
  d.AddControl(kSettingsGroup, "Button", "Settings:", WS_VISIBLE | BS_GROUPBOX, 8, 15, 304, 95);
  d.AddControl(kDrawInOneDirectionLabel, "Static", "", WS_VISIBLE | SS_LEFT, 16, 32, 115, 8);
  d.AddControl(kDrawInOneDirection, "Button", "", kCheckBox, 136, 33, 9, 8);
  d.AddControl(kConnectWithLinesLabel, "Static", "", WS_VISIBLE | SS_LEFT, 15, 48, 115, 8);
  d.AddControl(kConnectWithLines, "Button", "", kCheckBox, 136, 49, 9, 8);
  d.AddControl(kStartNumberLabel, "Static", "", WS_VISIBLE | SS_LEFT, 15, 79, 108, 8);
  d.AddControl(kStartNumber, "Edit", "", kTabStop | WS_BORDER | ES_AUTOHSCROLL, 126, 75, 31, 14);
  d.AddControl(kSnapGroup, "Button", "", WS_VISIBLE | BS_GROUPBOX, 8, 121, 304, 66);
  d.AddControl(kPerpOsnap, "Button", "", kCheckBox, 18, 138, 230, 10);
  d.AddControl(kPointOsnap, "Button", "", kCheckBox, 18, 150, 230, 10);
  d.AddControl(kConnectionOsnap, "Button", "", kCheckBox, 18, 162, 230, 10);
  d.AddControl(kSelectPointsGroup, "Button", "Select points:", WS_VISIBLE | BS_GROUPBOX, 7, 199, 304, 46);
  d.AddControl(kPickPoints, "Button", "", kTabStop | BS_PUSHBUTTON, 13, 215, 80, 14);
  d.AddControl(kPointsInserted, "Static", "", WS_VISIBLE | SS_LEFT, 109, 217, 88, 8);
  d.AddControl(kOpenInputDialog, "Button", "", kCheckBox, 219, 217, 80, 10);
}

void CPageCreate::initControls() {
  CDialog& d = host_;
  d.SetDlgItemText(kSelectPointsGroup, text("CREATE", "SelectPoints", "Select points:").c_str());
  d.SetDlgItemText(kPickPoints, text("CREATE", "PickPoints", "Pick point(s) in drawing").c_str());
  d.SetDlgItemText(kOpenInputDialog, text("CREATE", "OpenInputDialog", "Open input-dialog").c_str());
  d.SetDlgItemText(kSettingsGroup, text("CREATE", "Settings", "Settings:").c_str());
  d.SetDlgItemText(kDrawInOneDirectionLabel,
                   text("CREATE", "DrawPointsInOneDir", "Draw points in one direction").c_str());
  d.SetDlgItemText(kConnectWithLinesLabel,
                   text("CREATE", "ConnectPointsWithLines", "Connect points with lines").c_str());
  d.SetDlgItemText(kSnapGroup, text("CREATE", "3DfallOsnap", "3Dfall Osnap:").c_str());
  d.SetDlgItemText(kStartNumberLabel, text("CREATE", "StartingNumber", "Starting number ").c_str());
  d.SetDlgItemText(kPerpOsnap,
                   text("SETUP_PAGE", "PerpOsnap", "Activate perpendicular on projection osnap").c_str());
  d.SetDlgItemText(kPointOsnap, text("SETUP_PAGE", "PointOsnap", "Activate point osnap").c_str());
  d.SetDlgItemText(kConnectionOsnap,
                   text("SETUP_PAGE", "ConnectionOsnap", "Activate connection osnap").c_str());
  d.SetDlgItemText(kPointsInserted, ("0 " + text("CREATE", "PointsInserted", "points inserted")).c_str());
  check(d, kDrawInOneDirection, g_settings.DrawPointsInOneDirection);
  check(d, kConnectWithLines, g_settings.ConnectPointsWithLines);
  check(d, kOpenInputDialog, g_settings.OpenInputDialog);
  const std::uint32_t start =
      g_currentDocData ? static_cast<std::uint32_t>(g_currentDocData->startPointNumber) : 0;
  if (!m_startNumber.GetSafeHwnd()) m_startNumber.SubclassDlgItem(kStartNumber, &d);
  m_startNumber.setup(static_cast<double>(start), 0, false);
  showSnapBoxes();
}

void CPageCreate::showSnapBoxes() {
  check(host_, kPerpOsnap, g_settings.PerpendicularOnProjection);
  check(host_, kPointOsnap, g_settings.Point);
  check(host_, kConnectionOsnap, g_settings.Connection);
}

int CPageCreate::pickPoints() { return runPickPoints(this); }

void CPageCreate::onPickPoints() {
  CDialog& d = host_;
  g_settings.DrawPointsInOneDirection = checked(d, kDrawInOneDirection) ? 1 : 0;
  g_settings.ConnectPointsWithLines = checked(d, kConnectWithLines) ? 1 : 0;
  g_settings.OpenInputDialog = checked(d, kOpenInputDialog) ? 1 : 0;
  CString typed;
  d.GetDlgItemText(kStartNumber, typed);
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
  m_startNumber.setValue(static_cast<double>(g_settings.StartingNumber));
  char counter[256];
  std::snprintf(counter, sizeof counter, "%d %s", inserted,
                text("CREATE", "PointsInserted", "points inserted").c_str());
  d.SetDlgItemText(kPointsInserted, counter);
  check(d, kDrawInOneDirection, g_settings.DrawPointsInOneDirection);
  showSnapBoxes();
}

void CPageCreate::onSnapClicked(int id) {
  const bool on = checked(host_, id);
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
