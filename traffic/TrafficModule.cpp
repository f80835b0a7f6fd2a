// The traffic module's entry point: the host's application messages.
#include <iterator>

#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/Rx.h"
#include "platform/win/Module.h"
#include "traffic/ModulePictures.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficShell.h"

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
      trf::registerModulePictures(ownInstance());
      return trf::initTrafficApp() ? AcRx::kRetOK : AcRx::kRetError;
    case AcRx::kUnloadAppMsg:
      trf::unloadTrafficApp();
      break;
    case AcRx::kLoadDwgMsg:
      for (int code = 1; code <= trf::kCommandCount; ++code)
        acedDefun(trf::commandInfo(static_cast<trf::Command>(code)).lispName, code);
      break;
    case AcRx::kUnloadDwgMsg:
      for (int code = 1; code <= trf::kCommandCount; ++code)
        acedUndef(trf::commandInfo(static_cast<trf::Command>(code)).lispName, code);
      break;
    case AcRx::kInvkSubrMsg:
      trf::invokeTrafficCommand(ownInstance());
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return kOvHostApiVersion; }
