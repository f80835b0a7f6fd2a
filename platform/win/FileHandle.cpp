/*
 * Gives files opened through POSIX the operating system's handle interface. Opening resolves the
 * path, translates access and disposition into open flags and records the descriptor in a
 * process-wide table under an invented handle value. Reading, writing and closing first look the
 * handle up in that table, and failures leave their reason in the last error.
 */
#include "platform/win/FileHandle.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>

#include "platform/win/Error.h"
#include "platform/win/FileSystem.h"

namespace {

struct FileTable {
  std::map<HANDLE, int> descriptors;
  // Apart from the process handles (which count from 0x3000 by 4).
  std::uintptr_t nextHandle = 0x7F000002;
};

FileTable& files() {
  static FileTable table;
  return table;
}

// Answers -1 for a handle not in the table; no open descriptor is negative, so callers test for fd
// < 0.
int descriptorOf(HANDLE handle) {
  const auto it = files().descriptors.find(handle);
  return it == files().descriptors.end() ? -1 : it->second;
}

}  // namespace

HANDLE CreateFile(const char* path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creationDisposition,
                  DWORD, HANDLE) {
  if (!path || !*path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  int flags = O_CLOEXEC;
  const bool reads = access & GENERIC_READ;
  const bool writes = access & GENERIC_WRITE;
  // With neither access bit set the file is opened read-only.
  flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
  switch (creationDisposition) {
    case CREATE_NEW:
      flags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      flags |= O_CREAT | O_TRUNC;
      break;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      flags |= O_TRUNC;
      break;
    case OPEN_EXISTING:
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  const std::string real = ov::resolvePath(path);
  const int fd = ::open(real.c_str(), flags, 0644);
  if (fd < 0) {
    const int err = errno;
    // ENOENT while O_CREAT is set points at the folder, since a missing file would have been made.
    SetLastError(err == EEXIST                        ? ERROR_FILE_EXISTS
                 : err == ENOENT && (flags & O_CREAT) ? ERROR_PATH_NOT_FOUND
                                                      : ov::errorFromErrno(err));
    return INVALID_HANDLE_VALUE;
  }
  const HANDLE handle = reinterpret_cast<HANDLE>(files().nextHandle);
  // Handles leave remainder 2 when divided by 4, process handles remainder 0, so the two series
  // never meet.
  files().nextHandle += 4;
  files().descriptors.emplace(handle, fd);
  return handle;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD written, LPOVERLAPPED) {
  if (written) *written = 0;
  const int fd = descriptorOf(file);
  if (fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const auto* data = static_cast<const char*>(buffer);
  DWORD done = 0;
  // write may take fewer bytes than asked, so each round continues after the bytes already done.
  while (done < bytes) {
    const ssize_t n = ::write(fd, data + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      SetLastError(ov::errorFromErrno(n < 0 ? errno : ENOSPC));
      if (written) *written = done;
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (written) *written = done;
  return TRUE;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes, LPDWORD read, LPOVERLAPPED) {
  if (read) *read = 0;
  const int fd = descriptorOf(file);
  if (fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ssize_t n;
  do {
    n = ::read(fd, buffer, bytes);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    SetLastError(ov::errorFromErrno(errno));
    return FALSE;
  }
  // Zero bytes with TRUE means end of file; a short read is passed on as it is.
  if (read) *read = static_cast<DWORD>(n);
  return TRUE;
}

namespace ov {

bool isFileHandle(HANDLE handle) { return descriptorOf(handle) >= 0; }

bool closeFileHandle(HANDLE handle) {
  const int fd = descriptorOf(handle);
  if (fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  // The entry goes first, so the handle is dead even if close fails and cannot reach a reused
  // descriptor number.
  files().descriptors.erase(handle);
  if (::close(fd) == 0) return true;
  SetLastError(errorFromErrno(errno));
  return false;
}

}  // namespace ov
