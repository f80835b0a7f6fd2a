// The module's message boxes: task-modal boxes over the host's main window
// with one module-wide caption, and the four kinds whose captions come from
// the message table (information, warning, error, question).
#pragma once

#include <string>

#include "platform/win/MessageBox.h"

// Sets the caption of the following boxes ("OV·HORTAVO" before the first).
void setMsgBoxTitle(const std::string& caption);
const std::string& msgBoxTitle();

// A box with the current caption and flags | MB_TASKMODAL; the button pressed.
int msgBox(const std::string& text, UINT flags);
// Sets the caption, then msgBox.
int msgBoxTitled(const std::string& caption, const std::string& text, UINT flags);

// The typed boxes show their caption for that box only; the module-wide
// caption stays as it was.
// Caption TiMsgBoxInfo, information icon.
int msgBoxInfo(const std::string& text);
// Caption TiMsgBoxWarn, warning icon.
int msgBoxWarning(const std::string& text);
// Caption TiMsgBoxError, error icon.
int msgBoxError(const std::string& text);
// Caption TiMsgBoxQuestion, question icon, the given buttons.
int msgBoxQuestion(const std::string& text, UINT buttons = MB_YESNO);
