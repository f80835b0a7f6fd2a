/*
 * Checks splitting a path into drive, folder, name and extension, putting it together again, and
 * joining or normalising paths. Backslashes and slashes both count as separators, even mixed in
 * one path. The parts keep their punctuation, which is what lets a split path be rebuilt
 * unchanged.
 */
#include "platform/win/Path.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// The extension starts at the last dot behind the last separator, so name.tar.gz gives "name.tar"
// and ".gz". A name that begins with its only dot is all extension, and a closing dot is an
// extension by itself.
TEST(Path, SplitsAsTheCRuntimeDoes) {
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* fname;
    const char* ext;
  } cases[] = {
      {"C:\\Programme\\OV\\relief.arx", "C:", "\\Programme\\OV\\", "relief", ".arx"},
      {"/opt/ov/lib/relief.so", "", "/opt/ov/lib/", "relief", ".so"},
      {"d:mixed/sep\\name.tar.gz", "d:", "mixed/sep\\", "name.tar", ".gz"},
      {"folder.v2\\noext", "", "folder.v2\\", "noext", ""},  // a dot in a folder is no extension
      {".profile", "", "", "", ".profile"},
      {"trailing.", "", "", "trailing", "."},
      {"dir\\", "", "dir\\", "", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(c.path, drive, dir, fname, ext);
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(fname, c.fname) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
  char fname[_MAX_FNAME];
  _splitpath("x\\y.z", nullptr, nullptr, fname, nullptr);  // outputs may be left out
  EXPECT_STREQ(fname, "y");
}

// A missing colon, separator or dot is added, but one already there is not doubled. Null and empty
// parts add nothing.
TEST(Path, MakesPathsFromParts) {
  struct Case {
    const char* drive;
    const char* dir;
    const char* fname;
    const char* ext;
    const char* expected;
  } cases[] = {
      {"C:", "\\OV", "relief", "ini", "C:\\OV\\relief.ini"},
      {"c", "\\OV\\", "relief", ".ini", "c:\\OV\\relief.ini"},
      {nullptr, "/tmp/x", "f", nullptr, "/tmp/x/f"},  // a '/' folder gets a '/'
      {"", "", "name", "", "name"},
  };
  for (const Case& c : cases) {
    char out[_MAX_PATH];
    _makepath(out, c.drive, c.dir, c.fname, c.ext);
    EXPECT_STREQ(out, c.expected);
  }
  // Split and make are inverse.
  const PathParts p = splitPath("C:\\a\\b\\file.txt");
  // Works because the drive keeps its colon, the folder its last separator and the extension its
  // dot.
  EXPECT_EQ(makePath(p.drive, p.dir, p.fname, p.ext), "C:\\a\\b\\file.txt");
}

TEST(Path, LongPartsAreCutToTheirBuffers) {
  const std::string longName(400, 'n');
  char fname[_MAX_FNAME], ext[_MAX_EXT];
  _splitpath(("dir/" + longName + ".e").c_str(), nullptr, nullptr, fname, ext);
  // One place is kept for the NUL. The extension is still found behind the full 400 letters, not
  // lost with the cut.
  EXPECT_EQ(std::string(fname), longName.substr(0, _MAX_FNAME - 1));
  EXPECT_STREQ(ext, ".e");
}

TEST(Path, NativeFormAndJoining) {
  // Only the separators change; the drive stays.
  EXPECT_EQ(nativePath("C:\\OV\\sub/file.ini"), "C:/OV/sub/file.ini");
  EXPECT_EQ(joinPath("/a/b", "c.txt"), "/a/b/c.txt");
  EXPECT_EQ(joinPath("/a/b/", "/c.txt"), "/a/b/c.txt");
  // The added separator follows the style of the folder, here a backslash.
  EXPECT_EQ(joinPath("C:\\OV", "x"), "C:\\OV\\x");
  // An empty folder adds no separator, as "/x" would be an absolute path.
  EXPECT_EQ(joinPath("", "x"), "x");
}

}  // namespace
}  // namespace ov
