// The space of the volume that holds a folder, as the operating system
// reports it to a program that is about to write a large file.
#pragma once

#include <cstdint>

#include "platform/win/WinTypes.h"

union ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  } u;
  std::uint64_t QuadPart;
};

// The bytes free to this user, the volume's size and all its free bytes
// (each out argument may be null), for the volume holding the folder (or
// file). FALSE with ERROR_PATH_NOT_FOUND when nothing is there.
BOOL GetDiskFreeSpaceEx(const char* directoryName, ULARGE_INTEGER* freeBytesAvailableToCaller,
                        ULARGE_INTEGER* totalNumberOfBytes, ULARGE_INTEGER* totalNumberOfFreeBytes);
inline BOOL GetDiskFreeSpaceExA(const char* directoryName, ULARGE_INTEGER* freeBytesAvailableToCaller,
                                ULARGE_INTEGER* totalNumberOfBytes, ULARGE_INTEGER* totalNumberOfFreeBytes) {
  return GetDiskFreeSpaceEx(directoryName, freeBytesAvailableToCaller, totalNumberOfBytes,
                            totalNumberOfFreeBytes);
}
