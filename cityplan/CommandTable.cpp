/*
 * Connects the host's messages with the module's command handlers. When a drawing loads, the table
 * names are defined under their indexes; a later LISP call arrives as an invoke message, and
 * dispatch turns the function code back into the table entry and runs its handler. The init
 * message has to come first, because it stores the module instance that ModuleResourceScope
 * switches to and sets the display filters. The entry's name is recorded before the handler runs,
 * since GetOvhv hands the current command name to the core functions.
 */
#include "cityplan/CommandTable.h"

#include "cityplan/CommandNames.h"
#include "cityplan/Commands.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/ed/Documents.h"
#include "platform/mfc/Resources.h"
#include "platform/win/Module.h"

namespace ov::cityplan {

namespace {

// The host's ADS messages beside the ObjectARX ones.
constexpr int kLoadAdsMsg = 100;
constexpr int kUnloadAdsMsg = 101;
constexpr int kInvokeAdsMsg = 102;

// Forgets a document's command name when the document goes.
class CityPlanDocReactor : public AcApDocManagerReactor {
 public:
  CityPlanDocReactor() { acDocManager->addReactor(this); }
  ~CityPlanDocReactor() override { acDocManager->removeReactor(this); }
  void documentToBeDestroyed(AcApDocument* document) override { forgetCommandName(document); }
};

// The local static is built on the first call and later calls do nothing, so the reactor is added
// to the document manager once, and not before the init message has arrived.
void ensureDocReactor() { static CityPlanDocReactor reactor; }

// The module's instance, and the resource handle current when the host
// called the module: what a dialog switches between.
HINSTANCE moduleInstance = nullptr;
HINSTANCE callerResources = nullptr;

}  // namespace

const std::array<CityPlanCommand, kCommandCount>& cityPlanCommandTable() {
  // Three spellings share one handler, so codes 0, 1 and 2 all run SB2OvhvLegende, while TestX has
  // the single code 18. Keep kCommandCount equal to the number of rows: a surplus row does not
  // compile, but a missing one leaves a null name and handler at the end.
  static const std::array<CityPlanCommand, kCommandCount> table = {{
      {"C:OVAX_SB2OvhvLegende", SB2OvhvLegende},
      {"OVAX_SB2OvhvLegende", SB2OvhvLegende},
      {"SB2OvhvLegende", SB2OvhvLegende},
      {"C:OVAX_FilterBlocksOn", FilterBlocksOn},
      {"OVAX_FilterBlocksOn", FilterBlocksOn},
      {"FilterBlocksOn", FilterBlocksOn},
      {"C:OVAX_FilterBlocksOff", FilterBlocksOff},
      {"OVAX_FilterBlocksOff", FilterBlocksOff},
      {"FilterBlocksOff", FilterBlocksOff},
      {"C:OVAX_FilterSolidHatchOn", FilterSolidHatchOn},
      {"OVAX_FilterSolidHatchOn", FilterSolidHatchOn},
      {"FilterSolidHatchOn", FilterSolidHatchOn},
      {"C:OVAX_FilterSolidHatchOff", FilterSolidHatchOff},
      {"OVAX_FilterSolidHatchOff", FilterSolidHatchOff},
      {"FilterSolidHatchOff", FilterSolidHatchOff},
      {"C:OVAX_SBDaten", SBDaten},
      {"OVAX_SBDaten", SBDaten},
      {"SBDaten", SBDaten},
      {"C:TestX", TestX},
  }};
  return table;
}

void registerFunctions() {
  const auto& table = cityPlanCommandTable();
  for (int code = 0; code < kCommandCount; ++code) {
    if (acedDefun(table[code].name, code) != RTNORM) return;
  }
  setCurrentCommandName(table[0].name);
}

void undefineFunctions() {
  const auto& table = cityPlanCommandTable();
  for (int code = 0; code < kCommandCount; ++code) acedUndef(table[code].name, code);
}

void dispatch() {
  const int code = acedGetFunCode();
  // operator[] of std::array does not check its index, so a negative error code or an unknown
  // function code has to stop here.
  if (code < 0 || code >= kCommandCount) return;
  const CityPlanCommand& entry = cityPlanCommandTable()[code];
  setCurrentCommandName(entry.name);
  entry.handler();
}

ModuleResourceScope::ModuleResourceScope() {
  if (moduleInstance) AfxSetResourceHandle(moduleInstance);
}

ModuleResourceScope::~ModuleResourceScope() {
  // Tests the same condition as the constructor, so the caller's handle is put back just when it
  // was replaced.
  if (moduleInstance) AfxSetResourceHandle(callerResources);
}

AcRx::AppRetCode cityPlanEntryPoint(int message, void* appId) {
  switch (message) {
    case AcRx::kInitAppMsg:
      // Finds the module by the address of a function inside it, which works whatever the file is
      // called.
      GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                        reinterpret_cast<const char*>(&cityPlanEntryPoint),
                        reinterpret_cast<HMODULE*>(&moduleInstance));
      ensureDocReactor();
      resetDisplayFilters();
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      break;
    case AcRx::kLoadDwgMsg:
    case kLoadAdsMsg:
      registerFunctions();
      break;
    case AcRx::kUnloadDwgMsg:
      undefineFunctions();
      break;
    case AcRx::kInvkSubrMsg:
    case kInvokeAdsMsg:
      // Must be read before dispatch: a handler that opens a dialog switches the handle, and
      // ModuleResourceScope restores this value afterwards.
      callerResources = AfxGetResourceHandle();
      dispatch();
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
    case kUnloadAdsMsg:
    default:
      break;
  }
  return AcRx::kRetOK;
}

}  // namespace ov::cityplan
