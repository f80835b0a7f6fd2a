/*
 * Checks how the image settings are read from an ini file, which values are replaced by defaults,
 * and what is written back. The fixture's read() stores a text as the ini file in a scratch folder
 * and loads it into fresh settings. Tables of stored texts and expected results run through it row
 * by row. The last test goes the other way: it writes settings, compares the file byte for byte
 * and loads it again.
 */
#include <gtest/gtest.h>

#include "images/ImageTexts.h"
#include "images/PictureMakerSettings.h"
#include "platform/base/Transcript.h"
#include "platform/mfc/WinApp.h"
#include "testing/TestSupport.h"

namespace ov::images {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  // Each call replaces the file and starts from new settings, so nothing carries over from the row
  // before.
  PictureMakerSettings read(const std::string& ini) {
    test::writeBytes(home_ / "Picturemaker.ini", ini);
    PictureMakerSettings s;
    s.userIniFile = home_ / "Picturemaker.ini";
    readImageSettings(s, app_, texts_);
    // The application object is shared by all reads of a test. A profile name left in it would
    // direct later profile calls to this ini file, so it must be null on return.
    EXPECT_EQ(app_.m_pszProfileName, nullptr);
    return s;
  }
  test::ScratchFolder home_;
  ImageTexts texts_;
  CWinApp app_;
};

// An empty file stands for a first start: each key is missing and the value comes from the
// defaults.
TEST_F(SettingsTest, DefaultsWhenNothingIsStored) {
  const PictureMakerSettings s = read("");
  EXPECT_EQ(s.program, Program::Photoshop);
  EXPECT_EQ(s.rasterFormat, RasterFormat::Tif);
  EXPECT_TRUE(s.transparency);
  EXPECT_FALSE(s.frame);
  EXPECT_TRUE(s.background);
  EXPECT_EQ(s.resolutionUnit, ResolutionUnit::PixelPerInch);
  EXPECT_DOUBLE_EQ(s.resolution, 72.0);
  EXPECT_TRUE(s.gimpExecutable.empty());
}

TEST_F(SettingsTest, ReadRules) {
  // An empty file will do, because the path is only tested for being there.
  test::writeBytes(home_ / "gimp.exe", "");
  // The rows show that the default resolution follows the unit (0.5 per inch reads as 72, 0.2 per
  // cm as 28), that names match in any case (pixel/CM, png, GIMP), and that an unknown format or
  // program falls back to Tif or Photoshop. Only "on" turns the frame on; "yes" does not.
  const struct {
    std::string ini;
    Program program;
    RasterFormat format;
    double resolution;
    bool frame;
  } cases[] = {
      {"[SETTINGS_GROUP_POSTSCRIPT]\nResolutionXY=0.5\nResolutionUnits=Pixel/inch\n", Program::Photoshop,
       RasterFormat::Tif, 72.0, false},
      {"[SETTINGS_GROUP_POSTSCRIPT]\nResolutionXY=0.2\nResolutionUnits=pixel/CM\n", Program::Photoshop,
       RasterFormat::Tif, 28.0, false},
      {"[SETTINGS_GROUP_POSTSCRIPT]\nResolutionXY=1\n", Program::Photoshop, RasterFormat::Tif, 1.0, false},
      {"[SETTINGS_GROUP_POSTSCRIPT]\nResolutionXY=150.5\n", Program::Photoshop, RasterFormat::Tif, 150.5,
       false},
      {"[SETTINGS_GROUP_POSTSCRIPT]\nResolutionXY=abc\n", Program::Photoshop, RasterFormat::Tif, 72.0, false},
      {"[SETTINGS_GROUP_IMAGE]\nFormat=GIF\nFrame=on\n", Program::Photoshop, RasterFormat::Tif, 72.0, true},
      {"[SETTINGS_GROUP_IMAGE]\nFormat=png\nFrame=yes\n", Program::Photoshop, RasterFormat::Png, 72.0, false},
      {"[SETTINGS_GROUP_GRAPHIC]\nProgram=GIMP\n", Program::Gimp, RasterFormat::Tif, 72.0, false},
      {"[SETTINGS_GROUP_GRAPHIC]\nProgram=Paint\n", Program::Photoshop, RasterFormat::Tif, 72.0, false},
  };
  for (const auto& c : cases) {
    const PictureMakerSettings s = read(c.ini);
    EXPECT_EQ(s.program, c.program) << c.ini;
    EXPECT_EQ(s.rasterFormat, c.format) << c.ini;
    EXPECT_DOUBLE_EQ(s.resolution, c.resolution) << c.ini;
    EXPECT_EQ(s.frame, c.frame) << c.ini;
  }
  // A GIMP path is kept only when the file is there.
  EXPECT_EQ(read("[SETTINGS_GROUP_GRAPHIC]\nGimpFilePath=" + home_ / "gimp.exe" + "\n").gimpExecutable,
            home_ / "gimp.exe");
  EXPECT_EQ(read("[SETTINGS_GROUP_GRAPHIC]\nGimpFilePath=" + home_ / "none.exe" + "\n").gimpExecutable, "");
  // Both switches are on by default, so only a stored "off" can prove that they are read; the two
  // spellings show that case does not matter.
  const PictureMakerSettings off =
      read("[SETTINGS_GROUP_IMAGE]\nTransparency=OFF\nBackground=off\nLayerKey=IMG\n");
  EXPECT_FALSE(off.transparency);
  EXPECT_FALSE(off.background);
  EXPECT_EQ(off.layerKey, "IMG");
}

