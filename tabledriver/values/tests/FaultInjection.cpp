// The guards' test seam of the driver's test build: when the environment
// variable OVKBX_INJECT_FAULT names the guarded function (optionally followed
// by ":" and a hexadecimal code), a platform exception with that code
// (access violation by default) is raised inside it.
#include <cstdlib>
#include <string>

#include "platform/win/Exceptions.h"
#include "tabledriver/values/Guard.h"

void InjectFaultIfRequested(const char* guardedName) {
  const char* request = std::getenv("OVKBX_INJECT_FAULT");
  if (!request || !guardedName) return;
  std::string name = request;
  DWORD code = EXCEPTION_ACCESS_VIOLATION;
  if (std::size_t colon = name.find(':'); colon != std::string::npos) {
    code = static_cast<DWORD>(std::strtoul(name.c_str() + colon + 1, nullptr, 16));
    name.resize(colon);
  }
  if (name == guardedName) RaiseException(code, 0, 0, nullptr);
}
