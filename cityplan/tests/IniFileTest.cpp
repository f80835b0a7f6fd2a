// The INI engine on files: parsing rules, look-up, the change rule, merging
// and saving with its backup.
#include "cityplan/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cityplan/tests/CityPlanFixture.h"
#include "platform/win/CodePage.h"

namespace ov::cityplan {
namespace {

using test::readBytes;
using test::writeBytes;

// Each test writes raw bytes into the fixture's home folder, opens them through IniFile and
// compares what was parsed, found or saved with literal expectations. The constructor takes the
// path, whether to create a missing file, whether saving keeps a backup, and the separator.
// Changes stay in memory until Save or the destructor writes them, so tests close an object by
// ending its block before they read the disk. Tests with a deliberately failing save switch off
// writing on close first.
class IniFileTest : public test::CityPlanFixture {
 protected:
  std::string file(const std::string& name, const std::string& bytes) {
    const std::string path = home_ / name;
    writeBytes(path, bytes);
    return path;
  }
  // Every line as "[name]" or "key|value|kind", section by section.
  static std::vector<std::string> dump(const IniFile& ini) {
    std::vector<std::string> out;
    for (const IniSectionRecord& s : ini.sections()) {
      out.push_back("[" + s.name + "]");
      // The kind is part of the comparison: 2 is a key with a value, 3 a key whose value is empty,
      // and 0 a line that yields no key, such as a blank, a note or "=Def".
      for (const IniEntry& e : s.entries) out.push_back(e.key + "|" + e.value + "|" + std::to_string(e.kind));
    }
    return out;
  }
};

TEST_F(IniFileTest, LinesParseIntoSectionsAndEntries) {
  struct Case {
    const char* text;
    std::vector<std::string> parsed;
  };
  // The unnamed section "[]" comes first even when nothing precedes a header. Only the first '='
  // splits a line, so "b = 2 = 3" gives key "b" and value "2 = 3", with the blanks around both
  // trimmed.
  const Case cases[] = {
      {"Abc = Def\r\n", {"[]", "Abc|Def|2"}},
      {"=Def\n;note\n\nKey=\n", {"[]", "||0", "||0", "||0", "Key||3"}},
      {"a=1\n[Abc]\nb = 2 = 3\n", {"[]", "a|1|2", "[Abc]", "b|2 = 3|2"}},
      // '[' first always opens a section; without ']' it stays unnamed.
      {"[Abc\nx=1", {"[]", "[]", "||0", "x|1|2"}},
      // A header after blanks names the section it stands in.
      {"[A]\n  [B]\ny=2\n", {"[]", "[B]", "y|2|2"}},
      {"[Grün]\nStraße=Höhe\n", {"[]", "[Grün]", "Straße|Höhe|2"}},
  };
  // The counter gives every case a file of its own.
  int n = 0;
  for (const Case& c : cases) {
    // Files are Windows-1252 on disk.
    const IniFile ini(file("case" + std::to_string(n++) + ".ini", utf8ToCp1252(c.text)), false, false, '=');
    EXPECT_TRUE(ini.ok());
    EXPECT_EQ(dump(ini), c.parsed) << c.text;
  }
}

TEST_F(IniFileTest, LongLinesAreReadIn199CharacterPieces) {
  // "k=" takes 2 of the 199 characters, so the first piece holds 197 of the 250 v's. The other 53
  // form a line of their own.
  const std::string value(250, 'v');
  const IniFile ini(file("long.ini", "k=" + value + "\n"), false, false, '=');
  const auto lines = dump(ini);
  // An assertion rather than an expectation, because the next lines index into the vector.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "k|" + value.substr(0, 197) + "|2");
  EXPECT_EQ(lines[2], "||0");  // the rest has no '='
}

TEST_F(IniFileTest, LookUpIgnoresCaseAndTheFirstMatchWins) {
  const IniFile ini(file("a.ini", "top=1\n[Abc]\nKey=first\nKEY=second\n[ABC]\nkey=third\n"), false, false,
                    '=');
  std::string value;
  // [Abc] and [ABC] both match "abc", and Key and KEY both match "key"; the earliest of each is
  // taken.
  EXPECT_TRUE(ini.GetValue("abc", "key", value));
  EXPECT_EQ(value, "first");
  EXPECT_TRUE(ini.GetValue("", "TOP", value));
  EXPECT_EQ(value, "1");
  // The string still holds "1" here, so the next check proves that a failed look-up clears it.
  EXPECT_FALSE(ini.GetValue("abc", "missing", value));
  EXPECT_EQ(value, "");
  EXPECT_FALSE(ini.GetValue("none", "key", value));
  // Sections that differ only in case are kept apart, not merged.
  EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"", "Abc", "ABC"}));
}

