// Network connections. Nothing reaches a network: a connection request is
// recorded in the transcript and answered by the interaction driver (a
// script's @answer line: the error code as a number, 0 for success; an empty
// answer is 0), so a script decides whether a share can be reached.
#pragma once

#include "platform/win/WinTypes.h"

constexpr DWORD RESOURCETYPE_ANY = 0;
constexpr DWORD RESOURCETYPE_DISK = 1;
constexpr DWORD CONNECT_UPDATE_PROFILE = 0x1;
constexpr DWORD CONNECT_INTERACTIVE = 0x8;
constexpr DWORD NO_ERROR = 0;
constexpr DWORD ERROR_BAD_NETPATH = 53;
constexpr DWORD ERROR_CANCELLED = 1223;
constexpr DWORD ERROR_NO_NETWORK = 1222;
constexpr DWORD ERROR_NO_NET_OR_BAD_PATH = 1203;
constexpr DWORD ERROR_BAD_DEVICE = 1200;
constexpr DWORD ERROR_CONNECTION_UNAVAIL = 1201;
constexpr DWORD ERROR_DEVICE_ALREADY_REMEMBERED = 1202;

struct NETRESOURCE {
  DWORD dwScope = 0;
  DWORD dwType = 0;
  DWORD dwDisplayType = 0;
  DWORD dwUsage = 0;
  LPSTR lpLocalName = nullptr;
  LPSTR lpRemoteName = nullptr;
  LPSTR lpComment = nullptr;
  LPSTR lpProvider = nullptr;
};
using NETRESOURCEA = NETRESOURCE;
using LPNETRESOURCE = NETRESOURCE*;

// Records "WNetAddConnection2 <remote> [local <name>] [user <name>] flags <n>"
// (never the password) and answers what the driver says.
DWORD WNetAddConnection2(LPNETRESOURCE resource, LPCSTR password, LPCSTR userName, DWORD flags);
inline DWORD WNetAddConnection2A(LPNETRESOURCE resource, LPCSTR password, LPCSTR userName, DWORD flags) {
  return WNetAddConnection2(resource, password, userName, flags);
}
