/*
 * Cuts paths and names at their last separator or dot, and asks the platform whether a name is
 * taken. The cutting works on the text alone, without looking at the disk. Results are new
 * strings, so they outlive the view passed in.
 */
#include "images/ImageFileNames.h"

#include "platform/cad/ed/Documents.h"
#include "platform/win/FileSystem.h"

namespace ov::images {

namespace {

std::size_t lastSeparator(std::string_view path) { return path.find_last_of("\\/"); }

}  // namespace

std::string folderOf(std::string_view path) {
  const std::size_t at = lastSeparator(path);
  if (at == std::string_view::npos) return std::string(path);
  return std::string(path.substr(0, at + 1));
}

std::string titleOf(std::string_view path) {
  const std::size_t at = lastSeparator(path);
  std::string_view name = at == std::string_view::npos ? path : path.substr(at + 1);
  // The dot is searched in the name alone, so a dot in a folder name cuts nothing: a.b/plan gives
  // plan, and plan.v2.dwg gives plan.v2.
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

std::string extensionOf(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return std::string(path);
  return std::string(path.substr(dot + 1));
}

bool fileExists(std::string_view path) {
  if (path.empty()) return false;
  // The platform's lookup finds a name that differs only in case, as the
  // file system the drawings come from does.
  return GetFileAttributes(std::string(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string drawingBaseName() {
  AcApDocument* document = acDocManager->curDocument();
  // Without a current document the result is empty.
  if (!document) return {};
  const std::string name = document->fileName();
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace ov::images
