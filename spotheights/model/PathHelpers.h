// The two path helpers of the spot-height dialogs, changing a path text in
// place: without its extension, and without its folder.
#pragma once

#include <string>

#include "framework/PathHelpers.h"

inline void removeExtension(std::string& path) { path = pathWithoutExt(path); }
inline void stripPath(std::string& path) { path = fileNameExt(path); }
