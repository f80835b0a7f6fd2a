// The kit's registry manager: profile values of the application. Once an
// INI file is named (for every manager at once), values go to that file;
// binary values are kept there as hexadecimal text, two digits a byte.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win/Registry.h"
#include "platform/win/WinTypes.h"

class CXTRegistryManager {
 public:
  explicit CXTRegistryManager(HKEY root = HKEY_CURRENT_USER) : root_(root) {}
  // The INI file every registry manager uses from now on.
  static void SetINIFileName(const CString& path);
  static CString GetINIFileName();

  // The value's bytes in a new[] buffer the caller deletes; FALSE (and
  // nothing allocated) when there is no such value or no INI file is named.
  BOOL GetProfileBinary(const char* section, const char* entry, BYTE** data, UINT* bytes);
  BOOL WriteProfileBinary(const char* section, const char* entry, const BYTE* data, UINT bytes);
  HKEY Root() const { return root_; }

 private:
  HKEY root_;
};
