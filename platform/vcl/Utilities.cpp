/*
 * Trims and parses text, and takes paths apart by searching for separators and dots without asking
 * the file system. The existence checks, the caseless comparisons and the rename hand over to the
 * platform layer. The path functions build on one another: ChangeFileExt cuts off what
 * ExtractFileExt finds, which in turn needs lastSeparator to tell a dot in the file name from one
 * in a folder.
 */
#include "platform/vcl/Utilities.h"

#include <charconv>

#include "platform/win/CodePage.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Path.h"

namespace {

// The unsigned parameter matters: as a signed char, a UTF-8 byte from 0x80 up would be negative
// and count as a blank.
bool isTrimmed(unsigned char c) { return c <= ' '; }

// The colon counts too, so "C:x" splits into "C:" and "x".
std::size_t lastSeparator(const std::string& path) { return path.find_last_of("\\/:"); }

char separatorOf(std::string_view path) { return path.find('/') != std::string_view::npos ? '/' : '\\'; }

}  // namespace

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::string TrimLeft(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isTrimmed(static_cast<unsigned char>(text[i]))) ++i;
  return std::string(text.substr(i));
}

std::string TrimRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && isTrimmed(static_cast<unsigned char>(text[n - 1]))) --n;
  return std::string(text.substr(0, n));
}

int AnsiCompareText(std::string_view a, std::string_view b) { return ov::utf8CompareNoCase(a, b); }
bool SameText(std::string_view a, std::string_view b) { return ov::utf8EqualNoCase(a, b); }
std::string AnsiUpperCase(std::string_view text) { return ov::utf8Upper(text); }
std::string IntToStr(long long value) { return std::to_string(value); }

int StrToIntDef(std::string_view text, int def) {
  const std::string t = Trim(text);
  int value = 0;
  // from_chars accepts a minus but no plus sign, so a leading plus is stepped over.
  const char* begin = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
  const auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
  // Trailing characters and numbers that overflow int both give def: "12x" stops at the x, short
  // of the end.
  return ec == std::errc() && end == t.data() + t.size() && !t.empty() ? value : def;
}

bool FileExists(const std::string& path) { return !path.empty() && ov::isRegularFile(path); }
bool DirectoryExists(const std::string& path) { return !path.empty() && ov::isDirectory(path); }

std::string ExtractFilePath(const std::string& path) {
  const std::size_t sep = lastSeparator(path);
  return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

std::string ExtractFileName(const std::string& path) {
  const std::size_t sep = lastSeparator(path);
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string ExtractFileExt(const std::string& path) {
  const std::size_t sep = lastSeparator(path);
  const std::size_t dot = path.find_last_of('.');
  // In "/tmp/x.y/favoriten" the last dot is at 6 and the last separator at 8, so there is no
  // extension.
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return {};
  return path.substr(dot);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  return path.substr(0, path.size() - ExtractFileExt(path).size()) + ext;
}

std::string IncludeTrailingBackslash(const std::string& path) {
  if (!path.empty() && ov::isPathSeparator(path.back())) return path;
  // An empty path becomes a lone backslash.
  return path + separatorOf(path);
}

std::string ExcludeTrailingBackslash(const std::string& path) {
  if (!path.empty() && ov::isPathSeparator(path.back())) return path.substr(0, path.size() - 1);
  return path;
}

bool RenameFile(const std::string& oldName, const std::string& newName) {
  return MoveFile(oldName.c_str(), newName.c_str()) != FALSE;
}

namespace ov::vcl {

bool isRootedPath(std::string_view path) {
  return !path.empty() && (isPathSeparator(path[0]) || (path.size() > 1 && path[1] == ':'));
}

}  // namespace ov::vcl
