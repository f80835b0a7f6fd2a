// The traffic module's start, unload and command invocation.
#pragma once

#include "platform/win/WinTypes.h"

namespace trf {

// Module path, message texts (Traffic.msg beside the module), the trace
// switch and the two host reactors; the current drawing's context is made
// at once. False when the reactors cannot be made.
bool initTrafficApp();
void unloadTrafficApp();
// What the host's invoke message does: records the module's instance,
// creates and destroys the hidden dialog and runs the dispatcher.
void invokeTrafficCommand(HINSTANCE instance);

// The template id of the hidden dialog made over the host's main window at
// every command.
inline constexpr UINT kDummyDialogId = 7000;

}  // namespace trf
