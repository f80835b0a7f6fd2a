// What the settings dialogs of the SETUP page share: their OK, Cancel and
// Help row with the texts of section DIALOG, and reading a control's text.
#pragma once

#include <string>

class CDialog;
class CWnd;

inline constexpr int kSettingsHelpButton = 9;

// OK, Cancel and Help side by side from (x, y), in dialog units.
void addOkCancelHelp(CDialog& dialog, int x, int y);
// Cancel and Help get their texts; OK keeps its own.
void setCancelHelpTexts(CDialog& dialog);
// The window text of a control; empty for none.
std::string windowText(const CWnd* wnd);