// A stored resolution that is no number read whole, not finite, or none a
// plot can have is read as the unit's default and said on the command line;
// the bounds themselves (as the dialog shows them) are kept without a word.
TEST_F(SettingsTest, AStoredResolutionNoPlotCanHaveIsTheDefaultWithAMessage) {
  // The bounds are 1 and 65536 pixels per inch, divided by 2.54 for the unit of centimetres. 65536
  // / 2.54 is 25801.5748, so 25801.574 is kept and 25801.575 refused; 1 / 2.54 is 0.3937, so 0.394
  // is kept. "1e999" is too large for a double, while "1e308" is finite and merely out of range.
  const struct {
    const char* stored;
    const char* unit;
    double read;
    bool said;
  } cases[] = {
      {"150.5dpi", "Pixel/inch", 72.0, true},  {"1,5", "Pixel/inch", 72.0, true},
      {"inf", "Pixel/inch", 72.0, true},       {"nan", "Pixel/cm", 28.0, true},
      {"1e999", "Pixel/inch", 72.0, true},     {"1e308", "Pixel/cm", 28.0, true},
      {"65537", "Pixel/inch", 72.0, true},     {"25803", "Pixel/cm", 28.0, true},
      {"-5", "Pixel/inch", 72.0, true},        {"0.2", "Pixel/cm", 28.0, true},
      {"65536", "Pixel/inch", 65536.0, false}, {"25801.574", "Pixel/cm", 25801.574, false},
      {"25801.575", "Pixel/cm", 28.0, true},   {"1.000", "Pixel/inch", 1.0, false},
      {"0.394", "Pixel/cm", 0.394, false},     {" 300 ", "Pixel/inch", 300.0, false},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message, as the checks below do not say which one they belong to.
    SCOPED_TRACE(std::string(c.stored) + " " + c.unit);
    // Without this, the message of an earlier row would be found again for a row that should be
    // silent.
    transcript().clear();
    const PictureMakerSettings s = read(std::string("[SETTINGS_GROUP_POSTSCRIPT]\nResolutionXY=") + c.stored +
                                        "\nResolutionUnits=" + c.unit + "\n");
    EXPECT_DOUBLE_EQ(s.resolution, c.read);
    // Compared with c.said both ways, so a needless message fails the test just like a missing
    // one.
    EXPECT_EQ(transcript().contains(TranscriptKind::Output, "is out of range; the default is used:"), c.said);
  }
}

TEST_F(SettingsTest, WritesTheNineKeysInOrderAndReadsThemBack) {
  PictureMakerSettings s;
  s.userIniFile = home_ / "Picturemaker.ini";
  s.program = Program::Gimp;
  s.gimpExecutable = home_ / "gimp.exe";
  // The file has to exist, or reading the settings back would drop the path.
  test::writeBytes(s.gimpExecutable, "");
  // Program, transparency, frame, format and resolution are set to values other than their
  // defaults, so a key that was lost on the way would show.
  s.layerKey = "IMAGE";
  s.transparency = false;
  s.frame = true;
  s.background = true;
  s.rasterFormat = RasterFormat::Jpg;
  s.resolution = 28.346;
  s.resolutionUnit = ResolutionUnit::PixelPerCm;
  writeImageSettings(s, app_);
  EXPECT_EQ(app_.m_pszProfileName, nullptr);
  // A comparison of bytes also fixes the order of groups and keys, the CR LF line ends and the
  // spelling of the values, such as "Off" and "JPG".
  EXPECT_EQ(test::readBytes(s.userIniFile),
            "[SETTINGS_GROUP_GRAPHIC]\r\nProgram=Gimp\r\nGimpFilePath=" + s.gimpExecutable +
                "\r\n[SETTINGS_GROUP_IMAGE]\r\nLayerKey=IMAGE\r\nTransparency=Off\r\n"
                "Frame=On\r\nBackground=On\r\nFormat=JPG\r\n"
                "[SETTINGS_GROUP_POSTSCRIPT]\r\nResolutionXY=28.346\r\n"
                "ResolutionUnits=Pixel/cm\r\n");
  // Only the path is copied to the new object, so what is checked below must have come from the
  // file.
  PictureMakerSettings back;
  back.userIniFile = s.userIniFile;
  readImageSettings(back, app_, texts_);
  EXPECT_EQ(back.program, Program::Gimp);
  EXPECT_EQ(back.gimpExecutable, s.gimpExecutable);
  EXPECT_EQ(back.rasterFormat, RasterFormat::Jpg);
  EXPECT_DOUBLE_EQ(back.resolution, 28.346);
  EXPECT_TRUE(back.frame);
  EXPECT_FALSE(back.transparency);
}

}  // namespace
}  // namespace ov::images
