// Files opened as operating-system handles: CreateFile, WriteFile,
// ReadFile and CloseHandle (which also closes process handles, see
// Process.h). Paths use either separator and match names in any case as in
// FileSystem.h. Sharing modes are accepted but not enforced.
#pragma once

#include "platform/win/WinTypes.h"

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

// INVALID_HANDLE_VALUE with the last error set when the file cannot be
// opened or made (ERROR_PATH_NOT_FOUND without its folder, ERROR_FILE_EXISTS
// for CREATE_NEW, ERROR_FILE_NOT_FOUND for OPEN_EXISTING, ERROR_ACCESS_DENIED).
HANDLE CreateFile(const char* path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                  DWORD creationDisposition, DWORD flags, HANDLE templateFile);
// Writes all bytes or fails: FALSE with the last error (ERROR_DISK_FULL,
// ERROR_FILE_TOO_LARGE when the file-size limit is reached, ...) and the
// bytes written so far in *written.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD written, LPOVERLAPPED overlapped);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes, LPDWORD read, LPOVERLAPPED overlapped);

namespace ov {

// Closes a file handle of CreateFile; false (ERROR_INVALID_HANDLE) for a
// handle that is none, or with the system's error when closing fails.
bool closeFileHandle(HANDLE handle);
bool isFileHandle(HANDLE handle);

}  // namespace ov
