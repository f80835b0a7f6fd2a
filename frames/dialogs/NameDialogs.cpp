/*
 * Asks for the name of a plan or map template. The constructor lays out the controls without
 * texts, OnInitDialog fills them in to suit mode, and DoDataExchange carries name and autoSave
 * both ways. The caller must therefore set mode before the dialog opens.
 */
#include "frames/dialogs/NameDialogs.h"

#include "frames/core/FrameTexts.h"
#include "framework/HelpFile.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/DataExchange.h"

CDlgNameSelect::CDlgNameSelect() : CDialog(IDD) {
  SetTemplate("", 220, 80);
  const DWORD tab = WS_VISIBLE | WS_TABSTOP;
  AddControl(kLabel, "Static", "", WS_VISIBLE, 7, 7, 206, 10);
  AddControl(kName, "Edit", "", tab | WS_BORDER | ES_AUTOHSCROLL, 7, 20, 206, 14, "name");
  AddControl(kAutoSave, "Button", "", tab | BS_AUTOCHECKBOX, 7, 40, 206, 10, "autosave");
  AddControl(IDOK, "Button", "", tab | BS_DEFPUSHBUTTON, 53, 58, 50, 14);
  AddControl(IDCANCEL, "Button", "", tab, 108, 58, 50, 14);
  AddControl(kHelp, "Button", "", tab, 163, 58, 50, 14, "help");
}

BOOL CDlgNameSelect::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kAutoSave, frameText("TxChckAutoSave").c_str());
  SetWindowText(frameText(mode == 1 ? "TxCaptionPlanNameDlg" : "TxCaptionMapNameDlg").c_str());
  // The check box is hidden but still exists, so DDX_Check keeps working and autoSave comes back
  // as it was set.
  if (mode != 1) GetDlgItem(kAutoSave)->ShowWindow(SW_HIDE);
  SetDlgItemText(IDOK, frameText("RsBtnOk").c_str());
  SetDlgItemText(IDCANCEL, frameText("RsBtnCancel").c_str());
  SetDlgItemText(kLabel, frameText("TxFormatNameSelect").c_str());
  SetDlgItemText(kHelp, frameText("RsBtnHelp").c_str());
  return TRUE;
}

void CDlgNameSelect::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kName, name);
  DDX_Check(dx, kAutoSave, autoSave);
}

BOOL CDlgNameSelect::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Help is answered here and leaves the dialog open; the topic depends on mode. Other commands,
  // OK and Cancel among them, go to the base class.
  if (LOWORD(wParam) == kHelp && HIWORD(wParam) == BN_CLICKED) {
    if (mode == 1)
      cHelpFile::ShowTopic("Veroduduvu", "Veroduduvu", "SaveFormat");
    else
      cHelpFile::ShowTopic("Veroduduvu", "Kartenrahmen", "Savemap");
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}
