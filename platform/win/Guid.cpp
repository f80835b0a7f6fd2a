#include "platform/win/Guid.h"

#include <cstring>

namespace ov {

GUID toGUID(const Guid& g) {
  GUID out;
  out.Data1 = static_cast<DWORD>(g[0]) | (static_cast<DWORD>(g[1]) << 8) | (static_cast<DWORD>(g[2]) << 16) |
              (static_cast<DWORD>(g[3]) << 24);
  out.Data2 = static_cast<WORD>(g[4] | (g[5] << 8));
  out.Data3 = static_cast<WORD>(g[6] | (g[7] << 8));
  for (int i = 0; i < 8; ++i) out.Data4[i] = g[8 + i];
  return out;
}

Guid fromGUID(const GUID& guid) {
  Guid g;
  for (int i = 0; i < 4; ++i) g[i] = static_cast<std::uint8_t>(guid.Data1 >> (8 * i));
  g[4] = static_cast<std::uint8_t>(guid.Data2);
  g[5] = static_cast<std::uint8_t>(guid.Data2 >> 8);
  g[6] = static_cast<std::uint8_t>(guid.Data3);
  g[7] = static_cast<std::uint8_t>(guid.Data3 >> 8);
  for (int i = 0; i < 8; ++i) g[8 + i] = guid.Data4[i];
  return g;
}

}  // namespace ov

HRESULT CoCreateGuid(GUID* guid) {
  if (!guid) return E_INVALIDARG;
  *guid = ov::toGUID(ov::services().newGuid());
  return S_OK;
}

int StringFromGUID2(const GUID& guid, char* buffer, int size) {
  const std::string text = ov::formatGuid(ov::fromGUID(guid));
  if (!buffer || size < static_cast<int>(text.size() + 1)) return 0;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size() + 1);
}

RPC_STATUS UuidCreate(UUID* uuid) {
  if (!uuid) return RPC_S_OUT_OF_MEMORY;
  *uuid = ov::toGUID(ov::services().newGuid());
  return RPC_S_OK;
}

RPC_STATUS UuidToString(const UUID* uuid, char** text) {
  if (!uuid || !text) return RPC_S_OUT_OF_MEMORY;
  // The braced upper-case form without its braces, in lower case (the
  // digits and hyphens are ASCII, so no locale is asked).
  const std::string braced = ov::formatGuid(ov::fromGUID(*uuid));
  const std::size_t size = braced.size() - 2;
  *text = new char[size + 1];
  for (std::size_t i = 0; i < size; ++i) {
    const char c = braced[i + 1];
    (*text)[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  (*text)[size] = '\0';
  return RPC_S_OK;
}

RPC_STATUS RpcStringFree(char** text) {
  if (text) {
    delete[] * text;
    *text = nullptr;
  }
  return RPC_S_OK;
}
