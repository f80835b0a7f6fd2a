#include "platform/win/DiskSpace.h"

#include <sys/statvfs.h>

#include "platform/win/Error.h"
#include "platform/win/FileSystem.h"

BOOL GetDiskFreeSpaceEx(const char* directoryName, ULARGE_INTEGER* freeBytesAvailableToCaller,
                        ULARGE_INTEGER* totalNumberOfBytes, ULARGE_INTEGER* totalNumberOfFreeBytes) {
  const auto real = ov::findPathNoCase(directoryName && *directoryName ? directoryName : ".");
  struct statvfs vfs;
  if (!real || ::statvfs(real->c_str(), &vfs) != 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  const std::uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  if (freeBytesAvailableToCaller) freeBytesAvailableToCaller->QuadPart = unit * vfs.f_bavail;
  if (totalNumberOfBytes) totalNumberOfBytes->QuadPart = unit * vfs.f_blocks;
  if (totalNumberOfFreeBytes) totalNumberOfFreeBytes->QuadPart = unit * vfs.f_bfree;
  return TRUE;
}
