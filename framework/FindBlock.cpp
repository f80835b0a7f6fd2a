#include "framework/FindBlock.h"

#include "framework/PathHelpers.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Path.h"
#include "platform/win/SystemInfo.h"

namespace {

bool drawingHasBlock(const std::string& blockName) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  const bool found = table->has(blockName.c_str());
  table->close();
  return found;
}

// The folder text, or the value of the environment variable of that name.
std::string folderOf(std::string_view folder) {
  const std::string name(folder);
  char buffer[MAX_PATH];
  const DWORD n = GetEnvironmentVariable(name.c_str(), buffer, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::string(buffer, n) : name;
}

bool isReadableFile(const std::string& path) {
  const DWORD attributes = GetFileAttributes(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

int findBlock(std::string& name, std::string_view folder) {
  const std::string blockName = pathWithoutExt(fileNameExt(name));
  if (drawingHasBlock(blockName)) {
    name = blockName;
    return 1;
  }
  if (folder.empty()) return RTERROR;
  std::string dir = folderOf(folder);
  if (!dir.empty() && !ov::isPathSeparator(dir.back())) dir += '\\';
  const std::string path = dir + blockName + ".dwg";
  if (!isReadableFile(path)) return RTERROR;
  name = path;
  return 2;
}
