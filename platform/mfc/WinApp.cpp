#include "platform/mfc/WinApp.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/Module.h"
#include "platform/win/Profile.h"
#include "platform/win/Registry.h"

namespace {

struct AppRecord {
  CWinApp* app;
  HMODULE module;  // the library the object lies in, once started
};

// True when the object lies in the library's own data (a global of it).
bool belongsTo(const CWinApp* app, HMODULE module) {
  HMODULE owner = nullptr;
  return GetModuleHandleEx(
             GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
             reinterpret_cast<const char*>(app), &owner) &&
         owner == module;
}

std::vector<AppRecord>& apps() {
  static std::vector<AppRecord> list;
  return list;
}

// The library's own application objects start now.
bool attach(HMODULE module) {
  std::vector<CWinApp*> started;
  for (AppRecord& record : apps()) {
    if (record.module || !belongsTo(record.app, module)) continue;
    record.module = module;
    record.app->m_hInstance = module;
    if (record.app->InitInstance()) {
      started.push_back(record.app);
      continue;
    }
    for (CWinApp* app : started) app->ExitInstance();
    return false;
  }
  return true;
}

void detach(HMODULE module) {
  for (AppRecord& record : apps())
    if (record.module == module) record.app->ExitInstance();
}

const bool registered = [] {
  ov::addLibraryStartup({&attach, &detach});
  return true;
}();

}  // namespace

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) {
  (void)registered;
  apps().push_back({this, nullptr});
}

CWinApp::~CWinApp() {
  auto& list = apps();
  list.erase(std::remove_if(list.begin(), list.end(), [this](const AppRecord& r) { return r.app == this; }),
             list.end());
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue) {
  const char* def = defaultValue ? defaultValue : "";
  if (!m_pszProfileName) return CString(def);
  return CString(ov::getProfileString(section ? section : "", entry ? entry : "", def, m_pszProfileName));
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue) {
  if (!m_pszProfileName) return static_cast<UINT>(defaultValue);
  return GetPrivateProfileInt(section, entry, defaultValue, m_pszProfileName);
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value) {
  if (!m_pszProfileName) return FALSE;
  return WritePrivateProfileString(section, entry, value, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value) {
  return WriteProfileString(section, entry, std::to_string(value).c_str());
}

namespace {

// HKEY_CURRENT_USER\Software\<key>\<profile>\<section>, or the empty name.
std::string profileKeyOf(const CWinApp& app, const char* section) {
  if (!app.m_pszRegistryKey || !*app.m_pszRegistryKey || !section) return {};
  std::string key = std::string("Software\\") + app.m_pszRegistryKey + "\\";
  key += app.m_pszProfileName && *app.m_pszProfileName ? app.m_pszProfileName
                                                       : (app.m_pszAppName ? app.m_pszAppName : "");
  return key + "\\" + section;
}

}  // namespace

BOOL CWinApp::GetProfileBinary(const char* section, const char* entry, BYTE** data, UINT* bytes) {
  if (!data || !bytes) return FALSE;
  *data = nullptr;
  *bytes = 0;
  const std::string path = profileKeyOf(*this, section);
  HKEY key = nullptr;
  if (path.empty() || RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return FALSE;
  DWORD type = 0, size = 0;
  BOOL found = FALSE;
  if (RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_BINARY) {
    auto buffer = std::make_unique<BYTE[]>(size > 0 ? size : 1);
    if (RegQueryValueEx(key, entry, nullptr, &type, buffer.get(), &size) == ERROR_SUCCESS) {
      *data = buffer.release();
      *bytes = size;
      found = TRUE;
    }
  }
  RegCloseKey(key);
  return found;
}

BOOL CWinApp::WriteProfileBinary(const char* section, const char* entry, const BYTE* data, UINT bytes) {
  const std::string path = profileKeyOf(*this, section);
  HKEY key = nullptr;
  if (path.empty() || RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                     nullptr) != ERROR_SUCCESS)
    return FALSE;
  const bool written = RegSetValueEx(key, entry, 0, REG_BINARY, data, bytes) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written ? TRUE : FALSE;
}

CWinApp* AfxGetApp() {
  // The program's own application object: one that lies in no library.
  for (const AppRecord& record : apps())
    if (!record.module) return record.app;
  static CWinApp program;
  return &program;
}
