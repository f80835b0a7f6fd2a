// The texts of dialog controls in the module's character set: the class
// library speaks the host's form, the module Windows-1252.
#pragma once

#include <string>

class CWnd;

namespace ov::terrain {

std::string item_text(const CWnd* dialog, int id);
void set_item_text(CWnd* dialog, int id, const std::string& ansi);

}  // namespace ov::terrain
