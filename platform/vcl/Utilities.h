// The class library's text and file helpers, with its names and rules. Paths
// may use '\' or '/' (and name files in any case, as FileSystem.h does);
// helpers that add a separator add '\' unless the path already uses '/'.
#pragma once

#include <string>
#include <string_view>

// Removes leading and trailing blanks and control characters.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
// Compares without regard to case (<0, 0, >0).
int AnsiCompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
std::string AnsiUpperCase(std::string_view text);
std::string IntToStr(long long value);
// The number the whole text reads as, or def.
int StrToIntDef(std::string_view text, int def);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Drive and folder with the last separator; "" when there is none.
std::string ExtractFilePath(const std::string& path);
std::string ExtractFileName(const std::string& path);
// From the last '.' of the file name, dot included; "" when none.
std::string ExtractFileExt(const std::string& path);
// The path with its extension replaced (or added) by ext.
std::string ChangeFileExt(const std::string& path, const std::string& ext);
std::string IncludeTrailingBackslash(const std::string& path);
std::string ExcludeTrailingBackslash(const std::string& path);
// Renames a file; false when that fails (the target exists, the source is missing).
bool RenameFile(const std::string& oldName, const std::string& newName);

namespace ov::vcl {

// True for a path that starts at a root: a separator or a drive ("C:").
bool isRootedPath(std::string_view path);

}  // namespace ov::vcl
