// The module's function table, its registration per drawing, the dispatch of
// the host's function calls and the entry point's messages.
#pragma once

#include <array>

#include "platform/cad/app/Rx.h"
#include "platform/win/WinTypes.h"

namespace ov::cityplan {

struct CityPlanCommand {
  const char* name;  // as registered: "C:OVAX_<name>", "OVAX_<name>", "<name>"
  int (*handler)();
};

inline constexpr int kCommandCount = 19;
// An entry's index is its function code.
const std::array<CityPlanCommand, kCommandCount>& cityPlanCommandTable();

// Defines the names in table order, stopping at the first that fails; when
// all succeeded the current command name becomes entry 0's.
void registerFunctions();
void undefineFunctions();
// Runs the handler of the called function's code.
void dispatch();

// Makes the module's resources current for the class library while a dialog
// of the module runs, and the handle found at the call current again after.
class ModuleResourceScope {
 public:
  ModuleResourceScope();
  ~ModuleResourceScope();
  ModuleResourceScope(const ModuleResourceScope&) = delete;
  ModuleResourceScope& operator=(const ModuleResourceScope&) = delete;
};

// The module's answer to the host's messages (always success).
AcRx::AppRetCode cityPlanEntryPoint(int message, void* appId);

}  // namespace ov::cityplan
