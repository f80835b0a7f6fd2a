/*
 * Builds registry keys of profiles for the current user, through one manager shared by all
 * callers.
 */
#include "platform/cad/app/ProfileManager.h"

#include "platform/cad/app/Rx.h"

void AcApProfileManager::ProfileRegistryKey(std::string& key, const char* profileName) const {
  // A null name leaves the key ending in "\Profiles\".
  key = std::string("HKEY_CURRENT_USER\\") + acrxProductKey() + "\\Profiles\\" +
        (profileName ? profileName : "");
}

AcApProfileManager* acProfileManagerPtr() {
  static AcApProfileManager manager;
  return &manager;
}
