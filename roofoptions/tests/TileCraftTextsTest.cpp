// The roof-hatch texts: the shipped file holds every key of the table, and
// a missing file shows one key alert and the count of all 109.
#include "roofoptions/TileCraftTexts.h"

#include <gtest/gtest.h>

#include "framework/MsgTexts.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "testing/TestSupport.h"

namespace {

TEST(TileCraftTexts, TheShippedFileHoldsEveryKeyAndItsLineBreaks) {
  ov::ScopedScriptedDriver driver;
  ov::transcript().clear();
  EXPECT_TRUE(loadTileCraftTexts(std::string(OV_ROOFOPTIONS_DIR) + "/TileCraft.msg"));
  EXPECT_EQ(msgTexts().MissCount(), 0);
  EXPECT_EQ(ttx("ChkRoofDist2Wall"), "Dachüberstand");
  // "\n" in the file becomes a line break (line feed and carriage return).
  EXPECT_EQ(ttx("LspTxRhfCancelCrossBorder"), "Programmabbruch !\n\r\n\rDie Dachseiten schneiden sich !");
}

TEST(TileCraftTexts, AMissingFileAlertsOnceForTheFirstKeyAndThenTheCount) {
  ov::ScopedScriptedDriver driver;
  ov::test::ScratchFolder folder;
  ov::transcript().clear();
  EXPECT_FALSE(loadTileCraftTexts(folder / "TileCraft.msg"));
  EXPECT_EQ(msgTexts().MissCount(), 109);
  EXPECT_TRUE(
      ov::transcript().contains(ov::TranscriptKind::Alert, "message text not found: key 'RsVersionTitle'"));
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Alert, "109 message texts not found"));
  EXPECT_EQ(ttx("TiTileCraftOptions"), "Dachschraffur - Optionen");
}

}  // namespace
