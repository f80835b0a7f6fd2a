// GUIDs from ov::services().newGuid() (injectable, so tests can pin them),
// and their two text forms: the component form in braces, upper case
// ({2A1B...}), and the RPC form without braces, lower case (2a1b...).
#pragma once

#include <string>

#include "platform/base/Services.h"
#include "platform/win/WinTypes.h"

struct GUID {
  DWORD Data1 = 0;
  WORD Data2 = 0;
  WORD Data3 = 0;
  BYTE Data4[8] = {};
  bool operator==(const GUID&) const = default;
};
using UUID = GUID;
using IID = GUID;
using CLSID = GUID;

HRESULT CoCreateGuid(GUID* guid);
// Writes "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" and answers the characters
// written with the NUL (39), or 0 when the buffer is smaller than that.
int StringFromGUID2(const GUID& guid, char* buffer, int size);

using RPC_STATUS = LONG;
constexpr RPC_STATUS RPC_S_OK = 0;
constexpr RPC_STATUS RPC_S_OUT_OF_MEMORY = 14;
RPC_STATUS UuidCreate(UUID* uuid);
// Allocates "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (36 characters); free it
// with RpcStringFree.
RPC_STATUS UuidToString(const UUID* uuid, char** text);
RPC_STATUS RpcStringFree(char** text);

namespace ov {

// The GUID whose bytes the services hand out (the first three fields read
// little-endian, as formatGuid reads them), and back.
GUID toGUID(const Guid& bytes);
Guid fromGUID(const GUID& guid);

}  // namespace ov
