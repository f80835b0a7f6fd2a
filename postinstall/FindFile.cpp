/*
 * Walks a folder with the Win32 find functions and gathers full paths in one list that the whole
 * recursion shares. The constructor starts from the current directory, and SetPath replaces it.
 * Execute empties the list, turns FileAttr into a bit mask and starts searchFolder, which calls
 * itself for subfolders.
 */
#include "postinstall/FindFile.h"

#include "platform/vcl/Utilities.h"
#include "platform/win/FileSystem.h"

namespace {

constexpr unsigned kVolumeLabel = 8;
constexpr unsigned kAnyFile = 63;

bool isDotEntry(const char* name) { return std::string_view(name) == "." || std::string_view(name) == ".."; }

}  // namespace

TFindFile::TFindFile(TComponent* owner) : TComponent(owner) {
  char folder[MAX_PATH * 4] = {};
  GetCurrentDirectory(sizeof folder, folder);
  path_ = IncludeTrailingBackslash(folder);
}

void TFindFile::SetPath(const std::string& path) {
  if (path.empty() || path == path_) return;
  path_ = IncludeTrailingBackslash(path);
}

unsigned TFindFile::SearchAttribute() const {
  // With ffaAnyFile among other members everything is searched for: the
  // members only ever widen a search.
  if (FileAttr.count(ffaAnyFile)) return kAnyFile;
  unsigned attribute = 0;
  // The enum order supplies the bit numbers and so must follow the Windows attribute bits:
  // {ffaHidden, ffaDirectory} gives 2 | 16 = 18.
  for (TFileAttrKind kind : FileAttr) attribute |= 1u << static_cast<unsigned>(kind);
  return attribute;
}

TStringList& TFindFile::Execute() {
  files_.Clear();
  searchFolder(path_, SearchAttribute());
  return files_;
}

void TFindFile::searchFolder(const std::string& folder, unsigned attribute) {
  // For the mask 18 this leaves 4 | 8 = 12, so system and volume label entries drop out.
  const unsigned excluded =
      (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | kVolumeLabel | FILE_ATTRIBUTE_DIRECTORY) & ~attribute;
  WIN32_FIND_DATA data;
  HANDLE find = FindFirstFile((folder + FileMask).c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(data.dwFileAttributes & excluded)) files_.Add(folder + data.cFileName);
    } while (FindNextFile(find, &data));
    FindClose(find);
  }
  if (!InSubFolders) return;
  // Subfolders need a pass of their own, since a folder that fails FileMask may still hold
  // matches.
  find = FindFirstFile((folder + "*.*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (data.dwFileAttributes == FILE_ATTRIBUTE_DIRECTORY && !isDotEntry(data.cFileName))
      searchFolder(IncludeTrailingBackslash(folder + data.cFileName), attribute);
  } while (FindNextFile(find, &data));
  FindClose(find);
}
