// The SketchLink module's entry point: the host's application messages.
#include "framework/ModuleEntry.h"
#include "platform/cad/app/Lisp.h"
#include "sketchup/SketchLinkShell.h"

namespace {

// Only the command's name is defined and removed here; the work runs through invoke, which opens
// the dialog.
const cModuleEntry kEntry = {
    .start = skl::initSketchLinkApp,
    .stop = skl::unloadSketchLinkApp,
    .defineCommands = [] { acedDefun("C:OVAX_SKETCHLINK", 1); },
    .undefineCommands = [] { acedUndef("C:OVAX_SKETCHLINK", 1); },
    .invoke = skl::invokeSketchLinkCommand,
};

}  // namespace

// The host looks this function up by name, so it needs C linkage and default visibility even when
// other symbols are hidden.
extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg,
                                                                                  void* appId) {
  return answerAppMessage(kEntry, msg, appId);
}

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return kOvHostApiVersion; }
