// The spot heights' settings file written where it cannot be: saved onto a
// folder or to a full disk from the SETUP page, and written at the end of
// the command on a full disk. Each failure is said so, names the file, and
// leaves no half-written file; judged by the files on disk.
#include <filesystem>
#include <string>

#include "spotheights/tests/VuzadHostFixture.h"

namespace ov::test {
namespace {

class SettingsWritesHostTest : public VuzadHostTest {
 protected:
  // ovhost as ovhost() runs it, with the files it writes limited to
  // `kilobytes` as on a full disk (the drawing cannot be saved either).
  ProgramRun ovhostOnAFullDisk(const std::string& script, const std::string& in, const std::string& out,
                               int kilobytes) {
    writeBytes(home_ / "full.scr", script);
    return runProgram("ulimit -f " + std::to_string(kilobytes) + "; " + OVHOST_PATH + " --home " +
                      home_ / "home" + " --load Vuzad --script " + home_ / "full.scr" + " -o " + out + " " +
                      in);
  }

  std::string userSettings() { return home_ / "home/user/3Dfall.INI"; }
};

constexpr const char* kNotSaved = "Cannot write the settings file ";

TEST_F(SettingsWritesHostTest, ASettingsSaveThatCannotBeWrittenIsSaidSo) {
  ASSERT_EQ(firstRun().status, 0);
  std::filesystem::create_directories(home_ / "settings.INI");
  const std::string save = "OVAX_3Dfall\n@select 3311 Setup\n@click 3299\n@file ";

  // Onto a folder of that name: the folder stays a folder.
  const ProgramRun folder = ovhost(save + home_ / "settings.INI" + "\n@box OK\n@click Cancel\n",
                                   home_ / "first.dxf", home_ / "folder.dxf");
  ASSERT_EQ(folder.status, 0) << folder.output;
  EXPECT_NE(folder.output.find(kNotSaved + home_ / "settings.INI"), std::string::npos) << folder.output;
  EXPECT_TRUE(std::filesystem::is_directory(home_ / "settings.INI"));
  EXPECT_EQ(ovhost("", home_ / "folder.dxf", home_ / "again.dxf").status, 0);

  // To a full disk: no half-written settings file is left behind.
  const ProgramRun full = ovhostOnAFullDisk(save + home_ / "saved.INI" + "\n@box OK\n@click Cancel\n",
                                            home_ / "first.dxf", home_ / "full.dxf", 1);
  EXPECT_NE(full.output.find(kNotSaved + home_ / "saved.INI"), std::string::npos) << full.output;
  EXPECT_FALSE(std::filesystem::exists(home_ / "saved.INI"));

  // With room the same save writes the file.
  const ProgramRun room =
      ovhost(save + home_ / "saved.INI" + "\n@click Cancel\n", home_ / "first.dxf", home_ / "room.dxf");
  ASSERT_EQ(room.status, 0) << room.output;
  EXPECT_EQ(room.output.find(kNotSaved), std::string::npos) << room.output;
  EXPECT_NE(readBytes(home_ / "saved.INI").find("\nStartingNumber=102"), std::string::npos);
}

// The start number a run counts on is written at the end of the command: on
// a full disk that is said so, and the file keeps what it held.
TEST_F(SettingsWritesHostTest, TheSettingsWrittenAtTheEndOnAFullDiskAreSaidSo) {
  ASSERT_EQ(firstRun().status, 0);
  const std::string before = readBytes(userSettings());
  ASSERT_NE(before.find("\nStartingNumber=102"), std::string::npos);
  ASSERT_GT(before.size(), 1024u);
  const ProgramRun run = ovhostOnAFullDisk(pickRun("30,0,10\n40,0,9\n\n", "@set 1017 200\n"),
                                           home_ / "first.dxf", home_ / "full.dxf", 1);
  EXPECT_NE(run.output.find(kNotSaved + userSettings()), std::string::npos) << run.output;
  EXPECT_EQ(readBytes(userSettings()), before);
}

}  // namespace
}  // namespace ov::test
