// The variable browser's entry point: the host's application messages.
#include "framework/ModuleEntry.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/app/Lisp.h"
#include "sysvars/EnvReportShell.h"

namespace {

// The command is defined with code 1, and runEnvReportCommand compares acedGetFunCode with the
// same number; both must change together, or the command returns without opening the dialog.
const cModuleEntry kEntry = {
    .start =
        [](HINSTANCE) {
          // A failed start returns before the registration, so acdbRegApp only runs for a module
          // that really started.
          if (!initEnvReportApp()) return false;
          acdbRegApp("OVAX_ENVREP");
          return true;
        },
    .stop = unloadEnvReportApp,
    .defineCommands = [] { acedDefun("C:OVAX_ENVREP", 1); },
    .undefineCommands = [] { acedUndef("C:OVAX_ENVREP", 1); },
    .invoke = invokeEnvReport,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg,
                                                                                  void* appId) {
  return answerAppMessage(kEntry, msg, appId);
}

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return kOvHostApiVersion; }
