// Files and folders with the operating system's semantics on a POSIX disk.
// Paths may use either separator, and names match case-insensitively (the
// Windows-1252 rules of CodePage.h) as they do on the original file system:
// every function first looks for the real file whose name differs only in
// case, component by component.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/WinTypes.h"

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;

// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_NORMAL for a file
// (FILE_ATTRIBUTE_READONLY when it cannot be written), each with the hidden,
// system and archive bits set through SetFileAttributes (a file with any
// attribute is not NORMAL), or INVALID_FILE_ATTRIBUTES with the last error
// set when nothing is there.
DWORD GetFileAttributes(const char* path);
inline DWORD GetFileAttributesA(const char* path) { return GetFileAttributes(path); }
// Sets the read-only bit of a file (its write permission) and the hidden,
// system and archive bits of a file or folder (kept with it on disk, also
// across renames); other bits are ignored.
BOOL SetFileAttributes(const char* path, DWORD attributes);
inline BOOL SetFileAttributesA(const char* path, DWORD attributes) {
  return SetFileAttributes(path, attributes);
}

// Fails with ERROR_ALREADY_EXISTS or ERROR_PATH_NOT_FOUND (no parent folder).
BOOL CreateDirectory(const char* path, LPSECURITY_ATTRIBUTES security);
// Removes an empty folder (ERROR_DIR_NOT_EMPTY otherwise).
BOOL RemoveDirectory(const char* path);
BOOL DeleteFile(const char* path);
// With failIfExists an existing target gives ERROR_FILE_EXISTS; otherwise it
// is overwritten. A file is never copied onto itself.
BOOL CopyFile(const char* existingFile, const char* newFile, BOOL failIfExists);
inline BOOL CopyFileA(const char* existingFile, const char* newFile, BOOL failIfExists) {
  return CopyFile(existingFile, newFile, failIfExists);
}
// Renames or moves a file or folder; an existing target gives
// ERROR_ALREADY_EXISTS (a change of case only is allowed).
BOOL MoveFile(const char* existingFile, const char* newFile);

struct WIN32_FIND_DATA {
  DWORD dwFileAttributes = 0;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh = 0;
  DWORD nFileSizeLow = 0;
  DWORD dwReserved0 = 0;
  DWORD dwReserved1 = 0;
  char cFileName[MAX_PATH] = {};
  char cAlternateFileName[14] = {};
};
using WIN32_FIND_DATAA = WIN32_FIND_DATA;
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;

// Lists the entries of a folder whose names match the last component of the
// pattern ('*' any run, '?' one character, case-insensitive; a trailing ".*"
// also matches names without a dot, so "*.*" matches everything). "." and
// ".." are listed like any name. Entries come sorted by name, ignoring case.
// INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND (no match) or
// ERROR_PATH_NOT_FOUND (no folder) on failure.
HANDLE FindFirstFile(const char* pattern, WIN32_FIND_DATA* data);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data);
BOOL FindClose(HANDLE find);

// The temp folder of the services, with its trailing separator. Returns the
// length copied, or the size needed (NUL included) when the buffer is small.
DWORD GetTempPath(DWORD size, char* buffer);
// The process's current folder; sizes as for GetTempPath.
DWORD GetCurrentDirectory(DWORD size, char* buffer);
BOOL SetCurrentDirectory(const char* path);

namespace ov {

// The real path of what path names, when it exists with its name in any case;
// nullopt when it does not exist.
std::optional<std::string> findPathNoCase(std::string_view path);

// The path to use on disk for path: '/' separators, and every leading part
// that exists in some case replaced by its real spelling; the parts that do
// not exist (yet) are kept as written. For files about to be created.
std::string resolvePath(std::string_view path);

// Where path really leads on disk, for checking that a path from outside
// stays in a folder: an absolute '/' path holding no link, no "." and no
// "..". Each name is found in any case as above; every link is followed (one
// whose target is missing too, since writing through it would create that
// target) and "." and ".." are taken after the links before them, as the
// system takes them. Parts that do not exist are kept as written. A relative
// path starts at the current folder. nullopt for an empty path or links that
// loop.
std::optional<std::string> realPathOnDisk(std::string_view path);

// True when realPath is realFolder or lies inside it, both as realPathOnDisk
// answers them: whole names, compared byte for byte as the disk stores them.
bool isSameOrInsideFolder(std::string_view realPath, std::string_view realFolder);

bool isDirectory(std::string_view path);
bool isRegularFile(std::string_view path);

// '*' and '?' matching, case-insensitive under the Windows-1252 rules.
bool wildcardMatchNoCase(std::string_view pattern, std::string_view name);

// The whole content of a file (path resolved as above), or nullopt with the
// last error set.
std::optional<std::string> readWholeFile(std::string_view path);

// Replaces the file's content through a temporary file in the same folder,
// flushed to the disk, and a rename, so a reader never sees half a file and a
// failed write (full disk, file-size limit) leaves the old file as it was; an
// existing file keeps its permissions. With a backupPath, the file replaced is
// kept under that name (an older backup there goes). The folder must exist.
// False with the last error set on failure: ERROR_DISK_FULL,
// ERROR_FILE_TOO_LARGE, ERROR_WRITE_PROTECT (read-only file system),
// ERROR_ACCESS_DENIED (no permission, or path names a folder),
// ERROR_PATH_NOT_FOUND (no such folder).
bool writeFileAtomically(std::string_view path, std::string_view bytes, std::string_view backupPath = {});

// The same for content made piece by piece, so that a large file is never
// held whole: produce hands each piece to the sink it is given, in order, and
// answers false when it gave up (or when the sink did: the sink answers false
// once a piece could not be written, with errno set). Nothing is replaced
// unless every piece was written.
using ByteSink = std::function<bool(std::string_view)>;
bool streamFileAtomically(std::string_view path, const std::function<bool(const ByteSink&)>& produce,
                          std::string_view backupPath = {});

// Why writing path failed, from the error code writeFileAtomically left, in
// words for a message: "the disk is full", "the file-size limit was reached",
// "the disk is read-only", "a folder has that name", "the file or its folder
// is read-only", "the folder ... does not exist", or the system's text.
std::string writeFailureText(std::string_view path, DWORD error);

}  // namespace ov
