// The settings file 3Dfall.INI and the INI-file object under it, the texts
// of 3Dfall.MSG, and the number the drawing keeps in OVAX_3DFALL_DICT.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/Dictionary.h"
#include "spotheights/model/IniFile.h"
#include "spotheights/model/Texts.h"
#include "spotheights/model/tests/SlopeFixture.h"

namespace ov::test {
namespace {

// Checks how settings travel between memory, an INI file, a message file and the drawing's
// dictionary. The first test drives the INI object alone, the second sends the global settings out
// to a file and back in, the third looks up texts, and the last stores a number in the drawing.
// All but the first work through the shared g_settings, which the fixture resets by reading a file
// that does not exist, so expected values such as 100 are defaults.
class SettingsTest : public SlopeFixture {};

TEST_F(SettingsTest, IniFileReadsValuesAsTheModuleWritesAndTypesThem) {
  const std::string path = home_ / "t.ini";
  writeBytes(path,
             "[S]\nt=TRUE\ny=Yes\ntwo=2\nno=no\nzero=0\nhex=1F\nneg=-12\nlowest=-2147483648\nhighest="
             "2147483647\nd=0.0000004\nlong=" +
                 std::string(600, 'x') + "\nempty=\n");
  const CIniFile ini(path.c_str());
  // Each default passed here is the opposite of the expected result, so a mere fallback would
  // fail; only the empty value is expected to give its default back.
  EXPECT_TRUE(ini.readBool("S", "t", false));
  EXPECT_TRUE(ini.readBool("S", "y", false));
  EXPECT_TRUE(ini.readBool("S", "two", false));
  EXPECT_FALSE(ini.readBool("S", "no", true));
  EXPECT_FALSE(ini.readBool("S", "zero", true));
  EXPECT_TRUE(ini.readBool("S", "empty", true));
  // 1F in base 16 is 16 + 15 = 31; read as decimal below, the number ends at the F and leaves 1.
  EXPECT_EQ(ini.readInt("S", "hex", 0, 16), 31);
  EXPECT_EQ(ini.readInt("S", "hex", 0, 7), 1);  // radix 7 reads decimal
  EXPECT_EQ(ini.readInt("S", "neg", 0, 10), -12);
  EXPECT_EQ(ini.readInt("S", "missing", 9, 10), 9);
  EXPECT_EQ(ini.readInt("S", "lowest", 0, 10), INT32_MIN);
  EXPECT_EQ(ini.readInt("S", "highest", 0, 10), INT32_MAX);
  // A value of 600 characters must come back uncut.
  EXPECT_EQ(ini.readText("S", "long", "").size(), 600u);
  // The key exists in section S, but a null section name still yields the default.
  EXPECT_EQ(ini.readText(nullptr, "long", "def"), "def");

  // A precision of 0 means six decimals, not none, so 0.0000004 is stored as 0.000000.
  ini.writeDouble("W", "d", 0.0000004, 0);
  ini.writeDouble("W", "p", 1.0 / 3.0, 2);
  // The last argument is the radix: 5 in base 2 is written as 101.
  ini.writeInt("W", "b", 5, 2);
  // 4000000000 is above INT32_MAX, so a signed conversion would show up as a negative number.
  ini.writeUInt("W", "u", 4000000000u, 10);
  EXPECT_EQ(ini.readText("W", "d", ""), "0.000000");
  EXPECT_EQ(ini.readText("W", "p", ""), "0.33");
  EXPECT_EQ(ini.readText("W", "b", ""), "101");
  EXPECT_EQ(ini.readText("W", "u", ""), "4000000000");
}

TEST_F(SettingsTest, WritingGivesEverySectionInOrderAndReadingTakesTheFileBack) {
  const std::string path = home_ / "3Dfall.INI";
  writeSettings(path.c_str());
  const std::string text = readBytes(path);
  std::vector<std::string> sections;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The file is read as raw bytes, so a carriage return may remain, and it would spoil the
    // comparison of section names.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') sections.push_back(line);
  }
  EXPECT_EQ(sections, (std::vector<std::string>{"[MAIN]", "[CREATE]", "[EDIT]", "[ANNOTATION]", "[LIMITS]",
                                                "[ARROW]", "[LAYER]", "[DELETE]"}));
  for (const char* line : {"TxtOnTabs=0", "CurTab=0", "OpenInputDialog=1", "StartingNumber=100",
                           "NewHeight=5.000000", "SlopePrefix=l=", "3D2D=0", "RiseArc=0.020000",
                           "PointBlockName=OVAX_SLO_POINT", "SlopeLayer=SlopeLayer", "DeleteFreePts=1"})
    EXPECT_NE(text.find(line), std::string::npos) << line;

