// The line loop both of the browser's file readers share: every physical
// line counted, the non-empty lines without a leading ";" handed on
// trimmed, an overlong line and a failing read reported as entries of the
// caller's error list (a failing read also in an error box).
#pragma once

#include <functional>
#include <string>
#include <vector>

enum class ListFileResult { CannotOpen, Failed, Read };

// path is opened; name is the file's name the entries give.
ListFileResult readListFileLines(const std::string& path, const std::string& name,
                                 std::vector<std::string>& errors,
                                 const std::function<void(const std::string& line, int lineNumber)>& take);
