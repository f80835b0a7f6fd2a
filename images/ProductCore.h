// The product core's LISP functions as the image module calls them: texts
// as arguments, success only for RTNORM with a non-empty answer.
#pragma once

#include <optional>
#include <string>

namespace ov::images {

std::optional<std::string> coreUserIniPath(const std::string& moduleKey);
std::optional<std::string> coreUserIniFile(const std::string& moduleKey, const std::string& fileName);
std::optional<std::string> corePathInfo(const std::string& fileName);
}  // namespace ov::images
