// What a module exports to the host and what the host offers it back: the
// entry messages, the dynamic linker (loading by name, locking, MDI
// awareness), the host's product key and release, and demand-load
// registration.
//
// A module is a shared library exporting
//   extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId);
//   extern "C" int acrxGetApiVersion();
// The host sends kInitAppMsg when it loads the module (a kRetError answer
// refuses the load), kLoadDwgMsg for every open drawing and every drawing
// opened later, kInvkSubrMsg when one of the module's LISP functions without
// a bound C++ function is called, kUnloadDwgMsg when a drawing closes, and at
// unload kUnloadDwgMsg for every open drawing and then kUnloadAppMsg. A
// module must unlock itself (acrxUnlockApplication) to be unloaded before the
// session ends.
#pragma once

#include <string>
#include <vector>

#include "platform/cad/db/HostRelease.h"

namespace AcRx {

enum AppMsgCode {
  kNullMsg = 0,
  kInitAppMsg = 1,
  kUnloadAppMsg = 2,
  kLoadDwgMsg = 3,
  kUnloadDwgMsg = 4,
  kInvkSubrMsg = 5,
  kCfgMsg = 6,
  kEndMsg = 7,
  kQuitMsg = 8,
  kSaveMsg = 9,
  kDependencyMsg = 10,
  kNoDependencyMsg = 11,
  kOleUnloadAppMsg = 12,
  kPreQuitMsg = 13,
  kInitDialogMsg = 14,
  kEndDialogMsg = 15,
  kSuspendMsg = 16,
};

enum AppRetCode { kRetOK = 0, kRetError = 3 };

}  // namespace AcRx

namespace AcadApp {
enum LoadReasons {
  kOnProxyDetection = 0x01,
  kOnAutoCADStartup = 0x02,
  kOnCommandInvocation = 0x04,
  kOnLoadRequest = 0x08,
  kLoadDisabled = 0x10,
  kTransparentlyLoadable = 0x20,
};
}  // namespace AcadApp

// The host's API version, which acrxGetApiVersion of a module answers.
constexpr int kOvHostApiVersion = 17;

using AcRxEntryPointFn = AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*);
using AcRxApiVersionFn = int (*)();

class AcRxDynamicLinker {
 public:
  static AcRxDynamicLinker& instance();

  // Loads a module by file name or path (see ov::ModuleManager::load).
  bool loadModule(const char* fileName, bool printit, bool asCmd = false);
  bool unloadModule(const char* fileName, bool asCmd = false);
  bool unlockApplication(void* appId) const;
  bool lockApplication(void* appId) const;
  bool isApplicationLocked(const char* name) const;
  bool registerAppMDIAware(void* appId) const;
  bool registerAppNotMDIAware(void* appId) const;
  // The file name under which a loaded module is known, or null.
  const char* ovAppName(void* appId) const;
};

#define acrxDynamicLinker (&AcRxDynamicLinker::instance())

bool acrxUnlockApplication(void* appId);
bool acrxLockApplication(void* appId);
bool acrxApplicationIsLocked(const char* modulename);
bool acrxRegisterAppMDIAware(void* appId);
bool acrxRegisterAppNotMDIAware(void* appId);
// The host's registry root below HKEY_LOCAL_MACHINE / HKEY_CURRENT_USER.
const char* acrxProductKey();
const char* acrxObjectDBXRegistryKey();
// Demand-load registration: recorded in the transcript; true.
bool acrxRegisterApp(AcadApp::LoadReasons alr, const char* logicalName, bool bDwgU = false);
bool acrxUnregisterApp(const char* logicalName, bool bDwgU = false);
// Class registration is done when the classes are constructed; rebuilding
// the hierarchy has nothing left to do.
void acrxBuildClassHierarchy();

// Loading from commands and LISP: RTNORM, or RTERROR with the reason printed.
int acedArxLoad(const char* app);
int acedArxUnload(const char* app);
// The loaded modules' file names as a chain of RTSTR buffers (caller frees).
struct resbuf* acedArxLoaded();
// The full path of the module whose code is running, or "" outside a module.
const char* acedGetAppName();
