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

void TerrainDialog::SetTemplate(const char* caption, int width, int height, DWORD style) {
  CDialog::SetTemplate(caption ? ansi_to_wide(caption).c_str() : nullptr, width, height, style);
}

void TerrainDialog::AddControl(int id, const char* className, const char* text, DWORD style, int x, int y,
                               int width, int height, const char* name, DWORD exStyle) {
  CDialog::AddControl(id, className, text ? ansi_to_wide(text).c_str() : nullptr, style, x, y, width, height,
                      name, exStyle);
}

}  // namespace ov::terrain
