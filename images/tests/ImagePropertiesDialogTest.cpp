// The image-properties dialog on the module record: the unit switch, the
// refusal of a resolution that is not positive, and the drawing's image
// frames following the frame choice.
#include "images/dialogs/ImagePropertiesDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>

#include "images/ImageTexts.h"
#include "images/PictureMakerSettings.h"
#include "images/run/RasterDrawing.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ed/Documents.h"

namespace ov::images {
namespace {

class ImagePropertiesDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    acDocManager->ovCloseAll();
    ASSERT_NE(acDocManager->ovNewDocument("site.dwg"), nullptr);
    transcript().clear();
  }
  void TearDown() override { acDocManager->ovCloseAll(); }
  ImageTexts texts_;
  PictureMakerSettings settings_;
};

TEST_F(ImagePropertiesDialogTest, UnitSwitchRefusalAndTheRecord) {
  ScopedScriptedDriver driver;
  // 72 pixels per inch become 28.346 per cm, and back 71.999 (three places each time).
  driver->set("unit", "Pixel/cm").click("12041");
  CVexOIPDialog toCm(texts_, settings_, "EPS");
  EXPECT_EQ(toCm.DoModal(), IDOK);
  EXPECT_DOUBLE_EQ(settings_.resolution, 28.346);
  EXPECT_EQ(settings_.resolutionUnit, ResolutionUnit::PixelPerCm);
  driver->set("unit", "Pixel/inch").click("12041");
  CVexOIPDialog toInch(texts_, settings_, "eps");
  EXPECT_EQ(toInch.DoModal(), IDOK);
  EXPECT_DOUBLE_EQ(settings_.resolution, 71.999);

  // A resolution that is not positive keeps the dialog open.
  driver->set("resolution", "0")
      .click("12041")
      .box(kIdOk)
      .set("resolution", "150")
      .click("frameOn")
      .click("transparencyOff")
      .set("background", "off")
      .click("12041");
  CVexOIPDialog dialog(texts_, settings_, "eps");
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "Resolution must be a positive number."));
  const PictureMakerSettings& s = settings_;
  EXPECT_DOUBLE_EQ(s.resolution, 150);
  EXPECT_TRUE(s.frame);
  EXPECT_FALSE(s.transparency);
  EXPECT_FALSE(s.background);
  bool shown = false;
  ASSERT_TRUE(getImageFrameVariable(shown));
  EXPECT_TRUE(shown);
}

// Text that is no resolution is refused like one that is not positive: a
// rest after the number, no number, one that is not finite, more than the
// image editor takes (65536 pixels per inch) or less than one pixel per
// inch; the record keeps its own.
TEST_F(ImagePropertiesDialogTest, ResolutionsNoPlotCanHaveAreRefused) {
  struct Case {
    const char* unit;
    const char* text;
  } const cases[] = {{"Pixel/inch", ""},      {"Pixel/inch", "abc"},   {"Pixel/inch", "5abc"},
                     {"Pixel/inch", "1,5"},   {"Pixel/inch", "nan"},   {"Pixel/inch", "inf"},
                     {"Pixel/inch", "1e400"}, {"Pixel/inch", "1e308"}, {"Pixel/inch", "65537"},
                     {"Pixel/cm", "25802"},   {"Pixel/inch", "-1"},    {"Pixel/inch", "0x20"},
                     {"Pixel/inch", "0.5"},   {"Pixel/inch", "1e-9"},  {"Pixel/cm", "0.39"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " \"" + c.text + "\"");
    transcript().clear();
    settings_.resolution = 72;
    settings_.resolutionUnit = ResolutionUnit::PixelPerInch;
    ScopedScriptedDriver driver;
    driver->set("unit", c.unit).set("resolution", c.text).click("12041").box(kIdOk).click("12042");
    CVexOIPDialog dialog(texts_, settings_, "eps");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "Resolution must be a positive number."));
    EXPECT_DOUBLE_EQ(settings_.resolution, 72);
  }
  // A number outside the range is told the range of its unit.
  for (const auto& [unit, text, range] : {std::tuple{"Pixel/inch", "0.5", "1.000 - 65536.000 Pixel/inch"},
                                          std::tuple{"Pixel/cm", "1e308", "0.394 - 25801.574 Pixel/cm"}}) {
    transcript().clear();
    ScopedScriptedDriver driver;
    driver->set("unit", unit).set("resolution", text).click("12041").box(kIdOk).click("12042");
    CVexOIPDialog dialog(texts_, settings_, "eps");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, range)) << text;
  }
  // The smallest and the largest the editor takes are taken, in either unit.
  for (const auto& [unit, text] : {std::pair{"Pixel/inch", "1"}, std::pair{"Pixel/cm", "0.394"},
                                   std::pair{"Pixel/inch", "65536"}, std::pair{"Pixel/cm", " 25801.5 "}}) {
    ScopedScriptedDriver driver;
    driver->set("unit", unit).set("resolution", text).click("12041");
    CVexOIPDialog dialog(texts_, settings_, "eps");
    EXPECT_EQ(dialog.DoModal(), IDOK) << unit << text;
    EXPECT_DOUBLE_EQ(settings_.resolution, std::strtod(text, nullptr)) << unit << text;
  }
}

// A bound switched to the other unit is that unit's bound, which the field
// shows with three decimals and OK takes: its rounded figure would lie
// beyond the range.
TEST_F(ImagePropertiesDialogTest, ABoundSwitchedToTheOtherUnitIsTaken) {
  for (const auto& [typed, perCm] : {std::pair{"65536", 25801.574}, std::pair{"1", 0.394}}) {
    transcript().clear();
    settings_.resolutionUnit = ResolutionUnit::PixelPerInch;
    ScopedScriptedDriver driver;
    driver->set("resolution", typed).set("unit", "Pixel/cm").click("12041");
    CVexOIPDialog dialog(texts_, settings_, "eps");
    EXPECT_EQ(dialog.DoModal(), IDOK) << typed;
    EXPECT_DOUBLE_EQ(settings_.resolution, perCm) << typed;
    EXPECT_FALSE(transcript().contains(TranscriptKind::MessageBox, "Resolution")) << typed;
  }
}

TEST_F(ImagePropertiesDialogTest, RasterPlotsKeepTheResolutionAndCancelKeepsTheRecord) {
  ScopedScriptedDriver driver;
  // The resolution belongs to PostScript plots only.
  driver->click("frameOff").click("12041");
  CVexOIPDialog png(texts_, settings_, "png");
  EXPECT_EQ(png.DoModal(), IDOK);
  bool shown = true;
  ASSERT_TRUE(getImageFrameVariable(shown));
  EXPECT_FALSE(shown) << "frames off in the drawing too";

  driver->click("frameOn").click("transparencyOff").click("12042");
  CVexOIPDialog cancelled(texts_, settings_, "eps");
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_FALSE(settings_.frame);
  EXPECT_TRUE(settings_.transparency);
}

}  // namespace
}  // namespace ov::images
