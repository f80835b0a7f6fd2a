#include "framework/PathHelpers.h"

#include "platform/win/FileSystem.h"
#include "platform/win/Path.h"

std::string pathWithoutExt(std::string_view path) {
  const ov::PathParts p = ov::splitPath(path);
  return p.drive + p.dir + p.fname;
}

std::string fileNameExt(std::string_view path) {
  const ov::PathParts p = ov::splitPath(path);
  return p.fname + p.ext;
}

std::string fileExt(std::string_view path) {
  const ov::PathParts p = ov::splitPath(path);
  return p.ext.empty() ? std::string() : p.ext.substr(1);
}

std::string driveDir(std::string_view path) {
  const ov::PathParts p = ov::splitPath(path);
  return p.drive + p.dir;
}

std::string cwdPath(std::string_view name) {
  char buffer[MAX_PATH];
  const DWORD n = GetCurrentDirectory(MAX_PATH, buffer);
  if (n == 0 || n >= MAX_PATH) return "C:\\" + std::string(name);
  return ov::joinPath(std::string_view(buffer, n), name);
}
