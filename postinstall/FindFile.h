// TFindFile: lists the entries of a folder that match a name mask and a set
// of file attributes, optionally descending into subfolders (depth first, a
// folder's own matches before those of its subfolders).
//
// An entry is listed unless it carries one of the attributes hidden, system,
// volume label or directory that the search attribute lacks; "." and ".."
// are listed too when folders are searched for. Descent goes only into
// folders whose attribute is exactly the directory attribute (no read-only,
// hidden, system or archive bit).
#pragma once

#include <set>
#include <string>

#include "platform/vcl/Component.h"
#include "platform/vcl/StringList.h"

enum TFileAttrKind { ffaReadOnly, ffaHidden, ffaSysFile, ffaVolumeID, ffaDirectory, ffaArchive, ffaAnyFile };
using TFileAttr = std::set<TFileAttrKind>;

class TFindFile : public TComponent {
 public:
  explicit TFindFile(TComponent* owner);
  std::string ClassName() const override { return "TFindFile"; }

  TFileAttr FileAttr = {ffaAnyFile};
  bool InSubFolders = false;
  std::string FileMask = "*.*";
  const std::string& Path() const { return path_; }
  // An empty value or the current path changes nothing; otherwise the path
  // becomes the value with a trailing backslash.
  void SetPath(const std::string& path);

  // The full paths of the matches; the list belongs to the component and is
  // emptied by the next call.
  TStringList& Execute();

  // The attribute bits searched for: those of the members ffaReadOnly to
  // ffaArchive; [ffaAnyFile] alone (or with others) searches for all (63).
  unsigned SearchAttribute() const;

 private:
  void searchFolder(const std::string& folder, unsigned attribute);

  std::string path_;
  TStringList files_;
};
