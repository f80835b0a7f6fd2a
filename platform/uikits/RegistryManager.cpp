/*
 * Stores binary values as hexadecimal text in one INI file whose name all managers share.
 * SetINIFileName must come first, since reading and writing return FALSE while the name is empty.
 * Writing puts the high digit of each byte first, and reading relies on that order.
 */
#include "platform/uikits/RegistryManager.h"

#include <string>
#include <vector>

#include "platform/win/Profile.h"

namespace {

std::string& iniFile() {
  static std::string path;
  return path;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void CXTRegistryManager::SetINIFileName(const CString& path) { iniFile() = path.str(); }

CString CXTRegistryManager::GetINIFileName() { return CString(iniFile()); }

BOOL CXTRegistryManager::GetProfileBinary(const char* section, const char* entry, BYTE** data, UINT* bytes) {
  if (!data || !bytes) return FALSE;
  *data = nullptr;
  *bytes = 0;
  if (iniFile().empty()) return FALSE;
  // Room for 4095 characters and the terminator, so at most 2047 bytes; longer text comes back cut
  // to 4095, an odd count refused below.
  std::vector<char> text(4096);
  const DWORD n = GetPrivateProfileString(section, entry, "", text.data(), static_cast<DWORD>(text.size()),
                                          iniFile().c_str());
  if (n == 0 || n % 2 != 0) return FALSE;
  // Decoded here first, so a bad digit returns before anything is allocated for the caller. "4F"
  // gives 4 * 16 + 15 = 79.
  std::vector<BYTE> value(n / 2);
  for (DWORD i = 0; i < n; i += 2) {
    const int high = hexDigit(text[i]), low = hexDigit(text[i + 1]);
    if (high < 0 || low < 0) return FALSE;
    value[i / 2] = static_cast<BYTE>(high * 16 + low);
  }
  *data = new BYTE[value.size()];
  for (std::size_t i = 0; i < value.size(); ++i) (*data)[i] = value[i];
  *bytes = static_cast<UINT>(value.size());
  return TRUE;
}

BOOL CXTRegistryManager::WriteProfileBinary(const char* section, const char* entry, const BYTE* data,
                                            UINT bytes) {
  if (iniFile().empty() || (!data && bytes)) return FALSE;
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (UINT i = 0; i < bytes; ++i) {
    text += digits[data[i] >> 4];
    text += digits[data[i] & 15];
  }
  return WritePrivateProfileString(section, entry, text.c_str(), iniFile().c_str());
}
