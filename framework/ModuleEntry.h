// How a module on the framework answers the host's application messages.
//
// Every module registers itself the same way (unlocked, MDI-aware), starts
// and stops through its own functions, defines its LISP commands on every
// drawing loaded and runs an invocation with its own module instance. Where
// the modules differ, the entry says so: a start that can refuse the load,
// commands kept when a drawing unloads. The module's exported
// acrxEntryPoint passes its messages on to answerAppMessage.
#pragma once

#include "platform/cad/app/Rx.h"
#include "platform/win/WinTypes.h"

struct cModuleEntry {
  // False refuses the load (kRetError); the module stays unstarted.
  bool (*start)(HINSTANCE module) = nullptr;
  void (*stop)() = nullptr;
  // Defines the module's commands in the drawing being loaded.
  void (*defineCommands)() = nullptr;
  // Undefines them when a drawing unloads; none keeps them defined.
  void (*undefineCommands)() = nullptr;
  // A LISP invocation of one of the module's commands.
  void (*invoke)(HINSTANCE module) = nullptr;
};

// The module this copy of the framework is linked into (each module links
// its own copy), or none when the host cannot tell.
HINSTANCE ownModuleInstance();

// One application message answered by the entry's functions; every message
// the entry has no function for is answered with kRetOK.
AcRx::AppRetCode answerAppMessage(const cModuleEntry& entry, AcRx::AppMsgCode msg, void* appId);
