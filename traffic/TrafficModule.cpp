// The traffic module's entry point: the host's application messages.
#include "framework/ModuleEntry.h"
#include "platform/cad/app/Lisp.h"
#include "traffic/ModulePictures.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficShell.h"

namespace {

// The callbacks the framework runs for the host's messages. The pictures are registered before the
// application starts, and the start's result is the answer.
const cModuleEntry kEntry = {
    .start =
        [](HINSTANCE module) {
          trf::registerModulePictures(module);
          return trf::initTrafficApp();
        },
    .stop = trf::unloadTrafficApp,
    .defineCommands =
        [] {
          // Each command is defined under its function code, 1 to 8, by which the host tells the
          // commands apart when one is called.
          for (int code = 1; code <= trf::kCommandCount; ++code)
            acedDefun(trf::commandInfo(static_cast<trf::Command>(code)).lispName, code);
        },
    .undefineCommands =
        [] {
          // Takes back the same pairs of name and code that were defined above.
          for (int code = 1; code <= trf::kCommandCount; ++code)
            acedUndef(trf::commandInfo(static_cast<trf::Command>(code)).lispName, code);
        },
    .invoke = trf::invokeTrafficCommand,
};

}  // namespace

// The host looks up both entry points by their plain names, hence the C linkage and the default
// visibility.
extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg,
                                                                                  void* appId) {
  return answerAppMessage(kEntry, msg, appId);
}

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return kOvHostApiVersion; }
