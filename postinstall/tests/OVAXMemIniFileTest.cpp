/*
 * Pins down how raw list lines turn into sections and keys, and what of them reaches the disk. Two
 * tests fill the object from text through SetStrings and read it back; the third starts from a
 * real file in a scratch folder, edits it and compares the bytes before and after UpdateFile. The
 * expected texts include the line ends, so order, duplicates and blanks count as much as content.
 */
#include "postinstall/OVAXMemIniFile.h"

#include <gtest/gtest.h>

#include "testing/TestSupport.h"

namespace {

using ov::test::readBytes;
using ov::test::writeBytes;

TStringList lines(const std::string& text) {
  TStringList list;
  list.SetText(text);
  return list;
}

std::string sectionText(TOVAXMemIniFile& ini, const std::string& section) {
  TStringList values;
  ini.ReadSectionValues(section, values);
  return values.Text();
}

TEST(OVAXMemIniFileTest, ParsesRawLinesIntoSections) {
  struct Case {
    const char* what;
    const char* file;
    const char* section;
    const char* values;  // ReadSectionValues
  };
  const Case cases[] = {
      {"header with blanks and a comment after it, a ';' line",
       "   [Loeschen] ; alte Dateien\r\na\\x.txt\r\n; kommentar\r\nb=1\r\n", "LOESCHEN",
       "a\\x.txt\r\nb=1\r\n"},
      {"a '[' line without ']' is skipped; its lines stay in the section before",
       "[A]\r\n1\r\n[kaputt\r\n2\r\n", "A", "1\r\n2\r\n"},
      {"lines before the first header are lost", "vorher\r\n[A]\r\nx\r\n", "A", "x\r\n"},
      {"blanks inside the brackets belong to the name", "[ A ]\r\nx\r\n", " A ", "x\r\n"},
      {"a missing section is empty", "[A]\r\nx\r\n", "B", ""},
  };
  for (const Case& c : cases) {
    TOVAXMemIniFile ini("");
    ini.SetStrings(lines(c.file));
    EXPECT_EQ(sectionText(ini, c.section), c.values) << c.what;
  }
}

TEST(OVAXMemIniFileTest, KeysAreTheTextBeforeTheFirstEqualsSign) {
  TOVAXMemIniFile ini("");
  ini.SetStrings(lines("[Loeschen]\r\na\\x.txt\r\nb=1\r\nc = 2\r\nb=second\r\nd=e=f\r\n"));
  // Case is ignored in both section and key, and of the two b lines the first one wins.
  EXPECT_EQ(ini.ReadString("loeschen", "B", "-"), "1");
  EXPECT_EQ(ini.ReadString("Loeschen", "c", "-"), "-") << "the stored name ends with a blank";
  EXPECT_EQ(ini.ReadString("Loeschen", "c ", "-"), " 2");
  EXPECT_EQ(ini.ReadString("Loeschen", "d", "-"), "e=f");
  EXPECT_EQ(ini.ReadString("Loeschen", "a\\x.txt", "-"), "-") << "a line without '=' has no key";
  TStringList names;
  ini.ReadSection("Loeschen", names);
  // One entry per line, with an empty one for the line without '='; both b lines are listed
  // although ReadString reaches only the first.
  EXPECT_EQ(names.Text(), "\r\nb\r\nc \r\nb\r\nd\r\n");
}

TEST(OVAXMemIniFileTest, EditsChangeMemoryAndUpdateFileWritesEverySection) {
  ov::test::ScratchFolder dir;
  writeBytes(dir / "list.ini",
             "verloren\r\n[Kopieren]\r\nziel=quelle\r\nroh\r\n[kopieren]\r\nzweite=1\r\n[Weg]\r\nx\r\n");
  TOVAXMemIniFile ini(dir / "list.ini");
  EXPECT_EQ(ini.ReadString("Kopieren", "zweite", "-"), "-") << "reads see the first of two sections";
  // Replaces the line where it stands and takes over the new spelling: ziel=quelle becomes
  // ZIEL=neu, still ahead of roh.
  ini.WriteString("KOPIEREN", "ZIEL", "neu");
  ini.WriteString("Neu", "k", "v");
  // Deleting a key that is not there must leave the section as it was.
  ini.DeleteKey("Kopieren", "fehlt");
  ini.EraseSection("weg");
  EXPECT_EQ(readBytes(dir / "list.ini").substr(0, 8), "verloren") << "only memory changes";
  ini.UpdateFile();
  // The text before the first header is gone, the two sections of the same name stay apart, and an
  // empty line closes each section.
  EXPECT_EQ(readBytes(dir / "list.ini"),
            "[Kopieren]\r\nZIEL=neu\r\nroh\r\n\r\n[kopieren]\r\nzweite=1\r\n\r\n[Neu]\r\nk=v\r\n\r\n");
  TStringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(sections.Count(), 3);
  ini.DeleteKey("Kopieren", "ziel");
  EXPECT_EQ(sectionText(ini, "Kopieren"), "roh\r\n");
  // The value v is no number, so the default comes back.
  EXPECT_EQ(ini.ReadInteger("Neu", "k", 7), 7);
}

}  // namespace
