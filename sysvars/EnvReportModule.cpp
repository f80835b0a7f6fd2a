// The variable browser's entry point: the host's application messages.
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/Rx.h"
#include "platform/win/Module.h"
#include "sysvars/EnvReportShell.h"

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
      if (!initEnvReportApp()) return AcRx::kRetError;
      acdbRegApp("OVAX_ENVREP");
      break;
    case AcRx::kUnloadAppMsg:
      unloadEnvReportApp();
      break;
    case AcRx::kLoadDwgMsg:
      acedDefun("C:OVAX_ENVREP", 1);
      break;
    case AcRx::kUnloadDwgMsg:
      acedUndef("C:OVAX_ENVREP", 1);
      break;
    case AcRx::kInvkSubrMsg:
      invokeEnvReport(ownInstance());
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return kOvHostApiVersion; }
