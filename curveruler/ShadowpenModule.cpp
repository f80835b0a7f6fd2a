// The curve ruler's entry point: the host's application messages. It always
// answers the host with OK, and its commands stay defined when a drawing
// unloads.
#include "curveruler/QuillShell.h"
#include "framework/ModuleEntry.h"
#include "platform/cad/app/Lisp.h"

namespace {

const cModuleEntry kEntry = {
    .start =
        [](HINSTANCE) {
          startQuillModule();
          return true;
        },
    .stop = stopQuillModule,
    .defineCommands =
        [] {
          for (const QuillCommandName& command : kQuillCommands) acedDefun(command.name, command.code);
        },
    .invoke = dispatchQuillCommand,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg,
                                                                                  void* appId) {
  return answerAppMessage(kEntry, msg, appId);
}

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return kOvHostApiVersion; }
