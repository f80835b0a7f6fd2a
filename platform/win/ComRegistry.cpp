#include "platform/win/ComRegistry.h"

#include <string>

#include "platform/win/Module.h"
#include "platform/win/Registry.h"

namespace {

// The default value of a key below HKEY_CLASSES_ROOT, or "" when missing.
std::string classesRootValue(const std::string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return {};
  char buffer[1024] = {};
  DWORD size = sizeof buffer;
  DWORD type = 0;
  const LONG status =
      RegQueryValueEx(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(handle);
  return status == ERROR_SUCCESS && type == REG_SZ ? std::string(buffer) : std::string();
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string guidText(REFCLSID clsid) {
  char text[40] = {};
  StringFromGUID2(clsid, text, sizeof text);
  return text;
}

}  // namespace

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
  if (!text || !clsid) return E_INVALIDARG;
  // Exactly the braced form: every other character a hex digit.
  const std::string form = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
  const std::string given = text;
  if (given.size() != form.size()) return CO_E_CLASSSTRING;
  std::string digits;
  for (std::size_t i = 0; i < form.size(); ++i) {
    if (form[i] != 'X') {
      if (given[i] != form[i]) return CO_E_CLASSSTRING;
      continue;
    }
    if (hexValue(given[i]) < 0) return CO_E_CLASSSTRING;
    digits += given[i];
  }
  // 32 digits: Data1 (8), Data2 (4), Data3 (4), then the eight bytes.
  const auto field = [&digits](std::size_t at, std::size_t count) {
    unsigned long value = 0;
    for (std::size_t i = at; i < at + count; ++i) value = value * 16 + hexValue(digits[i]);
    return value;
  };
  clsid->Data1 = static_cast<DWORD>(field(0, 8));
  clsid->Data2 = static_cast<WORD>(field(8, 4));
  clsid->Data3 = static_cast<WORD>(field(12, 4));
  for (std::size_t i = 0; i < 8; ++i) clsid->Data4[i] = static_cast<BYTE>(field(16 + 2 * i, 2));
  return S_OK;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  const std::string text = classesRootValue(std::string(progId) + "\\CLSID");
  if (text.empty()) return CO_E_CLASSSTRING;
  return CLSIDFromString(text.c_str(), clsid);
}

namespace ov {

HRESULT getRegisteredClassObject(REFCLSID clsid, REFIID iid, void** object) {
  const std::string path = classesRootValue("CLSID\\" + guidText(clsid) + "\\InprocServer32");
  if (path.empty()) return REGDB_E_CLASSNOTREG;
  // The server stays loaded for the life of the process.
  const HMODULE module = LoadLibrary(path.c_str());
  if (!module) return CO_E_DLLNOTFOUND;
  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  const auto entry = reinterpret_cast<GetClassObject>(GetProcAddress(module, "DllGetClassObject"));
  if (!entry) return CO_E_ERRORINDLL;
  return entry(clsid, iid, object);
}

}  // namespace ov
