// The roof-hatch texts: the shipped file holds every key of the table, and
// a missing file shows one key alert and the count of all 109, a file that
// lacks one key names that key alone.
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

TEST(TileCraftTexts, TheShippedFileLessOneKeyReportsThatKeyOnly) {
  ov::ScopedScriptedDriver driver;
  ov::test::ScratchFolder folder;
  std::string shipped = ov::test::readBytes(std::string(OV_ROOFOPTIONS_DIR) + "/TileCraft.msg");
  const std::size_t at = shipped.find("FrmRidge=");
  ASSERT_NE(at, std::string::npos);
  shipped.erase(at, shipped.find('\n', at) + 1 - at);
  ov::test::writeBytes(folder / "TileCraft.msg", shipped);
  ov::transcript().clear();
  EXPECT_TRUE(loadTileCraftTexts(folder / "TileCraft.msg"));
  const auto alerts = ov::transcript().texts(ov::TranscriptKind::Alert);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "message text not found: key 'FrmRidge'");
  EXPECT_EQ(msgTexts().MissCount(), 1);
  EXPECT_EQ(ttx("FrmRidge"), " First ");
}

}  // namespace
