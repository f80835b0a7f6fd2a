// Message boxes of the class library: AfxMessageBox and (in Window.h)
// CWnd::MessageBox, both on the operating system's MessageBox (recorded in
// the transcript and answered by the interaction driver).
#pragma once

#include "platform/win/MessageBox.h"
#include "platform/win/WinTypes.h"

// A box captioned with the program's name (the main window's text).
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
// The text is the string-table entry id.
int AfxMessageBox(UINT id, UINT type = MB_OK, UINT helpId = 0);
