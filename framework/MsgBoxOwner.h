// Message boxes whose owner window the caller passes (none allowed) and
// which are not task-modal: with no owner the host's windows stay usable.
// Modules that show their boxes over their own dialogs use these; the
// captions are module-wide and "OV·HORTAVO" until set.
#pragma once

#include <string>

#include "platform/win/MessageBox.h"

// MessageBox with exactly the flags given; what MessageBox answers.
int msgBoxOwner(const std::string& caption, const std::string& text, UINT flags, HWND owner);
// The information caption, OK with the information icon.
int msgBoxOwnerInfo(const std::string& text, HWND owner);
// The error caption, OK with the error icon.
int msgBoxOwnerError(const std::string& text, HWND owner);
void setMsgBoxOwnerTitles(const std::string& product, const std::string& error, const std::string& warning,
                          const std::string& information, const std::string& question);
const std::string& msgBoxOwnerProductTitle();
