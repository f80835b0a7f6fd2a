/*
 * Checks text tables kept as parallel key and value lists: reading them from "key # value" files,
 * writing or appending them, and looking entries up. Reading puts each new pair at the head, so
 * later lines are found first and a written file has the reverse order of the one read.
 * SetTextValue instead adds at the tail. Some tests change the global system record and restore it
 * afterwards.
 */
#include "tabledriver/store/KbxTextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "tabledriver/store/KbxSystem.h"
#include "testing/TestSupport.h"

namespace {

// A file of the bytes in the scratch folder; its path.
std::string scratchFile(const ov::test::ScratchFolder& scratch, const char* name, const std::string& bytes) {
  ov::test::writeBytes(scratch / name, bytes);
  return scratch / name;
}

TEST(KbxTextFileTest, KeyValueLinesReadAsTheFormatSays) {
  const ov::test::ScratchFolder scratch;
  // The line splits at its first #, and blanks around both parts are dropped: "two#a#b # c" gives
  // the key "two" and the value "a#b # c". A semicolon marks a comment only in the first column.
  // The text after \xFC is a separate literal because "be" would be read as further hex digits.
  std::string path = scratchFile(scratch, "read.msg",
                                 "; comment\n"
                                 "/ also a comment\n"
                                 "\n"
                                 "[Section]\n"
                                 "ini0 # TableVault \xFC"
                                 "ber die Zeichnung\r\n"
                                 "two#a#b # c\n"
                                 "   ;semi # colon\n"
                                 "empty#\n"
                                 "#novalue\n"
                                 "no number sign\n"
                                 "dup # first\n"
                                 "dup # second\n");
  KbxTextFile* table = ReadKeyValueFile(path.c_str());
  ASSERT_TRUE(table);
  struct Case {
    const char* key;
    const char* value;
  } cases[] = {
      {"ini0", "TableVault über die Zeichnung"},
      {"two", "a#b # c"},
      {";semi", "colon"},
      {"empty", ""},
      {"dup", "second"},
      {"DUP", ""},
      {"no number sign", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LookupText(c.key, table), c.value) << c.key;
  // Positions count from the head, the last line read: second dup 0, first dup 1, empty 2.
  EXPECT_EQ(FindTextKey("empty", table), 2);
  // Both dup lines are kept, while lines without a key or without a # are dropped, leaving six
  // pairs.
  EXPECT_EQ(table->keys.GetCount(), 6);
  EXPECT_EQ(LookupText("ini0", nullptr), "");
  // A section filter that matches nothing yields no table at all, not an empty one.
  KbxTextFile* filtered = ReadKeyValueFile(path.c_str(), "[Other]");
  EXPECT_EQ(filtered, nullptr);

  std::string copy = scratchFile(scratch, "write.ini", "");
  ASSERT_EQ(WriteKeyValueFile(copy.c_str(), table), 1);
  KbxTextFile* again = ReadKeyValueFile(copy.c_str());
  ASSERT_TRUE(again);
  // Each read reverses the order, so after one round trip the other duplicate is in front.
  EXPECT_EQ(LookupText("dup", again), "first");  // written in list order: the head (later line) first
  std::ifstream written(copy, std::ios::binary);
  std::string firstLine;
  std::getline(written, firstLine);
  EXPECT_EQ(firstLine, "dup # second");
  FreeTextFile(&table);
  FreeTextFile(&again);
  EXPECT_EQ(ReadKeyValueFile("/no/such/file.msg"), nullptr);
}

TEST(KbxTextFileTest, AppendingKeepsTheFileAndAFailedWriteKeepsItAsItWas) {
  const ov::test::ScratchFolder scratch;
  KbxTextFile* table = ReadKeyValueFile(scratchFile(scratch, "pairs.msg", "a # 1\nb # 2\n").c_str());
  ASSERT_TRUE(table);
  const std::string path = scratchFile(scratch, "out.cfg", "alt # 0\n");
  // The last argument 0 keeps the present content and adds a blank line, the section and the
  // pairs; 1, used further down, discards the old content first.
  ASSERT_EQ(AppendKeyValueFile(path.c_str(), table, "[Neu]", 0), 1);
  const std::string appended = "alt # 0\n\n[Neu]\nb # 2\na # 1\n";
  EXPECT_EQ(ov::test::readBytes(path), appended);
  {
    // The file has 27 bytes, so the limit is 31. Another block of 19 would make 46 and fails,
    // while the 12 bytes of the plain write below still fit.
    const ov::test::FileSizeLimit limit(appended.size() + 4);
    ov::transcript().clear();
    ov::ScopedScriptedDriver driver;
    // A failed write opens a box naming the file, so an answer has to be ready.
    driver->box(ov::kIdOk);
    EXPECT_EQ(AppendKeyValueFile(path.c_str(), table, "[Neu]", 0), 0);
    EXPECT_EQ(ov::test::readBytes(path), appended);
    const auto boxes = ov::transcript().texts(ov::TranscriptKind::MessageBox);
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find(path), std::string::npos) << boxes[0];
    EXPECT_EQ(WriteKeyValueFile(path.c_str(), table), 1);  // small enough
  }
  EXPECT_EQ(ov::test::readBytes(path), "b # 2\na # 1\n");
  ASSERT_EQ(AppendKeyValueFile(path.c_str(), table, "[Neu]", 1), 1);
  EXPECT_EQ(ov::test::readBytes(path), "\n[Neu]\nb # 2\na # 1\n");
  FreeTextFile(&table);
}

TEST(KbxTextFileTest, FindFileLooksInTheModuleFolderAfterTheNameItself) {
  const ov::test::ScratchFolder scratch;
  std::string path = scratchFile(scratch, "find.cfg", "x # 1\n");
  std::filesystem::path file(path);
  // The folder is set without a trailing separator, so FindFile has to supply one when it joins
  // the name.
  KbxCopyText(theKbxSystem.moduleFolder, file.parent_path().string().c_str());
  EXPECT_EQ(FindFile(path.c_str()), path);
  // The literal yields two backslashes before the file name; they must be stripped for the name to
  // be found in the module folder.
  std::string bare = "\\\\" + file.filename().string();
  EXPECT_EQ(FindFile(bare.c_str()), path);
  EXPECT_EQ(FindFile("\\\\not-there.cfg"), "");
  theKbxSystem.moduleFolder[0] = '\0';
}

}  // namespace

