// The registry functions with the operating system's behaviour: the roots
// HKEY_CLASSES_ROOT, HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE; REG_SZ (UTF-8
// text here, its size in bytes including the NUL), REG_DWORD, REG_BINARY and
// raw values of any other type; key and value names case-insensitive with
// their case kept; the size protocol of the query functions.
//
// The content lives in one text file, registry.dat in the host's home folder
// (ov::services().homeDir()), written after each change (or once for a batch
// of changes, see RegistryBatch) through a temporary file and a rename. It is read again whenever the home
// folder changes or the file was changed by someone else (another process), so a later process sees what an
// earlier one wrote.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/Error.h"
#include "platform/win/WinTypes.h"

using REGSAM = DWORD;
using LSTATUS = LONG;
using PHKEY = HKEY*;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u));

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Opens subKey below key, creating every missing key of the path; the
// disposition tells which happened. Path parts are separated by '\'. A key
// more than 512 levels below its root is refused with ERROR_BADKEY.
LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                    REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
// ERROR_FILE_NOT_FOUND when the key does not exist.
LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCloseKey(HKEY key);

// A nullptr or empty name is the key's default value. REG_SZ and
// REG_EXPAND_SZ text is stored up to its first NUL, and always with one.
LONG RegSetValueEx(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// Size protocol: *size is the buffer's size on entry and the value's size on
// return. nullptr data: only the size (and type) are answered. A buffer too
// small: ERROR_MORE_DATA with the size needed. Missing: ERROR_FILE_NOT_FOUND.
LONG RegQueryValueEx(HKEY key, const char* valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                     LPDWORD size);
LONG RegDeleteValue(HKEY key, const char* valueName);
// Deletes a key that has no subkeys (ERROR_ACCESS_DENIED otherwise).
LONG RegDeleteKey(HKEY key, const char* subKey);
// Deletes the subkey with all its subkeys and values; with no subkey
// (nullptr or empty) only the key's own values and subkeys go.
LONG RegDeleteTree(HKEY key, const char* subKey);

// The index-th subkey in name order: *nameSize is the buffer's size in
// bytes on entry and the name's length without NUL on return;
// ERROR_MORE_DATA when it does not fit, ERROR_NO_MORE_ITEMS past the end.
LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, LPDWORD nameSize, LPDWORD reserved, char* keyClass,
                  LPDWORD classSize, FILETIME* lastWriteTime);
// The index-th value in the order values were first set; name as for
// RegEnumKeyEx, data as for RegQueryValueEx.
LONG RegEnumValue(HKEY key, DWORD index, char* name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type,
                  LPBYTE data, LPDWORD dataSize);

namespace ov {

// The file the registry lives in for the current home folder.
std::string registryFilePath();

// While one is alive, changes to the registry stay in memory and the file is
// written once, when the outermost batch ends (the host opens one around a
// command and a module load): a module that sets a hundred values as it
// starts writes the file once. A file that cannot be written then is
// reported on the command line; the values stay in memory.
class RegistryBatch {
 public:
  RegistryBatch();
  ~RegistryBatch();
  RegistryBatch(const RegistryBatch&) = delete;
  RegistryBatch& operator=(const RegistryBatch&) = delete;
};

}  // namespace ov
