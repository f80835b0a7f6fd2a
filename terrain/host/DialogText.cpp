#include "terrain/host/DialogText.h"

#include "platform/mfc/Window.h"
#include "terrain/host/HostCalls.h"

namespace ov::terrain {

std::string item_text(const CWnd* dialog, int id) {
  CString text;
  dialog->GetDlgItemText(id, text);
  return wide_to_ansi(text.GetString());
}

void set_item_text(CWnd* dialog, int id, const std::string& ansi) {
  dialog->SetDlgItemText(id, ansi_to_wide(ansi).c_str());
}

}  // namespace ov::terrain