namespace {

TEST(KbxTextFileTest, TheKernelsTableOperations) {
  KbxTextFile table;
  EXPECT_EQ(FindKeyOfValue("x", &table), "");  // empty lists
  // The result is 0 when a new pair is added and 1 when the value of an existing key is replaced.
  EXPECT_EQ(SetTextValue(&table, "Farbe", "rot"), 0);
  EXPECT_EQ(SetTextValue(&table, "Größe", "5"), 0);
  EXPECT_EQ(SetTextValue(&table, "farbe", "blau"), 0) << "keys are set by exact match";
  EXPECT_EQ(SetTextValue(&table, "Farbe", "grün"), 1);
  const struct {
    // "FARBE" fits both "Farbe" and "farbe"; the earlier entry wins. "GRÖSSE" finds nothing,
    // because ß is not treated as equal to SS.
    const char* key;
    const char* value;
  } byKey[] = {{"FARBE", "grün"}, {"größe", "5"}, {"GRÖSSE", ""}, {"fehlt", ""}, {"", ""}};
  for (const auto& c : byKey) EXPECT_EQ(LookupTextNoCase(c.key, &table), c.value) << c.key;
  EXPECT_EQ(LookupText("farbe", &table), "blau");
  EXPECT_EQ(FindKeyOfValue("5", &table), "Größe");
  EXPECT_EQ(FindKeyOfValue("GRÜN", &table), "") << "values compare exactly";
  EXPECT_EQ(StringListEntry(table.keys, 2), "farbe");
  // The table has three entries, so 3 is the first position past the end; such positions give an
  // empty text.
  for (int outside : {-1, 3, 99}) EXPECT_EQ(StringListEntry(table.keys, outside), "") << outside;
}

TEST(KbxTextFileTest, TheKernelsResetEmptiesItsFieldsOfTheRecord) {
  KbxSystem record;
  record.kernelStrings[3] = "x";
  record.kernelLists[1].AddTail("y");
  record.kernelWords[0] = record.kernelWords[1] = record.kernelWord = 7;
  record.kernelWord17 = 7;
  record.kernelWords2[0] = 500;
  record.ResetKernelState();
  EXPECT_TRUE(record.kernelStrings[3].IsEmpty());
  EXPECT_TRUE(record.kernelLists[1].IsEmpty());
  // The words are summed, so a 7 left in one of them makes the result differ from 0.
  EXPECT_EQ(record.kernelWords[0] + record.kernelWords[1] + record.kernelWord, 0u);
  EXPECT_EQ(record.kernelWord17, 0);
  EXPECT_EQ(record.kernelWords2[0], 500) << "the other kernel fields stay";
}

}  // namespace
