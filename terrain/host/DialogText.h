// The texts of dialogs in the module's character set (the class library
// speaks the host's form, the module Windows-1252), the dialogs' common base,
// and the styles the module's dialogs build their controls with.
#pragma once

#include <string>

#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/Dialog.h"
#include "platform/win/Window.h"

class CWnd;

namespace ov::terrain {

// A visible control the tab key reaches.
constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
// A bordered one-line edit that scrolls sideways as the text grows.
constexpr DWORD kEdit = kTab | WS_BORDER | ES_AUTOHSCROLL;

std::string item_text(const CWnd* dialog, int id);
void set_item_text(CWnd* dialog, int id, const std::string& ansi);

// The edit's whole text as one finite number from low to high, read by the
// host's data exchange. Anything else (an empty text, "5abc", "nan", a
// number out of the range) is refused with the host's message naming the
// range, the focus goes back to the field, value stays as it was and the
// result is false. integer: whole numbers only.
bool read_number_field(CWnd* dialog, int id, double low, double high, double& value);
// The same for a field that takes any finite number (its owner brings it
// into range): the message asks for a number.
bool read_number_field(CWnd* dialog, int id, double& value);
bool read_integer_field(CWnd* dialog, int id, int low, int high, int& value);

// The base of every dialog of the module. Its templates are declared with
// the module's own texts; SetTemplate and AddControl take them as they stand
// and convert them here, once, on the way to the class library, so no dialog
// converts a caption or a label itself (and none is converted twice).
class TerrainDialog : public CDialog {
 public:
  using CDialog::CDialog;

  void SetTemplate(const char* caption, int width, int height,
                   DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  void AddControl(int id, const char* className, const char* text, DWORD style, int x, int y, int width,
                  int height, const char* name = nullptr, DWORD exStyle = 0);
};

}  // namespace ov::terrain
