#include "framework/ModuleEntry.h"

#include "platform/win/Module.h"

namespace {

// An address inside the module that holds this copy of the framework.
void moduleMarker() {}

}  // namespace

HINSTANCE ownModuleInstance() {
  HMODULE module = nullptr;
  if (!GetModuleHandleEx(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<const char*>(&moduleMarker), &module))
    return nullptr;
  return module;
}

AcRx::AppRetCode answerAppMessage(const cModuleEntry& entry, AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      if (entry.start && !entry.start(ownModuleInstance())) return AcRx::kRetError;
      break;
    case AcRx::kUnloadAppMsg:
      if (entry.stop) entry.stop();
      break;
    case AcRx::kLoadDwgMsg:
      if (entry.defineCommands) entry.defineCommands();
      break;
    case AcRx::kUnloadDwgMsg:
      if (entry.undefineCommands) entry.undefineCommands();
      break;
    case AcRx::kInvkSubrMsg:
      if (entry.invoke) entry.invoke(ownModuleInstance());
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
