#include "platform/win/FileVersion.h"

#include <cstring>
#include <string>

#include "platform/win/Error.h"
#include "platform/win/FileSystem.h"
#include "platform/win/PeerFile.h"

namespace {

constexpr DWORD kBlockMagic = 0x49565356;  // "VSVI": marks a block made here
constexpr DWORD kBlockSize = sizeof(DWORD) + sizeof(VS_FIXEDFILEINFO);
constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;

bool fixedInfoOf(const char* file, VS_FIXEDFILEINFO& info) {
  const auto peer = file ? ov::readPeerFile(file) : std::nullopt;
  if (!peer) {
    SetLastError(file && GetFileAttributes(file) != INVALID_FILE_ATTRIBUTES ? ERROR_RESOURCE_DATA_NOT_FOUND
                                                                            : ERROR_FILE_NOT_FOUND);
    return false;
  }
  if (peer->has("noversion")) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return false;
  }
  const auto& v = peer->version;
  info.dwFileVersionMS = info.dwProductVersionMS = (DWORD{v[0]} << 16) | v[1];
  info.dwFileVersionLS = info.dwProductVersionLS = (DWORD{v[2]} << 16) | v[3];
  return true;
}

}  // namespace

DWORD GetFileVersionInfoSize(const char* file, LPDWORD handle) {
  if (handle) *handle = 0;
  VS_FIXEDFILEINFO info;
  return fixedInfoOf(file, info) ? kBlockSize : 0;
}

BOOL GetFileVersionInfo(const char* file, DWORD, DWORD size, LPVOID data) {
  VS_FIXEDFILEINFO info;
  if (!data || !fixedInfoOf(file, info)) return FALSE;
  if (size < kBlockSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  auto* bytes = static_cast<unsigned char*>(data);
  std::memcpy(bytes, &kBlockMagic, sizeof kBlockMagic);
  std::memcpy(bytes + sizeof kBlockMagic, &info, sizeof info);
  return TRUE;
}

BOOL VerQueryValue(LPCVOID block, const char* subBlock, LPVOID* buffer, UINT* length) {
  if (!block || !subBlock || !buffer) return FALSE;
  DWORD magic = 0;
  std::memcpy(&magic, block, sizeof magic);
  if (magic != kBlockMagic || std::string(subBlock) != "\\") return FALSE;
  *buffer = const_cast<unsigned char*>(static_cast<const unsigned char*>(block) + sizeof magic);
  if (length) *length = sizeof(VS_FIXEDFILEINFO);
  return TRUE;
}
