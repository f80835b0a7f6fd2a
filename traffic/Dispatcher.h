// The command frame: every traffic command runs through one dispatcher on
// the current drawing's context, inside a guard of seven system variables,
// with its settings file's path built anew and the fixed steps read
// settings, resolve layers, dialog loop, write settings.
#pragma once

namespace trf {

class cTrafficDocCntx;

// One command's steps; a step the command does not have is nullptr.
struct CommandSteps {
  void (*readSettings)(cTrafficDocCntx&) = nullptr;
  void (*resolveLayers)(cTrafficDocCntx&) = nullptr;
  void (*dialogLoop)(cTrafficDocCntx&) = nullptr;
  void (*writeSettings)(cTrafficDocCntx&) = nullptr;
};

// The steps of a function code 1 to 8.
const CommandSteps& commandSteps(int code);

// Runs the invoked command (the LISP call gets no value); always 0.
int dispatchTrafficCommand();

}  // namespace trf
