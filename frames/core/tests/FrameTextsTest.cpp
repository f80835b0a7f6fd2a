// The frame module's message table and its shipped text file.
#include <gtest/gtest.h>

#include <set>

#include "frames/core/FrameTexts.h"
#include "framework/MsgTexts.h"
#include "framework/tests/TestSupport.h"
#include "platform/base/Transcript.h"

namespace {

using ov::TranscriptKind;

class FrameTextsTest : public ::testing::Test {
 protected:
  void SetUp() override { ov::transcript().clear(); }
  ov::test::ScratchFolder folder_;
};

TEST_F(FrameTextsTest, TableHoldsEveryKeyOnceInItsOrder) {
  const auto texts = frameTexts();
  ASSERT_EQ(texts.size(), 381u);
  std::set<std::string> keys;
  for (const FrameText& t : texts) EXPECT_TRUE(keys.insert(t.key).second) << t.key;
  EXPECT_STREQ(texts.front().key, "TiMsgBoxInfo");
  EXPECT_STREQ(texts[43].key, "RsBtnOk");
  EXPECT_STREQ(texts.back().key, "RsTxNameLabel");
  cMsgTexts table;
  setFrameTextDefaults(table);
  EXPECT_EQ(table.Text("RsTxYes"), "Ja");
  EXPECT_EQ(table.Text("TxSelectMapCornerRT"), "Bitte obere  rechte Ecke zeigen oder Esc:");
  EXPECT_EQ(table.Text("TtPlGenScale"), "...");
  EXPECT_EQ(table.Text("TxPlanFileFilter"), "Planvorlagendateien (*.pvd)|*.pvd||");
}

// The shipped file names every key with its default, blanks at the ends
// included, so a normal start raises no alert and changes nothing.
TEST_F(FrameTextsTest, ShippedMsgFileIsCompleteAndMatchesTheDefaults) {
  cMsgTexts table;
  setFrameTextDefaults(table);
  table.Load(std::string(OV_FRAMES_DATA) + "/Veroduduvu.msg", "Veroduduvu");
  EXPECT_EQ(table.MissCount(), 0);
  EXPECT_TRUE(ov::transcript().texts(TranscriptKind::Alert).empty());
  for (const FrameText& t : frameTexts()) EXPECT_EQ(table.Text(t.key), t.text) << t.key;
}

TEST_F(FrameTextsTest, PartialFileChangesItsKeysAndAlertsOnce) {
  ov::test::writeBytes(folder_ / "Veroduduvu.msg", "[Veroduduvu]\r\nRsTxYes=J\r\nTxActual=a\\nb\r\n");
  cMsgTexts table;
  setFrameTextDefaults(table);
  table.Load(folder_ / "Veroduduvu.msg", "Veroduduvu");
  EXPECT_EQ(table.Text("RsTxYes"), "J");
  EXPECT_EQ(table.Text("TxActual"), "a\n\rb");
  EXPECT_EQ(table.Text("RsTxNo"), "Nein");
  const auto alerts = ov::transcript().texts(TranscriptKind::Alert);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "message text not found: key 'TiMsgBoxInfo'");

  // A second file: its texts; a key only the first had keeps the first's
  // text, and the defaults stay only where neither file has the key.
  ov::test::writeBytes(folder_ / "second.msg", "[Veroduduvu]\r\nRsTxNo=N\r\n");
  table.Load(folder_ / "second.msg", "Veroduduvu");
  EXPECT_EQ(table.Text("RsTxNo"), "N");
  EXPECT_EQ(table.Text("RsTxYes"), "J");
  EXPECT_EQ(table.Text("RsTxAzimut"), "Drehung");
  EXPECT_EQ(ov::transcript().texts(TranscriptKind::Alert).size(), 2u);
}

TEST_F(FrameTextsTest, TextsRunTo1023Characters) {
  const std::string long1100(1100, 'x');
  ov::test::writeBytes(folder_ / "long.msg", "[Veroduduvu]\r\nTxMapErase=" + long1100 + "\r\n");
  cMsgTexts table;
  setFrameTextDefaults(table);
  table.Load(folder_ / "long.msg", "Veroduduvu");
  EXPECT_EQ(table.Text("TxMapErase"), long1100.substr(0, 1023));
}

}  // namespace
