#include "platform/mfc/WinApp.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/Module.h"
#include "platform/win/Profile.h"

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
