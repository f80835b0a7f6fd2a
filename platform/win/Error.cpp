#include "platform/win/Error.h"

#include "platform/win/OleVariant.h"

#include <cerrno>
#include <cstring>

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

}  // namespace

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD code) { lastError = code; }

DWORD FormatMessage(DWORD flags, LPCVOID, DWORD messageId, DWORD, char* buffer, DWORD size, void*) {
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto text = ov::knownSystemErrorText(messageId);
  if (!text) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  const std::string line = *text + "\r\n";
  if (line.size() + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, line.c_str(), line.size() + 1);
  return static_cast<DWORD>(line.size());
}

namespace ov {

namespace {

std::optional<std::string> win32Text(DWORD code) {
  switch (static_cast<LONG>(code)) {
    case ERROR_SUCCESS:
      return "The operation completed successfully.";
    case ERROR_INVALID_FUNCTION:
      return "Incorrect function.";
    case ERROR_FILE_NOT_FOUND:
      return "The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND:
      return "The system cannot find the path specified.";
    case ERROR_ACCESS_DENIED:
      return "Access is denied.";
    case ERROR_INVALID_HANDLE:
      return "The handle is invalid.";
    case ERROR_NOT_ENOUGH_MEMORY:
      return "Not enough memory resources are available to process this command.";
    case ERROR_BAD_FORMAT:
      return "An attempt was made to load a program with an incorrect format.";
    case ERROR_INVALID_DATA:
      return "The data is invalid.";
    case ERROR_NO_MORE_FILES:
      return "There are no more files.";
    case ERROR_WRITE_PROTECT:
      return "The media is write protected.";
    case ERROR_WRITE_FAULT:
      return "The system cannot write to the specified device.";
    case ERROR_READ_FAULT:
      return "The system cannot read from the specified device.";
    case ERROR_FILE_EXISTS:
      return "The file exists.";
    case ERROR_INVALID_PARAMETER:
      return "The parameter is incorrect.";
    case ERROR_DISK_FULL:
      return "There is not enough space on the disk.";
    case ERROR_BUFFER_OVERFLOW:
      return "The file name is too long.";
    case ERROR_INSUFFICIENT_BUFFER:
      return "The data area passed to a system call is too small.";
    case ERROR_INVALID_NAME:
      return "The filename, directory name, or volume label syntax is incorrect.";
    case ERROR_MOD_NOT_FOUND:
      return "The specified module could not be found.";
    case ERROR_PROC_NOT_FOUND:
      return "The specified procedure could not be found.";
    case ERROR_DIR_NOT_EMPTY:
      return "The directory is not empty.";
    case ERROR_BAD_PATHNAME:
      return "The specified path is invalid.";
    case ERROR_ALREADY_EXISTS:
      return "Cannot create a file when that file already exists.";
    case ERROR_ENVVAR_NOT_FOUND:
      return "The system could not find the environment option that was entered.";
    case ERROR_FILE_TOO_LARGE:
      return "The file size exceeds the limit allowed and cannot be saved.";
    case ERROR_MORE_DATA:
      return "More data is available.";
    case ERROR_NO_MORE_ITEMS:
      return "No more data is available.";
    case ERROR_BADKEY:
      return "The configuration registry key is invalid.";
    case ERROR_CANTWRITE:
      return "The configuration registry key could not be written.";
    case ERROR_KEY_DELETED:
      return "Illegal operation attempted on a registry key that has been marked for deletion.";
    case ERROR_DLL_INIT_FAILED:
      return "A dynamic link library (DLL) initialization routine failed.";
    case ERROR_CLIPBOARD_NOT_OPEN:
      return "Thread does not have a clipboard open.";
    case ERROR_TIMEOUT:
      return "This operation returned because the timeout period expired.";
    case ERROR_OUTOFMEMORY:
      return "Not enough memory resources are available to complete this operation.";
    default:
      return std::nullopt;
  }
}

// Texts of the component interfaces' own codes (facilities other than Win32).
std::optional<std::string> resultText(HRESULT code) {
  switch (code) {
    case E_NOTIMPL:
      return "Not implemented";
    case E_NOINTERFACE:
      return "No such interface supported";
    case E_POINTER:
      return "Invalid pointer";
    case E_ABORT:
      return "Operation aborted";
    case E_FAIL:
      return "Unspecified error";
    case E_UNEXPECTED:
      return "Catastrophic failure";
    case CLASS_E_NOAGGREGATION:
      return "Class does not support aggregation (or class object is remote)";
    case CLASS_E_CLASSNOTAVAILABLE:
      return "ClassFactory cannot supply requested class";
    case REGDB_E_CLASSNOTREG:
      return "Class not registered";
    case CO_E_OBJNOTREG:
      return "Object is not registered";
    case DISP_E_UNKNOWNINTERFACE:
      return "Unknown interface.";
    case DISP_E_MEMBERNOTFOUND:
      return "Member not found.";
    case DISP_E_PARAMNOTFOUND:
      return "Parameter not found.";
    case DISP_E_TYPEMISMATCH:
      return "Type mismatch.";
    case DISP_E_UNKNOWNNAME:
      return "Unknown name.";
    case DISP_E_BADVARTYPE:
      return "Bad variable type.";
    case DISP_E_EXCEPTION:
      return "Exception occurred.";
    case DISP_E_BADPARAMCOUNT:
      return "Invalid number of parameters.";
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> knownSystemErrorText(DWORD code) {
  constexpr DWORD kWin32Facility = 0x80070000u;
  if ((code & 0xFFFF0000u) == kWin32Facility) return win32Text(code & 0xFFFFu);
  if (code <= 0xFFFFu) return win32Text(code);
  return resultText(static_cast<HRESULT>(code));
}

std::string systemErrorText(DWORD code) {
  if (auto text = knownSystemErrorText(code)) return *text;
  return "Error " + std::to_string(code) + ".";
}

DWORD errorFromErrno(int err) {
  switch (err) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case EFBIG:
      return ERROR_FILE_TOO_LARGE;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG:
      return ERROR_BUFFER_OVERFLOW;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case ENOEXEC:
      return ERROR_BAD_FORMAT;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    default:
      return ERROR_WRITE_FAULT;
  }
}

}  // namespace ov
