// What the settings dialogs of the SETUP page share: their OK, Cancel and
// Help row with the texts of section DIALOG, the texts of the pages, and
// reading a control's text (windowText).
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

// Writes the settings into a file (null: the user's file); a failed write
// (a full disk, a folder of that name) is said so in a box.
void saveSettings(const char* file);

// A text of section SETUP_PAGE.
std::string setupText(const char* key, const char* def);
// A text of section OBSERVE_LIMITS, shared by the observe-limits page and the
// out-of-limits dialog.
std::string limitsText(const char* key, const char* def);
