// File version information. Real executables carry no version resource
// here; a peer file (PeerFile.h) answers with the version of its marker
// line, unless it has the switch "noversion".
#pragma once

#include "platform/win/WinTypes.h"

struct VS_FIXEDFILEINFO {
  DWORD dwSignature = 0xFEEF04BD;
  DWORD dwStrucVersion = 0x00010000;
  DWORD dwFileVersionMS = 0;
  DWORD dwFileVersionLS = 0;
  DWORD dwProductVersionMS = 0;
  DWORD dwProductVersionLS = 0;
  DWORD dwFileFlagsMask = 0x3F;
  DWORD dwFileFlags = 0;
  DWORD dwFileOS = 0x00040004;  // VOS_NT_WINDOWS32
  DWORD dwFileType = 1;         // VFT_APP
  DWORD dwFileSubtype = 0;
  DWORD dwFileDateMS = 0;
  DWORD dwFileDateLS = 0;
};

// The size of the file's version block; 0 (last error
// ERROR_RESOURCE_DATA_NOT_FOUND, or ERROR_FILE_NOT_FOUND) when it has none.
DWORD GetFileVersionInfoSize(const char* file, LPDWORD handle);
// Copies the version block into data (at most size bytes).
BOOL GetFileVersionInfo(const char* file, DWORD handle, DWORD size, LPVOID data);
// "\\" gives the block's VS_FIXEDFILEINFO; other sub-blocks are not kept.
BOOL VerQueryValue(LPCVOID block, const char* subBlock, LPVOID* buffer, UINT* length);
