// Path text: splitting and joining as the C runtime does (drive, folder, name,
// extension), with either separator. Paths from outside (settings, lists,
// drawings) may use '\' or '/'; on disk they are POSIX paths, so every file
// function turns them into '/' form with nativePath before use.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/WinTypes.h"

// Buffer sizes of the split parts, NUL included.
constexpr std::size_t _MAX_PATH = 260;
constexpr std::size_t _MAX_DRIVE = 3;
constexpr std::size_t _MAX_DIR = 256;
constexpr std::size_t _MAX_FNAME = 256;
constexpr std::size_t _MAX_EXT = 256;

// Splits path into drive ("C:"), folder (up to and including the last
// separator), file name and extension (from the last '.' of the last
// component, dot included). Any output may be nullptr; each is cut to its
// _MAX_ size.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);

// The reverse: drive letter and ':', the folder with a separator added when
// it has none at its end, the name, and the extension with a '.' added when it
// has none. Cut to _MAX_PATH.
void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);

// True when a file or folder exists at path (either separator, any case).
BOOL PathFileExists(const char* path);
// True when path names an existing folder.
BOOL PathIsDirectory(const char* path);

namespace ov {

struct PathParts {
  std::string drive;  // "C:" or empty
  std::string dir;    // with its trailing separator, or empty
  std::string fname;
  std::string ext;  // ".txt" or empty
};

PathParts splitPath(std::string_view path);
std::string makePath(std::string_view drive, std::string_view dir, std::string_view fname,
                     std::string_view ext);

inline bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

// The path with every '\' turned into '/'.
std::string nativePath(std::string_view path);

// folder + name with exactly one separator between them (the folder's own
// separator style is kept; '/' when it has none). An empty folder gives name.
std::string joinPath(std::string_view folder, std::string_view name);

}  // namespace ov