  // The new values differ from those just written, 4711 against 100 for instance, so the checks
  // pass only if readSettings takes them from the file.
  CIniFile ini(path.c_str());
  ini.writeText("CREATE", "StartingNumber", "4711");
  ini.writeText("ANNOTATION", "KeepTextPos", "yes");
  ini.writeText("ARROW", "ArrowScale", "2.5");
  ini.writeText("LAYER", "SlopeLayer", "Other");
  readSettings(path.c_str());
  EXPECT_EQ(g_settings.StartingNumber, 4711u);
  EXPECT_EQ(g_settings.KeepTextPos, 1);
  EXPECT_DOUBLE_EQ(g_settings.ArrowScale, 2.5);
  // The layer section is for the product core: the module keeps its key.
  EXPECT_EQ(g_settings.SlopeLayer->LayerKey(), "SlopeLayer");
}

TEST_F(SettingsTest, TextsComeFromTheMessageFileWithTheirKeysAsWritten) {
  std::string text;
  EXPECT_EQ(msgText(text, kMsgBoxError), "OV\xC2\xB7Vuzad  - Error");
  EXPECT_EQ(errText(text, kErrInvalidPoint), "Invalid point.");
  // From here the lookups find the message file; before, the built-in English texts were returned.
  g_settings.moduleFolder = home_.path() + "/";
  writeBytes(home_ / "3Dfall.MSG", "[ERR]\nInvalidPoint=Kein Punkt.\n[MSG]\nPrev=vorher\n");
  EXPECT_EQ(errText(text, kErrInvalidPoint), "Kein Punkt.");
  EXPECT_EQ(msgText(text, kMsgPrev), "vorher");
  // The file has no EDIT section, so the text passed as the last argument is returned.
  EXPECT_EQ(moduleText("EDIT", "Specify_point ", "Specify a point:"), "Specify a point:");
  // The settings are global and outlive this test, so the folder must not stay set for later ones.
  g_settings.moduleFolder.clear();
}

TEST_F(SettingsTest, TheStartNumberLivesInTheDrawingsDictionary) {
  std::int32_t value = 0;
  // Without an entry the call returns false, yet still sets value to the default.
  EXPECT_FALSE(g_settings.readDictInt("STARTPOINTNUMBER", value, 7));
  EXPECT_EQ(value, 7);
  // 70000 does not fit in 16 bits, so a narrower store would be noticed.
  ASSERT_TRUE(g_settings.writeDictInt("STARTPOINTNUMBER", 70000));
  EXPECT_TRUE(g_settings.readDictInt("STARTPOINTNUMBER", value, 1));
  EXPECT_EQ(value, 70000);
  // An entry whose first item is not a 32-bit integer reads as the default.
  ResBufPtr other(acutBuildList(1, "text", 0));
  storeSection(db(), "OVAX_3DFALL_DICT", "STARTPOINTNUMBER", other.get());
  // The result says that an entry exists, not that it was usable: true here, although value falls
  // back to 5.
  EXPECT_TRUE(g_settings.readDictInt("STARTPOINTNUMBER", value, 5));
  EXPECT_EQ(value, 5);
}

}  // namespace
}  // namespace ov::test
