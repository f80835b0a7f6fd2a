// relief.ini: sections read as raw lines, keys set in their formats, and
// the file written back keeping what the user wrote, with its backup.
#include "terrain/host/ReliefIni.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "terrain/host/SystemCalls.h"
#include "terrain/host/tests/ShellFixture.h"

namespace ov::terrain {
namespace {

class ReliefIniTest : public test::ShellFixture {
 protected:
  std::string iniFile() const { return home_ / "user/relief.ini"; }
  void writeIni(const std::string& text) { test::writeBytes(iniFile(), to_text_mode(text)); }
  std::string readIni() const { return from_text_mode(test::readBytes(iniFile())); }
};

TEST_F(ReliefIniTest, SectionsRoundTripKeepingCommentsAndOtherSections) {
  writeIni(
      "; Einstellungen von Hand\n"
      "[RELIEF Pnts]\n"
      "; Format der Punktnummern\n"
      "Integer=%ld\n"
      "Trenner=;\n"
      "Alt=1\n"
      "\n"
      "[Fremd]\n"
      "Wert=bleibt\n");
  std::string path;
  ASSERT_TRUE(user_ini_path(path));
  EXPECT_EQ(path, iniFile());

  auto list = ini_read(nullptr, {"RELIEF Pnts", "RELIEF Profile"});
  ASSERT_NE(list, nullptr);
  IniSection* points = ini_find_section(list.get(), "RELIEF Pnts");
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->lines.size(), 3u);  // comments are not read
  EXPECT_STREQ(ini_get_value(points, "Integer"), "%ld\n");
  EXPECT_EQ(ini_get_value(points, "Int"), nullptr);
  ini_set_string(points, "Integer", "%d");
  ini_set_double(points, "Faktor", 0.125);
  ini_set_string(points, "Ort", "Grünfläche");
  points->lines.remove_if([](const IniLine& l) { return l.key == "Alt"; });
  IniSection* profile = ini_find_section(list.get(), "RELIEF Prof");
  ASSERT_NE(profile, nullptr);
  ini_set_int(profile, "minseg", -3);

  EXPECT_TRUE(ini_write(list.get()));
  EXPECT_EQ(readIni(),
            "; Einstellungen von Hand\n"
            "[RELIEF Pnts]\n"
            "; Format der Punktnummern\n"
            "Integer=%d\n"
            "Trenner=;\n"
            "Faktor=0.125\n"
            "Ort=Gr\xFCnfl\xE4"
            "che\n"
            "\n"
            "[Fremd]\n"
            "Wert=bleibt\n"
            "\n"
            "[RELIEF Profile]\n"
            "minseg=-3\n");
  // On disk the file has the text-mode line ends, and the old file is the backup.
  EXPECT_NE(test::readBytes(iniFile()).find("Integer=%d\r\n"), std::string::npos);
  EXPECT_NE(from_text_mode(test::readBytes(home_ / "user/relief.BAK")).find("Alt=1\n"), std::string::npos);

