/*
 * Moves the profile parameters between the INI section and the module's single record. One table
 * ties each key to its member and range, and both directions walk it, so a further parameter needs
 * a member and a row. The same range test guards both ways: an unusable number neither enters the
 * record nor reaches the file.
 */
#include "terrain/profiles/ProfileParams.h"

#include <cstring>
#include <memory>
#include <optional>

#include "terrain/host/HostCalls.h"
#include "terrain/host/ReliefIni.h"
#include "terrain/tin/NumberText.h"

namespace ov::terrain {
namespace {

struct Key {
  const char* name;
  double ProfileParams::*value;
  double low;
  double high;
};
constexpr Key kKeys[] = {
    {"maxangseg", &ProfileParams::maxangseg, kSmallestSagitta, kLargestSagitta},
    {"maxseglength", &ProfileParams::maxseglength, kShortestSegmentStep, kLongestSegmentStep},
    {"minangseg", &ProfileParams::minangseg, kSmallestAngleStep, kLargestAngleStep},
    {"minseglength", &ProfileParams::minseglength, kShortestSegmentStep, kLongestSegmentStep},
};

// The comparison is case-sensitive. Null for an unknown name makes profile_key_read return without
// touching the caller's value.
const Key* find_key(const char* name) {
  for (const Key& key : kKeys)
    if (std::strcmp(key.name, name) == 0) return &key;
  return nullptr;
}

// Both limits belong to the range. A NaN fails both comparisons and is therefore refused.
bool in_range(const Key& key, double value) { return value >= key.low && value <= key.high; }

}  // namespace

ProfileParams& profile_params() {
  static ProfileParams params;
  return params;
}

void profile_key_read(IniSection* section, const char* name, double& value) {
  const Key* key = find_key(name);
  const char* text = ini_get_value(section, name);
  if (!key || !text) return;
  const std::optional<double> read = read_whole_number(text);
  if (read && in_range(*key, *read)) {
    value = *read;
    return;
  }
  // The last number printed is the one still in force, either the default or what an earlier
  // reading or prompt set.
  ads_printf("\n[%s] %s: kein Wert von %g bis %g, es gilt %g.", kProfileSection, name, key->low, key->high,
             value);
}

int profile_params_read() {
  std::unique_ptr<IniSectionList> ini = ini_read(nullptr, {kProfileSection});
  IniSection* section = ini_find_section(ini.get(), kProfileSection);
  if (!section) return 0;
  for (const Key& key : kKeys) profile_key_read(section, key.name, profile_params().*key.value);
  return 0;
}

int profile_params_write() {
  std::unique_ptr<IniSectionList> ini = ini_read(nullptr, {kProfileSection});
  IniSection* section = ini_find_section(ini.get(), kProfileSection);
  if (!section) return 0;
  for (const Key& key : kKeys)
    if (in_range(key, profile_params().*key.value))
      ini_set_double(section, key.name, profile_params().*key.value);
  ini_write(ini.get());
  return 0;
}

}  // namespace ov::terrain
