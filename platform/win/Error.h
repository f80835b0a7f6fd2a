// Error codes of the operating-system interface, and the calling thread's
// last error: functions that answer only TRUE/FALSE, a count or a handle set
// it when they fail, as the modules expect to read it with GetLastError.
#pragma once

#include <optional>
#include <string>

#include "platform/win/WinTypes.h"

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_INVALID_FUNCTION = 1;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_PATH_NOT_FOUND = 3;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr LONG ERROR_BAD_FORMAT = 11;
constexpr LONG ERROR_INVALID_DATA = 13;
constexpr LONG ERROR_OUTOFMEMORY = 14;
constexpr LONG ERROR_NO_MORE_FILES = 18;
constexpr LONG ERROR_WRITE_PROTECT = 19;
constexpr LONG ERROR_WRITE_FAULT = 29;
constexpr LONG ERROR_READ_FAULT = 30;
constexpr LONG ERROR_FILE_EXISTS = 80;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_BUFFER_OVERFLOW = 111;
constexpr LONG ERROR_DISK_FULL = 112;
constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
constexpr LONG ERROR_INVALID_NAME = 123;
constexpr LONG ERROR_MOD_NOT_FOUND = 126;
constexpr LONG ERROR_PROC_NOT_FOUND = 127;
constexpr LONG ERROR_DIR_NOT_EMPTY = 145;
constexpr LONG ERROR_BAD_PATHNAME = 161;
constexpr LONG ERROR_ALREADY_EXISTS = 183;
constexpr LONG ERROR_ENVVAR_NOT_FOUND = 203;
constexpr LONG ERROR_FILE_TOO_LARGE = 223;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_MR_MID_NOT_FOUND = 317;
constexpr LONG ERROR_BADKEY = 1010;
constexpr LONG ERROR_CANTWRITE = 1013;
constexpr LONG ERROR_KEY_DELETED = 1018;
constexpr LONG ERROR_DLL_INIT_FAILED = 1114;
constexpr LONG ERROR_CLIPBOARD_NOT_OPEN = 1418;
constexpr LONG ERROR_TIMEOUT = 1460;

DWORD GetLastError();
void SetLastError(DWORD code);

constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
// The system's text of an error code or HRESULT (FORMAT_MESSAGE_FROM_SYSTEM
// only), ending in CR LF as the system writes it; 0 and ERROR_MR_MID_NOT_FOUND
// for a code without text, 0 and ERROR_INSUFFICIENT_BUFFER when it does not
// fit with its NUL.
DWORD FormatMessage(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, char* buffer, DWORD size,
                    void* arguments);

namespace ov {

// The system's text of an error code or HRESULT without the line end; none
// for a code the system has no text for.
std::optional<std::string> knownSystemErrorText(DWORD code);

// The system's one-line description of an error code ("The system cannot find
// the file specified."), for messages that show the saved error; codes without
// a text here give "Error <code>.".
std::string systemErrorText(DWORD code);

// The error code for a C library errno value.
DWORD errorFromErrno(int err);

// Sets the calling thread's last error and answers false, for a function that
// answers TRUE/FALSE and has just failed.
inline bool fail(DWORD error) {
  SetLastError(error);
  return false;
}

}  // namespace ov
