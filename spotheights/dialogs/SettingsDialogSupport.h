// What the settings dialogs of the SETUP page share: their OK, Cancel and
// Help row with the texts of section DIALOG, and reading a control's text
// (windowText).
#pragma once

#include <string>

#include "spotheights/dialogs/WindowText.h"

class CDialog;
class CWnd;

inline constexpr int kSettingsHelpButton = 9;

// OK, Cancel and Help side by side from (x, y), in dialog units.
void addOkCancelHelp(CDialog& dialog, int x, int y);
// Cancel and Help get their texts; OK keeps its own.
void setCancelHelpTexts(CDialog& dialog);
