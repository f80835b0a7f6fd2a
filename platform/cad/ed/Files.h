// Finding files as the host does.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Looks for a file: the name as given (absolute, or relative to the working
// folder), then in the drawing's folder (DWGPREFIX), the host's support
// folder (<home>/support) and the module folders. RTNORM with the full path
// in result (at most 511 characters and the NUL), or RTERROR.
int acedFindFile(const char* fname, char* result);
int acedFindFile(const char* fname, char* result, std::size_t bufLen);

namespace ov {

std::optional<std::string> findFile(const std::string& name);

}  // namespace ov
