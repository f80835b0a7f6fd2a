// The application object of a class-library program or library. A library
// that holds one (a global of a class derived from CWinApp) has it started
// when the system loads the library: InitInstance runs then, and a FALSE
// answer fails the load. ExitInstance runs when the library is freed.
//
// The profile functions read and write the INI file named by
// m_pszProfileName (Windows profile rules, platform/win/Profile.h). An
// application without a registry key and without a profile file reads the
// defaults and writes nothing.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CWinApp {
 public:
  explicit CWinApp(const char* appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }

  CString GetProfileString(const char* section, const char* entry, const char* defaultValue = nullptr);
  UINT GetProfileInt(const char* section, const char* entry, int defaultValue);
  BOOL WriteProfileString(const char* section, const char* entry, const char* value);
  BOOL WriteProfileInt(const char* section, const char* entry, int value);
  // The application's binary values: with a registry key, the value of
  // HKEY_CURRENT_USER\Software\<key>\<profile name>\<section>; the data in a
  // new[] buffer the caller deletes. Without a registry key nothing is kept.
  BOOL GetProfileBinary(const char* section, const char* entry, BYTE** data, UINT* bytes);
  BOOL WriteProfileBinary(const char* section, const char* entry, const BYTE* data, UINT bytes);

  const char* m_pszAppName = nullptr;
  // Profile calls go to the registry under this key when it is set; the
  // libraries here keep none (the application clears it).
  const char* m_pszRegistryKey = nullptr;
  const char* m_pszProfileName = nullptr;
  HINSTANCE m_hInstance = nullptr;
};

// The program's application object (the host's): the first one that lies in
// no library, or one made for the program when it has none.
CWinApp* AfxGetApp();
