/*
 * Reads a control's text through a CString; null gives an empty string.
 */
#include "spotheights/dialogs/WindowText.h"

#include "platform/mfc/Window.h"

std::string windowText(const CWnd* wnd) {
  CString text;
  if (wnd) wnd->GetWindowText(text);
  return text.GetString();
}
