#include "tabledriver/store/Guard.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win/Exceptions.h"

DWORD CurrentExceptionCode() {
  try {
    throw;
  } catch (const ov::StructuredException& e) {
    return e.code();
  } catch (...) {
    return kForeignExceptionCode;
  }
}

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
