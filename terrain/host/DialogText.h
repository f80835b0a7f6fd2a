// The texts of dialog controls in the module's character set (the class
// library speaks the host's form, the module Windows-1252), and the styles
// the module's dialogs build their controls with.
#pragma once

#include <string>

#include "platform/mfc/ControlMessages.h"
#include "platform/win/Window.h"

class CWnd;

namespace ov::terrain {

// A visible control the tab key reaches.
constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
// A bordered one-line edit that scrolls sideways as the text grows.
constexpr DWORD kEdit = kTab | WS_BORDER | ES_AUTOHSCROLL;

std::string item_text(const CWnd* dialog, int id);
void set_item_text(CWnd* dialog, int id, const std::string& ansi);

}  // namespace ov::terrain
