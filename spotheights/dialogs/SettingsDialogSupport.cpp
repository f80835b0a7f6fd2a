/*
 * Gives the settings dialogs their button row, texts and saving on top of moduleText and
 * writeSettings; addOkCancelHelp must come before setCancelHelpTexts, which fills the two buttons
 * it leaves blank.
 */
#include "spotheights/dialogs/SettingsDialogSupport.h"

#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/Dialog.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

void addOkCancelHelp(CDialog& dialog, int x, int y) {
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
  dialog.AddControl(IDOK, "Button", "OK", kButton | BS_DEFPUSHBUTTON, x, y, 50, 14);
  // Steps of 60 leave 10 units between buttons 50 wide.
  dialog.AddControl(IDCANCEL, "Button", "", kButton, x + 60, y, 50, 14);
  dialog.AddControl(kSettingsHelpButton, "Button", "", kButton, x + 120, y, 50, 14);
}

void setCancelHelpTexts(CDialog& dialog) {
  dialog.SetDlgItemText(IDCANCEL, moduleText("DIALOG", "Cancel", "Cancel").c_str());
  dialog.SetDlgItemText(kSettingsHelpButton, moduleText("DIALOG", "Help", "Help").c_str());
}

void saveSettings(const char* file) {
  // The function returns nothing, so the box is the caller's only sign of a failure.
  if (!writeSettings(file)) showWarningBox(settingsNotSavedText(file));
}

std::string setupText(const char* key, const char* def) { return moduleText("SETUP_PAGE", key, def); }

std::string limitsText(const char* key, const char* def) { return moduleText("OBSERVE_LIMITS", key, def); }