TEST_F(IniFileTest, ChangesAreSavedWithABackupAndOnlyWhenSomethingChanged) {
  const std::string path = file("b.cfg", "; Kommentar\r\n[Sek]\r\nA=1\r\n");
  {
    IniFile ini(path, false, true, '=');
    // Section and key are found regardless of case, and the value equals the stored one, so
    // closing writes nothing and makes no backup.
    ini.SetValue("sek", "a", "1");  // the same value: nothing to write
    EXPECT_FALSE(ini.dirty());
  }
  EXPECT_FALSE(std::filesystem::exists(home_ / "b.IBK"));
  {
    IniFile ini(path, false, true, '=');
    // The blanks around key and value are dropped. The existing entry keeps its spelling, which is
    // why the file later reads "A=2" and not "a=2".
    ini.SetValue("Sek", " a ", " 2 ");
    ini.SetValue("Sek", "Leer", "");
    // An unknown section is appended at the end. Its text is UTF-8 in memory and must reach the
    // disk as Windows-1252, with ß as DF and ü as FC.
    ini.SetValue("Neu", "Straße", "Grün");
    EXPECT_TRUE(ini.dirty());
  }  // written on close
  // The backup takes the file's name with the extension IBK and holds the bytes from before the
  // change.
  EXPECT_EQ(readBytes(home_ / "b.IBK"), "; Kommentar\r\n[Sek]\r\nA=1\r\n");
  // The comment survives as an empty line; an empty value keeps its key.
  EXPECT_EQ(readBytes(path),
            "\r\n[Sek]\r\nA=2\r\nLeer=\r\n[Neu]\r\nStra\xDF"
            "e=Gr\xFCn\r\n");
  const IniFile again(path, false, false, '=');
  std::string value;
  EXPECT_TRUE(again.GetValue("NEU", "straße", value));
  EXPECT_EQ(value, "Grün");
  EXPECT_EQ(again.Entries("Sek").size(), 1u);  // Leer has no value
}

TEST_F(IniFileTest, SaveFailsWithoutTouchingAnythingWhenTheBackupCannotBeMade) {
  // A backup on: a file that does not exist cannot be moved aside.
  IniFile ini(home_ / "neu.ini", false, true, '=');
  EXPECT_FALSE(ini.ok());
  // Gives Save something to write, so its failure comes from the backup step and not from an
  // unchanged file.
  ini.SetValue("", "a", "1");
  EXPECT_FALSE(ini.Save());
  EXPECT_FALSE(std::filesystem::exists(home_ / "neu.ini"));
  // Otherwise the destructor would try to save the pending change once more.
  ini.setWriteOnClose(false);
}

TEST_F(IniFileTest, AFailedSaveKeepsTheFileAndItsBackupAsTheyWere) {
  for (const bool backup : {false, true}) {
    const std::string path = file("c.cfg", "[Sek]\r\nA=1\r\n");
    // The old backup says A=0 and the file A=1, so a backup replaced by the failed save would
    // show.
    if (backup) file("c.IBK", "[Sek]\r\nA=0\r\n");
    IniFile ini(path, false, backup, '=');
    // Each line has at least 23 bytes, so 200 of them far exceed the limit of 100 and the write
    // must break off.
    for (int i = 0; i < 200; ++i) ini.SetValue("Sek", "Wert" + std::to_string(i), "ein langer Wert");
    {
      // The limit lives in its own block, so that it ends before the next round writes its files.
      const ov::test::FileSizeLimit limit(100);
      EXPECT_FALSE(ini.Save()) << backup;
    }
    // The changes still count as unsaved after the failure, so a later Save could write them.
    EXPECT_TRUE(ini.dirty());
    EXPECT_EQ(readBytes(path), "[Sek]\r\nA=1\r\n") << backup;
    if (backup) {
      EXPECT_EQ(readBytes(home_ / "c.IBK"), "[Sek]\r\nA=0\r\n");
    }
    // With the limit gone, the destructor's save could succeed and overwrite the file.
    ini.setWriteOnClose(false);
  }
}

TEST_F(IniFileTest, MissingFilesAreCreatedOnRequestAndMergeCopiesValues) {
  IniFile created(home_ / "made.ini", true, false, '=');
  EXPECT_TRUE(created.ok());
  EXPECT_TRUE(std::filesystem::exists(home_ / "made.ini"));

  const IniFile source(file("src.ini", "a=1\n;x\nb=\n[S]\nc=3\n"), false, false, '=');
  // Merge copies from the object it is called on into its argument. The note and the empty "b="
  // are left behind, and the missing section S is created.
  source.Merge(created);
  EXPECT_EQ(dump(created), (std::vector<std::string>{"[]", "a|1|2", "[S]", "c|3|2"}));
  EXPECT_TRUE(created.Save());
  EXPECT_EQ(readBytes(home_ / "made.ini"), "a=1\r\n[S]\r\nc=3\r\n");
  EXPECT_EQ(created.className(), std::string("IniFile"));
}

}  // namespace
}  // namespace ov::cityplan
