/*
 * Checks how an INI file is read into memory, changed and written back, comparing the exact bytes
 * on disk after UpdateFile.
 */
#include "platform/vcl/IniFile.h"

#include <gtest/gtest.h>

#include "testing/TestSupport.h"

namespace {

using ov::test::readBytes;
using ov::test::writeBytes;

TEST(MemIniFileTest, TrimmedCaseFreeReadsAndTypedValues) {
  ov::test::ScratchFolder dir;
  writeBytes(dir / "t.msg",
             "lost=before any section\r\n"
             "  [Form1]  \r\n"
             "; a comment\r\n"
             "  Verlassen  =  Quit  \r\n"
             "Zahl=0x1F\r\n"
             "Ja=1\r\n"
             "plain\r\n"
             "[form1]\r\n"
             "Verlassen=second\r\n");
  TMemIniFile ini(dir / "t.msg");
  EXPECT_EQ(ini.ReadString("FORM1", "verlassen", "-"), "Quit");
  // The line stands before the first section header, so it belongs to no section and the default
  // comes back.
  EXPECT_EQ(ini.ReadString("Form1", "lost", "-"), "-");
  EXPECT_EQ(ini.ReadInteger("Form1", "Zahl", 0), 31);
  EXPECT_TRUE(ini.ReadBool("Form1", "Ja", false));
  EXPECT_EQ(ini.ReadInteger("Form1", "missing", -1), -1);
  EXPECT_TRUE(ini.SectionExists("form1"));
  EXPECT_FALSE(ini.SectionExists("Other"));
  TStringList keys;
  // The comment and "plain" are not listed, as neither is a key with a value.
  ini.ReadSection("Form1", keys);
  EXPECT_EQ(keys.Text(), "Verlassen\r\nZahl\r\nJa\r\n");

  ini.WriteString("Form1", "verlassen", "Exit");
  ini.WriteInteger("Neu", "PropertyTop", 100);
  ini.DeleteKey("Form1", "Zahl");
  ini.UpdateFile();
  // The rewrite drops the comment and the line before the first section, keeps "plain" and the
  // second [form1], and puts a blank line after each section. The replaced key takes the spelling
  // passed to WriteString.
  EXPECT_EQ(readBytes(dir / "t.msg"),
            "[Form1]\r\nverlassen=Exit\r\nJa=1\r\nplain\r\n\r\n"
            "[form1]\r\nVerlassen=second\r\n\r\n"
            "[Neu]\r\nPropertyTop=100\r\n\r\n");
}

TEST(MemIniFileTest, MissingFileIsEmpty) {
  ov::test::ScratchFolder dir;
  TMemIniFile ini(dir / "none.ini");
  EXPECT_EQ(ini.ReadString("a", "b", "def"), "def");
  TStringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(sections.Count(), 0);
}

}  // namespace
