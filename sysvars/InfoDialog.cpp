/*
 * Shows a small box with four centred lines of text and widens it when the texts need more room
 * than the template gives. The constructor stores the texts and describes the controls;
 * OnInitDialog measures the texts once the windows exist, moves the button and the fields, and
 * fills them last.
 */
#include "sysvars/InfoDialog.h"

#include <algorithm>

#include "platform/mfc/DeviceContext.h"
#include "platform/win/Window.h"
#include "sysvars/EnvReportTexts.h"

namespace {

// The order is that of texts_: field i shows text i, so both must be changed together.
constexpr int kFields[4] = {cDlgInfo::kTitle, cDlgInfo::kVersion, cDlgInfo::kCommand, cDlgInfo::kNotice};

}  // namespace

cDlgInfo::cDlgInfo(CWnd* parent, std::string title, std::string version, std::string command,
                   std::string notice)
    : CDialog(IDD, parent),
      texts_{std::move(title), std::move(version), std::move(command), std::move(notice)} {
  SetTemplate("IDD_DLG_INFO", 161, 92);
  const DWORD shown = WS_CHILD | WS_VISIBLE;
  AddControl(kLogo, "Static", "", shown | SS_BITMAP, 10, 10, 39, 47);
  AddControl(kTitle, "Static", "IDC_STC_TITLE", shown | SS_CENTER, 55, 10, 100, 10);
  AddControl(kVersion, "Static", "IDC_STC_VERSION", shown | SS_CENTER, 55, 24, 100, 10);
  AddControl(kCommand, "Static", "IDC_STC_CMD", shown | SS_CENTER, 55, 38, 100, 10);
  AddControl(kNotice, "Static", "-", shown | SS_CENTER, 55, 52, 100, 10);
  AddControl(IDOK, "Button", "OK", shown | WS_TABSTOP | BS_DEFPUSHBUTTON, 55, 72, 50, 14);
}

BOOL cDlgInfo::OnInitDialog() {
  CDialog::OnInitDialog();
  CWnd* title = GetDlgItem(kTitle);
  int widest = 0;
  if (CDC* dc = title ? title->GetDC() : nullptr) {
    for (const std::string& t : texts_)
      widest = std::max(widest, static_cast<int>(dc->GetTextExtent(CString(t.c_str())).cx));
    title->ReleaseDC(dc);
  }
  // For a widest text of 200 pixels the window becomes 288 wide and the fields start at 78, which
  // leaves 10 for the right margin and the frame.
  if (widest > 80) {
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, widest + 88, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    if (CWnd* ok = GetDlgItem(IDOK)) {
      CRect r;
      ok->GetWindowRect(&r);
      // GetWindowRect gives screen coordinates, but MoveWindow expects those of the dialog's
      // client area.
      ScreenToClient(&r);
      ok->MoveWindow((widest + 88 - r.Width()) / 2, r.top, r.Width(), r.Height(), FALSE);
    }
    for (int id : kFields)
      if (CWnd* field = GetDlgItem(id)) {
        CRect r;
        field->GetWindowRect(&r);
        ScreenToClient(&r);
        field->MoveWindow(78, r.top, widest, r.Height(), FALSE);
      }
  }
  SetWindowText(etx("TiDlgInfo").c_str());
  for (int i = 0; i < 4; ++i) SetDlgItemText(kFields[i], texts_[i].c_str());
  return TRUE;
}
