// The roof-hatch module's entry point: the host's application messages.
#include "framework/ModuleEntry.h"
#include "platform/cad/app/Lisp.h"
#include "roofoptions/TileCraftShell.h"

namespace {

constexpr const char* kCommand = "C:Ovax_TileCraftOptionsC";

// The 1 given to acedDefun comes back through acedGetFunCode in dispatchTileCraftCommand, and
// onTileCraftOptions opens the dialog only for 1, so both places must change together.
const cModuleEntry kEntry = {
    .start = startTileCraftModule,
    .stop = stopTileCraftModule,
    .defineCommands = [] { acedDefun(kCommand, 1); },
    .undefineCommands = [] { acedUndef(kCommand, 1); },
    .invoke = dispatchTileCraftCommand,
};

}  // namespace

// C linkage and default visibility keep the plain name exported, by which the host finds it.
extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg,
                                                                                  void* appId) {
  return answerAppMessage(kEntry, msg, appId);
}

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return kOvHostApiVersion; }
