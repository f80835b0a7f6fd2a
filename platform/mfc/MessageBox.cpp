#include "platform/mfc/MessageBox.h"

#include <string>

#include "platform/mfc/String.h"
#include "platform/win/Window.h"

int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
  const std::string caption = GetWindowTextString(GetMainWindow());
  return ::MessageBox(GetMainWindow(), text, caption.c_str(), type);
}

int AfxMessageBox(UINT id, UINT type, UINT helpId) {
  CString text;
  text.LoadString(id);
  return AfxMessageBox(text.GetString(), type, helpId);
}
