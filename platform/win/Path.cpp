/*
 * Splits, builds and converts path text, and tells whether a path exists. The functions in
 * namespace ov do the text work; the C-style ones below wrap them, turning null inputs into empty
 * text and passing each buffer's size to copyToBuffer. Only the two existence checks at the end
 * query the file system.
 */
#include "platform/win/Path.h"

#include "platform/win/CBuffer.h"
#include "platform/win/FileSystem.h"

namespace ov {

// Each step cuts its part off path, so the order matters: once the folder is gone, a dot in a
// folder name cannot start the extension. "C:\a.b\file" gives "C:", "\a.b\", "file" and no
// extension; ".cfg" gives an empty name and the extension ".cfg".
PathParts splitPath(std::string_view path) {
  PathParts parts;
  if (path.size() >= 2 && path[1] == ':') {
    parts.drive = std::string(path.substr(0, 2));
    path.remove_prefix(2);
  }
  const std::size_t lastSep = path.find_last_of("/\\");
  if (lastSep != std::string_view::npos) {
    parts.dir = std::string(path.substr(0, lastSep + 1));
    path.remove_prefix(lastSep + 1);
  }
  const std::size_t dot = path.rfind('.');
  if (dot != std::string_view::npos) {
    parts.ext = std::string(path.substr(dot));
    path = path.substr(0, dot);
  }
  parts.fname = std::string(path);
  return parts;
}

std::string makePath(std::string_view drive, std::string_view dir, std::string_view fname,
                     std::string_view ext) {
  std::string out;
  if (!drive.empty()) {
    // Only the first character counts, so "C" and "C:" both give "C:".
    out += drive[0];
    out += ':';
  }
  if (!dir.empty()) {
    out += dir;
    if (!isPathSeparator(dir.back())) {
      // A folder without any separator gets '\', as does one that mixes both.
      const bool slashes =
          dir.find('/') != std::string_view::npos && dir.find('\\') == std::string_view::npos;
      out += slashes ? '/' : '\\';
    }
  }
  out += fname;
  if (!ext.empty()) {
    if (ext[0] != '.') out += '.';
    out += ext;
  }
  return out;
}

std::string nativePath(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string joinPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  while (!name.empty() && isPathSeparator(name.front())) name.remove_prefix(1);
  std::string out(folder);
  if (!isPathSeparator(out.back())) {
    // The default is the reverse of makePath: "a" and "b" give "a/b".
    const bool backslashes = out.find('\\') != std::string::npos && out.find('/') == std::string::npos;
    out += backslashes ? '\\' : '/';
  }
  out += name;
  return out;
}

}  // namespace ov

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  const ov::PathParts parts = ov::splitPath(path ? path : "");
  if (drive) ov::copyToBuffer(parts.drive, drive, _MAX_DRIVE);
  if (dir) ov::copyToBuffer(parts.dir, dir, _MAX_DIR);
  if (fname) ov::copyToBuffer(parts.fname, fname, _MAX_FNAME);
  if (ext) ov::copyToBuffer(parts.ext, ext, _MAX_EXT);
}

void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
  if (!path) return;
  ov::copyToBuffer(ov::makePath(drive ? drive : "", dir ? dir : "", fname ? fname : "", ext ? ext : ""), path,
                   _MAX_PATH);
}

BOOL PathFileExists(const char* path) { return path && *path && ov::findPathNoCase(path) ? TRUE : FALSE; }

BOOL PathIsDirectory(const char* path) { return path && *path && ov::isDirectory(path) ? TRUE : FALSE; }
