// Loading shared libraries by name, as the original loads its DLLs, on
// dlopen/dlsym/dladdr.
//
// A name with a folder is that file; a name without one is looked for in
// each folder of the module search path (ov::setModuleSearchPath), then by
// the system's own library search. In each place the name is tried as
// given, with ".so" added, and as "lib" + name + ".so"; a name with an
// extension (".dll", ".arx", ".ocx", the storage drivers' ".kbx" and
// ".dsx") also as its stem with ".so" and as "lib" + stem + ".so". File
// names match in any case.
//
// The system's HTML Help library ("hhctrl.ocx") is built in: loading it
// gives HtmlHelpA/HtmlHelpW of Shell.h.
#pragma once

#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

// The generic function pointer: cast it to the export's real type. (Of the
// form void (*)() so that cast is warning-free.)
using FARPROC = void (*)();

// nullptr with ERROR_MOD_NOT_FOUND (or ERROR_BAD_FORMAT for a file that is
// no loadable library) on failure. Each successful call needs a FreeLibrary.
HMODULE LoadLibrary(const char* name);
inline HMODULE LoadLibraryA(const char* name) { return LoadLibrary(name); }
inline HMODULE LoadLibraryW(const char* name) { return LoadLibrary(name); }
BOOL FreeLibrary(HMODULE module);
// nullptr with ERROR_PROC_NOT_FOUND when the module has no such export.
FARPROC GetProcAddress(HMODULE module, const char* name);

// A module already loaded, by the name it was loaded with or its file name
// (case-insensitive, with or without extension and "lib" prefix); nullptr is
// the running program. Does not load anything.
HMODULE GetModuleHandle(const char* name);
inline HMODULE GetModuleHandleA(const char* name) { return GetModuleHandle(name); }
inline HMODULE GetModuleHandleW(const char* name) { return GetModuleHandle(name); }

constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_PIN = 0x1;
constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x2;
constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x4;
// With FROM_ADDRESS, nameOrAddress is an address inside the module (how a
// module finds its own handle); otherwise a name as for GetModuleHandle.
BOOL GetModuleHandleEx(DWORD flags, const char* nameOrAddress, HMODULE* module);

// The module's full path ('/' separators); nullptr: the running program. The
// length copied; when the buffer is too small the path is cut, the answer is
// size and the last error ERROR_INSUFFICIENT_BUFFER. 0 for an unknown handle.
DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size);
inline DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size) {
  return GetModuleFileName(module, buffer, size);
}
inline DWORD GetModuleFileNameW(HMODULE module, char* buffer, DWORD size) {
  return GetModuleFileName(module, buffer, size);
}

namespace ov {

void setModuleSearchPath(std::vector<std::string> folders);
const std::vector<std::string>& moduleSearchPath();

// What a library's start-up code does when the system maps it and before it
// unmaps it (the process attach and detach of its entry point). A layer that
// gives libraries such start-up code (the class library's application
// object) adds a handler; LoadLibrary calls every handler on a library's
// first load, and a handler that answers false fails the load
// (ERROR_DLL_INIT_FAILED) and the library is unmapped again. FreeLibrary
// calls the detach side before the last reference goes.
struct LibraryStartup {
  bool (*attach)(HMODULE module) = nullptr;
  void (*detach)(HMODULE module) = nullptr;
};
void addLibraryStartup(LibraryStartup startup);

}  // namespace ov
