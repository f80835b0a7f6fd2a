#include "framework/ProfileKey.h"

#include "framework/SysVarSave.h"
#include "platform/cad/app/ProfileManager.h"
#include "platform/win/CodePage.h"

bool splitProfileRegistryKey(std::string& first, std::string& rest) {
  first.clear();
  rest.clear();
  std::string profile;
  if (!getVarString("CPROFILE", profile)) return false;
  std::string key;
  acProfileManagerPtr()->ProfileRegistryKey(key, profile.c_str());
  static constexpr std::string_view kRoot = "HKEY_CURRENT_USER\\Software\\";
  if (key.size() <= kRoot.size() ||
      !ov::utf8EqualNoCase(std::string_view(key).substr(0, kRoot.size()), kRoot))
    return false;
  const std::size_t slash = key.find('\\', kRoot.size());
  if (slash == std::string::npos) return false;
  first = key.substr(kRoot.size(), slash - kRoot.size());
  rest = key.substr(slash + 1);
  return true;
}
