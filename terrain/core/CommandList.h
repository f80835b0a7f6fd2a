// The command list (RELIEF?): a dialog that lists every terrain command and
// LISP function with its description, shows help for the line picked, and
// runs the chosen command once the list has closed.
#pragma once

namespace ov::terrain {

// The file stem of the dialog file the list writes into the temporary folder
// (as "<TEMPPREFIX>AltiVx.dc1") and deletes once the host has read it.
inline constexpr const char* kModuleFileStem = "AltiVx";

// Handler of RELIEF?.
int cmd_command_list();

}  // namespace ov::terrain