  // Read back, the values are the ones written.
  auto again = ini_read(nullptr, {"RELIEF Pnts"});
  ASSERT_NE(again, nullptr);
  EXPECT_STREQ(ini_get_value(ini_find_section(again.get(), "RELIEF Pnts"), "Ort"),
               "Gr\xFCnfl\xE4"
               "che\n");
}

TEST_F(ReliefIniTest, HeadersDecideWhereSectionsEnd) {
  // A section right before the next header, and a value holding '['.
  writeIni(
      "[A]\n"
      "x=[1]\n"
      "y=2\n"
      "[B]\n"
      "z=3\n");
  auto list = ini_read(nullptr, {"A", "B"});
  ASSERT_NE(list, nullptr);
  IniSection* a = ini_find_section(list.get(), "A");
  EXPECT_STREQ(ini_get_value(a, "y"), "2\n");
  ini_set_int(a, "neu", 4);
  ini_write(list.get());
  EXPECT_EQ(readIni(), "[A]\nx=[1]\ny=2\nneu=4\n[B]\nz=3\n");
  auto again = ini_read(nullptr, {"A"});
  EXPECT_STREQ(ini_get_value(ini_find_section(again.get(), "A"), "neu"), "4\n");
}

TEST_F(ReliefIniTest, ABlankLineInsideASectionDoesNotEndIt) {
  // The reader reads A and B as keys of [S]; every write must give each
  // key once, however often it is repeated, and keep the user's blank line
  // and comment. The list's new keys follow the last key line.
  writeIni(
      "[S]\n"
      "A=1\n"
      "\n"
      "; Kommentar\n"
      "B=2\n"
      "\n"
      "[T]\n"
      "B=fremd\n");
  for (const char* value : {"3", "4", "5"}) {
    auto list = ini_read(nullptr, {"S"});
    ASSERT_NE(list, nullptr);
    IniSection* s = ini_find_section(list.get(), "S");
    ini_set_strings(s, {{"B", value}, {"C", value}});
    ASSERT_TRUE(ini_write(list.get()));
  }
  EXPECT_EQ(readIni(),
            "[S]\n"
            "A=1\n"
            "\n"
            "; Kommentar\n"
            "B=5\n"
            "C=5\n"
            "\n"
            "[T]\n"
            "B=fremd\n");
  // A key the caller removed goes also when it stands after the blank line.
  auto list = ini_read(nullptr, {"S"});
  ini_find_section(list.get(), "S")->lines.remove_if([](const IniLine& l) { return l.key == "B"; });
  ini_write(list.get());
  EXPECT_EQ(readIni(), "[S]\nA=1\n\n; Kommentar\nC=5\n\n[T]\nB=fremd\n");
}

TEST_F(ReliefIniTest, TheBackupLiesBesideTheFileWhateverTheFoldersAreCalled) {
  const std::string folder = home_ / "v1.2/relief.daten";
  const std::string ini = folder + "/relief.ini";
  EXPECT_EQ(ini_backup_path(ini), folder + "/relief.BAK");
  EXPECT_EQ(ini_backup_path("C:\\Daten.alt\\relief"), "C:\\Daten.alt\\relief.BAK");

  // A file named like the cut-off path is not touched.
  test::writeBytes(home_ / "v1.BAK", "fremd");
  test::writeBytes(ini, "[S]\r\nk=1\r\n");
  IniSectionList list;
  list.sections.push_back(IniSection{"S", {}});
  ini_set_int(&list.sections.front(), "k", 2);
  ini_write(&list, ini.c_str());
  EXPECT_EQ(test::readBytes(home_ / "v1.BAK"), "fremd");
  EXPECT_EQ(test::readBytes(folder + "/relief.BAK"), "[S]\r\nk=1\r\n");
  EXPECT_EQ(test::readBytes(ini), "[S]\r\nk=2\r\n");
}

TEST_F(ReliefIniTest, AFailedBackupLeavesTheSettingsAsTheyWere) {
  writeIni("[S]\nk=1\n");
  // The backup's place is taken by a folder that cannot be replaced.
  std::filesystem::create_directories(home_ / "user/relief.BAK/inhalt");
  IniSectionList list;
  list.sections.push_back(IniSection{"S", {}});
  ini_set_int(&list.sections.front(), "k", 2);
  EXPECT_FALSE(ini_write(&list));
  EXPECT_EQ(readIni(), "[S]\nk=1\n");
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "Nichts gesichert"));
}

TEST_F(ReliefIniTest, MissingFilesAndNothingToWrite) {
  EXPECT_EQ(ini_read(nullptr, {"S"}), nullptr);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "\nKann INI-Datei nicht "));
  const std::string other = home_ / "fehlt.ini";
  EXPECT_EQ(ini_read(other.c_str(), {"S"}), nullptr);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "\nKann Datei " + iniFile()));

  // With no file yet, writing makes one of the sections.
  IniSectionList list;
  ini_write(&list);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "\nNichts gesichert"));
  list.sections.push_back(IniSection{"RELIEF Pnts", {}});
  ini_set_string(&list.sections.front(), "pos", "0,1,2");
  ini_write(&list);
  EXPECT_EQ(readIni(), "\n[RELIEF Pnts]\npos=0,1,2\n");
}

}  // namespace
}  // namespace ov::terrain
