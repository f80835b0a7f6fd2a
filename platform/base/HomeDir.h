// The host's home folder as a program is told to use it.
#pragma once

#include <string>

namespace ov {

// Makes dir (and the folders above it) where missing and makes it the home
// folder (services().homeDir()). False, with the reason in why and the home
// folder unchanged, when dir is no folder the host can keep its files in (a
// file, a device, a folder that cannot be made or written): every setting
// would be lost.
bool useHomeDir(const std::string& dir, std::string& why);

}  // namespace ov
