// The start of a program built on the class library. The library's own
// main() takes its options out of the command line before the program sees
// it, installs the interaction driver and calls the program's WinMain:
//   --script FILE   the interaction script (else $OV_SCRIPT; else none, and
//                   anything that waits for the user stops the program)
//   --home DIR      the home folder of the platform (else $OV_HOME)
// The program's own arguments (it takes none) follow unchanged. A request
// with no answer waiting ends the program with exit status 1 and a message
// on standard error.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

// Defined by the program.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

namespace ov::vcl {

// The rest of the command line after the library's options (for ParamStr).
int ParamCount();
std::string ParamStr(int index);

}  // namespace ov::vcl
