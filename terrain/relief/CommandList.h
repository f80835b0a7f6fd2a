// The command list (RELIEF?): a dialog that lists every terrain command and
// LISP function with its description, shows help for the line picked, and
// runs the chosen command once the list has closed.
#pragma once

namespace ov::terrain {

// Handler of RELIEF?. The dialog is written as "<TEMPPREFIX>AltiVx.dc1" and
// deleted as soon as the host has read it.
int cmd_command_list();

}  // namespace ov::terrain
