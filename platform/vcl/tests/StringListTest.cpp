/*
 * Checks the string list's file format, ordering and name=value access, and the text and path
 * helpers. Files are compared byte by byte, while the strings in memory are UTF-8.
 */
#include "platform/vcl/StringList.h"

#include <gtest/gtest.h>

#include "platform/vcl/Utilities.h"
#include "testing/TestSupport.h"

namespace {

using ov::test::readBytes;
using ov::test::writeBytes;

TEST(StringListTest, FilesAreWindows1252WithCrLf) {
  ov::test::ScratchFolder dir;
  // The literal is split because the e would otherwise be read as another digit of the hex escape.
  // CR LF, LF and CR alone each end a line, and the last line has no ending.
  writeBytes(dir / "in.txt",
             "Gr\xF6\xDF"
             "e\r\nzwei\ndrei\rvier");
  TStringList list;
  list.LoadFromFile(dir / "in.txt");
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list[0], "Größe");
  EXPECT_EQ(list[3], "vier");
  list.SaveToFile(dir / "out.txt");
  EXPECT_EQ(readBytes(dir / "out.txt"),
            "Gr\xF6\xDF"
            "e\r\nzwei\r\ndrei\r\nvier\r\n");
  EXPECT_THROW(list.LoadFromFile(dir / "missing.txt"), Exception);
}

TEST(StringListTest, SortSearchAndNamesIgnoreCase) {
  TStringList list;
  for (const char* s : {"b\\2", "A\\x", "a\\1", "Ä", "B\\1"}) list.Add(s);
  list.Sort();
  EXPECT_EQ(list.Text(), "a\\1\r\nA\\x\r\nB\\1\r\nb\\2\r\nÄ\r\n");
  EXPECT_EQ(list.IndexOf("ä"), 4);

  TStringList pairs;
  pairs.SetText("Key=1\r\nplain line\r\nkey=2\r\n=empty name\r\n");
  // Two lines match KEY and the first wins. Names gives "" both for a line without "=" and for one
  // with nothing before it.
  EXPECT_EQ(pairs.Values("KEY"), "1");
  EXPECT_EQ(pairs.Names(1), "");
  EXPECT_EQ(pairs.Names(3), "");
  EXPECT_EQ(pairs.ValueFromIndex(3), "empty name");
  EXPECT_EQ(pairs.IndexOfName("missing"), -1);
  EXPECT_THROW(pairs[4], Exception);
}

TEST(UtilitiesTest, PathTextHelpers) {
  struct Case {
    std::string path, dir, name, ext, changed;
  };
  // The second row has its only dot in a folder name, so ChangeFileExt appends there instead of
  // replacing.
  const Case cases[] = {
      {"C:\\OV2007\\a\\b.dwg", "C:\\OV2007\\a\\", "b.dwg", ".dwg", "C:\\OV2007\\a\\b_tree.fav"},
      {"/tmp/x.y/favoriten", "/tmp/x.y/", "favoriten", "", "/tmp/x.y/favoriten_tree.fav"},
      {"name.fav", "", "name.fav", ".fav", "name_tree.fav"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.path), c.dir) << c.path;
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    EXPECT_EQ(ChangeFileExt(c.path, "_tree.fav"), c.changed) << c.path;
  }
  EXPECT_EQ(IncludeTrailingBackslash("C:\\Daten"), "C:\\Daten\\");
  EXPECT_EQ(IncludeTrailingBackslash("/tmp/a"), "/tmp/a/");
  // The separator goes even at the root of a drive.
  EXPECT_EQ(ExcludeTrailingBackslash("C:\\"), "C:");
  EXPECT_EQ(Trim("\t a b \r\n"), "a b");
  EXPECT_EQ(StrToIntDef(" -12 ", 5), -12);
  EXPECT_EQ(StrToIntDef("12x", 5), 5);
}

TEST(UtilitiesTest, RootedPaths) {
  EXPECT_TRUE(ov::vcl::isRootedPath("\\x"));
  EXPECT_TRUE(ov::vcl::isRootedPath("C:x"));
  EXPECT_FALSE(ov::vcl::isRootedPath("a\\x"));
}

}  // namespace
