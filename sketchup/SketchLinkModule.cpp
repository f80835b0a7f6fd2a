// The SketchLink module's entry point: the host's application messages.
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/Rx.h"
#include "platform/win/Module.h"
#include "sketchup/SketchLinkShell.h"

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
      return skl::initSketchLinkApp(ownInstance()) ? AcRx::kRetOK : AcRx::kRetError;
    case AcRx::kUnloadAppMsg:
      skl::unloadSketchLinkApp();
      break;
    case AcRx::kLoadDwgMsg:
      acedDefun("C:OVAX_SKETCHLINK", 1);
      break;
    case AcRx::kUnloadDwgMsg:
      acedUndef("C:OVAX_SKETCHLINK", 1);
      break;
    case AcRx::kInvkSubrMsg:
      skl::invokeSketchLinkCommand(ownInstance());
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return kOvHostApiVersion; }
