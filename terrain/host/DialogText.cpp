/*
 * Carries texts and numbers between the module's ANSI strings and dialog controls that work in the
 * host's form. Texts are converted on each way in or out. The number readers share one template
 * that runs the host's data exchange and range check and turns the refusal exception into a false
 * result. TerrainDialog converts captions and labels before passing them to the base class.
 */
#include "terrain/host/DialogText.h"

#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Object.h"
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

namespace {

// One field through the host's data exchange; false after its refusal.
template <class Number, class Check>
bool exchange_field(CWnd* dialog, int id, Number& value, Check check) {
  CDataExchange dx(dialog, TRUE);
  // Read into a local first, so that a refused entry leaves the caller's value as it was.
  Number read{};
  try {
    DDX_Text(&dx, id, read);
    check(dx, read);
    // Still inside the try and before the assignment, so a refusal thrown here also keeps value
    // unchanged.
    dx.RefuseDeferred();
  } catch (const CUserException&) {
    return false;
  }
  value = read;
  return true;
}

}  // namespace

bool read_number_field(CWnd* dialog, int id, double low, double high, double& value) {
  return exchange_field(dialog, id, value,
                        [&](CDataExchange& dx, double read) { DDV_MinMaxDouble(&dx, read, low, high); });
}

bool read_number_field(CWnd* dialog, int id, double& value) {
  return exchange_field(dialog, id, value, [](CDataExchange&, double) {});
}

bool read_integer_field(CWnd* dialog, int id, int low, int high, int& value) {
  return exchange_field(dialog, id, value,
                        [&](CDataExchange& dx, int read) { DDV_MinMaxInt(&dx, read, low, high); });
}

void TerrainDialog::SetTemplate(const char* caption, int width, int height, DWORD style) {
  // A null caption stays null instead of becoming an empty text.
  CDialog::SetTemplate(caption ? ansi_to_wide(caption).c_str() : nullptr, width, height, style);
}

void TerrainDialog::AddControl(int id, const char* className, const char* text, DWORD style, int x, int y,
                               int width, int height, const char* name, DWORD exStyle) {
  // Only the label is converted; className and name are passed on as they come.
  CDialog::AddControl(id, className, text ? ansi_to_wide(text).c_str() : nullptr, style, x, y, width, height,
                      name, exStyle);
}

}  // namespace ov::terrain
