// The host's profile manager, as far as modules ask it: the registry key
// below which a named profile keeps its settings.
#pragma once

#include <string>

class AcApProfileManager {
 public:
  // The full registry key of the profile (root included), e.g.
  // "HKEY_CURRENT_USER\Software\...\Profiles\<<Unnamed Profile>>".
  void ProfileRegistryKey(std::string& key, const char* profileName) const;
};

AcApProfileManager* acProfileManagerPtr();
