// The profile manager names a profile's key below the host's product key.
#include "platform/cad/app/ProfileManager.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cad/app/Rx.h"

TEST(ProfileManagerTest, AProfileLivesBelowTheProductKeyOfTheCurrentUser) {
  std::string key;
  acProfileManagerPtr()->ProfileRegistryKey(key, "<<Unnamed Profile>>");
  EXPECT_EQ(key, std::string("HKEY_CURRENT_USER\\") + acrxProductKey() + "\\Profiles\\<<Unnamed Profile>>");
}
