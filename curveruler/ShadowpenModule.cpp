// The curve ruler's entry point: the host's application messages.
#include "curveruler/QuillShell.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/Rx.h"
#include "platform/win/Module.h"

namespace {

void moduleMarker() {}

HINSTANCE ownInstance() {
  HMODULE module = nullptr;
  GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                    reinterpret_cast<const char*>(&moduleMarker), &module);
  return module;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg,
                                                                                  void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      startQuillModule();
      break;
    case AcRx::kUnloadAppMsg:
      stopQuillModule();
      break;
    case AcRx::kLoadDwgMsg:
      for (const QuillCommandName& command : kQuillCommands) acedDefun(command.name, command.code);
      break;
    case AcRx::kInvkSubrMsg:
      dispatchQuillCommand(ownInstance());
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return kOvHostApiVersion; }
