/*
 * Checks how the colour dialog turns scripted answers into an AcCmColor. Each call takes the next
 * queued answer, so the order of the outside() lines must match the order of the calls. The
 * transcript shows what the dialog was asked, while the colour passed in shows what came back.
 */
#include "platform/cad/ed/ColorDialog.h"

#include <gtest/gtest.h>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"

namespace ov {
namespace {

TEST(ColorDialog, AnswersBecomeColoursAndTheRequestShowsColourAndTabs) {
  ScopedScriptedDriver driver;
  transcript().clear();
  driver->outside("index 3").outside("rgb 255,128,0").outside("book RAL|RAL 3000|204,6,5").outside("");
  AcCmColor colour;
  colour.setColorIndex(1);
  AcCmColor layer;
  layer.setColorIndex(7);

  // The tab argument is recorded as a number: the book tab alone is 4, and leaving it out records
  // 7.
  ASSERT_TRUE(acedSetColorDialogTrueColor(colour, false, layer, AcCm::kColorBookTab));
  EXPECT_TRUE(colour.isByACI());
  EXPECT_EQ(colour.colorIndex(), 3);
  EXPECT_TRUE(
      transcript().contains(TranscriptKind::Dialog,
                            "acedSetColorDialogTrueColor (index 1, no meta colours, layer index 7, tabs 4)"));

  ASSERT_TRUE(acedSetColorDialogTrueColor(colour, false, layer));
  EXPECT_TRUE(colour.isByColor());
  // 255, 128 and 0 are FF, 80 and 00 in hexadecimal, with red in the highest byte.
  EXPECT_EQ(colour.rgb(), 0xFF8000u);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Dialog, "tabs 7) -> rgb 255,128,0"));

  ASSERT_TRUE(acedSetColorDialogTrueColor(colour, false, layer, AcCm::kTrueColorTab));
  EXPECT_EQ(colour.bookName(), "RAL");
  EXPECT_EQ(colour.colorName(), "RAL 3000");
  EXPECT_EQ(colour.rgb(), 0xCC0605u);

  // An empty answer cancels and leaves the colour alone.
  EXPECT_FALSE(acedSetColorDialogTrueColor(colour, false, layer));
  EXPECT_EQ(colour.colorName(), "RAL 3000");
  EXPECT_TRUE(transcript().contains(TranscriptKind::Dialog, "-> cancelled"));
}

TEST(ColorDialog, MetaColoursOnlyWhereAllowedAndBadAnswersRefused) {
  ScopedScriptedDriver driver;
  // The same answer comes twice: 256 means ByLayer, which is refused while meta colours are off
  // and accepted once they are on. The last two are malformed and must leave ByLayer in place.
  driver->outside("index 256").outside("index 256").outside("rgb 300,0,0").outside("index 2x");
  AcCmColor colour, layer;
  colour.setColorIndex(5);
  EXPECT_FALSE(acedSetColorDialogTrueColor(colour, false, layer));
  EXPECT_EQ(colour.colorIndex(), 5);
  EXPECT_TRUE(acedSetColorDialogTrueColor(colour, true, layer));
  EXPECT_TRUE(colour.isByLayer());
  EXPECT_FALSE(acedSetColorDialogTrueColor(colour, true, layer));
  EXPECT_FALSE(acedSetColorDialogTrueColor(colour, true, layer));
  EXPECT_TRUE(colour.isByLayer());
}

}  // namespace
}  // namespace ov
