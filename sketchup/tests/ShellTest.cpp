// The module's texts (the shipped .msg file, missing keys, escapes, "%1"
// as data) and its settings in SketchLink.ini.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/MsgTexts.h"
#include "platform/base/Transcript.h"
#include "sketchup/SketchLinkSettings.h"
#include "sketchup/SketchLinkTexts.h"
#include "testing/TestSupport.h"

namespace {

using ov::TranscriptKind;

// An unknown key gives an empty string, so a comparison against defaultOf tells something only for
// keys that are in the table.
std::string defaultOf(const std::string& key) {
  for (int i = 0; i < skl::textKeyCount(); ++i)
    if (key == skl::textKeys()[i].key) return skl::textKeys()[i].defaultText;
  return {};
}

class ShellTest : public ::testing::Test {
 protected:
  // The transcript and the message texts live outside the fixture. Without this reset a test would
  // see the alerts and loaded texts of the test before it.
  void SetUp() override {
    ov::transcript().clear();
    skl::setTextDefaults();
  }
  std::vector<std::string> alerts() const { return ov::transcript().texts(TranscriptKind::Alert); }
  ov::test::ScratchFolder home_;
};

TEST_F(ShellTest, ShippedMsgFileHoldsEveryKey) {
  // Adding or removing a key changes this number and also the "82 message texts not found" alert
  // in NoMsgFileKeepsEveryDefault.
  EXPECT_EQ(skl::textKeyCount(), 82);
  // The module's folder, two up from its (unused) test data folder.
  const std::filesystem::path shipped =
      std::filesystem::path(ov::test::testDataFolder()).parent_path().parent_path() / "SketchLink.msg";
  EXPECT_TRUE(skl::loadMessageTexts(shipped.string()));
  EXPECT_TRUE(alerts().empty());
  EXPECT_EQ(skl::tx("TiMsgBoxQuestion"), "OV·HORTAVO SketchLink - Rückfrage");
  // A line break in a loaded text is line feed then carriage return, so the empty line in this
  // message reads "\n\r\n\r".
  EXPECT_EQ(skl::tx("TxInsertEmptyDWG"),
            "The drawing imported from SketchUp contains no entities!\n\r\n\rImport aborted.");
  EXPECT_EQ(skl::tx("EtSkpNotInstalled"), "SketchUp is not installed at \"%1\"!");
}

TEST_F(ShellTest, MissingKeysRaiseAtMostTwoAlerts) {
  struct Case {
    const char* name;
    std::vector<std::string> dropped;  // keys left out of the file
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"one missing", {"RsSkpPath"}, {"message text not found: key 'RsSkpPath'"}},
      {"three missing",
       {"TtHelp", "EtImportError", "TxSOPInstalled"},
       {"message text not found: key 'TtHelp'", "3 message texts not found\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the alerts of the case before, but not the texts. The first case has loaded "x
    // TtHelp", so the second passes only if loading itself puts a missing key back to its default.
    ov::transcript().clear();
    std::string file = "[SketchLink]\r\n";
    for (int i = 0; i < skl::textKeyCount(); ++i) {
      const std::string key = skl::textKeys()[i].key;
      if (std::find(c.dropped.begin(), c.dropped.end(), key) == c.dropped.end())
        file += key + "=x " + key + "\r\n";
    }
    ov::test::writeBytes(home_ / "SketchLink.msg", file);
    // One missing key still counts as loaded: 1 gives true, 3 gives false. The alerts follow the
    // same split, with the total added as a second alert for the three.
    EXPECT_EQ(skl::loadMessageTexts(home_ / "SketchLink.msg"), c.dropped.size() < 2);
    EXPECT_EQ(alerts(), c.expected);
    // A missing key keeps its default; the others come from the file.
    EXPECT_EQ(skl::tx(c.dropped[0]), defaultOf(c.dropped[0]));
    EXPECT_EQ(skl::tx("RsBtnOk"), "x RsBtnOk");
  }
}

TEST_F(ShellTest, NoMsgFileKeepsEveryDefault) {
  // A file that does not exist is handled like one without any keys: all 82 count as missing, and
  // still there are just two alerts.
  EXPECT_FALSE(skl::loadMessageTexts(home_ / "none.msg"));
  EXPECT_EQ(alerts(), (std::vector<std::string>{"message text not found: key 'TiMsgBoxInfo'",
                                                "82 message texts not found\n"}));
  EXPECT_EQ(skl::tx("RsBtnClose"), "Schließen");
}

TEST_F(ShellTest, ValuesAreUnescapedAndPlaceholdersAreText) {
  // The doubled backslash puts the two characters \n into the file. Loading turns them into a line
  // break and drops the "~" at the end of the value.
  ov::test::writeBytes(
      home_ / "SketchLink.msg",
      "[SketchLink]\r\nRsMdTitle=Erste\\nZweite~\r\nEtSkpNotInstalled=Not at %1 (%s %n %d)\r\n");
  // The result is not checked, because the file holds two of the 82 keys and the rest are reported
  // as missing.
  skl::loadMessageTexts(home_ / "SketchLink.msg");
  EXPECT_EQ(skl::tx("RsMdTitle"), "Erste\n\rZweite");
  // A format sequence in a text stays as it is; "%1" takes the value as text.
  EXPECT_EQ(skl::replacePlaceholder(skl::tx("EtSkpNotInstalled"), "C:\\%s\\%1"),
            "Not at C:\\%s\\%1 (%s %n %d)");
}

TEST_F(ShellTest, SettingsReadAndWriteTheIniFileOnly) {
  skl::SketchLinkContext context;
  context.settingsPath = home_ / "SketchLink.ini";
  // No file: every default.
  context.readSketchLinkSettings();
  EXPECT_EQ(context.pathToSkp, "");
  EXPECT_FALSE(context.replaceBlocksInDrawing);
  EXPECT_EQ(context.xPos, 0);

  // Each odd value tests one conversion: 2 is a number other than 0 and so true, while "yes" and
  // "abc" are not numbers and leave the false and 0 of the first read.
  ov::test::writeBytes(context.settingsPath,
                       "[Settings]\r\nPathToSkp=C:\\Programme\\SketchUp.exe\r\nReplaceBlocksInDrawing=2\r\n"
                       "ReplaceBlocksInObjects=yes\r\nSkpImportShortcut=446 49\r\nXPos=120\r\nYPos=abc\r\n");
  context.readSketchLinkSettings();
  EXPECT_EQ(context.pathToSkp, "C:\\Programme\\SketchUp.exe");
  EXPECT_TRUE(context.replaceBlocksInDrawing);
  EXPECT_FALSE(context.replaceBlocksInObjects);  // not a number: as it was
  EXPECT_EQ(context.skpImportShortcut, "446 49");
  EXPECT_EQ(context.xPos, 120);
  EXPECT_EQ(context.yPos, 0);

  context.writeSketchLinkSettings();
  // Writing stores the values as they were understood, not as they were typed: the 2 comes back as
  // 1, "yes" as 0 and "abc" as 0.
  EXPECT_EQ(ov::test::readBytes(context.settingsPath),
            "[Settings]\r\nPathToSkp=C:\\Programme\\SketchUp.exe\r\nReplaceBlocksInDrawing=1\r\n"
            "ReplaceBlocksInObjects=0\r\nSkpImportShortcut=446 49\r\nXPos=120\r\nYPos=0\r\n");
}

TEST_F(ShellTest, TypedDefaultsAreFormattedAndScannedBack) {
  skl::SketchLinkContext context;
  context.settingsPath = home_ / "SketchLink.ini";
  context.Open(context.settingsPath, "Ovax_", "SketchLink", "Settings", false, true);
  // The start values differ from the defaults asked for below, so a getter that wrote nothing
  // would be noticed.
  std::int32_t i = 0, l = 0;
  bool b = false;
  std::uint32_t u = 0;
  double d = 0;
  context.getTypedInt("I", -7, i);
  context.getTypedBool("B", true, b);
  // 4000000000 is above 2147483647, the largest signed 32-bit number, so it shows that the
  // unsigned range survives the way through text.
  context.getTypedUInt("U", 4000000000u, u);
  // Five decimals are kept: 0.123456 is rounded to "0.12346", and that is the number scanned back.
  context.getTypedDouble("D", 0.123456, d);
  context.getTypedLong("L", 99, l);
  EXPECT_EQ(i, -7);
  EXPECT_TRUE(b);
  EXPECT_EQ(u, 4000000000u);
  EXPECT_DOUBLE_EQ(d, 0.12346);  // the default went through "%.5lf"
  EXPECT_EQ(l, 99);
  context.Close();
}

}  // namespace
