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

TEST_F(MsgTextsTest, BoxesCarryKeyedCaptionsAndAreTaskModal) {
  ov::test::writeBytes(folder_ / "Testmod.msg",
                       "[Testmod]\r\nTiMsgBoxInfo=Test - Hinweis\r\nTiMsgBoxWarn=Test - Warnung\r\n"
                       "TiMsgBoxError=Test - Fehler\r\nTiMsgBoxQuestion=Test - Frage\r\n");
  msgTexts().Load(folder_ / "Testmod.msg", "Testmod");
  ov::test::ScopedRecordingDriver driver;
  driver->box(ov::kIdOk).box(ov::kIdOk).box(ov::kIdOk).box(ov::kIdNo).box(ov::kIdCancel);

  msgBoxInfo("i");
  msgBoxWarning("w");
  msgBoxError("e");
  EXPECT_EQ(msgBoxQuestion("q"), ov::kIdNo);
  // A plain box keeps the caption of the box before.
  EXPECT_EQ(msgBox("plain", MB_OKCANCEL), ov::kIdCancel);

  const auto& boxes = driver->boxes;
  ASSERT_EQ(boxes.size(), 5u);
  const struct {
    const char* caption;
    UINT icon;
  } expected[] = {{"Test - Hinweis", MB_ICONINFORMATION},
                  {"Test - Warnung", MB_ICONWARNING},
                  {"Test - Fehler", MB_ICONERROR},
                  {"Test - Frage", MB_ICONQUESTION},
                  {"Test - Frage", 0}};
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].caption, expected[i].caption) << i;
    EXPECT_EQ(boxes[i].flags & MB_ICONMASK, expected[i].icon) << i;
    EXPECT_EQ(boxes[i].flags & MB_TASKMODAL, MB_TASKMODAL) << i;
  }
  EXPECT_EQ(boxes[3].flags & MB_TYPEMASK, MB_YESNO);
}

}  // namespace
