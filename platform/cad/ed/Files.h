// Finding files as the host does.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Looks for a file: the name as given (absolute, or relative to the working
// folder), then in the drawing's folder (DWGPREFIX), the host's support
// folder (<home>/support), the support folders installed products add and
// the module folders. RTNORM with the full path in result (at most 511
// characters and the NUL), or RTERROR.
int acedFindFile(const char* fname, char* result);
int acedFindFile(const char* fname, char* result, std::size_t bufLen);

namespace ov {

std::optional<std::string> findFile(const std::string& name);

// Support folders an installed product adds to the host's search path. The
// source is asked at each search, so folders that depend on the host's home
// folder follow it. Returns an id for removeSupportFolders.
using SupportFolderSource = std::function<std::vector<std::string>()>;
int addSupportFolders(SupportFolderSource source);
void removeSupportFolders(int id);

}  // namespace ov
