// The product tree the post-installation tests work in: the program's
// folder is the tree's root and holds the list file and the copy sources;
// beside the tree lie files that no list line may reach.
#pragma once

#include <filesystem>
#include <string>

#include "platform/win/FileSystem.h"
#include "testing/TestSupport.h"

namespace ov::test {

struct PostInstallTree {
  PostInstallTree() {
    for (const char* folder : {"tree/a", "tree/b/1", "tree/b/2", "tree/b/3", "tree/versteckt"})
      std::filesystem::create_directories(dir / folder);
    for (const char* file : {"tree/a/x.txt", "tree/b/2/y.txt", "tree/b/3/y.txt", "tree/z.ini", "outside.txt",
                             "victim.txt", "secret.txt"})
      writeBytes(dir / file, file);
    SetFileAttributes((dir / "tree/versteckt").c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributes((dir / "tree/b/3").c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
    writeBytes(dir / "tree/Razazuvavudiradu.ini",
               "[Loeschen]\r\n"
               "b\\*\\y.txt\r\n"
               "a\\x.txt\r\n"
               "fehlt.txt\r\n"
               "..\\outside.txt\r\n"
               "[Kopieren]\r\n"
               "*\\z.ini=z.ini\r\n"
               "neu\\z.ini=z.ini\r\n"
               "..\\victim.txt=z.ini\r\n"
               "a\\x.txt=..\\secret.txt\r\n"
               "a\\fehlt.ini=fehlt.ini\r\n");
  }
  std::string root() const { return dir / "tree/"; }
  std::string program() const { return dir / "tree/Razazuvavudiradu"; }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

  ScratchFolder dir;
};

}  // namespace ov::test
