// A control's text as a string: the one reading of a window text that the
// dialogs, their fields and the point table share.
#pragma once

#include <string>

class CWnd;

// The window text of a control; empty for none.
std::string windowText(const CWnd* wnd);
