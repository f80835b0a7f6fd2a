#include "spotheights/dialogs/PaletteDlg.h"

#include "platform/mfc/Button.h"
#include "platform/mfc/ControlMessages.h"
#include "spotheights/model/DocData.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

namespace {

constexpr DWORD kTabStop = WS_VISIBLE | WS_TABSTOP;

}  // namespace

CPaletteDlg::CPaletteDlg(CWnd* parent) : CDialog(kTemplateId, parent), create_(*this) {
  SetTemplate(moduleText("DIALOG", "Title", "3Dfall").c_str(), 318, 280);
  create_.addControls();
  AddControl(IDOK, "Button", moduleText("DIALOG", "OK", "OK").c_str(), kTabStop | BS_DEFPUSHBUTTON, 150, 258,
             50, 14);
  AddControl(IDCANCEL, "Button", moduleText("DIALOG", "Cancel", "Cancel").c_str(), kTabStop, 205, 258, 50,
             14);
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
      case CPageCreate::kPickPoints:
        create_.onPickPoints();
        return TRUE;
      case CPageCreate::kPerpOsnap:
      case CPageCreate::kPointOsnap:
      case CPageCreate::kConnectionOsnap:
        create_.onSnapClicked(id);
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}
