#include "terrain/profiles/ProfileParams.h"

#include <cstdio>
#include <memory>

#include "terrain/host/ReliefIni.h"

namespace ov::terrain {
namespace {

struct Key {
  const char* name;
  double ProfileParams::*value;
};
constexpr Key kKeys[] = {
    {"maxangseg", &ProfileParams::maxangseg},
    {"maxseglength", &ProfileParams::maxseglength},
    {"minangseg", &ProfileParams::minangseg},
    {"minseglength", &ProfileParams::minseglength},
};

}  // namespace

ProfileParams& profile_params() {
  static ProfileParams params;
  return params;
}

int profile_params_read() {
  std::unique_ptr<IniSectionList> ini = ini_read(nullptr, {kProfileSection});
  IniSection* section = ini_find_section(ini.get(), kProfileSection);
  if (!section) return 0;
  for (const Key& key : kKeys) {
    if (const char* value = ini_get_value(section, key.name))
      std::sscanf(value, "%lf", &(profile_params().*key.value));
  }
  return 0;
}

int profile_params_write() {
  std::unique_ptr<IniSectionList> ini = ini_read(nullptr, {kProfileSection});
  IniSection* section = ini_find_section(ini.get(), kProfileSection);
  if (!section) return 0;
  for (const Key& key : kKeys) ini_set_double(section, key.name, profile_params().*key.value);
  ini_write(ini.get());
  return 0;
}

}  // namespace ov::terrain
