// The roof-hatch module's entry point: the host's application messages.
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/Rx.h"
#include "platform/win/Module.h"
#include "roofoptions/TileCraftShell.h"

namespace {

constexpr const char* kCommand = "C:Ovax_TileCraftOptionsC";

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
      if (!startTileCraftModule(ownInstance())) return AcRx::kRetError;
      break;
    case AcRx::kUnloadAppMsg:
      stopTileCraftModule();
      break;
    case AcRx::kLoadDwgMsg:
      acedDefun(kCommand, 1);
      break;
    case AcRx::kUnloadDwgMsg:
      acedUndef(kCommand, 1);
      break;
    case AcRx::kInvkSubrMsg:
      dispatchTileCraftCommand(ownInstance());
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return kOvHostApiVersion; }
