// Where the host keeps the current profile's settings in the registry.
#pragma once

#include <string>

// Splits the current profile's registry key (from CPROFILE and the host's
// profile manager): with a key "HKEY_CURRENT_USER\Software\<first>\<rest>"
// (the root compared ignoring case) gives first and rest and answers true;
// any other key answers false and leaves both empty.
bool splitProfileRegistryKey(std::string& first, std::string& rest);
