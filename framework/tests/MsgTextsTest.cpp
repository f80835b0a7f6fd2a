// The message table's .msg look-ups and the module's message boxes.
#include <gtest/gtest.h>

#include "framework/MsgBox.h"
#include "framework/MsgTexts.h"
#include "framework/tests/TestSupport.h"
#include "platform/base/Transcript.h"

namespace {

using ov::TranscriptKind;

class MsgTextsTest : public ::testing::Test {
 protected:
  void SetUp() override { ov::transcript().clear(); }
  ov::test::ScratchFolder folder_;
};

TEST_F(MsgTextsTest, MsgFileOverridesWithEscapes) {
  // Windows-1252 on disk: "Größe" with its ö and ß as single bytes.
  ov::test::writeBytes(folder_ / "Testmod.msg",
                       "[Testmod]\r\n"
                       "TwoLines=Erste\\nZweite~\r\n"
                       "Tabbed=A\\tB\r\n"
                       "Umlaut=Gr\xF6\xDF"
                       "e\r\n"
                       "Empty=\r\n");
  cMsgTexts table;
  table.SetDefault("TwoLines", "default 1");
  table.SetDefault("Tabbed", "default 2");
  table.SetDefault("Umlaut", "default 3");
  table.Init(folder_ / "Testmod.msg", "Testmod");

  std::string text = "default";
  table.LookUp(text, "TwoLines");
  EXPECT_EQ(text, "Erste\n\rZweite");
  table.LookUp(text, "Tabbed");
  EXPECT_EQ(text, "A\tB");
  table.LookUp(text, "Umlaut");
  EXPECT_EQ(text, "Größe");
  EXPECT_EQ(table.MissCount(), 0);

  // A key with an empty value counts as missing and keeps the text.
  text = "kept";
  table.LookUp(text, "Empty");
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(table.MissCount(), 1);
}

TEST_F(MsgTextsTest, OnlyTheFirstMissingKeyRaisesTheAlert) {
  ov::test::writeBytes(folder_ / "Testmod.msg", "[Testmod]\r\nPresent=Da\r\n");
  cMsgTexts table;
  table.SetDefault("Present", "fehlt");
  table.SetDefault("MissingOne", "Eins");
  table.SetDefault("MissingTwo", "Zwei");
  table.Load(folder_ / "Testmod.msg", "Testmod");

  EXPECT_EQ(table.Text("Present"), "Da");
  EXPECT_EQ(table.Text("MissingOne"), "Eins");
  EXPECT_EQ(table.Text("MissingTwo"), "Zwei");
  // The framework's own keys are missing from this file too: every key
  // after the first counts, the alert names only the first.
  const auto alerts = ov::transcript().texts(TranscriptKind::Alert);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "message text not found: key 'TiMsgBoxInfo'");
  EXPECT_GE(table.MissCount(), 2);

  // A new start reports again.
  table.Load(folder_ / "Testmod.msg", "Testmod");
  EXPECT_EQ(ov::transcript().texts(TranscriptKind::Alert).size(), 2u);
}

TEST_F(MsgTextsTest, ClearedTableTakesOnlyTheModulesKeysInItsOrder) {
  ov::test::writeBytes(folder_ / "Testmod.msg", "[Testmod]\r\nSecond=Zwei\r\n");
  cMsgTexts table;
  table.Clear();
  table.SetDefault("First", "eins");
  table.SetDefault("Second", "two");
  table.Load(folder_ / "Testmod.msg", "Testmod");

  // The framework's keys are gone, so the alert names the module's first key.
  EXPECT_EQ(table.Text(msgkey::TiMsgBoxInfo), "");
  EXPECT_EQ(table.Text("Second"), "Zwei");
  EXPECT_EQ(table.MissCount(), 1);
  EXPECT_EQ(ov::transcript().texts(TranscriptKind::Alert),
            std::vector<std::string>{"message text not found: key 'First'"});
}

TEST_F(MsgTextsTest, LongValuesAreCutTo511Characters) {
  ov::test::writeBytes(folder_ / "Testmod.msg", "[Testmod]\r\nLong=" + std::string(600, 'x') + "\r\n");
  cMsgTexts table;
  table.Init(folder_ / "Testmod.msg", "Testmod");
  std::string text;
  table.LookUp(text, "Long");
  EXPECT_EQ(text, std::string(511, 'x'));
}

// Each typed box carries its own keyed caption; a plain box after it (the
// question that follows an error box) carries the module's caption, never
// the caption of the box before.
TEST_F(MsgTextsTest, BoxesCarryKeyedCaptionsAndAreTaskModal) {
  ov::test::writeBytes(folder_ / "Testmod.msg",
                       "[Testmod]\r\nTiMsgBoxInfo=Test - Hinweis\r\nTiMsgBoxWarn=Test - Warnung\r\n"
                       "TiMsgBoxError=Test - Fehler\r\nTiMsgBoxQuestion=Test - Frage\r\n");
  msgTexts().Load(folder_ / "Testmod.msg", "Testmod");
  ov::test::ScopedRecordingDriver driver;
  setMsgBoxTitle("Testmodul");
  const struct {
    int (*show)(const std::string&);
    const char* caption;
    UINT icon;
    int answer;
  } typed[] = {{msgBoxInfo, "Test - Hinweis", MB_ICONINFORMATION, ov::kIdOk},
               {msgBoxWarning, "Test - Warnung", MB_ICONWARNING, ov::kIdOk},
               {msgBoxError, "Test - Fehler", MB_ICONERROR, ov::kIdOk},
               {[](const std::string& text) { return msgBoxQuestion(text); }, "Test - Frage", MB_ICONQUESTION,
                ov::kIdNo}};
  for (const auto& box : typed) {
    driver->box(box.answer).box(ov::kIdYes);
    box.show("typed");
    EXPECT_EQ(msgBox("keep?", MB_YESNO), ov::kIdYes) << box.caption;
    ASSERT_EQ(driver->boxes.size(), 2u) << box.caption;
    EXPECT_EQ(driver->boxes[0].caption, box.caption);
    EXPECT_EQ(driver->boxes[0].flags & MB_ICONMASK, box.icon) << box.caption;
    EXPECT_EQ(driver->boxes[1].caption, "Testmodul") << "after " << box.caption;
    EXPECT_EQ(driver->boxes[1].flags & MB_ICONMASK, 0u) << box.caption;
    for (const auto& shown : driver->boxes)
      EXPECT_EQ(shown.flags & MB_TASKMODAL, MB_TASKMODAL) << box.caption;
    driver->boxes.clear();
  }
  EXPECT_EQ(msgBoxTitle(), "Testmodul");
  // The question offers Yes and No; a titled box changes the module's caption.
  driver->box(ov::kIdNo).box(ov::kIdOk);
  EXPECT_EQ(msgBoxQuestion("q"), ov::kIdNo);
  EXPECT_EQ(driver->boxes[0].flags & MB_TYPEMASK, MB_YESNO);
  msgBoxTitled("Anders", "t", MB_OK);
  EXPECT_EQ(msgBoxTitle(), "Anders");
}

}  // namespace
