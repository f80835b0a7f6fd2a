// "Dateiausgabe" of the profile dialogs: the user chooses a file, and the
// computed profiles are written as a profile file (".prf") or as REB data
// type 66 lines (".d66", with the type 45 companion ".d45" for cross
// profiles), text in Windows-1252 with CR LF.
#pragma once

#include <string>
#include <vector>

#include "terrain/profiles/ProfileComputation.h"

namespace ov::terrain {

void write_long_profile_file(const ProfileList& profiles);
void write_cross_profile_file(const std::vector<CrossProfileRecord>& records);

// The companion of a ".d66" path: its ".d66" (lower case) replaced by
// ".d45"; "RLF3.d45" (in the current folder) when it has none.
std::string d45_companion(const std::string& d66_path);

}  // namespace ov::terrain
